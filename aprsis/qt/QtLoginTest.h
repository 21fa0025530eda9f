#pragma once

// A login test in the caller's event loop: the Qt-free session with a QTimer
// for its deadlines, a QElapsedTimer for its clock, and the network part's
// transport, loaded when the first test is made. Nothing here waits: every
// step is an event, so the window stays usable and the command line can be
// interrupted. Without the network part the test ends at once with
// Ending::NoNetwork, saying why.

#include "aprsis/LoginTestSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace igate::aprsis {

class QtLoginTest final
    : public QObject
    , private LoginTestTransport
    , private LoginTestTimer
    , private LoginTestClock
    , private LoginTestListener
{
    Q_OBJECT

public:
    explicit QtLoginTest(const TestPlan &plan, QObject *parent = nullptr);
    ~QtLoginTest() override;

    void start();
    // Ends the test with what it learned so far (ended() follows).
    void cancel();

    bool isRunning() const { return session_.isRunning(); }
    const TestResult &result() const { return session_.result(); }
    long long countingElapsedMs() const { return session_.countingElapsedMs(); }

signals:
    // result() changed: another stage, another packet.
    void changed();
    // One line of the conversation for a trace, the passcode masked.
    void traceLine(const QString &line);
    // The test has ended and let its connection go; emitted from the event
    // loop, so a receiver may delete this object.
    void ended();

private:
    // LoginTestTransport: the network part's, or the reason there is none
    void lookUp(const std::string &host) override;
    void connectTo(const ServerAddress &address, std::uint16_t port) override;
    void send(std::string_view bytes) override;
    void disconnect() override;
    // LoginTestTimer
    void start(int ms) override;
    void stop() override;
    // LoginTestClock
    long long nowMs() const override;
    // LoginTestListener
    void progressed(const TestResult &result) override;
    void traced(const std::string &line) override;
    void finished(const TestResult &result) override;

    QElapsedTimer clock_;
    QTimer timer_;
    LoginTestSession session_;
    std::unique_ptr<LoginTestTransport> network_; // made after the session it answers
    std::string unavailable_;                     // why there is no network_
};

} // namespace igate::aprsis

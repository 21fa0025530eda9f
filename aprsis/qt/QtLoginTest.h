#pragma once

// A login test over the real network: QHostInfo resolves the server's name,
// a QTcpSocket per address tries to connect, a QTimer keeps the test's
// deadlines and a QElapsedTimer is its clock. Nothing here waits: every step
// is an event of the caller's event loop, so the window stays usable and the
// command line can be interrupted.

#include "aprsis/LoginTestSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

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
    // Ends the test with what it learned so far (finished() follows).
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
    // LoginTestTransport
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

    void socketConnected();
    void socketFailed();
    void socketReadable();
    void socketClosed();

    QElapsedTimer clock_;
    QTimer timer_;
    QTcpSocket *socket_ = nullptr;
    bool socketOpen_ = false; // connected, and not yet reported closed
    int lookupId_ = -1;
    LoginTestSession session_;
};

} // namespace igate::aprsis

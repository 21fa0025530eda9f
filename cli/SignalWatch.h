#pragma once

// SIGINT (Ctrl+C), SIGTERM and SIGHUP as events of the event loop, for the
// command's work that runs there: an exchange, the APRS-IS login test, the
// device monitor. While armed, the signal handler only writes a byte to a
// self-pipe, and a QSocketNotifier on its other end calls the handler from
// the event loop, where the work ends in order (the port closed through the
// link it holds, what was learned said). A second signal before the program
// has ended ends it at once, with the signal's own default action. Outside
// arm() ... disarm() the signals are as they were. One armed at a time.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace igate::cli {

class SignalWatch : public QObject
{
    Q_OBJECT

public:
    // handler runs in the event loop with the signal's number.
    explicit SignalWatch(std::function<void(int signal)> handler);
    ~SignalWatch() override;

    // Takes the three signals over, until disarm(). False when they cannot
    // be watched (they then act as usual).
    bool arm();
    // Gives them back. A signal that came while armed but was not handled
    // in the event loop yet is raised again, now with its old disposition.
    void disarm();
    bool isArmed() const { return armed_; }

private:
    void handle();

    std::function<void(int)> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool armed_ = false;
};

// Arms a watch for a scope.
class ArmedSignals
{
public:
    explicit ArmedSignals(SignalWatch &watch)
        : watch_(watch)
    {
        watch_.arm();
    }
    ~ArmedSignals() { watch_.disarm(); }
    ArmedSignals(const ArmedSignals &) = delete;
    ArmedSignals &operator=(const ArmedSignals &) = delete;

private:
    SignalWatch &watch_;
};

} // namespace igate::cli

#pragma once

// Ctrl+C (SIGINT) and SIGTERM as an event: the signal handler only writes a
// byte to a pipe, and a QSocketNotifier on the pipe's other end emits
// interrupted() from the event loop, where the running work can end with what
// it learned so far. While one exists the signals do not end the program;
// the previous handlers come back when it is destroyed. One at a time.

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace igate::cli {

class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    // False when the pipe or the handlers could not be set up (the signals
    // then end the program as usual).
    bool isWatching() const { return notifier_ != nullptr; }

signals:
    void interrupted();

private:
    void drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
    struct sigaction previousInt_ = {};
    struct sigaction previousTerm_ = {};
};

} // namespace igate::cli

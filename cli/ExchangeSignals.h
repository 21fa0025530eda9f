#pragma once

// SIGINT, SIGTERM and SIGHUP while an exchange runs. The first one reaches
// the event loop (a self-pipe watched by a QSocketNotifier), where the
// handler ends the exchange through the exchange engine, so that the port is
// closed through the link it holds and a line says where it stopped. A second
// one, before the program has ended, ends it at once with the signal's own
// default action. Outside arm() ... disarm() the signals are as they were.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace igate::cli {

class ExchangeSignals : public QObject
{
    Q_OBJECT

public:
    // handler runs in the event loop with the signal's number.
    explicit ExchangeSignals(std::function<void(int signal)> handler);
    ~ExchangeSignals() override;

    // Takes the three signals over, until disarm().
    void arm();
    // Gives them back. A signal that came while armed but was not handled
    // in the event loop yet is raised again, now with its old disposition.
    void disarm();

private:
    void handle();

    std::function<void(int)> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool armed_ = false;
};

} // namespace igate::cli

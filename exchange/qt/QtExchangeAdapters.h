#pragma once

// Qt implementations of the timer seams the exchanges run on, shared by the
// window and the command line (Qt Core only).

#include "exchange/ExchangeTimers.h"

class QTimer;

// A QTimer seen as an exchange timer. Enabling an enabled timer leaves its
// next tick where it was (QTimer::start() would restart it).
class QtExchangeTimer final : public igate::ExchangeTimer
{
public:
    explicit QtExchangeTimer(QTimer &timer)
        : timer_(timer)
    {
    }

    void enable() override;
    void disable() override;
    bool isEnabled() const override;

private:
    QTimer &timer_;
};

// A single-shot QTimer given its duration at each start.
class QtStepTimer final : public igate::StepTimer
{
public:
    // Makes the timer single-shot and precise.
    explicit QtStepTimer(QTimer &timer);

    void start(int milliseconds) override;
    void stop() override;
    bool isRunning() const override;

private:
    QTimer &timer_;
};

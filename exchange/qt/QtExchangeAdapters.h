#pragma once

// Qt implementations of the timer and wait seams the exchanges run on, shared
// by the window and the command line (Qt Core only).

#include "exchange/ConfigExchanges.h"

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

// Blocks the calling (user-interface) thread; no event is handled meanwhile.
class BlockingDelay final : public igate::Delay
{
public:
    void wait(int milliseconds) override;
};

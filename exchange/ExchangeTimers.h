#pragma once

// The timers the exchanges run on. Their owner calls the matching entry
// point of ConfigExchanges when one fires.

namespace igate {

// A repeating-interval timer that the exchange re-arms after each tick: the
// poll timer (pollTick) and the parse timer (parseTick). enable() on an
// enabled timer changes nothing (its next tick stays due); disable() drops a
// due tick.
class ExchangeTimer
{
public:
    virtual ~ExchangeTimer() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
};

// A one-shot timer with its own duration at each start (stepTick): the line
// holds, the settle times around the write frame and the time limit of a
// send. start() on a running timer starts it afresh; stop() drops a due tick.
class StepTimer
{
public:
    virtual ~StepTimer() = default;
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

} // namespace igate

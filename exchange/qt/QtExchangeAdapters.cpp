#include "exchange/qt/QtExchangeAdapters.h"

#include <QTimer>

void QtExchangeTimer::enable()
{
    if (!timer_.isActive())
        timer_.start();
}

void QtExchangeTimer::disable()
{
    timer_.stop();
}

bool QtExchangeTimer::isEnabled() const
{
    return timer_.isActive();
}

QtStepTimer::QtStepTimer(QTimer &timer)
    : timer_(timer)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

void QtStepTimer::start(int milliseconds)
{
    timer_.start(milliseconds);
}

void QtStepTimer::stop()
{
    timer_.stop();
}

bool QtStepTimer::isRunning() const
{
    return timer_.isActive();
}

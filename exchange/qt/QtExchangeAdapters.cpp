#include "exchange/qt/QtExchangeAdapters.h"

#include <QThread>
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

void BlockingDelay::wait(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

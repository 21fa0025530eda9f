#pragma once

// Bounded event-loop waits for tests that drive Qt objects. Header-only; the
// test links Qt Core itself.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace igate::test {

// Handles events until condition() holds or timeoutMs have passed; returns
// condition() at the end. The timeout is a bound, not an expectation.
inline bool WaitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// Handles events for a while, for checks that something does not happen.
inline void ProcessEventsFor(int milliseconds)
{
    WaitFor([] { return false; }, milliseconds);
}

} // namespace igate::test

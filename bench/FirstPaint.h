#pragma once

// For the start-up probes: once the window has been painted for the first
// time, print "shown NANOSECONDS" (CLOCK_MONOTONIC) on standard output, and
// quit the application a little later, so that the peak memory includes what
// start-up still does right after the first paint (the window icon, the port
// list). Under callgrind the first paint also ends a profile
// part of its own, so that the instructions to the first paint can be told
// from the rest.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(reason)
#endif

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Handled once this paint pass, flush included, has finished, and
            // before whatever the program itself queued for after its first
            // paint (which is not part of the first frame).
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    void customEvent(QEvent *) override
    {
        CALLGRIND_DUMP_STATS_AT("first paint"); // nothing outside valgrind
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(kSettleMs, QCoreApplication::instance(), &QCoreApplication::quit);
    }

private:
    static constexpr int kSettleMs = 100;
    bool seen_ = false;
};

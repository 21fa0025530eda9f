#pragma once

// Helpers shared by the end-to-end tests and the benchmarks (bench/): waits
// that sleep in the event loop, this process's CPU time, and igate-sim as a
// child process. Qt Core only, no test framework.

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace igate::e2e {

// Bounds for the waits; how long things take is never checked with them.
constexpr int kQuickMs = 5000;    // for what follows at once (an open, a process start)
constexpr int kReadMs = 8000;     // a read that gets an answer (about 0.8 s)
constexpr int kNoReplyMs = 25000; // a read that runs out of requests (about 13 s)

// Handles events until condition() holds or timeoutMs have passed; returns
// condition() at the end. Between checks the thread sleeps in the event loop
// (igate::test::WaitFor keeps polling instead, and its own CPU use would hide
// that of the exchange being measured).
inline bool WaitIdly(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    deadline.start(timeoutMs);
    loop.exec();
    return condition();
}

// CPU time this process has used so far, in seconds.
struct CpuTimes
{
    double user = 0;
    double system = 0;
    double total() const { return user + system; }
};

inline CpuTimes ProcessCpuTimes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + t.tv_usec / 1e6;
    };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// One igate-sim process; stopped when it goes out of scope.
class SimProcess
{
public:
    SimProcess(const QString &program, const QStringList &arguments)
    {
        process_.start(program, arguments);
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // The device path from the first output line, or "" when none came.
    std::string waitForDevicePath()
    {
        static const QRegularExpression first(QStringLiteral("^Simulated iGate on (/\\S+)\n"));
        QRegularExpressionMatch match;
        WaitIdly([&] { return (match = first.match(output())).hasMatch(); }, kQuickMs);
        return match.captured(1).toStdString();
    }
    // Everything printed so far.
    QString output()
    {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_;
    }
    // The times (seconds, CLOCK_MONOTONIC) of the --log lines for this event,
    // e.g. "rx PRINTCONFIGS", in order.
    std::vector<double> eventTimes(const QString &event)
    {
        const QRegularExpression line(QStringLiteral("^(\\d+\\.\\d{3}) ")
                                          + QRegularExpression::escape(event) + QStringLiteral("$"),
                                      QRegularExpression::MultilineOption);
        std::vector<double> times;
        for (auto it = line.globalMatch(output()); it.hasNext();)
            times.push_back(it.next().captured(1).toDouble());
        return times;
    }
    int countEvent(const QString &event) { return int(eventTimes(event).size()); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    void stop()
    {
        if (!isRunning())
            return;
        process_.terminate();
        if (!process_.waitForFinished(kQuickMs))
            process_.kill();
        process_.waitForFinished(kQuickMs);
    }

private:
    QProcess process_;
    QString output_;
};

} // namespace igate::e2e

// Exchange figures, with the real window and serial layer against igate-sim:
//  - CPU time this process uses during a read that is never answered (25
//    print requests, about 13 s), user and system, and as a share of the
//    wall time;
//  - the print-request interval as the device sees it (from the simulator's
//    --log times), against the 500 ms the device expects;
//  - for a few writes, the delay from the device seeing the port open to the
//    write frame arriving, against the 1.2 s it expects (200 ms line hold,
//    then 1000 ms wait), and how long the whole write takes;
//  - for a few reads that a device answers at once, and again with the reply
//    paced at about 9600 baud: the time from the click to the fields being
//    filled and to the port being closed, and from the reply's last byte (as
//    the simulator logs it) to the close;
//  - for each of these, the longest gap between turns of the event loop from
//    the click to the end (a 1 ms heartbeat timer: a handler that blocks the
//    user-interface thread shows as a gap that long).
//
//   bench_exchanges [--sim PROGRAM] [--writes N] [--reads N]

#include "tools/SimHarness.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using igate::e2e::CpuTimes;
using igate::e2e::kNoReplyMs;
using igate::e2e::kQuickMs;
using igate::e2e::ProcessCpuTimes;
using igate::e2e::SimProcess;
using igate::e2e::WaitIdly;

// Mean and worst (largest from the target, with its sign) of the values
// against a target, in ms.
void PrintAgainst(const char *what, const std::vector<double> &valuesMs, double targetMs)
{
    if (valuesMs.empty()) {
        std::printf("  %-34s no values\n", what);
        return;
    }
    double sum = 0;
    double worst = 0;
    for (const double v : valuesMs) {
        sum += v;
        if (std::fabs(v - targetMs) > std::fabs(worst))
            worst = v - targetMs;
    }
    const double mean = sum / double(valuesMs.size());
    std::printf("  %-34s %zu values, mean %.1f ms (%+.1f), worst %+.1f ms from %.0f ms\n", what,
                valuesMs.size(), mean, mean - targetMs, worst, targetMs);
}

// CLOCK_MONOTONIC in seconds, the simulator's clock for its --log lines.
double NowS()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Mean and worst of a series of durations, in ms.
void PrintDurations(const char *what, const std::vector<double> &valuesMs)
{
    if (valuesMs.empty()) {
        std::printf("  %-34s no values\n", what);
        return;
    }
    double sum = 0;
    for (const double v : valuesMs)
        sum += v;
    std::printf("  %-34s mean %.1f ms, worst %.1f ms (%zu values)\n", what,
                sum / double(valuesMs.size()), *std::max_element(valuesMs.begin(), valuesMs.end()),
                valuesMs.size());
}

// Stamps the moment a button becomes enabled again: a read re-enables the
// exchange buttons as its very last step, after the port has been closed.
class EnabledStamp : public QObject
{
public:
    explicit EnabledStamp(QWidget *button)
        : QObject(button)
    {
        button->installEventFilter(this);
    }
    double at = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget *>(watched)->isEnabled())
            at = NowS();
        return QObject::eventFilter(watched, event);
    }
};

// CPU time of the calling thread, in seconds.
double ThreadCpuS()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// How long the event loop was kept from its next turn: the longest time
// between two ticks of a 1 ms timer, with the CPU time this thread used in
// it, and the most CPU time the thread used between two ticks. On a busy
// machine a gap also holds time the thread waited for a core or for the
// system; the CPU time is the program's own work.
class StallMeter
{
public:
    StallMeter()
    {
        heartbeat_.setTimerType(Qt::PreciseTimer);
        heartbeat_.setInterval(1);
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] { beat(); });
    }
    void start()
    {
        lastWall_ = NowS();
        lastCpu_ = ThreadCpuS();
        heartbeat_.start();
    }
    void stop()
    {
        beat();
        heartbeat_.stop();
    }
    void print() const
    {
        std::printf("  %-34s %.1f ms (%.1f ms CPU in it); most CPU between turns %.1f ms\n",
                    "longest gap between loop turns", gapMs_, gapCpuMs_, cpuMs_);
    }

private:
    void beat()
    {
        const double wall = NowS();
        const double cpu = ThreadCpuS();
        const double gapMs = (wall - lastWall_) * 1000;
        const double cpuMs = (cpu - lastCpu_) * 1000;
        if (gapMs > gapMs_) {
            gapMs_ = gapMs;
            gapCpuMs_ = cpuMs;
        }
        cpuMs_ = std::max(cpuMs_, cpuMs);
        lastWall_ = wall;
        lastCpu_ = cpu;
    }

    QTimer heartbeat_;
    double lastWall_ = 0;
    double lastCpu_ = 0;
    double gapMs_ = 0;
    double gapCpuMs_ = 0;
    double cpuMs_ = 0;
};

std::vector<double> Differences(const std::vector<double> &timesS)
{
    std::vector<double> ms;
    for (std::size_t i = 1; i < timesS.size(); ++i)
        ms.push_back((timesS[i] - timesS[i - 1]) * 1000);
    return ms;
}

class Bench
{
public:
    explicit Bench(QString sim)
        : sim_(std::move(sim))
    {
        form_.setMessagePresenter([this](const QString &message) { messages_ << message; });
        form_.show();
        WaitIdly([&] { return form_.windowHandle() && form_.windowHandle()->isExposed(); },
                 kQuickMs);
    }

    bool unansweredRead()
    {
        SimProcess sim(sim_, {"--silent", "--log"});
        const std::string port = sim.waitForDevicePath();
        if (port.empty())
            return fail("igate-sim did not start");
        form_.edtcom->setText(QString::fromStdString(port));
        messages_.clear();

        QElapsedTimer wall;
        StallMeter stall;
        const CpuTimes before = ProcessCpuTimes();
        wall.start();
        stall.start();
        form_.btRead->click();
        if (!WaitIdly([&] { return !form_.isReading(); }, kNoReplyMs))
            return fail("the read did not end");
        stall.stop();
        const double seconds = wall.nsecsElapsed() / 1e9;
        const CpuTimes after = ProcessCpuTimes();
        WaitIdly([&] { return sim.countEvent("rx PRINTCONFIGS") >= 25; }, kQuickMs);

        const double user = after.user - before.user;
        const double system = after.system - before.system;
        std::printf("Unanswered read (%d print requests, \"%s\"):\n",
                    form_.exchanges().readAttempts(), qPrintable(messages_.join('|')));
        std::printf("  %-34s %.3f s user + %.3f s system = %.3f s in %.2f s wall (%.2f%%)\n",
                    "CPU time of the program", user, system, user + system, seconds,
                    100 * (user + system) / seconds);
        const std::vector<double> opens = sim.eventTimes("line open");
        const std::vector<double> requests = sim.eventTimes("rx PRINTCONFIGS");
        if (!opens.empty() && !requests.empty())
            std::printf("  %-34s %.1f ms (the device expects 800 ms)\n",
                        "port open to first request", (requests[0] - opens[0]) * 1000);
        PrintAgainst("interval between requests", Differences(requests), 500);
        stall.print();
        return true;
    }

    // Reads against a device that answers each print request at once (or
    // paced, with extra simulator options).
    bool answeredReads(const char *what, const QStringList &simOptions, int count)
    {
        SimProcess sim(sim_, QStringList{"--log"} + simOptions);
        const std::string port = sim.waitForDevicePath();
        if (port.empty())
            return fail("igate-sim did not start");
        form_.edtcom->setText(QString::fromStdString(port));
        messages_.clear();
        auto *ended = new EnabledStamp(form_.btRead);
        double filledAt = 0;
        const auto filled
            = QObject::connect(form_.fieldEdit(igate::WifiSsid), &QLineEdit::textChanged,
                               [&filledAt] { filledAt = NowS(); });
        std::vector<double> toFilled;
        std::vector<double> toClosed;
        std::vector<double> lastByteToClose;
        std::vector<double> requestToClose;
        StallMeter stall;
        for (int i = 0; i < count; ++i) {
            form_.fieldEdit(igate::WifiSsid)->clear();
            filledAt = 0;
            const double clicked = NowS();
            stall.start();
            form_.btRead->click();
            if (!WaitIdly([&] { return !form_.isReading(); }, igate::e2e::kReadMs))
                return fail("the read did not end");
            stall.stop();
            WaitIdly([&] { return sim.countEvent("line close") > i; }, kQuickMs);
            const std::vector<double> lastBytes = sim.eventTimes("tx CONFIGS");
            const std::vector<double> requests = sim.eventTimes("rx PRINTCONFIGS");
            if (int(requests.size()) > i)
                requestToClose.push_back((ended->at - requests[i]) * 1000);
            toFilled.push_back((filledAt - clicked) * 1000);
            toClosed.push_back((ended->at - clicked) * 1000);
            if (int(lastBytes.size()) > i)
                lastByteToClose.push_back((ended->at - lastBytes[i]) * 1000);
        }
        QObject::disconnect(filled);
        delete ended;
        std::printf("Answered reads, %s (%d, messages \"%s\"):\n", what, count,
                    qPrintable(messages_.join('|')));
        PrintDurations("click to fields filled", toFilled);
        PrintDurations("click to port closed", toClosed);
        PrintDurations("print request to port closed", requestToClose);
        if (lastByteToClose.empty())
            std::printf("  %-34s the port closed before the line end after the reply\n",
                        "reply's last byte to port closed");
        else
            PrintDurations("reply's last byte to port closed", lastByteToClose);
        stall.print();
        return true;
    }

    bool writes(int count)
    {
        SimProcess sim(sim_, {"--log"});
        const std::string port = sim.waitForDevicePath();
        if (port.empty())
            return fail("igate-sim did not start");
        form_.edtcom->setText(QString::fromStdString(port));
        messages_.clear();
        std::vector<double> durations;
        StallMeter stall;
        for (int i = 0; i < count; ++i) {
            QElapsedTimer write;
            write.start();
            stall.start();
            form_.btWriteConfig->click(); // the write, then its read-back
            WaitIdly([&] { return !form_.exchanges().isBusy(); }, igate::e2e::kReadMs);
            stall.stop();
            durations.push_back(write.nsecsElapsed() / 1e6);
            WaitIdly([&] { return sim.countEvent("line close") > i; }, kQuickMs);
        }
        const std::vector<double> opens = sim.eventTimes("line open");
        const std::vector<double> frames = sim.eventTimes("rx WRITECONFIGS ok");
        std::vector<double> delays;
        for (std::size_t i = 0; i < std::min(opens.size(), frames.size()); ++i)
            delays.push_back((frames[i] - opens[i]) * 1000);
        std::printf("Writes (%d, \"Config uploaded!\" %lld times):\n", count,
                    static_cast<long long>(messages_.count(QStringLiteral("Config uploaded!"))));
        PrintAgainst("port open to write frame", delays, 1200);
        PrintDurations("click to write ended", durations);
        stall.print();
        return true;
    }

private:
    bool fail(const char *why)
    {
        std::fprintf(stderr, "bench_exchanges: %s\n", why);
        return false;
    }

    QString sim_;
    TForm1 form_;
    QStringList messages_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString sim = QStringLiteral(IGATE_SIM);
    int writes = 5;
    int reads = 3;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sim")) {
            sim = args[i + 1];
        } else if (args[i] == QLatin1String("--writes")) {
            writes = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--reads")) {
            reads = std::max(1, args[i + 1].toInt());
        } else {
            std::fprintf(stderr,
                         "usage: bench_exchanges [--sim PROGRAM] [--writes N] [--reads N]\n");
            return 2;
        }
    }

    Bench bench(sim);
    // The paced reply: one byte per millisecond, about 9600 baud.
    if (!bench.answeredReads("reply at once", {}, reads)
        || !bench.answeredReads("reply paced 1 byte/ms", {"--chunk", "1", "--chunk-gap", "1"},
                                reads)
        || !bench.unansweredRead() || !bench.writes(writes))
        return 1;
    std::printf("(The simulator notices an open within 20 ms, and times to the ms.)\n");
    return 0;
}

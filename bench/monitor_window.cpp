// The window's device monitor measured, and its picture for the README.
//
//   bench_monitor_window latency [N]       a line written on a pty until its
//                                          row is painted, N times (default 50)
//   bench_monitor_window flood [SECONDS]   a flood at full pty speed (default
//                                          10 s): the longest stall of the
//                                          user-interface thread, memory, and
//                                          whether the last 10,000 lines are
//                                          intact
//   bench_monitor_window shot OUTPUT.png   the monitor after igate-sim's
//                                          start-up log and a read, under a
//                                          real window system (xvfb-run)
//
// Figures are printed, never checked.

#include "exchange/SharedLink.h"
#include "serial/SerialLine.h"
#include "tools/SimHarness.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"
#include "ui/MonitorAction.h"
#include "ui/MonitorModel.h"
#include "ui/MonitorWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using igate::e2e::WaitIdly;

long StatusKiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == std::string(key) + ":") {
            status >> value;
            return value;
        }
        std::getline(status, name);
    }
    return -1;
}

// A pty master in raw mode playing the device; path() is what the monitor opens.
struct Device
{
    int fd = -1;
    std::string path;
    Device()
    {
        fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(fd);
        ::unlockpt(fd);
        path = ::ptsname(fd);
        termios raw{};
        ::tcgetattr(fd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~Device() { ::close(fd); }
    // All of bytes, unless *stop turns true meanwhile.
    bool write(const std::string &bytes, const std::atomic<bool> *stop = nullptr)
    {
        std::size_t at = 0;
        while (at < bytes.size() && !(stop && *stop)) {
            const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
            if (n > 0)
                at += std::size_t(n);
            else
                std::this_thread::yield();
        }
        return at == bytes.size();
    }
};

// Counts paints of a widget.
class PaintWatch : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Rig
{
    igate::SerialLine line;
    igate::SharedLink link{line};
    Device device;
    MonitorWindow window{link, line, [this] { return device.path; }, nullptr};
    Rig()
    {
        window.show();
        WaitIdly([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
        window.reconnect();
    }
};

int Latency(int count)
{
    Rig rig;
    PaintWatch watch;
    rig.window.view()->viewport()->installEventFilter(&watch);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const QString text = QStringLiteral("latency probe %1").arg(i);
        const int paintsBefore = watch.paints;
        QElapsedTimer clock;
        clock.start();
        rig.device.write(text.toStdString() + "\n");
        const auto painted = [&] {
            const int rows = rig.window.model()->rowCount();
            return rows > 0 && rig.window.model()->index(rows - 1).data().toString().endsWith(text)
                   && watch.paints > paintsBefore;
        };
        while (!painted() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The paint that showed it has run once painted() holds.
        ms.push_back(clock.nsecsElapsed() / 1e6);
        WaitIdly([] { return false; }, 20);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("latency: a line written on the pty until its row is painted, %d lines\n", count);
    std::printf("  median %.1f ms, 90th percentile %.1f ms, max %.1f ms\n", ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.back());
    return 0;
}

int Flood(int seconds)
{
    Rig rig;
    const long before = StatusKiB("VmRSS");
    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        long n = 0; // lines written whole
        std::string chunk;
        while (!stop) {
            chunk.clear();
            for (int i = 0; i < 64; ++i)
                chunk += "flood line " + std::to_string(n + i) + " heard 3 packets, gated 3\r\n";
            rig.device.write(chunk);
            n += 64;
        }
        written = n;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer gap;
    gap.start();
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.elapsed());
        gap.restart();
    });
    tick.start(5);
    WaitIdly([&] { return clock.elapsed() >= seconds * 1000; }, seconds * 1000 + 1000);
    stop = true;
    // The monitor goes on reading, so the writer's last chunk gets through.
    WaitIdly([&] { return done.load(); }, 10000);
    writer.join();
    // What is still on its way arrives.
    const long last = written - 1;
    const std::string lastText = "flood line " + std::to_string(last) + " ";
    WaitIdly(
        [&] {
            const auto &m = rig.window.monitor();
            return m.lineCount() > 0 && m.line(m.lineCount() - 1).text.rfind(lastText, 0) == 0;
        },
        10000);
    tick.stop();
    const long during = StatusKiB("VmRSS");
    const auto &monitor = rig.window.monitor();
    bool intact = monitor.lineCount() == igate::monitor::SerialMonitor::kMaxLines;
    for (std::size_t i = 0; intact && i < monitor.lineCount(); ++i) {
        const long expected = last - long(monitor.lineCount() - 1 - i);
        intact = monitor.line(i).text.rfind("flood line " + std::to_string(expected) + " ", 0) == 0;
    }
    const std::uint64_t total = monitor.totalLines();
    rig.window.clear();
    WaitIdly([] { return false; }, 200);
    const long cleared = StatusKiB("VmRSS");
    std::printf("flood: %d s at full pseudo-terminal speed, %ld lines (%.0f lines/s) written, %llu "
                "received\n",
                seconds, written.load(), written.load() / double(seconds),
                static_cast<unsigned long long>(total));
    std::printf("  longest user-interface stall (a 5 ms timer's longest gap): %lld ms\n",
                static_cast<long long>(longest));
    std::printf(
        "  resident memory over the start: %.1f MiB after the flood, %.1f MiB after Clear\n",
        (during - before) / 1024.0, (cleared - before) / 1024.0);
    std::printf("  the last %zu lines intact and in order: %s\n",
                monitor.lineCount() ? monitor.lineCount()
                                    : igate::monitor::SerialMonitor::kMaxLines,
                intact ? "yes" : "NO");
    return 0;
}

int Shot(const QString &output)
{
    igate::e2e::SimProcess device(QStringLiteral(IGATE_SIM), {});
    const std::string port = device.waitForDevicePath();
    if (port.empty())
        return 1;
    TForm1 form;
    form.setMessagePresenter([](const QString &) {});
    form.show();
    form.edtcom->setText(QString::fromStdString(port));
    form.monitorAction()->open();
    MonitorWindow *monitor = form.monitorAction()->window();
    monitor->resize(900, 520);
    monitor->move(form.x() + 40, form.y() + 60);
    const auto shows = [&](const QString &text) {
        return [=] {
            for (int row = 0; row < monitor->model()->rowCount(); ++row)
                if (monitor->model()->index(row).data().toString().contains(text))
                    return true;
            return false;
        };
    };
    WaitIdly(shows(QStringLiteral("iGate running")), 10000);
    form.btRead->click();
    WaitIdly([&] { return !form.isReading(); }, 10000);
    WaitIdly(shows(QStringLiteral("Status:")), 15000);
    WaitIdly([] { return false; }, 300);
    if (!monitor->grab().save(output)) {
        std::fprintf(stderr, "cannot save %s\n", qUtf8Printable(output));
        return 1;
    }
    std::printf("saved %s\n", qUtf8Printable(output));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("latency"))
        return Latency(arguments.value(1, QStringLiteral("50")).toInt());
    if (mode == QLatin1String("flood"))
        return Flood(arguments.value(1, QStringLiteral("10")).toInt());
    if (mode == QLatin1String("shot") && arguments.size() > 1)
        return Shot(arguments.at(1));
    std::fprintf(stderr,
                 "usage: bench_monitor_window latency [N] | flood [SECONDS] | shot OUTPUT.png\n");
    return 2;
}

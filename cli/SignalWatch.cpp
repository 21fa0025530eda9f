#include "cli/SignalWatch.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace igate::cli {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The one self-pipe of the process: written by the handler, read by the
// event loop.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_caught = 0;       // the first signal, until handled
volatile std::sig_atomic_t g_interrupting = 0; // one came: the next one ends at once
struct sigaction g_previous[kSignals.size()]{};

void OnSignal(int signal)
{
    if (g_interrupting) {
        // A second one: no more waiting for the event loop.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    g_interrupting = 1;
    g_caught = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool MakePipe()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe(g_pipe) != 0)
        return false;
    for (const int fd : g_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

void DrainPipe()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

SignalWatch::SignalWatch(std::function<void(int signal)> handler)
    : handler_(std::move(handler))
{
    if (!MakePipe())
        return; // the signals keep their default action
    notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    notifier_->setEnabled(false);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatch::handle);
}

SignalWatch::~SignalWatch()
{
    disarm();
}

bool SignalWatch::arm()
{
    if (armed_)
        return true;
    if (!notifier_)
        return false;
    armed_ = true;
    g_caught = 0;
    g_interrupting = 0;
    DrainPipe();
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    // A write to standard output or a file under way goes on.
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    notifier_->setEnabled(true);
    return true;
}

void SignalWatch::disarm()
{
    if (!armed_)
        return;
    armed_ = false;
    notifier_->setEnabled(false);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    DrainPipe();
    if (const int pending = g_caught) {
        g_caught = 0;
        ::raise(pending);
    }
}

void SignalWatch::handle()
{
    DrainPipe();
    const int signal = g_caught;
    g_caught = 0;
    if (signal == 0)
        return;
    try {
        handler_(signal);
    } catch (...) {
        // The exchanges catch their own failures; nothing may leave the loop.
    }
}

} // namespace igate::cli

#else // Windows: the console's own Ctrl+C handling stays as it is.

namespace igate::cli {

SignalWatch::SignalWatch(std::function<void(int signal)> handler)
    : handler_(std::move(handler))
{
}
SignalWatch::~SignalWatch() = default;
bool SignalWatch::arm()
{
    return false;
}
void SignalWatch::disarm()
{
}
void SignalWatch::handle()
{
}

} // namespace igate::cli

#endif

// igate-sim: plays the iGate on a pseudo-terminal, for trying the tool and
// for end-to-end tests without hardware. See Usage() for the options.

#include "protocol/Frames.h"
#include "tools/SimDevice.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using igate::sim::Message;
using igate::sim::MessageKind;

const char *const kUsage = R"(Usage: igate-sim [OPTION]...
Plays an ESP32 APRS iGate on a pseudo-terminal. The first line on standard
output is "Simulated iGate on /dev/pts/N": open that device (or the --link
path) with the configuration tool. Runs until SIGINT or SIGTERM.

The device answers each print request ("^PRINTCONFIGS^" LF) with a status
line and "^CONFIGS^[" + 187-byte record + "]^", and takes each write frame
("^WRITECONFIGS^[" + record + "]^WRITECONFIGS^" LF) as its new settings,
answering "Config saved". Malformed input is ignored and reported on stderr.

Like a real board, it also talks on its own. Each time the device is opened
it restarts (a pseudo-terminal carries no DTR or RTS, so the open stands for
the configuration tool's line pulse): 300 ms later, when that pulse would end,
it prints the ESP32 boot ROM's lines, then over about 3 s the firmware's:
joining the Wi-Fi network of its settings, its address, connecting to the
APRS-IS server and port, the login line it sends (passcode included) and the
server's answer. It restarts the same way after taking a write frame, and on
SIGUSR1 (the board's reset button). Once running it prints a status line
(packets heard and gated) every 10 s. None of this comes between the bytes of
an answer.

Options:
  --link PATH          also make PATH a symbolic link to the device (replaces
                       an existing link; removed on exit)
  --state FILE         keep the settings in FILE: loaded at start when it
                       exists, saved after each write frame (key=value lines)
  --silent             never send anything: no answers, no start-up log, no
                       status lines
  --echo               send back every byte that comes in, and nothing else,
                       like a loopback plug, a modem with echo on or the
                       wrong port
  --no-startup-log     print no start-up log after a restart
  --status-interval MS print a status line every MS milliseconds while running
                       (default 10000; 0: never)
  --quiet              only answer: the same as --no-startup-log
                       --status-interval 0
  --ignore-writes      take write frames without storing them: the device
                       keeps its settings and answers as before
  --echo-writes        answer each write frame with a settings reply of the
                       record it carried ("^CONFIGS^[" + record + "]^"), an
                       acknowledgement that looks like a reply, before
                       "Config saved" (with --ignore-writes: instead of it)
  --print-at-open      each time the device is opened, print its settings
                       reply 100 ms later, like a board that prints them as it
                       boots
  --outlive-close      answers still due when the device is closed go out
                       once it is opened again, like a board that never sees
                       the host let go of the port (with --reply-delay: late
                       answers to an earlier session)
  --reply-delay MS     answer MS milliseconds after the message came in
  --chunk N            write every output in pieces of N bytes ...
  --chunk-gap MS       ... MS milliseconds apart (default 20)
  --boot-noise         each time the device is opened, print 100 ms later
                       garbage bytes (zero bytes, invalid UTF-8) and a banner,
                       like a board that resets when the port opens
  --hangup-after N     after the N-th print request has been answered (or
                       ignored, with --silent), hang up like an unplugged
                       adapter: the device disappears and igate-sim exits
  --log                one line on standard output per event:
                         SECONDS EVENT [DETAIL]
                       SECONDS is a monotonic clock (CLOCK_MONOTONIC) in
                       seconds with three decimals, e.g. "12345.678".
                         rx PRINTCONFIGS      a print request came in
                         rx WRITECONFIGS ok   a write frame, settings taken
                         rx WRITECONFIGS bad  a malformed write frame
                         rx WRITECONFIGS ignored  --ignore-writes took one
                         rx OTHER N           another line of N bytes
                         rx OVERLONG N        N bytes without a line end
                         tx CONFIGS           last byte of a reply written
                         tx SAVED             last byte of "Config saved"
                         tx BOOT              last byte of the boot noise
                         tx STARTUP           last byte of a start-up log
                         tx STATUS            last byte of a status line
                         tx ECHO              last byte of a --echo-writes reply
                         tx BOOTCONFIGS       last byte of a --print-at-open reply
                         line open            the device was opened
                         line close           the device was closed
                         line hangup          --hangup-after hung up
  --help               show this text and exit

Signals: SIGINT and SIGTERM end it, SIGUSR1 restarts the device.
Exit status: 0 after a signal or a hang-up, 1 on a failure, 2 on bad usage.
)";

struct Options
{
    std::string link;
    std::string state;
    bool silent = false;
    bool echo = false;
    bool ignoreWrites = false;
    bool echoWrites = false;
    bool printAtOpen = false;
    bool outliveClose = false;
    int replyDelayMs = 0;
    int chunk = 0;
    int chunkGapMs = 20;
    bool bootNoise = false;
    int hangupAfter = 0;
    bool log = false;
    bool startupLog = true;
    int statusIntervalMs = 10000;
};

constexpr int kBootNoiseDelayMs = 100;
constexpr int kIdleCheckMs = 20;    // how often a closed device is checked for an open
constexpr int kHangupGraceMs = 200; // lets the client read the last answer first
constexpr int kLinePulseMs = 300;   // a configuration tool's reset pulse after its open
constexpr int kRestartDelayMs = 50; // from "Config saved" to the firmware's restart

// What the signal handler tells the main loop, one byte per signal.
constexpr char kSignalStop = 1;
constexpr char kSignalRestart = 2;

int g_signalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const int saved = errno;
    const char byte = number == SIGUSR1 ? kSignalRestart : kSignalStop;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

long long NowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool ParseCount(const char *text, int minimum, int &value)
{
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < minimum || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// 0: run, 1: --help shown, 2: bad usage (reported).
int ParseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        if (const std::size_t eq = name.find('=');
            name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
            hasInline = true;
        }
        const auto value = [&]() -> const char * {
            if (hasInline)
                return inlineValue.c_str();
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        const auto count = [&](int minimum, int &target) {
            const char *text = value();
            if (text && ParseCount(text, minimum, target))
                return true;
            std::fprintf(stderr, "igate-sim: %s needs a whole number of at least %d\n",
                         name.c_str(), minimum);
            return false;
        };
        const auto path = [&](std::string &target) {
            const char *text = value();
            if (text && *text) {
                target = text;
                return true;
            }
            std::fprintf(stderr, "igate-sim: %s needs a path\n", name.c_str());
            return false;
        };
        bool ok = true;
        if (name == "--help" || name == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (name == "--link") {
            ok = path(options.link);
        } else if (name == "--state") {
            ok = path(options.state);
        } else if (name == "--silent") {
            options.silent = true;
        } else if (name == "--echo") {
            options.echo = true;
        } else if (name == "--ignore-writes") {
            options.ignoreWrites = true;
        } else if (name == "--echo-writes") {
            options.echoWrites = true;
        } else if (name == "--print-at-open") {
            options.printAtOpen = true;
        } else if (name == "--outlive-close") {
            options.outliveClose = true;
        } else if (name == "--reply-delay") {
            ok = count(0, options.replyDelayMs);
        } else if (name == "--chunk") {
            ok = count(1, options.chunk);
        } else if (name == "--chunk-gap") {
            ok = count(0, options.chunkGapMs);
        } else if (name == "--boot-noise") {
            options.bootNoise = true;
        } else if (name == "--hangup-after") {
            ok = count(1, options.hangupAfter);
        } else if (name == "--log") {
            options.log = true;
        } else if (name == "--no-startup-log") {
            options.startupLog = false;
        } else if (name == "--status-interval") {
            ok = count(0, options.statusIntervalMs);
        } else if (name == "--quiet") {
            options.startupLog = false;
            options.statusIntervalMs = 0;
        } else {
            std::fprintf(stderr, "igate-sim: unknown option %s (see --help)\n", argv[i]);
            ok = false;
        }
        if (!ok)
            return 2;
    }
    return 0;
}

class Simulator
{
public:
    explicit Simulator(Options options)
        : options_(std::move(options))
    {
    }
    ~Simulator();

    bool start();
    int run();

private:
    struct Piece
    {
        long long due;
        std::string bytes;
        const char *sentEvent; // logged once the piece is written, or nullptr
    };

    void logEvent(const char *event, const std::string &detail = {}) const;
    void queueOutput(const std::string &bytes, int delayMs, const char *sentEvent);
    void restart(long long at, igate::sim::ResetCause cause);
    void stopConsole();
    void queueConsole(long long now);
    void writeDue(long long now);
    void clientOpened();
    void clientClosed();
    void readInput();
    void handle(const Message &message);
    int pollTimeout(long long now) const;
    bool clientPresent() const;

    Options options_;
    igate::sim::SimDevice device_;
    igate::sim::MessageReader reader_;
    int master_ = -1;
    std::string devicePath_;
    bool linkMade_ = false;
    bool clientOpen_ = false;
    std::deque<Piece> output_;
    long long lastDue_ = 0;
    int printRequests_ = 0;
    long long hangupAt_ = -1; // set once --hangup-after is reached and output drained
    bool hangupDue_ = false;
    std::deque<Piece> console_;   // the start-up log still to come, at its times
    long long resetAt_ = 0;       // when the firmware last started
    long long nextStatusAt_ = -1; // the next status line, or -1
    int statusCount_ = 0;
};

Simulator::~Simulator()
{
    if (master_ >= 0)
        ::close(master_);
    if (linkMade_) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(options_.link.c_str(), target, sizeof target - 1);
        if (n >= 0 && devicePath_ == std::string(target, static_cast<std::size_t>(n)))
            ::unlink(options_.link.c_str());
    }
}

bool Simulator::start()
{
    if (!options_.state.empty() && ::access(options_.state.c_str(), F_OK) == 0) {
        igate::ConfigTexts settings = igate::sim::DefaultSettings();
        std::string error;
        if (!igate::sim::LoadSettingsFile(options_.state, settings, error))
            std::fprintf(stderr, "igate-sim: %s\n", error.c_str());
        device_ = igate::sim::SimDevice(settings);
    }
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    const char *name = nullptr;
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0
        || (name = ::ptsname(master_)) == nullptr) {
        std::fprintf(stderr, "igate-sim: cannot create a pseudo-terminal: %s\n",
                     std::strerror(errno));
        return false;
    }
    devicePath_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Raw line settings on the device side; a client keeps or restores them.
    // Closing this again leaves the master in hang-up state until a client opens.
    const int slave = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || ::tcgetattr(slave, &raw) != 0) {
        std::fprintf(stderr, "igate-sim: %s: %s\n", devicePath_.c_str(), std::strerror(errno));
        return false;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::close(slave);
    if (!options_.link.empty()) {
        struct stat info
        {
        };
        if (::lstat(options_.link.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            ::unlink(options_.link.c_str());
        if (::symlink(devicePath_.c_str(), options_.link.c_str()) != 0) {
            std::fprintf(stderr, "igate-sim: cannot link %s: %s\n", options_.link.c_str(),
                         std::strerror(errno));
            return false;
        }
        linkMade_ = true;
    }
    std::printf("Simulated iGate on %s\n", devicePath_.c_str());
    std::fflush(stdout);
    return true;
}

void Simulator::logEvent(const char *event, const std::string &detail) const
{
    if (!options_.log)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld.%03ld %s%s%s\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000000,
                event, detail.empty() ? "" : " ", detail.c_str());
    std::fflush(stdout);
}

void Simulator::queueOutput(const std::string &bytes, int delayMs, const char *sentEvent)
{
    if (bytes.empty())
        return;
    const long long now = NowMs();
    long long due = std::max(now + delayMs, output_.empty() ? now : lastDue_);
    const std::size_t piece
        = options_.chunk > 0 ? static_cast<std::size_t>(options_.chunk) : bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0)
            due += options_.chunkGapMs;
        const bool last = at + piece >= bytes.size();
        output_.push_back({due, bytes.substr(at, piece), last ? sentEvent : nullptr});
    }
    lastDue_ = due;
}

// The firmware starts again at the given time: whatever it was still going
// to print is forgotten, and its start-up log follows.
void Simulator::restart(long long at, igate::sim::ResetCause cause)
{
    stopConsole();
    if (options_.silent || options_.echo || hangupDue_)
        return;
    resetAt_ = at;
    statusCount_ = 0;
    long long end = at;
    if (options_.startupLog) {
        const auto log = igate::sim::StartupLog(device_.settings(), cause);
        for (std::size_t i = 0; i < log.size(); ++i) {
            end = at + log[i].atMs;
            console_.push_back({end, log[i].text, i + 1 == log.size() ? "tx STARTUP" : nullptr});
        }
    }
    if (options_.statusIntervalMs > 0)
        nextStatusAt_ = end + options_.statusIntervalMs;
}

void Simulator::stopConsole()
{
    console_.clear();
    nextStatusAt_ = -1;
}

// Lines that are due go behind whatever output is queued, so that they never
// come between the bytes of an answer.
void Simulator::queueConsole(long long now)
{
    if (hangupDue_) {
        stopConsole();
        return;
    }
    while (!console_.empty() && console_.front().due <= now) {
        queueOutput(console_.front().bytes, 0, console_.front().sentEvent);
        console_.pop_front();
    }
    // A status line waits until the output before it is out, so that a slow
    // line never piles them up.
    if (nextStatusAt_ >= 0 && nextStatusAt_ <= now && output_.empty()) {
        queueOutput(igate::sim::StatusLine(++statusCount_, now - resetAt_), 0, "tx STATUS");
        nextStatusAt_ += options_.statusIntervalMs;
        if (nextStatusAt_ <= now) // the simulator was held up: no burst of old lines
            nextStatusAt_ = now + options_.statusIntervalMs;
    }
}

void Simulator::writeDue(long long now)
{
    if (!clientOpen_)
        return; // what is due waits for a client (--outlive-close)
    while (!output_.empty() && output_.front().due <= now) {
        Piece &piece = output_.front();
        const ssize_t n = ::write(master_, piece.bytes.data(), piece.bytes.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return; // the client is slow to read; poll says when to go on
        if (n < 0) {
            output_.clear(); // the client is gone; nobody hears it
            return;
        }
        piece.bytes.erase(0, static_cast<std::size_t>(n));
        if (!piece.bytes.empty())
            return;
        if (piece.sentEvent)
            logEvent(piece.sentEvent);
        output_.pop_front();
    }
}

bool Simulator::clientPresent() const
{
    pollfd p{master_, POLLIN, 0};
    return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
}

void Simulator::clientOpened()
{
    clientOpen_ = true;
    logEvent("line open");
    if (options_.bootNoise)
        queueOutput(igate::sim::SimDevice::BootNoise(), kBootNoiseDelayMs, "tx BOOT");
    if (options_.printAtOpen)
        queueOutput(igate::sim::ConfigReply(device_.settings()) + "\r\n", kBootNoiseDelayMs,
                    "tx BOOTCONFIGS");
    restart(NowMs() + kLinePulseMs, igate::sim::ResetCause::ResetPin);
}

void Simulator::clientClosed()
{
    clientOpen_ = false;
    if (!options_.outliveClose)
        output_.clear();
    stopConsole();
    reader_.reset();
    logEvent("line close");
}

void Simulator::readInput()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n > 0) {
            if (options_.echo) {
                queueOutput(std::string(chunk, std::size_t(n)), options_.replyDelayMs, nullptr);
                continue;
            }
            for (const Message &message : reader_.feed(std::string_view(chunk, std::size_t(n))))
                handle(message);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        clientClosed(); // EIO: the last client closed the device
        return;
    }
}

void Simulator::handle(const Message &message)
{
    if (hangupDue_)
        return; // the adapter is as good as unplugged
    if (message.noise > 0 && message.kind != MessageKind::Overlong)
        std::fprintf(stderr, "igate-sim: %zu stray bytes before a message\n", message.noise);
    std::string answer;
    switch (message.kind) {
    case MessageKind::PrintRequest:
        logEvent("rx PRINTCONFIGS");
        answer = device_.answer(message);
        ++printRequests_;
        break;
    case MessageKind::WriteFrame: {
        if (options_.echoWrites) {
            const std::string record
                = message.bytes.substr(igate::kWriteFrameStart.size(), igate::kConfigRecordSize);
            queueOutput(std::string(igate::kReplyStart) + record + std::string(igate::kReplyEnd)
                            + "\r\n",
                        options_.replyDelayMs, "tx ECHO");
        }
        if (options_.ignoreWrites) {
            logEvent("rx WRITECONFIGS ignored");
            return;
        }
        logEvent("rx WRITECONFIGS ok");
        answer = device_.answer(message);
        std::string error;
        if (!options_.state.empty()
            && !igate::sim::SaveSettingsFile(options_.state, device_.settings(), error))
            std::fprintf(stderr, "igate-sim: %s\n", error.c_str());
        break;
    }
    case MessageKind::BadWriteFrame:
        logEvent("rx WRITECONFIGS bad");
        std::fprintf(stderr, "igate-sim: ignored a malformed write frame of %zu bytes\n",
                     message.bytes.size());
        return;
    case MessageKind::Other:
        logEvent("rx OTHER", std::to_string(message.bytes.size()));
        std::fprintf(stderr, "igate-sim: ignored an unknown line of %zu bytes\n",
                     message.bytes.size());
        return;
    case MessageKind::Overlong:
        logEvent("rx OVERLONG", std::to_string(message.noise));
        std::fprintf(stderr, "igate-sim: dropped %zu bytes without a line end\n", message.noise);
        return;
    }
    if (!options_.silent) {
        const bool isReply = message.kind == MessageKind::PrintRequest;
        queueOutput(answer, options_.replyDelayMs, isReply ? "tx CONFIGS" : "tx SAVED");
    }
    if (options_.hangupAfter > 0 && printRequests_ >= options_.hangupAfter)
        hangupDue_ = true;
    // New settings take effect the way the firmware does it: it restarts.
    if (message.kind == MessageKind::WriteFrame)
        restart(std::max(NowMs() + options_.replyDelayMs, lastDue_) + kRestartDelayMs,
                igate::sim::ResetCause::Software);
}

int Simulator::pollTimeout(long long now) const
{
    long long timeout = clientOpen_ ? -1 : kIdleCheckMs;
    const auto sooner = [&](long long due) {
        const long long wait = std::max(0LL, due - now);
        timeout = timeout < 0 ? wait : std::min(timeout, wait);
    };
    if (!output_.empty() && clientOpen_)
        sooner(output_.front().due);
    if (!console_.empty())
        sooner(console_.front().due);
    if (nextStatusAt_ >= 0 && output_.empty())
        sooner(nextStatusAt_);
    if (hangupAt_ >= 0)
        sooner(hangupAt_);
    return static_cast<int>(timeout);
}

int Simulator::run()
{
    for (;;) {
        long long now = NowMs();
        if (clientOpen_)
            queueConsole(now);
        writeDue(now);
        if (hangupDue_ && output_.empty() && hangupAt_ < 0)
            hangupAt_ = now + kHangupGraceMs;
        if (hangupAt_ >= 0 && now >= hangupAt_) {
            ::close(master_);
            master_ = -1;
            logEvent("line hangup");
            return 0;
        }

        pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {master_, 0, 0}};
        nfds_t count = 1;
        if (clientOpen_) {
            // A device nobody has open reports a hang-up all the time, so the
            // master is only watched while a client is there.
            fds[1].events = POLLIN;
            if (!output_.empty() && output_.front().due <= now)
                fds[1].events |= POLLOUT;
            count = 2;
        }
        const int ready = ::poll(fds, count, pollTimeout(now));
        if (ready < 0 && errno != EINTR) {
            std::perror("igate-sim: poll");
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            char signal = 0;
            while (::read(g_signalPipe[0], &signal, 1) == 1) {
                if (signal == kSignalStop)
                    return 0; // SIGINT or SIGTERM
                if (clientOpen_)
                    restart(NowMs(), igate::sim::ResetCause::ResetPin);
            }
        }
        if (!clientOpen_) {
            if (clientPresent())
                clientOpened();
            else
                continue;
        }
        if (fds[1].revents & POLLIN || !clientPresent())
            readInput();
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (const int parsed = ParseOptions(argc, argv, options); parsed != 0)
        return parsed == 1 ? 0 : 2;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    if (::pipe(g_signalPipe) != 0) {
        std::perror("igate-sim: pipe");
        return 1;
    }
    ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGUSR1, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    Simulator simulator(std::move(options));
    if (!simulator.start())
        return 1;
    return simulator.run();
}

#include "cli/StandardStreams.h"

#include "i18n/Translate.h"
#include "util/ValueLines.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace igate::cli {

namespace {

bool g_stdoutClosed = false;
// A write to standard output failed and was reported: the command has failed
// already, and the final flush would only say it again (without a cause).
bool g_stdoutFailureReported = false;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString OutputFailure(int error)
{
    if (g_stdoutClosed)
        return QCoreApplication::translate("CommandLine",
                                           "cannot write to standard output: it is closed");
    return QCoreApplication::translate("CommandLine", "cannot write to standard output: %1")
        .arg(SystemError(error));
}

#if defined(Q_OS_UNIX)
bool IsOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// The terminal's settings while a value is typed without echo, restored on
// the way out, by Ctrl+C included.
termios g_savedTerminal{};

void RestoreTerminalAndDie(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line typed at the terminal, without echo; nullopt at end of input.
std::optional<std::string> ReadHiddenLine(const std::string &prompt)
{
    // Echo goes off before the prompt shows, so nothing typed after it is seen.
    const bool hidden = ::tcgetattr(STDIN_FILENO, &g_savedTerminal) == 0;
    if (hidden) {
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
        std::signal(SIGINT, RestoreTerminalAndDie);
        std::signal(SIGTERM, RestoreTerminalAndDie);
        std::signal(SIGHUP, RestoreTerminalAndDie);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::fprintf(stderr, "%s: ", prompt.c_str());
    std::fflush(stderr);
    std::string line;
    bool complete = false; // ended by a line end, not by the end of input
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        complete = n == 1;
        if (n != 1 || c == '\n')
            break;
        line += c;
    }
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
    }
    std::fputc('\n', stderr);
    if (!complete)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
#endif

std::optional<std::string> ReadAllStandardInput(QString *error)
{
    std::string text;
    char chunk[4096];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
        text.append(chunk, n);
        if (n < sizeof chunk)
            break;
    }
    if (std::ferror(stdin)) {
        *error = QCoreApplication::translate("CommandLine", "cannot read standard input: %1")
                     .arg(SystemError(errno));
        return std::nullopt;
    }
    return text;
}

// Before main(): by the time the command line runs, Qt has opened files of
// its own, and one of them would have taken the number of a closed stream.
const bool g_streamsGuarded = (GuardStandardStreams(), true);

} // namespace

void GuardStandardStreams()
{
#if defined(Q_OS_UNIX)
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (IsOpenDescriptor(fd))
            continue;
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
        if (fd == STDOUT_FILENO)
            g_stdoutClosed = true;
    }
#endif
}

bool StandardOutputClosed()
{
    return g_stdoutClosed;
}

bool WriteStandardOutput(std::string_view bytes, QString *error)
{
    if (g_stdoutClosed) {
        *error = OutputFailure(0);
        return false;
    }
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written != bytes.size() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        *error = OutputFailure(errno);
        g_stdoutFailureReported = true;
        return false;
    }
    return true;
}

bool FinishStandardOutput(QString *error)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flushError = errno;
    const bool closed = std::fclose(stdout) == 0;
    if ((flushed && closed) || g_stdoutFailureReported)
        return true;
    *error = OutputFailure(flushed ? errno : flushError);
    return false;
}

ValuesRead ReadValuesFromStandardInput(const std::vector<std::string> &keys)
{
    if (keys.empty())
        return {std::vector<std::string>(), {}};
#if defined(Q_OS_UNIX)
    if (::isatty(STDIN_FILENO) == 1) {
        std::vector<std::string> values;
        for (const std::string &key : keys) {
            std::optional<std::string> value = ReadHiddenLine(key);
            if (!value)
                return {std::nullopt,
                        QCoreApplication::translate("CommandLine", "no value typed for %1")
                            .arg(QString::fromStdString(key))};
            values.push_back(std::move(*value));
        }
        return {values, {}};
    }
#endif
    QString error;
    const std::optional<std::string> text = ReadAllStandardInput(&error);
    if (!text)
        return {std::nullopt, error};
    ValueLines split = SplitValueLines(*text, keys.size());
    if (!split.lines)
        return {std::nullopt, Translate(split.error)};
    return {std::move(split.lines), {}};
}

} // namespace igate::cli

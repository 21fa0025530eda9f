#include "tests/support/Pty.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace igate::test {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

Pty::Pty()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error_ = std::string("posix_openpt: ") + std::strerror(errno);
        return;
    }
    termios raw{};
    const char *name = nullptr;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || (name = ::ptsname(fd)) == nullptr
        || ::tcgetattr(fd, &raw) != 0) {
        error_ = std::string("pty setup: ") + std::strerror(errno);
        ::close(fd);
        return;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    slavePath_ = name;
    master_ = fd;
}

Pty::~Pty()
{
    hangUp();
}

bool Pty::write(std::string_view bytes)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{master_, POLLOUT, 0};
        if (::poll(&p, 1, MillisecondsLeft(deadline)) <= 0)
            return false;
    }
    return bytes.empty();
}

std::string Pty::readWhile(int timeoutMs, const std::function<bool(const std::string &)> &more)
{
    std::string got;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (master_ >= 0 && more(got)) {
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(p.revents & POLLIN))
            break; // timed out, or the slave side is closed
        char chunk[4096];
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0)
            break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

std::string Pty::readAvailable(int timeoutMs)
{
    return readWhile(timeoutMs, [](const std::string &got) { return got.empty(); });
}

std::string Pty::readAtLeast(std::size_t count, int timeoutMs)
{
    return readWhile(timeoutMs, [count](const std::string &got) { return got.size() < count; });
}

std::string Pty::readUntil(std::string_view marker, int timeoutMs)
{
    return readWhile(timeoutMs, [marker](const std::string &got) {
        return got.find(marker) == std::string::npos;
    });
}

void Pty::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

} // namespace igate::test

#include "tests/support/Pty.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace igate::test {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Serial-port libraries lock a device by a file named after it
// (/var/lock/LCK..pts_3). A process that has not yet closed a port whose pty
// is gone still holds the lock of that number, which the kernel may already
// have handed to a new pty; such a pty could not be opened.
bool HasStaleLock(const std::string &slavePath)
{
    std::string name = slavePath.rfind("/dev/", 0) == 0 ? slavePath.substr(5) : slavePath;
    for (char &c : name) {
        if (c == '/')
            c = '_';
    }
    for (const char *folder : {"/var/lock/", "/run/lock/", "/tmp/"}) {
        if (::access((folder + ("LCK.." + name)).c_str(), F_OK) == 0)
            return true;
    }
    return false;
}

int OpenMaster(std::string &slavePath, std::string &error)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return -1;
    }
    // A child process (the program under test) must not keep the master
    // open: hangUp() would not reach it.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    termios raw{};
    const char *name = nullptr;
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || (name = ::ptsname(fd)) == nullptr
        || ::tcgetattr(fd, &raw) != 0) {
        error = std::string("pty setup: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    slavePath = name;
    return fd;
}

} // namespace

Pty::Pty()
{
    // Ptys with a leftover lock are kept open while looking further, so the
    // kernel does not hand out the same number again.
    std::vector<int> skipped;
    for (int attempt = 0; attempt < 16 && master_ < 0; ++attempt) {
        const int fd = OpenMaster(slavePath_, error_);
        if (fd < 0)
            break;
        if (HasStaleLock(slavePath_))
            skipped.push_back(fd);
        else
            master_ = fd;
    }
    for (const int fd : skipped)
        ::close(fd);
    if (master_ < 0) {
        slavePath_.clear();
        if (error_.empty())
            error_ = "every new pty had a leftover lock file";
    }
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

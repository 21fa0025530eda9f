#pragma once

// A pseudo-terminal that stands in for the serial device in tests. The test
// holds the master side and plays the device; the code under test opens
// slavePath() like any serial port. Qt-free, POSIX only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace igate::test {

class Pty
{
public:
    // Opens a new master in raw mode. Check isValid(); error() says why not.
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool isValid() const { return master_ >= 0; }
    const std::string &error() const { return error_; }
    // The device path the code under test opens, e.g. "/dev/pts/7".
    const std::string &slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Device side writes: all bytes, or false on a failure.
    bool write(std::string_view bytes);
    // Device side reads. Each waits at most timeoutMs for its condition and
    // returns what it got by then. A read takes whatever is waiting, so the
    // result may run past the condition; nothing read is ever held back.
    std::string readAvailable(int timeoutMs);                      // the first bytes to arrive
    std::string readAtLeast(std::size_t count, int timeoutMs);     // count bytes or more
    std::string readUntil(std::string_view marker, int timeoutMs); // through the marker

    // Drops the master like an unplugged adapter: the slave side sees a
    // hang-up and the device node disappears once the slave is closed too.
    void hangUp();

private:
    std::string readWhile(int timeoutMs, const std::function<bool(const std::string &)> &more);

    int master_ = -1;
    std::string slavePath_;
    std::string error_;
};

} // namespace igate::test

// The serial monitor's core fed a flood: how fast it turns bytes into lines,
// its peak memory and its memory after a clear. Prints figures, checks
// nothing. No Qt.
//
//   bench_monitor [SECONDS]   the flood lasts SECONDS (10) at the speed this
//                             machine's pseudo-terminals give
//
// First the speed of a pseudo-terminal is measured (a writer as fast as it
// can go on the device side, a reader on the program's side), then each kind
// of flood is fed to a fresh monitor in a child process of its own, so that
// each peak memory is its own: in the chunk sizes the reads of that
// pseudo-terminal came in, and once more as one stream in a single call.

#include "monitor/SerialMonitor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

double MiB(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

struct PtySpeed
{
    double bytesPerSecond = 0;
    std::size_t meanRead = 0;
};

// A writer on the master side as fast as it can, a reader on the device.
PtySpeed MeasurePty(double seconds)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return {};
    const int device = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(device, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(device, TCSANOW, &raw);
    std::atomic<bool> stop{false};
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    std::thread writer([&] {
        std::string block(65536, 'x');
        while (!stop) {
            if (::write(master, block.data(), block.size()) < 0) {
                pollfd ready{master, POLLOUT, 0};
                ::poll(&ready, 1, 10);
            }
        }
    });
    std::vector<char> buffer(65536);
    long long total = 0;
    long long reads = 0;
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds) {
        const ssize_t n = ::read(device, buffer.data(), buffer.size());
        if (n > 0) {
            total += n;
            ++reads;
        }
    }
    const double elapsed = SecondsSince(start);
    stop = true;
    writer.join();
    ::close(device);
    ::close(master);
    return {double(total) / elapsed, reads ? std::size_t(total / reads) : 0};
}

// The floods: endless byte sources filling a buffer.
using Source = std::function<void(std::string &chunk, std::size_t size)>;

// What a talkative firmware prints: its start-up log and status lines over
// and over, the login line with its passcode in it (masked).
Source LogText()
{
    static const std::vector<std::string> lines = {
        "ets Jun  8 2016 00:22:57\r\n",
        "rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT)\r\n",
        "Connecting to Wi-Fi \"HamShack\" ....\r\n",
        "Wi-Fi connected, IP address 192.168.1.57, signal -61 dBm\r\n",
        "Connecting to APRS-IS rotate.aprs2.net:14580\r\n",
        "APRS-IS login: user N0CALL-10 pass 13023 vers ESP32-iGate 1.0 filter m/50\r\n",
        "APRS-IS: # logresp N0CALL-10 verified, server T2SIM\r\n",
        "Status: up 0:01:40, heard 31 packets on RF, gated 28 to APRS-IS, sent 2 to RF\r\n",
        "RF: PY0XYZ-7>APRS,WIDE1-1,qAR,N0CALL-10:!2330.00S/04630.00W>Mobile \xC3\xA0 caminho\r\n",
    };
    auto index = std::make_shared<std::size_t>(0);
    auto offset = std::make_shared<std::size_t>(0);
    return [index, offset](std::string &chunk, std::size_t size) {
        chunk.clear();
        while (chunk.size() < size) {
            const std::string &line = lines[*index];
            const std::size_t n = std::min(size - chunk.size(), line.size() - *offset);
            chunk.append(line, *offset, n);
            *offset += n;
            if (*offset == line.size()) {
                *offset = 0;
                *index = (*index + 1) % lines.size();
            }
        }
    };
}

// Line noise: every byte value, now and then a line end.
Source Noise()
{
    auto state = std::make_shared<std::uint64_t>(0x9E3779B97F4A7C15ull);
    return [state](std::string &chunk, std::size_t size) {
        chunk.resize(size);
        for (char &c : chunk) {
            *state ^= *state << 13;
            *state ^= *state >> 7;
            *state ^= *state << 17;
            c = static_cast<char>(*state >> 56);
        }
    };
}

// Lines longer than the monitor keeps: each kept line at its limit.
Source LongLines()
{
    auto offset = std::make_shared<std::size_t>(0);
    return [offset](std::string &chunk, std::size_t size) {
        chunk.resize(size);
        for (char &c : chunk) {
            c = *offset % 5000 == 4999 ? '\n' : 'x';
            ++*offset;
        }
    };
}

// One line that never ends.
Source NoLineEnd()
{
    return [](std::string &chunk, std::size_t size) {
        chunk.assign(size, 'x');
    };
}

struct Flood
{
    const char *name;
    Source (*source)();
};

// Feeds bytes of the source to a fresh monitor and prints its figures.
void RunFlood(const Flood &flood, std::size_t totalBytes, std::size_t chunkSize, bool oneCall)
{
    const long before = StatusKiB("VmRSS");
    igate::monitor::SerialMonitor monitor;
    monitor.setSecrets({"correct-horse-battery", "13023"});
    Source source = flood.source();
    std::string chunk;
    double feeding = 0;
    if (oneCall) {
        source(chunk, totalBytes);
        const auto start = Clock::now();
        monitor.received(0, chunk);
        feeding = SecondsSince(start);
        std::string().swap(chunk);
    } else {
        for (std::size_t fed = 0; fed < totalBytes; fed += chunkSize) {
            source(chunk, std::min(chunkSize, totalBytes - fed));
            const auto start = Clock::now();
            monitor.received(std::int64_t(fed / chunkSize), chunk);
            feeding += SecondsSince(start);
        }
    }
    const long peak = StatusKiB("VmHWM");
    const long after = StatusKiB("VmRSS");
    const std::size_t text = monitor.textBytes();
    const std::size_t lines = monitor.lineCount();
    monitor.clear();
    const long cleared = StatusKiB("VmRSS");
    std::printf("%-12s %-10s %6.0f %8.1f %7.1f %6zu %6.1f %6.1f %6.1f %7.1f\n", flood.name,
                oneCall ? "one call" : (std::to_string(chunkSize) + " B").c_str(),
                MiB(double(totalBytes)), 1000.0 * feeding / MiB(double(totalBytes)),
                MiB(double(totalBytes)) / feeding, lines, MiB(double(text)),
                (peak - before) / 1024.0, (after - before) / 1024.0, (cleared - before) / 1024.0);
    std::fflush(stdout);
}

// Each run in a child process, so that each peak is its own.
void InChild(const std::function<void()> &run)
{
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        run();
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    const PtySpeed pty = MeasurePty(2.0);
    if (pty.bytesPerSecond <= 0) {
        std::fprintf(stderr, "bench_monitor: no pseudo-terminal\n");
        return 1;
    }
    const auto total = std::size_t(pty.bytesPerSecond * seconds);
    std::printf("Serial monitor core, fed %.0f s of a flood at pseudo-terminal speed\n", seconds);
    std::printf("pseudo-terminal: %.1f MiB/s, reads of %zu bytes on average: %.0f MiB in %.0f s\n",
                MiB(pty.bytesPerSecond), pty.meanRead, MiB(double(total)), seconds);
    std::printf("(one serial line at 9600 baud carries 0.94 KiB/s)\n\n");
    std::printf("%-12s %-10s %6s %8s %7s %6s %6s %6s %6s %7s\n", "flood", "reads", "MiB", "ms/MiB",
                "MiB/s", "lines", "text", "peak", "after", "cleared");
    const Flood floods[] = {{"log text", LogText},
                            {"noise", Noise},
                            {"long lines", LongLines},
                            {"no line end", NoLineEnd}};
    for (const Flood &flood : floods) {
        InChild([&] { RunFlood(flood, total, pty.meanRead, false); });
        // One call takes the whole flood in memory at once: 64 MiB of it.
        InChild([&] { RunFlood(flood, std::min<std::size_t>(total, 64u << 20), 0, true); });
    }
    std::printf("\ntext: MiB of text the monitor holds. peak, after (the flood), cleared (after\n"
                "clear()): MiB of resident memory over the process before the monitor existed;\n"
                "one-call rows include their input.\n");
    return 0;
}

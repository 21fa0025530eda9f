// Start-up figures: runs start-up probes (programs that print "shown NS",
// the CLOCK_MONOTONIC time of their first paint, and quit) one after the
// other, several rounds, and prints for each the median time from starting
// the process to its window being shown and its median peak memory (max
// RSS). Each probe gets its ratios to every probe listed before it, so the
// yardsticks go first.
//
//   bench_startup ROUNDS NAME=PROGRAM NAME=PROGRAM...

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Probe
{
    std::string name;
    std::string program;
    std::vector<double> startupMs;
    std::vector<double> maxRssMiB;
    std::vector<double> cpuMs;
};

struct RunFigures
{
    double startupMs;
    double maxRssMiB;
    double cpuMs; // user + system, the whole run: steadier than wall time on a busy machine
};

long long NowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run, or nothing (reported).
std::optional<RunFigures> RunOnce(const Probe &probe)
{
    int out[2];
    if (::pipe(out) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, out[0]);
    ::posix_spawn_file_actions_addclose(&actions, out[1]);
    char *argv[] = {const_cast<char *>(probe.program.c_str()), nullptr};

    const long long started = NowNs();
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, probe.program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed) {
        std::fprintf(stderr, "%s: %s\n", probe.program.c_str(), std::strerror(failed));
        ::close(out[0]);
        return std::nullopt;
    }

    std::string text;
    char chunk[256];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    long long shown = 0;
    if (std::sscanf(text.c_str(), "shown %lld", &shown) != 1 || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: no first paint reported (output \"%s\")\n", probe.program.c_str(),
                     text.c_str());
        return std::nullopt;
    }
    const auto ms = [](const timeval &t) {
        return t.tv_sec * 1e3 + t.tv_usec / 1e3;
    };
    return RunFigures{(shown - started) / 1e6, usage.ru_maxrss / 1024.0,
                      ms(usage.ru_utime) + ms(usage.ru_stime)};
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    std::vector<Probe> probes;
    for (int i = 2; i < argc; ++i) {
        const char *eq = std::strchr(argv[i], '=');
        if (!eq)
            break;
        probes.push_back(
            {std::string(argv[i], static_cast<std::size_t>(eq - argv[i])), eq + 1, {}, {}, {}});
    }
    if (rounds < 1 || probes.empty() || static_cast<int>(probes.size()) != argc - 2) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME=PROGRAM...\n", argv[0]);
        return 2;
    }

    // One unrecorded run each first, so that every recorded run finds the
    // libraries in the page cache; then the probes take turns.
    for (const Probe &probe : probes) {
        if (!RunOnce(probe))
            return 1;
    }
    for (int round = 0; round < rounds; ++round) {
        for (Probe &probe : probes) {
            const auto result = RunOnce(probe);
            if (!result)
                return 1;
            probe.startupMs.push_back(result->startupMs);
            probe.maxRssMiB.push_back(result->maxRssMiB);
            probe.cpuMs.push_back(result->cpuMs);
        }
    }

    std::printf("Start-up, median of %d runs each (range in brackets):\n", rounds);
    std::printf("  %-20s %26s %26s %10s\n", "", "start to window shown", "peak memory (max RSS)",
                "CPU time");
    for (const Probe &probe : probes) {
        const auto [msLow, msHigh]
            = std::minmax_element(probe.startupMs.begin(), probe.startupMs.end());
        const auto [mbLow, mbHigh]
            = std::minmax_element(probe.maxRssMiB.begin(), probe.maxRssMiB.end());
        char ms[64];
        char mib[64];
        std::snprintf(ms, sizeof ms, "%.1f ms (%.1f-%.1f)", Median(probe.startupMs), *msLow,
                      *msHigh);
        std::snprintf(mib, sizeof mib, "%.1f MiB (%.1f-%.1f)", Median(probe.maxRssMiB), *mbLow,
                      *mbHigh);
        std::printf("  %-20s %26s %26s %7.1f ms\n", probe.name.c_str(), ms, mib,
                    Median(probe.cpuMs));
    }
    // Every probe against each one listed before it: the first ones are the yardsticks.
    for (std::size_t i = 1; i < probes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            std::printf("  %s / %s: %.2fx the start-up time, %.2fx the peak memory, %.2fx the "
                        "CPU time\n",
                        probes[i].name.c_str(), probes[j].name.c_str(),
                        Median(probes[i].startupMs) / Median(probes[j].startupMs),
                        Median(probes[i].maxRssMiB) / Median(probes[j].maxRssMiB),
                        Median(probes[i].cpuMs) / Median(probes[j].cpuMs));
        }
    }
    return 0;
}

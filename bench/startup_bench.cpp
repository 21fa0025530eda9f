// Start-up figures: runs start-up probes (programs that print "shown NS",
// the CLOCK_MONOTONIC time of their first paint, and quit) one after the
// other, several rounds, and prints for each the median time from starting
// the process to its window being shown, its median peak memory (max RSS)
// and its median CPU time. Each probe gets its ratios to every probe listed
// before it, so the yardsticks go first.
//
// With --instructions VALGRIND it also runs each probe once under callgrind
// and prints the instructions it executed up to its first paint and in all:
// unlike times, these come out the same on a busy machine.
//
//   bench_startup [--instructions VALGRIND] ROUNDS NAME=PROGRAM NAME=PROGRAM...

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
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
    double firstPaintInstructions = 0;
    double allInstructions = 0;
};

struct RunFigures
{
    pid_t pid;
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

// One run of argv (argv[0] is the program), or nothing (reported).
std::optional<RunFigures> RunOnce(const Probe &probe, std::vector<std::string> args = {})
{
    if (args.empty())
        args.push_back(probe.program);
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
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const long long started = NowNs();
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed) {
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(failed));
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
    return RunFigures{pid, (shown - started) / 1e6, usage.ru_maxrss / 1024.0,
                      ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// The "totals:" figure of one callgrind output file; nothing when unreadable.
std::optional<double> CallgrindTotal(const std::string &path)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("totals:", 0) == 0)
            return std::strtod(line.c_str() + 7, nullptr);
    }
    return std::nullopt;
}

// Runs the probe once under callgrind: the part dumped at its first paint and
// the part after it. Forked helpers (Qt may start dbus-launch) write files of
// their own, which are ignored.
bool CountInstructions(Probe &probe, const std::string &valgrind)
{
    char folder[] = "/tmp/bench_startup.XXXXXX";
    if (!::mkdtemp(folder)) {
        std::perror("mkdtemp");
        return false;
    }
    const std::string base = std::string(folder) + "/callgrind";
    const auto run = RunOnce(probe, {valgrind, "--tool=callgrind", "--quiet",
                                     "--callgrind-out-file=" + base + ".%p", probe.program});
    bool counted = false;
    if (run) {
        const std::string own = base + "." + std::to_string(run->pid);
        const auto first = CallgrindTotal(own + ".1");
        const auto rest = CallgrindTotal(own);
        if (first && rest) {
            probe.firstPaintInstructions = *first;
            probe.allInstructions = *first + *rest;
            counted = true;
        } else {
            std::fprintf(stderr, "%s: callgrind wrote no first-paint profile (is it a probe?)\n",
                         probe.program.c_str());
        }
    }
    const std::string remove = std::string("rm -rf '") + folder + "'";
    if (std::system(remove.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
    return counted;
}

} // namespace

int main(int argc, char **argv)
{
    std::string valgrind;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--instructions") == 0) {
        valgrind = argv[2];
        first = 3;
    }
    const int rounds = argc > first ? std::atoi(argv[first]) : 0;
    std::vector<Probe> probes;
    for (int i = first + 1; i < argc; ++i) {
        const char *eq = std::strchr(argv[i], '=');
        if (!eq)
            break;
        probes.push_back(
            {std::string(argv[i], static_cast<std::size_t>(eq - argv[i])), eq + 1, {}, {}, {}});
    }
    if (rounds < 1 || probes.empty() || static_cast<int>(probes.size()) != argc - first - 1) {
        std::fprintf(stderr, "usage: %s [--instructions VALGRIND] ROUNDS NAME=PROGRAM...\n",
                     argv[0]);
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
    if (valgrind.empty())
        return 0;

    std::fflush(stdout);
    for (Probe &probe : probes) {
        if (!CountInstructions(probe, valgrind))
            return 1;
    }
    std::printf("\nInstructions executed (callgrind, one run each; the same on a busy machine):\n");
    std::printf("  %-20s %20s %20s\n", "", "to the first paint", "in all");
    for (const Probe &probe : probes) {
        std::printf("  %-20s %19.1fM %19.1fM\n", probe.name.c_str(),
                    probe.firstPaintInstructions / 1e6, probe.allInstructions / 1e6);
    }
    for (std::size_t i = 1; i < probes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            std::printf("  %s / %s: %.2fx the instructions to the first paint, %.2fx in all\n",
                        probes[i].name.c_str(), probes[j].name.c_str(),
                        probes[i].firstPaintInstructions / probes[j].firstPaintInstructions,
                        probes[i].allInstructions / probes[j].allInstructions);
        }
    }
    return 0;
}

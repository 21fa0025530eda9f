// What the port diagnosis reads from the system: lock files written by other
// programs, device paths, and program and group names.
//
// Input: the whole input is a lock file's content and a device path; its
// first byte also picks the errno of the open, and the rest, split at the
// first newline, gives a holder's program name and a group name.

#include "FuzzSupport.h"

#include "serial/core/PortDiagnosis.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

using namespace igate;

namespace {

class InputSystem final : public PortSystem
{
public:
    int error = 0;
    std::string command;
    std::string group;

    int probeOpen(const std::string &) const override { return error; }
    bool isTerminal(const std::string &) const override { return group.size() % 2 == 0; }
    std::optional<FileFacts> fileFacts(const std::string &) const override
    {
        return FileFacts{0, 20, 0020660, static_cast<unsigned>(command.size() % 7),
                         static_cast<unsigned>(group.size())};
    }
    std::string groupName(unsigned) const override { return group; }
    bool userListedInGroup(unsigned) const override { return !command.empty(); }
    bool processHasGroup(unsigned) const override { return false; }
    std::vector<PortHolder> holders(const std::string &) const override
    {
        if (group.size() % 3 == 0)
            return {};
        return {{42, command}};
    }
    std::vector<StaleLock> staleLocks(const std::string &path) const override
    {
        return {{path, 43, group, command.size() % 2 == 0}};
    }
    std::vector<Message> portsFound() const override
    {
        return {MakeMessage("", "%1", command),
                MakeMessage("PortFinder", "%1 — likely iGate", group)};
    }
    std::string errorText(int) const override { return command; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    if (const auto pid = LockFilePid(input))
        FUZZ_CHECK(*pid > 0 && *pid <= 4194304);

    const std::string path(input);
    for (const std::string &lock : LockFilePaths(path)) {
        FUZZ_CHECK(lock.front() == '/');
        FUZZ_CHECK(lock.find("/LCK..") != std::string::npos);
    }

    if (size == 0)
        return 0;
    static const int kErrors[] = {0, ENOENT, ENXIO, EIO, EACCES, EPERM, EBUSY, EINVAL};
    InputSystem system;
    system.error = kErrors[data[0] % (sizeof kErrors / sizeof kErrors[0])];
    const std::string_view rest = input.substr(1);
    const std::size_t newline = rest.find('\n');
    system.command = std::string(rest.substr(0, newline));
    system.group
        = newline == std::string_view::npos ? std::string() : std::string(rest.substr(newline + 1));
    const Diagnosis diagnosis = DiagnoseOpenFailure(
        OpenAttempt{path, path.empty() ? std::nullopt : std::optional(path), ""}, system);
    FUZZ_CHECK(!FormatDiagnosis(diagnosis).empty());
    // Names from outside (the path, a program's or a group's name, a lock
    // file's owner) never split a line or hide what follows: no control
    // character but the line ends the program's own texts hold.
    for (const Message &line : diagnosis.lines) {
        const std::string text = FormatMessage(line);
        const std::string_view own = line.text;
        FUZZ_CHECK(std::count(text.begin(), text.end(), '\n')
                   == std::count(own.begin(), own.end(), '\n'));
        for (const char c : text)
            FUZZ_CHECK(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
    }
    // The computer's own terminals are refused before anything else; a
    // failed open is told by its error, a plain one by holders, then by
    // stale locks.
    const bool ownTerminal = IsComputersOwnTerminal(*system.fileFacts(path));
    if (!path.empty())
        FUZZ_CHECK((diagnosis.cause == OpenFailure::OwnTerminal) == ownTerminal);
    if (path.empty() || ownTerminal)
        return 0;
    if (system.error == EACCES || system.error == EPERM)
        FUZZ_CHECK(diagnosis.cause == OpenFailure::Permission);
    if (system.error == EBUSY)
        FUZZ_CHECK(diagnosis.cause == OpenFailure::InUse);
    if (system.error == 0 && system.isTerminal(path))
        FUZZ_CHECK(diagnosis.cause
                   == (system.holders(path).empty() ? OpenFailure::StaleLock : OpenFailure::InUse));
    return 0;
}

#include "serial/core/PortDiagnosis.h"

#include "util/Ascii.h"
#include "util/ShownName.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace igate {

namespace {

// The largest process id Linux hands out (PID_MAX_LIMIT).
constexpr long kHighestPid = 4194304;

constexpr const char *kContext = "PortDiagnosis";

// A value that is no text of the program's (a name, a path): never translated.
Message AsIs(const std::string &value)
{
    return MakeMessage("", "%1", value);
}

// A path as a shell command takes it: as it is when it holds nothing the
// shell reads otherwise, else in single quotes; then shown like any name.
std::string CommandWord(const std::string &path)
{
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return IsAsciiLetterOrDigit(c)
               || std::string_view("/._-+:,@").find(c) != std::string_view::npos;
    });
    if (plain)
        return ShownName(path);
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return ShownName(quoted + "'");
}

// "COM3 (/dev/ttyS2 on this system)" when the name was translated, else the path.
Message NameTried(const OpenAttempt &attempt)
{
    if (!attempt.path || *attempt.path == attempt.typed)
        return AsIs(ShownName(attempt.path ? *attempt.path : attempt.typed));
    return MakeMessage(kContext, IGATE_TR("PortDiagnosis", "%1 (%2 on this system)"),
                       ShownName(attempt.typed), ShownName(*attempt.path));
}

void AddPortsFound(Diagnosis &diagnosis, const PortSystem &system)
{
    const std::vector<Message> ports = system.portsFound();
    if (ports.empty()) {
        diagnosis.lines.push_back(MakeMessage(
            kContext, IGATE_TR("PortDiagnosis",
                               "No serial ports were found. Plug the iGate in and try again; a "
                               "charge-only USB cable (one without data wires) shows no port "
                               "at all.")));
        return;
    }
    diagnosis.lines.push_back(
        MakeMessage(kContext, IGATE_TR("PortDiagnosis", "Serial ports found:")));
    for (Message port : ports) {
        // A port's name and descriptions come from the system and the device.
        for (std::string &value : port.args)
            value = ShownName(value);
        diagnosis.lines.push_back(MakeMessage(kContext, IGATE_TR("PortDiagnosis", "    %1"), port));
    }
}

Diagnosis Missing(const OpenAttempt &attempt, const PortSystem &system, bool nodeExists)
{
    Diagnosis diagnosis{OpenFailure::Missing, {}};
    if (!attempt.path)
        diagnosis.lines.push_back(
            MakeMessage(kContext, IGATE_TR("PortDiagnosis", "\"%1\" names no serial port."),
                        ShownName(attempt.typed)));
    else if (nodeExists)
        diagnosis.lines.push_back(MakeMessage(
            kContext, IGATE_TR("PortDiagnosis", "%1 exists, but no serial port answers there."),
            NameTried(attempt)));
    else
        diagnosis.lines.push_back(
            MakeMessage(kContext, IGATE_TR("PortDiagnosis", "There is no serial port %1."),
                        NameTried(attempt)));
    AddPortsFound(diagnosis, system);
    return diagnosis;
}

Diagnosis NotSerial(const OpenAttempt &attempt, const PortSystem &system)
{
    Diagnosis diagnosis{
        OpenFailure::NotSerial,
        {MakeMessage(kContext,
                     IGATE_TR("PortDiagnosis", "%1 is not a serial port (it is no terminal "
                                               "device)."),
                     NameTried(attempt))}};
    AddPortsFound(diagnosis, system);
    return diagnosis;
}

Diagnosis OwnTerminal(const OpenAttempt &attempt, const PortSystem &system)
{
    Diagnosis diagnosis{
        OpenFailure::OwnTerminal,
        {MakeMessage(kContext,
                     IGATE_TR("PortDiagnosis",
                              "%1 is not a serial adapter: it is a terminal of this computer "
                              "itself (the console, a virtual console, your own terminal or the "
                              "pseudo-terminal master)."),
                     NameTried(attempt))}};
    AddPortsFound(diagnosis, system);
    return diagnosis;
}

// Lock files left behind: which, that their program has ended, and the
// command that removes each.
Diagnosis Stale(const OpenAttempt &attempt, const std::vector<StaleLock> &locks)
{
    Diagnosis diagnosis{OpenFailure::StaleLock, {}};
    auto &lines = diagnosis.lines;
    for (const StaleLock &lock : locks) {
        lines.push_back(MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis", "%1 is locked by the lock file %2, but the program that "
                                      "made it (pid %3) is no longer running."),
            NameTried(attempt), ShownName(lock.path), std::to_string(lock.pid)));
        if (lock.ownedByUser) {
            lines.push_back(MakeMessage(
                kContext, IGATE_TR("PortDiagnosis", "Remove the lock file, then try again:")));
            lines.push_back(MakeMessage(kContext, IGATE_TR("PortDiagnosis", "    rm %1"),
                                        CommandWord(lock.path)));
            continue;
        }
        if (lock.owner.empty())
            lines.push_back(MakeMessage(
                kContext, IGATE_TR("PortDiagnosis", "It belongs to another user, so only the "
                                                    "administrator can remove it:")));
        else
            lines.push_back(MakeMessage(
                kContext,
                IGATE_TR("PortDiagnosis", "It belongs to the user \"%1\", so only that user or "
                                          "the administrator can remove it:"),
                ShownName(lock.owner)));
        lines.push_back(MakeMessage(kContext, IGATE_TR("PortDiagnosis", "    sudo rm %1"),
                                    CommandWord(lock.path)));
    }
    return diagnosis;
}

std::string GroupLabel(const PortSystem &system, unsigned gid)
{
    const std::string name = system.groupName(gid);
    return name.empty() ? std::to_string(gid) : ShownName(name);
}

Diagnosis Permission(const OpenAttempt &attempt, const PortSystem &system)
{
    const std::string path = *attempt.path;
    Diagnosis diagnosis{
        OpenFailure::Permission,
        {MakeMessage(kContext, IGATE_TR("PortDiagnosis", "Permission denied for %1."),
                     NameTried(attempt))}};
    auto &lines = diagnosis.lines;
    const std::optional<FileFacts> facts = system.fileFacts(path);
    if (!facts) {
        lines.push_back(
            MakeMessage(kContext,
                        IGATE_TR("PortDiagnosis",
                                 "Ask the administrator to let your account read and write %1."),
                        ShownName(path)));
        return diagnosis;
    }
    const std::string group = GroupLabel(system, facts->gid);
    const std::string mode = ModeText(facts->mode);
    const bool groupMayUse = (facts->mode & 060) == 060 && facts->gid != 0;
    if (!groupMayUse) {
        lines.push_back(MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis", "It belongs to group \"%1\" (%2): no group of users may read "
                                      "and write it."),
            group, mode));
        lines.push_back(
            MakeMessage(kContext, IGATE_TR("PortDiagnosis", "For this session: sudo chmod a+rw %1"),
                        CommandWord(path)));
        lines.push_back(MakeMessage(kContext, IGATE_TR("PortDiagnosis",
                                                       "For good: a udev rule giving the device "
                                                       "GROUP=\"dialout\" and MODE=\"0660\".")));
    } else if (system.processHasGroup(facts->gid)) {
        lines.push_back(MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis", "It belongs to group \"%1\" (%2), and this login has that "
                                      "group, yet the system says: %3."),
            group, mode, ShownName(system.errorText(EACCES))));
    } else if (system.userListedInGroup(facts->gid)) {
        lines.push_back(MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis", "It belongs to group \"%1\" (%2). You are in that group, but "
                                      "this login does not have it yet: log out and in again (or "
                                      "restart the computer)."),
            group, mode));
    } else {
        lines.push_back(MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis", "It belongs to group \"%1\" (%2), and you are not in that "
                                      "group. Add yourself, then log out and in again:"),
            group, mode));
        lines.push_back(MakeMessage(
            kContext, IGATE_TR("PortDiagnosis", "    sudo usermod -aG %1 $USER"), group));
    }
    return diagnosis;
}

// The usual remedy for the programs that take hold of new USB serial devices.
std::optional<Message> RemedyFor(const std::string &command)
{
    if (command == "ModemManager") {
        return MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis",
                     "ModemManager probes every new USB serial device for a modem and holds it "
                     "meanwhile. Stop it with:\n    sudo systemctl stop ModemManager\nor keep it "
                     "away from the adapter for good with a udev rule: "
                     "ENV{ID_MM_DEVICE_IGNORE}=\"1\""));
    }
    if (command == "brltty") {
        return MakeMessage(
            kContext,
            IGATE_TR("PortDiagnosis",
                     "brltty (the Braille display service) claims USB serial adapters such as "
                     "the CH340 and CP210x. Unless you use a Braille display, remove it:\n    "
                     "sudo apt remove brltty"));
    }
    return std::nullopt;
}

Message HolderText(const PortHolder &holder)
{
    if (holder.command.empty())
        return MakeMessage(kContext, IGATE_TR("PortDiagnosis", "a program (pid %1)"),
                           std::to_string(holder.pid));
    return MakeMessage(kContext, IGATE_TR("PortDiagnosis", "%1 (pid %2)"),
                       ShownName(holder.command), std::to_string(holder.pid));
}

Diagnosis InUse(const OpenAttempt &attempt, const std::vector<PortHolder> &holders)
{
    const Message name = NameTried(attempt);
    if (holders.empty()) {
        return {OpenFailure::InUse,
                {MakeMessage(kContext,
                             IGATE_TR("PortDiagnosis", "%1 is in use by another program."), name),
                 MakeMessage(kContext, IGATE_TR("PortDiagnosis",
                                                "Close the other serial program (a terminal, "
                                                "another configuration tool) and try again."))}};
    }
    std::optional<Message> list;
    std::vector<Message> remedies;
    for (const PortHolder &holder : holders) {
        list = list ? MakeMessage(kContext, IGATE_TR("PortDiagnosis", "%1, %2"), *list,
                                  HolderText(holder))
                    : HolderText(holder);
        const std::optional<Message> remedy = RemedyFor(holder.command);
        if (remedy && std::none_of(remedies.begin(), remedies.end(), [&](const Message &known) {
                return std::string_view(known.text) == remedy->text;
            }))
            remedies.push_back(*remedy);
    }
    Diagnosis diagnosis{
        OpenFailure::InUse,
        {MakeMessage(kContext, IGATE_TR("PortDiagnosis", "%1 is in use by %2."), name, *list)}};
    if (remedies.empty())
        remedies.push_back(
            MakeMessage(kContext, IGATE_TR("PortDiagnosis", "Close that program and try again.")));
    diagnosis.lines.insert(diagnosis.lines.end(), remedies.begin(), remedies.end());
    return diagnosis;
}

Diagnosis Other(const OpenAttempt &attempt, const std::string &reason)
{
    if (reason.empty())
        return {OpenFailure::Other,
                {MakeMessage(kContext, IGATE_TR("PortDiagnosis", "Could not open %1."),
                             NameTried(attempt))}};
    return {OpenFailure::Other,
            {MakeMessage(kContext, IGATE_TR("PortDiagnosis", "Could not open %1: %2."),
                         NameTried(attempt), ShownName(reason))}};
}

} // namespace

Diagnosis DiagnoseOpenFailure(const OpenAttempt &attempt, const PortSystem &system)
{
    if (!attempt.path || attempt.path->empty())
        return Missing(OpenAttempt{attempt.typed, std::nullopt, attempt.libraryError}, system,
                       false);
    const std::string &path = *attempt.path;
    // Not even opened: opening the controlling terminal or the pseudo-terminal
    // master does something of its own.
    if (const std::optional<FileFacts> facts = system.fileFacts(path);
        facts && IsComputersOwnTerminal(*facts))
        return OwnTerminal(attempt, system);
    const int error = system.probeOpen(path);
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Missing(attempt, system, false);
    case ENXIO:
    case ENODEV:
    case EIO: // a ttyS node with no UART behind it
        return Missing(attempt, system, system.fileFacts(path).has_value());
    case EACCES:
    case EPERM:
        return Permission(attempt, system);
    case EBUSY: // held for exclusive use (TIOCEXCL)
        return InUse(attempt, system.holders(path));
    default:
        break;
    }
    if (error != 0)
        return Other(attempt, system.errorText(error));
    // It opens for a plain open(): a file or a device that is no terminal
    // (/dev/null) is simply not a serial port, whoever has it open.
    if (!system.isTerminal(path))
        return NotSerial(attempt, system);
    // A terminal that opens plainly, yet the serial library refused it: a
    // lock file or an exclusive opener.
    const std::vector<PortHolder> holders = system.holders(path);
    if (!holders.empty())
        return InUse(attempt, holders);
    const std::vector<StaleLock> stale = system.staleLocks(path);
    if (!stale.empty())
        return Stale(attempt, stale);
    return Other(attempt, attempt.libraryError);
}

std::string FormatDiagnosis(const Diagnosis &diagnosis)
{
    std::string text;
    for (const Message &line : diagnosis.lines)
        text += (text.empty() ? "" : "\n") + FormatMessage(line);
    return text;
}

bool IsComputersOwnTerminal(const FileFacts &facts)
{
#ifdef __linux__
    if ((facts.mode & 0170000) != 0020000)
        return false;
    return facts.deviceMajor == 5 || (facts.deviceMajor == 4 && facts.deviceMinor < 64);
#else
    (void)facts;
    return false;
#endif
}

Message DisconnectedMessage()
{
    return MakeMessage(kContext, IGATE_TR("PortDiagnosis",
                                          "The device was disconnected (unplugged, hung up or "
                                          "failed) while the port was open."));
}

std::string ModeText(unsigned mode)
{
    std::string text(10, '-');
    switch (mode & 0170000) {
    case 0020000:
        text[0] = 'c';
        break;
    case 0060000:
        text[0] = 'b';
        break;
    case 0040000:
        text[0] = 'd';
        break;
    case 0120000:
        text[0] = 'l';
        break;
    case 0010000:
        text[0] = 'p';
        break;
    case 0140000:
        text[0] = 's';
        break;
    default:
        break;
    }
    const char letters[] = "rwx";
    for (int bit = 0; bit < 9; ++bit) {
        if (mode & (0400u >> bit))
            text[static_cast<std::size_t>(bit + 1)] = letters[bit % 3];
    }
    return text;
}

std::optional<long> LockFilePid(std::string_view content)
{
    std::size_t at = 0;
    while (at < content.size() && (content[at] == ' ' || content[at] == '\t'))
        ++at;
    const std::size_t digitsStart = at;
    long pid = 0;
    while (at < content.size() && IsAsciiDigit(content[at])) {
        pid = pid * 10 + (content[at] - '0');
        if (pid > kHighestPid)
            return std::nullopt;
        ++at;
    }
    if (at > digitsStart) {
        const bool ends = at == content.size() || content[at] == '\n' || content[at] == '\r'
                          || content[at] == ' ';
        if (ends && pid > 0)
            return pid;
        return std::nullopt;
    }
    // The old binary form: exactly one native int.
    if (content.size() == sizeof(std::int32_t)) {
        std::int32_t value = 0;
        std::memcpy(&value, content.data(), sizeof value);
        if (value > 0 && value <= kHighestPid)
            return static_cast<long>(value);
    }
    return std::nullopt;
}

std::vector<std::string> LockFilePaths(const std::string &devicePath)
{
    static const char *const kDirectories[]
        = {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp"};
    std::vector<std::string> names;
    const std::string devPrefix = "/dev/";
    std::string relative = devicePath;
    if (relative.compare(0, devPrefix.size(), devPrefix) == 0)
        relative = relative.substr(devPrefix.size());
    std::string flattened = relative;
    std::replace(flattened.begin(), flattened.end(), '/', '_');
    names.push_back("LCK.." + flattened);
    const std::size_t slash = devicePath.find_last_of('/');
    const std::string base = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
    if (!base.empty() && "LCK.." + base != names.front())
        names.push_back("LCK.." + base);
    std::vector<std::string> paths;
    for (const char *directory : kDirectories) {
        for (const std::string &name : names)
            paths.push_back(std::string(directory) + "/" + name);
    }
    return paths;
}

} // namespace igate

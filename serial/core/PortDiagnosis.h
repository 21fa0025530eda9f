#pragma once

// Why a serial port would not open, and what to do about it, as messages for
// the front ends to word. Qt-free. The facts come through PortSystem, so every
// cause can be tried without the device, the group or the other program at
// hand; serial/HostPortSystem.h asks the running system.

#include "util/Message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

enum class OpenFailure {
    Missing,     // no such device, or nothing answers behind the name
    Permission,  // the device file does not let this login read and write it
    InUse,       // another program holds the port
    NotSerial,   // it opens, but it is no terminal device (/dev/null, a file)
    OwnTerminal, // a terminal of the computer itself (/dev/tty, /dev/console, /dev/ptmx)
    StaleLock,   // a lock file left by a program that no longer runs
    Other,       // anything else: the system's own words
};

// Owner and mode of a device file (as stat() gives them).
struct FileFacts
{
    unsigned uid = 0;
    unsigned gid = 0;
    unsigned mode = 0;        // st_mode: file type and permission bits
    unsigned deviceMajor = 0; // a device file's numbers (st_rdev)
    unsigned deviceMinor = 0;
};

// Whether a file is a terminal of the computer itself, never a serial
// adapter: the controlling terminal /dev/tty, /dev/console, the
// pseudo-terminal master /dev/ptmx (character major 5) and the virtual
// consoles /dev/tty0 to /dev/tty63 (major 4 below minor 64, where the serial
// ports /dev/ttyS* start). Linux numbering; false elsewhere. A pseudo-terminal's
// other end (/dev/pts/N, a simulated device) is no such terminal.
bool IsComputersOwnTerminal(const FileFacts &facts);

// A lock file of the device whose process no longer runs.
struct StaleLock
{
    std::string path;         // the lock file, through any symlinked folder
    long pid = 0;             // the process that made it
    std::string owner;        // the user it belongs to; empty when the system has no name
    bool ownedByUser = false; // it belongs to the user running this program
};

// A process that has the port open or holds its lock file.
struct PortHolder
{
    long pid = 0;
    std::string command; // its program name; empty when the system does not say

    bool operator==(const PortHolder &other) const
    {
        return pid == other.pid && command == other.command;
    }
};

// What the diagnosis asks of the system.
class PortSystem
{
public:
    virtual ~PortSystem() = default;
    // Opens the path read-write the way a serial program does and closes it
    // again: 0 when it opened, else the errno of the failure.
    virtual int probeOpen(const std::string &path) const = 0;
    // The path opens as a terminal device (isatty): a serial port or a pty.
    virtual bool isTerminal(const std::string &path) const = 0;
    virtual std::optional<FileFacts> fileFacts(const std::string &path) const = 0;
    // Empty when the group has no name.
    virtual std::string groupName(unsigned gid) const = 0;
    // The user is a member of the group in the group database (or it is the
    // user's primary group): true even before a new login picks it up.
    virtual bool userListedInGroup(unsigned gid) const = 0;
    // This process runs with the group (its effective or a supplementary group).
    virtual bool processHasGroup(unsigned gid) const = 0;
    // Other processes that have the device open or hold its lock file.
    virtual std::vector<PortHolder> holders(const std::string &path) const = 0;
    // The device's lock files whose process no longer runs.
    virtual std::vector<StaleLock> staleLocks(const std::string &path) const
    {
        (void)path;
        return {};
    }
    // One line per serial port found, likely iGates first, as messages (a
    // likely iGate is worded as one in the user's language when shown).
    virtual std::vector<Message> portsFound() const = 0;
    // The system's text for an errno value.
    virtual std::string errorText(int error) const = 0;
};

// One failed open: the name the user typed, the device it became (nullopt
// when the name names no serial port), and what the serial library said.
struct OpenAttempt
{
    std::string typed;
    std::optional<std::string> path;
    std::string libraryError;
};

struct Diagnosis
{
    OpenFailure cause = OpenFailure::Other;
    std::vector<Message> lines; // the cause, then what to do: one line each
};

// Holders are named only for a terminal device that was refused as busy (held
// for exclusive use, or locked); something that is no terminal is "not a
// serial port", whoever has it open. Names are shown escaped and cut
// (util/ShownName.h).
Diagnosis DiagnoseOpenFailure(const OpenAttempt &attempt, const PortSystem &system);

// The diagnosis in English, one line per message.
std::string FormatDiagnosis(const Diagnosis &diagnosis);

// For a line whose device went away while it was open.
Message DisconnectedMessage();

// "crw-rw----" for a character device readable and writable by owner and group.
std::string ModeText(unsigned mode);

// The process id in a serial lock file: the text form ("1234\n" or the
// right-aligned ten-character UUCP form, optionally followed by more lines)
// or the old binary form (a 4-byte native int). nullopt for anything else,
// including ids that no process can have.
std::optional<long> LockFilePid(std::string_view content);

// The lock files a serial program may have made for the device, by the names
// Qt and the UUCP tools use ("LCK..ttyUSB0", "LCK..pts_3"), in the usual lock
// directories.
std::vector<std::string> LockFilePaths(const std::string &devicePath);

} // namespace igate

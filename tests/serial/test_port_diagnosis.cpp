#include "serial/HostPortSystem.h"

#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
namespace {

using igate::Diagnosis;
using igate::FileFacts;
using igate::OpenAttempt;
using igate::OpenFailure;
using igate::PortHolder;

constexpr unsigned kCharDevice = 0020000;
constexpr unsigned kDialout = 20;

// The system as a test sets it up.
struct FakeSystem final : igate::PortSystem
{
    int probeError = 0;
    bool terminal = true;
    std::optional<FileFacts> facts;
    std::map<unsigned, std::string> groups{{0, "root"}, {kDialout, "dialout"}, {14, "uucp"}};
    bool listedInGroup = false;
    bool hasGroup = false;
    std::vector<PortHolder> holding;
    std::vector<igate::StaleLock> stale;
    std::vector<std::string> ports;

    int probeOpen(const std::string &) const override { return probeError; }
    bool isTerminal(const std::string &) const override { return terminal; }
    std::optional<FileFacts> fileFacts(const std::string &) const override { return facts; }
    std::string groupName(unsigned gid) const override
    {
        const auto found = groups.find(gid);
        return found == groups.end() ? std::string() : found->second;
    }
    bool userListedInGroup(unsigned) const override { return listedInGroup; }
    bool processHasGroup(unsigned) const override { return hasGroup; }
    std::vector<PortHolder> holders(const std::string &) const override { return holding; }
    std::vector<igate::StaleLock> staleLocks(const std::string &) const override { return stale; }
    std::vector<igate::Message> portsFound() const override
    {
        std::vector<igate::Message> lines;
        for (const std::string &port : ports)
            lines.push_back(igate::MakeMessage("", "%1", port));
        return lines;
    }
    std::string errorText(int error) const override
    {
        return "system says " + std::to_string(error);
    }
};

struct DiagnosisCase
{
    const char *name;
    OpenAttempt attempt;
    FakeSystem system;
    OpenFailure cause;
    std::vector<std::string> mentions;
    std::vector<std::string> leavesOut;
};

void PrintTo(const DiagnosisCase &c, std::ostream *out)
{
    *out << c.name;
}

FakeSystem Probing(int error)
{
    FakeSystem system;
    system.probeError = error;
    return system;
}

FakeSystem WithPorts(FakeSystem system, std::vector<std::string> ports)
{
    system.ports = std::move(ports);
    return system;
}

FakeSystem Owned(FakeSystem system, unsigned gid, unsigned permissions)
{
    system.facts = FileFacts{0, gid, kCharDevice | permissions};
    return system;
}

FakeSystem Listed(FakeSystem system, bool listed, bool has)
{
    system.listedInGroup = listed;
    system.hasGroup = has;
    return system;
}

FakeSystem HeldBy(FakeSystem system, std::vector<PortHolder> holders)
{
    system.holding = std::move(holders);
    return system;
}

FakeSystem LeftLocked(FakeSystem system, std::vector<igate::StaleLock> locks)
{
    system.stale = std::move(locks);
    return system;
}

// A device file with its numbers, as Linux gives them.
FakeSystem Device(FakeSystem system, unsigned major, unsigned minor)
{
    system.facts = FileFacts{0, 5, kCharDevice | 0666, major, minor};
    return system;
}

FakeSystem NoTerminal(FakeSystem system)
{
    system.terminal = false;
    return system;
}

OpenAttempt Tried(const std::string &path)
{
    return {path, path, "library text"};
}

const std::vector<DiagnosisCase> &Cases()
{
    static const std::vector<DiagnosisCase> cases = {
        {"MissingPathListsThePortsFound",
         Tried("/dev/ttyUSB0"),
         WithPorts(Probing(ENOENT), {"/dev/ttyACM0 — USB JTAG/serial debug unit — likely iGate"}),
         OpenFailure::Missing,
         {"There is no serial port /dev/ttyUSB0.",
          "Serial ports found:", "/dev/ttyACM0 — USB JTAG/serial debug unit — likely iGate"},
         {"charge-only", "sudo"}},
        // A port's description comes from the device: it cannot split the list.
        {"PortListedWithALineEndInItsName",
         Tried("/dev/ttyUSB0"),
         WithPorts(Probing(ENOENT), {"/dev/ttyACM0 — Bridge\nsudo rm -rf /"}),
         OpenFailure::Missing,
         {"Serial ports found:", "    /dev/ttyACM0 — Bridge\\nsudo rm -rf /"},
         {"Bridge\nsudo"}},
        {"MissingPathWithNoPortsTellsOfChargeOnlyCables",
         Tried("/dev/ttyUSB0"),
         Probing(ENOENT),
         OpenFailure::Missing,
         {"There is no serial port /dev/ttyUSB0.", "No serial ports were found", "charge-only"},
         {"Serial ports found"}},
        {"ComNameTellsWhatItBecame",
         {"COM3", "/dev/ttyS2", ""},
         Probing(ENOENT),
         OpenFailure::Missing,
         {"COM3 (/dev/ttyS2 on this system)"},
         {}},
        {"NameThatIsNoPort",
         {"/DEV/TTYSX", std::nullopt, ""},
         Probing(0),
         OpenFailure::Missing,
         {"\"/DEV/TTYSX\" names no serial port.", "No serial ports were found"},
         {}},
        {"NodeWithoutAPortBehindIt",
         {"COM1", "/dev/ttyS0", ""},
         Owned(Probing(EIO), kDialout, 0660),
         OpenFailure::Missing,
         {"COM1 (/dev/ttyS0 on this system) exists, but no serial port answers there."},
         {}},
        {"NotInTheGroupGetsTheUsermodCommand",
         Tried("/dev/ttyUSB0"),
         Owned(Probing(EACCES), kDialout, 0660),
         OpenFailure::Permission,
         {"Permission denied for /dev/ttyUSB0.", "group \"dialout\" (crw-rw----)",
          "sudo usermod -aG dialout $USER", "log out and in again"},
         {"does not have it yet"}},
        {"TheFixNamesTheDevicesRealGroup",
         Tried("/dev/ttyUSB0"),
         Owned(Probing(EACCES), 14, 0660),
         OpenFailure::Permission,
         {"group \"uucp\"", "sudo usermod -aG uucp $USER"},
         {"dialout"}},
        {"ListedButNotInThisLoginSaysLogOutAndIn",
         Tried("/dev/ttyUSB0"),
         Listed(Owned(Probing(EACCES), kDialout, 0660), true, false),
         OpenFailure::Permission,
         {"You are in that group, but this login does not have it yet: log out and in again"},
         {"usermod"}},
        {"GroupThisLoginHasYetRefused",
         Tried("/dev/ttyUSB0"),
         Listed(Owned(Probing(EPERM), kDialout, 0660), true, true),
         OpenFailure::Permission,
         {"this login has that group", "system says " + std::to_string(EACCES)},
         {"usermod", "log out"}},
        {"ModeShutsOutEveryGroup",
         Tried("/dev/ttyUSB0"),
         Owned(Probing(EACCES), kDialout, 0600),
         OpenFailure::Permission,
         {"(crw-------)", "no group of users", "sudo chmod a+rw /dev/ttyUSB0"},
         {"usermod"}},
        {"RootGroupIsNoGroupToJoin",
         Tried("/dev/ttyUSB0"),
         Owned(Probing(EACCES), 0, 0660),
         OpenFailure::Permission,
         {"group \"root\"", "no group of users"},
         {"usermod"}},
        {"PermissionWithoutFileFacts",
         Tried("/dev/ttyUSB0"),
         Probing(EACCES),
         OpenFailure::Permission,
         {"Ask the administrator"},
         {}},
        {"ModemManagerIsNamedWithItsRemedy",
         Tried("/dev/ttyACM0"),
         HeldBy(Probing(EBUSY), {{812, "ModemManager"}}),
         OpenFailure::InUse,
         {"/dev/ttyACM0 is in use by ModemManager (pid 812).", "sudo systemctl stop ModemManager",
          "ENV{ID_MM_DEVICE_IGNORE}=\"1\""},
         {"Close that program"}},
        {"EveryHolderIsListed",
         Tried("/dev/ttyACM0"),
         HeldBy(Probing(EBUSY), {{812, "ModemManager"}, {4242, ""}}),
         OpenFailure::InUse,
         {"/dev/ttyACM0 is in use by ModemManager (pid 812), a program (pid 4242)."},
         {}},
        {"BrlttyIsNamedWithItsRemedy",
         Tried("/dev/ttyUSB0"),
         HeldBy(Probing(EBUSY), {{640, "brltty"}}),
         OpenFailure::InUse,
         {"brltty (pid 640)", "sudo apt remove brltty"},
         {"ModemManager"}},
        {"SeveralHoldersAreAllNamed",
         Tried("/dev/ttyUSB0"),
         HeldBy(Probing(EBUSY), {{4242, "minicom"}, {812, "ModemManager"}, {77, ""}}),
         OpenFailure::InUse,
         {"minicom (pid 4242), ModemManager (pid 812), a program (pid 77).",
          "sudo systemctl stop ModemManager"},
         {}},
        {"BusyWithoutAKnownHolder",
         Tried("/dev/ttyUSB0"),
         Probing(EBUSY),
         OpenFailure::InUse,
         {"/dev/ttyUSB0 is in use by another program.", "Close the other serial program"},
         {}},
        {"LockHeldWhileThePlainOpenWorks",
         Tried("/dev/ttyUSB0"),
         HeldBy(Probing(0), {{4242, "minicom"}}),
         OpenFailure::InUse,
         {"minicom (pid 4242)", "Close that program and try again."},
         {"library text"}},
        {"NoTerminalIsNotASerialPortWhoeverHasItOpen",
         Tried("/dev/null"),
         HeldBy(NoTerminal(Probing(0)), {{4242, "bash"}, {812, "sshd"}}),
         OpenFailure::NotSerial,
         {"/dev/null is not a serial port"},
         {"in use", "bash", "pid"}},
        // A lock file whose program has ended: which file, that its program
        // is gone, and the command that removes it.
        {"StaleLockOfAnotherUserGetsTheSudoCommand",
         Tried("/dev/ttyUSB0"),
         LeftLocked(Probing(0), {{"/run/lock/LCK..ttyUSB0", 4242, "bob", false}}),
         OpenFailure::StaleLock,
         {"/dev/ttyUSB0 is locked by the lock file /run/lock/LCK..ttyUSB0, but the program "
          "that made it (pid 4242) is no longer running.",
          "It belongs to the user \"bob\"", "\n    sudo rm /run/lock/LCK..ttyUSB0"},
         {"library text", "in use"}},
        {"StaleLockOfAnUnnamedUser",
         Tried("/dev/ttyUSB0"),
         LeftLocked(Probing(0), {{"/run/lock/LCK..ttyUSB0", 4242, "", false}}),
         OpenFailure::StaleLock,
         {"It belongs to another user", "    sudo rm /run/lock/LCK..ttyUSB0"},
         {"\"\""}},
        {"OwnStaleLockNeedsNoSudo",
         Tried("/dev/pts/3"),
         LeftLocked(Probing(0), {{"/tmp/LCK..pts_3", 77, "me", true}}),
         OpenFailure::StaleLock,
         {"Remove the lock file, then try again:", "\n    rm /tmp/LCK..pts_3"},
         {"sudo"}},
        {"ALiveHolderComesBeforeAStaleLock",
         Tried("/dev/ttyUSB0"),
         LeftLocked(HeldBy(Probing(0), {{4242, "minicom"}}),
                    {{"/run/lock/LCK..ttyUSB0", 99, "bob", false}}),
         OpenFailure::InUse,
         {"minicom (pid 4242)"},
         {"sudo rm"}},
        {"LockPathIsQuotedForTheShell",
         Tried("/dev/my port"),
         LeftLocked(Probing(0), {{"/run/lock/LCK..my port's", 4242, "bob", false}}),
         OpenFailure::StaleLock,
         {"    sudo rm '/run/lock/LCK..my port'\\''s'"},
         {}},
        // The computer's own terminals are refused before any open.
        {"ControllingTerminalIsNoAdapter",
         Tried("/dev/tty"),
         WithPorts(Device(Probing(0), 5, 0), {"/dev/ttyUSB0"}),
         OpenFailure::OwnTerminal,
         {"/dev/tty is not a serial adapter", "Serial ports found:", "/dev/ttyUSB0"},
         {"library text"}},
        {"ConsoleIsNoAdapter",
         Tried("/dev/console"),
         Device(Probing(EACCES), 5, 1),
         OpenFailure::OwnTerminal,
         {"/dev/console is not a serial adapter"},
         {"Permission"}},
        {"PseudoTerminalMasterIsNoAdapter",
         {"/tmp/link", "/dev/ptmx", ""},
         Device(Probing(0), 5, 2),
         OpenFailure::OwnTerminal,
         {"/tmp/link (/dev/ptmx on this system) is not a serial adapter"},
         {}},
        {"VirtualConsoleIsNoAdapter",
         Tried("/dev/tty2"),
         Device(Probing(0), 4, 2),
         OpenFailure::OwnTerminal,
         {"/dev/tty2 is not a serial adapter"},
         {}},
        {"FirstSerialPortIsNoConsole",
         Tried("/dev/ttyS0"),
         Device(Probing(0), 4, 64),
         OpenFailure::Other,
         {"Could not open /dev/ttyS0: library text."},
         {"not a serial adapter"}},
        {"PseudoTerminalSlaveIsKept",
         Tried("/dev/pts/3"),
         Device(Probing(0), 136, 3),
         OpenFailure::Other,
         {"Could not open /dev/pts/3"},
         {"not a serial adapter"}},
        {"UsbAdapterIsKept",
         Tried("/dev/ttyUSB0"),
         Device(Probing(0), 188, 0),
         OpenFailure::Other,
         {"Could not open /dev/ttyUSB0"},
         {"not a serial adapter"}},
        // Names that came from outside are escaped and cut, so a message keeps
        // its lines.
        {"NameWithALineEndIsEscaped",
         {"/dev/ttyUSB0\nrm -rf", "/dev/ttyUSB0\nrm -rf", ""},
         Probing(ENOENT),
         OpenFailure::Missing,
         {"There is no serial port /dev/ttyUSB0\\nrm -rf."},
         {"USB0\nrm"}},
        {"NameThatIsNoPortIsEscaped",
         {"COM\x1b[2J99999999999", std::nullopt, ""},
         Probing(0),
         OpenFailure::Missing,
         {"\"COM\\x1b[2J99999999999\" names no serial port."},
         {"\x1b"}},
        {"HugeNameIsCut",
         Tried("/dev/" + std::string(5000, 'x')),
         Probing(ENOENT),
         OpenFailure::Missing,
         {"There is no serial port /dev/xxx", "xxx\u2026xxx", "xxx.\n"},
         {std::string(200, 'x')}},
        {"PermissionCommandQuotesThePath",
         Tried("/dev/tty USB0"),
         Owned(Probing(EACCES), kDialout, 0600),
         OpenFailure::Permission,
         {"sudo chmod a+rw '/dev/tty USB0'"},
         {}},
        {"OpensPlainlyWithNoHolderGivesTheLibrarysWords",
         Tried("/dev/ttyUSB0"),
         Probing(0),
         OpenFailure::Other,
         {"Could not open /dev/ttyUSB0: library text."},
         {}},
        {"AnyOtherErrorGivesTheSystemsWords",
         Tried("/dev/ttyUSB0"),
         Probing(EINVAL),
         OpenFailure::Other,
         {"Could not open /dev/ttyUSB0: system says " + std::to_string(EINVAL)},
         {"library text"}},
    };
    return cases;
}

class DiagnosisTable : public ::testing::TestWithParam<DiagnosisCase>
{
};

TEST_P(DiagnosisTable, TellsTheCauseAndWhatToDo)
{
    const DiagnosisCase &c = GetParam();
    const Diagnosis diagnosis = igate::DiagnoseOpenFailure(c.attempt, c.system);
    const std::string text = igate::FormatDiagnosis(diagnosis);
    EXPECT_EQ(diagnosis.cause, c.cause);
    for (const std::string &wanted : c.mentions)
        EXPECT_NE(text.find(wanted), std::string::npos) << "missing: " << wanted << "\n" << text;
    for (const std::string &unwanted : c.leavesOut)
        EXPECT_EQ(text.find(unwanted), std::string::npos) << "unwanted: " << unwanted << "\n"
                                                          << text;
}

INSTANTIATE_TEST_SUITE_P(Causes, DiagnosisTable, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

std::string Binary(std::int32_t value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Lock files are written by other programs: anything but a plausible process
// id names no holder.
TEST(LockFilePid, ReadsTheFormsInUseAndRefusesTheRest)
{
    const std::vector<std::pair<std::string, std::optional<long>>> cases = {
        {"1234\n", 1234},
        {"      1234\n", 1234},
        {"1234\nminicom\nhost\n", 1234},
        {"1234", 1234},
        {"1234\r\n", 1234},
        {Binary(4321), 4321},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"minicom\n", std::nullopt},
        {"0\n", std::nullopt},
        {"-5\n", std::nullopt},
        {"12a\n", std::nullopt},
        {"4194305\n", std::nullopt},
        {"99999999999999999999999\n", std::nullopt},
        {Binary(0), std::nullopt},
        {Binary(-7), std::nullopt},
        {std::string("\0\0\0\0\0", 5), std::nullopt},
    };
    for (const auto &[content, pid] : cases)
        EXPECT_EQ(igate::LockFilePid(content), pid) << "content: " << content;
}

TEST(LockFilePaths, NameTheLockAsQtAndUucpToolsDo)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/ttyUSB0", "/var/lock/LCK..ttyUSB0"},
        {"/dev/pts/3", "/var/lock/LCK..pts_3"},
        {"/dev/pts/3", "/run/lock/LCK..3"},
        {"/dev/serial/by-id/usb-Silicon_Labs-if00",
         "/var/lock/LCK..serial_by-id_usb-Silicon_Labs-if00"},
    };
    for (const auto &[device, lock] : cases) {
        const auto paths = igate::LockFilePaths(device);
        EXPECT_NE(std::find(paths.begin(), paths.end(), lock), paths.end())
            << device << " -> " << lock;
    }
}

// The computer's own terminals by their real device numbers, and what must
// keep working: a pseudo-terminal's other end (the simulator) and /dev/null
// (no terminal at all, told apart later).
TEST(HostDiagnosis, ComputersOwnTerminalsAreKnownByTheirNumbers)
{
    for (const char *path : {"/dev/tty", "/dev/ptmx", "/dev/console", "/dev/tty0"}) {
        if (::access(path, F_OK) != 0)
            continue; // not every container has each of them
        EXPECT_TRUE(igate::NamesComputersOwnTerminal(path)) << path;
    }
    igate::test::Pty pty;
    ASSERT_TRUE(pty.isValid()) << pty.error();
    EXPECT_FALSE(igate::NamesComputersOwnTerminal(pty.slavePath()));
    EXPECT_FALSE(igate::NamesComputersOwnTerminal("/dev/null"));
    EXPECT_FALSE(igate::NamesComputersOwnTerminal("/dev/igate-test-no-such-port"));
}

// A lock file in /tmp (one of the lock folders) naming a process that has
// ended: found, with this user as its owner; one naming a live process is no
// stale lock.
TEST(HostDiagnosis, LockOfAnEndedProcessIsStale)
{
    igate::test::Pty pty;
    ASSERT_TRUE(pty.isValid()) << pty.error();
    const std::string device = pty.slavePath(); // /dev/pts/N
    const std::string lock = "/tmp/LCK..pts_" + device.substr(device.rfind('/') + 1);
    ASSERT_NE(::access(lock.c_str(), F_OK), 0) << lock << " is left from elsewhere";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0); // its pid now names no process
    const auto writeLock = [&](long pid) {
        FILE *file = std::fopen(lock.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "%10ld\n", pid);
        std::fclose(file);
    };
    const auto system = igate::MakeHostPortSystem();

    writeLock(child);
    const std::vector<igate::StaleLock> stale = system->staleLocks(device);
    const Diagnosis diagnosis = igate::DiagnoseOpenFailure(Tried(device), *system);
    writeLock(::getpid());
    const std::vector<igate::StaleLock> live = system->staleLocks(device);
    ::unlink(lock.c_str());

    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].path, lock);
    EXPECT_EQ(stale[0].pid, child);
    EXPECT_TRUE(stale[0].ownedByUser);
    EXPECT_EQ(diagnosis.cause, OpenFailure::StaleLock);
    EXPECT_NE(igate::FormatDiagnosis(diagnosis).find("    rm " + lock), std::string::npos)
        << igate::FormatDiagnosis(diagnosis);
    EXPECT_TRUE(live.empty());
}

TEST(ModeText, ReadsLikeLs)
{
    const std::vector<std::pair<unsigned, std::string>> cases = {
        {kCharDevice | 0660, "crw-rw----"},
        {kCharDevice | 0600, "crw-------"},
        {kCharDevice | 0666, "crw-rw-rw-"},
        {0100755, "-rwxr-xr-x"},
    };
    for (const auto &[mode, text] : cases)
        EXPECT_EQ(igate::ModeText(mode), text);
}

// On the machine itself: a path that is not there, and a pty that a child
// process holds open.
TEST(HostDiagnosis, MissingPathIsToldApart)
{
    const auto system = igate::MakeHostPortSystem(
        [] { return std::vector{igate::MakeMessage("", "%1", "/dev/ttyX — listed")}; });
    const std::string path = "/dev/igate-test-no-such-port";
    const Diagnosis diagnosis = igate::DiagnoseOpenFailure(Tried(path), *system);
    const std::string text = igate::FormatDiagnosis(diagnosis);
    EXPECT_EQ(diagnosis.cause, OpenFailure::Missing);
    EXPECT_NE(text.find("There is no serial port " + path), std::string::npos) << text;
    EXPECT_NE(text.find("/dev/ttyX — listed"), std::string::npos) << text;
}

TEST(HostDiagnosis, HolderOfAPtyIsNamedWithItsPid)
{
    igate::test::Pty pty;
    ASSERT_TRUE(pty.isValid()) << pty.error();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string command = "exec sleep 30 <>" + pty.slavePath();
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    const auto system = igate::MakeHostPortSystem();
    std::vector<PortHolder> holders;
    for (int i = 0; i < 300; ++i) { // the child needs a moment to exec and open
        holders = system->holders(pty.slavePath());
        if (!holders.empty() && holders.front().command == "sleep")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const Diagnosis diagnosis = igate::DiagnoseOpenFailure(Tried(pty.slavePath()), *system);
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);

    ASSERT_EQ(holders, (std::vector<PortHolder>{{static_cast<long>(child), "sleep"}}));
    EXPECT_EQ(diagnosis.cause, OpenFailure::InUse);
    const std::string text = igate::FormatDiagnosis(diagnosis);
    EXPECT_NE(text.find("in use by sleep (pid " + std::to_string(child) + ")"), std::string::npos)
        << text;
}

// What every process has open (/dev/null) or what is a plain file is not a
// serial port: no list of the processes that happen to have it open.
TEST(HostDiagnosis, WhatIsNoTerminalIsNotASerialPort)
{
    char name[] = "/tmp/igate-diagnosis-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string file = name;
    const auto system = igate::MakeHostPortSystem();
    for (const std::string &path : {std::string("/dev/null"), file}) {
        SCOPED_TRACE(path);
        const Diagnosis diagnosis = igate::DiagnoseOpenFailure(Tried(path), *system);
        const std::string text = igate::FormatDiagnosis(diagnosis);
        EXPECT_EQ(diagnosis.cause, OpenFailure::NotSerial);
        EXPECT_NE(text.find(path + " is not a serial port"), std::string::npos) << text;
        EXPECT_EQ(text.find("in use"), std::string::npos) << text;
    }
    ::unlink(name);
}

} // namespace

} // namespace igate::test

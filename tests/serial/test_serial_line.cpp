#include "serial/SerialLine.h"

#include "tests/support/Pty.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
namespace {

using igate::SerialLine;
using igate::test::ProcessEventsFor;
using igate::test::Pty;
using igate::test::WaitFor;

constexpr int kWaitMs = 3000; // bound for anything that should happen at once

// The diagnosis of the last failed open, one line per message, in English.
std::string Detail(const SerialLine &line)
{
    std::string text;
    for (const igate::Message &message : line.openFailure())
        text += (text.empty() ? "" : "\n") + igate::FormatMessage(message);
    return text;
}

// 218 bytes shaped like a write frame, with the bytes a cooked line would
// rewrite or swallow (CR, LF, XON/XOFF, DEL, zero, high bytes) in the record.
std::string FrameLikeBytes()
{
    std::string record;
    for (int i = 0; record.size() < 187; ++i)
        record.push_back(static_cast<char>((i * 37) & 0xff));
    record.replace(0, 6, std::string("\r\n\x11\x13\x7f\0", 6));
    return "^WRITECONFIGS^[" + record + "]^WRITECONFIGS^\n";
}

class SerialLineOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.isValid()) << pty.error();
        line.setDevice(pty.slavePath());
        QObject::connect(&line, &SerialLine::dataArrived, &line, [this] {
            ++arrivals;
            if (const auto bytes = line.readWaiting())
                received += *bytes;
        });
        QObject::connect(&line, &SerialLine::written, &line, [this] { ++writtenNews; });
    }

    // Sends and waits (in the event loop) until the port says it took the bytes.
    bool sendAndWait(std::string_view bytes)
    {
        const int before = writtenNews;
        return line.send(bytes) && WaitFor([&] { return writtenNews > before; }, kWaitMs);
    }

    Pty pty;
    SerialLine line; // declared after the pty: closed while the device is still there
    std::string received;
    int arrivals = 0;
    int writtenNews = 0;
};

TEST_F(SerialLineOnPty, OpensAndClosesByPathRepeatedly)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(line.open());
        EXPECT_TRUE(line.isOpen());
        EXPECT_TRUE(line.readWaiting().has_value());
        line.close();
        EXPECT_FALSE(line.isOpen());
        EXPECT_FALSE(line.readWaiting().has_value());
    }
}

TEST_F(SerialLineOnPty, SentFrameArrivesByteForByte)
{
    ASSERT_TRUE(line.open());
    const std::string frame = FrameLikeBytes();
    ASSERT_EQ(frame.size(), 218u);
    const int before = writtenNews;
    ASSERT_TRUE(line.send(frame));
    EXPECT_EQ(writtenNews, before) << "told from the event loop, never inside send()";
    ASSERT_TRUE(WaitFor([&] { return writtenNews > before; }, kWaitMs));
    EXPECT_EQ(writtenNews, before + 1);
    EXPECT_EQ(pty.readAtLeast(frame.size(), kWaitMs), frame);
}

TEST_F(SerialLineOnPty, CloseDeliversEverythingSentBeforeIt)
{
    ASSERT_TRUE(line.open());
    const std::string frame = FrameLikeBytes();
    line.send(frame);
    line.send("^PRINTCONFIGS^\n");
    line.close();
    EXPECT_EQ(pty.readAtLeast(frame.size() + 15, kWaitMs), frame + "^PRINTCONFIGS^\n");
}

TEST_F(SerialLineOnPty, DeviceBytesArriveThroughDataArrived)
{
    ASSERT_TRUE(line.open());
    // Raw bytes: zero bytes, CR, high bytes and invalid UTF-8 come through unchanged.
    const std::string noise("boot\0\xff\xfe\r\nready\r\n\xc3(", 18);
    const std::string reply = "^CONFIGS^[" + std::string(187, 'x') + "]^";
    ASSERT_TRUE(pty.write(noise));
    ASSERT_TRUE(WaitFor([&] { return received.size() >= noise.size(); }, kWaitMs));
    ASSERT_TRUE(pty.write(reply));
    ASSERT_TRUE(WaitFor([&] { return received.size() >= noise.size() + reply.size(); }, kWaitMs));
    EXPECT_EQ(received, noise + reply);
    EXPECT_GE(arrivals, 2);
}

TEST_F(SerialLineOnPty, ReadWaitingGivesNothingWhenNothingCame)
{
    ASSERT_TRUE(line.open());
    const auto bytes = line.readWaiting();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
}

TEST_F(SerialLineOnPty, ClosedLineIgnoresEverythingButOpen)
{
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.readWaiting().has_value());
    EXPECT_FALSE(line.send("^PRINTCONFIGS^\n"));
    line.setDtr(true);
    line.setRts(true);
    line.close();
    EXPECT_FALSE(line.isOpen());

    // Once open, the device has seen none of it.
    ASSERT_TRUE(line.open());
    EXPECT_TRUE(sendAndWait("first"));
    EXPECT_EQ(pty.readAtLeast(5, kWaitMs), "first");
}

// A pty has no modem lines: QSerialPort reports every DTR/RTS change as an
// unsupported operation, which must neither close nor disturb the port.
TEST_F(SerialLineOnPty, LineChangesWithoutModemLinesKeepThePortWorking)
{
    ASSERT_TRUE(line.open());
    line.setDtr(true);
    line.setRts(true);
    line.setDtr(false);
    line.setRts(false);
    ProcessEventsFor(50);
    ASSERT_TRUE(line.isOpen());
    ASSERT_TRUE(sendAndWait("after the pulse"));
    EXPECT_EQ(pty.readAtLeast(15, kWaitMs), "after the pulse");
    ASSERT_TRUE(pty.write("answer"));
    EXPECT_TRUE(WaitFor([&] { return received == "answer"; }, kWaitMs));
}

TEST_F(SerialLineOnPty, OpenWhileOpenKeepsTheDeviceItHas)
{
    ASSERT_TRUE(line.open());
    line.setDevice("/dev/igate-test-no-such-device");
    EXPECT_TRUE(line.open());
    EXPECT_TRUE(line.isOpen());
    ASSERT_TRUE(sendAndWait("still here"));
    EXPECT_EQ(pty.readAtLeast(10, kWaitMs), "still here");

    // The new name takes effect at the next open after a close.
    line.close();
    EXPECT_FALSE(line.open());
    EXPECT_FALSE(line.isOpen());
}

TEST_F(SerialLineOnPty, FailedOpenStaysClosedAndTheNextOpenRetries)
{
    for (const char *name : {"/dev/igate-test-no-such-device", "/dev/ttySx", "COM0"}) {
        SCOPED_TRACE(name);
        line.setDevice(name);
        EXPECT_FALSE(line.open());
        EXPECT_FALSE(line.isOpen());
        EXPECT_FALSE(line.readWaiting().has_value());
    }
    line.setDevice(pty.slavePath());
    EXPECT_TRUE(line.open());
}

TEST_F(SerialLineOnPty, SecondLineInThisProcessCannotOpenAHeldDevice)
{
    ASSERT_TRUE(line.open());
    SerialLine second;
    second.setDevice(pty.slavePath());
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.isOpen());

    line.close();
    EXPECT_TRUE(second.open());
}

TEST_F(SerialLineOnPty, AnotherProcessCannotOpenAHeldDevice)
{
    const QString path = QString::fromStdString(pty.slavePath());
    ASSERT_TRUE(line.open());
    EXPECT_EQ(QProcess::execute(IGATE_OPEN_PROBE, {path}), 1);

    line.close();
    EXPECT_EQ(QProcess::execute(IGATE_OPEN_PROBE, {path}), 0);
}

// A device another process holds cannot be opened; the failed open keeps the
// cause for the message box until the next open: the holder's program name
// (as the system shortens it) and process id.
TEST_F(SerialLineOnPty, FailedOpenNamesTheProcessHoldingTheDevice)
{
    QProcess holder;
    holder.start(IGATE_OPEN_PROBE, {"--hold", QString::fromStdString(pty.slavePath())});
    ASSERT_TRUE(holder.waitForReadyRead(kWaitMs)) << "the other process did not open the port";

    EXPECT_FALSE(line.open());
    const std::string detail = Detail(line);
    const std::string holderName = std::string("serial_open_probe").substr(0, 15) + " (pid "
                                   + std::to_string(holder.processId()) + ")";

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
    EXPECT_NE(detail.find(pty.slavePath() + " is in use by " + holderName), std::string::npos)
        << detail;
    ASSERT_TRUE(line.open());
    EXPECT_EQ(Detail(line), "");
}

struct FailedOpenCase
{
    const char *device;
    const char *detail; // a part of openFailureDetail()
    const char *never;  // never a part of it
};

void PrintTo(const FailedOpenCase &c, std::ostream *out)
{
    *out << c.device;
}

class SerialLineFailure : public ::testing::TestWithParam<FailedOpenCase>
{
};

// The cause is named, and the opened signal stays quiet.
TEST_P(SerialLineFailure, NamesTheCause)
{
    const FailedOpenCase &c = GetParam();
    SerialLine line;
    int opened = 0;
    QObject::connect(&line, &SerialLine::opened, &line, [&] { ++opened; });
    line.setDevice(c.device);
    EXPECT_FALSE(line.open());
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(line.isOpen());
    EXPECT_NE(Detail(line).find(c.detail), std::string::npos) << Detail(line);
    EXPECT_EQ(Detail(line).find(c.never), std::string::npos) << Detail(line);
}

INSTANTIATE_TEST_SUITE_P(
    SerialLine, SerialLineFailure,
    ::testing::Values(
        FailedOpenCase{"/dev/igate-test-no-such-port",
                       "There is no serial port /dev/igate-test-no-such-port.", "in use"},
        // Names of real serial devices go to the system as they are.
        FailedOpenCase{"/dev/ttySC97", "There is no serial port /dev/ttySC97.", "names no"},
        FailedOpenCase{"/dev/ttySAC97", "There is no serial port /dev/ttySAC97.", "names no"},
        FailedOpenCase{"/dev/ttySTM97", "There is no serial port /dev/ttySTM97.", "names no"},
        // What every process has open is no serial port, not one in use.
        FailedOpenCase{"/dev/null", "/dev/null is not a serial port", "in use"},
        // The computer's own terminals would open: refused before that.
        FailedOpenCase{"/dev/ptmx", "/dev/ptmx is not a serial adapter", "in use"},
        FailedOpenCase{"/dev/tty", "/dev/tty is not a serial adapter", "in use"},
        FailedOpenCase{"COM0", "\"COM0\" names no serial port.", "in use"}),
    [](const auto &info) {
        std::string name;
        for (const char c : std::string(info.param.device))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(SerialLineOnPty, SuccessfulOpenSignalsTheNameAsGiven)
{
    QStringList names;
    QObject::connect(&line, &SerialLine::opened, &line,
                     [&](const QString &name) { names << name; });
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(line.open()); // already open: no second signal
    EXPECT_EQ(names, QStringList{QString::fromStdString(pty.slavePath())});
}

TEST_F(SerialLineOnPty, DestroyingAnOpenLineReleasesTheDevice)
{
    {
        SerialLine first;
        first.setDevice(pty.slavePath());
        ASSERT_TRUE(first.open());
    }
    EXPECT_TRUE(line.open());
}

// An unplugged adapter: the device side goes away while the port is open.
// The line does not close itself (its owner closes it, through a traced link
// if there is one) but is lost at once: the owner hears of it through lost()
// and dataArrived(), sends fail at once and nothing is read.
TEST_F(SerialLineOnPty, HangUpMarksTheLineLostAndTellsTheOwner)
{
    ASSERT_TRUE(line.open());
    int lostSignals = 0;
    bool lostWhenToldOfData = false;
    QObject::connect(&line, &SerialLine::lost, &line, [&] { ++lostSignals; });
    QObject::connect(&line, &SerialLine::dataArrived, &line,
                     [&] { lostWhenToldOfData = lostWhenToldOfData || line.isLost(); });
    pty.hangUp();
    ASSERT_TRUE(WaitFor([&] { return lostSignals > 0; }, kWaitMs));
    EXPECT_TRUE(lostWhenToldOfData);
    EXPECT_TRUE(line.isLost());
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(line.state(), SerialLine::State::Lost);
    EXPECT_FALSE(line.readWaiting().has_value());
    EXPECT_FALSE(line.send("^PRINTCONFIGS^\n"));
    EXPECT_FALSE(line.open()); // lost until closed
    // Told once; the dead device raises nothing more.
    ProcessEventsFor(50);
    EXPECT_EQ(lostSignals, 1);
    EXPECT_TRUE(line.isLost());
    line.close();
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.isLost());
}

// A hang-up of the terminal itself (as when a USB adapter's driver lets go):
// reads on the open port now end at once with nothing (end of file).
TEST_F(SerialLineOnPty, EndOfFileOnTheTerminalMarksTheLineLost)
{
    ASSERT_TRUE(line.open());
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "a second opener is refused here: " << std::strerror(errno);
    const int hungUp = ::ioctl(fd, TIOCVHANGUP);
    const int error = errno;
    ::close(fd);
    if (hungUp != 0)
        GTEST_SKIP() << "this user may not hang up a terminal: " << std::strerror(error);
    EXPECT_TRUE(WaitFor([&] { return line.isLost(); }, kWaitMs));
    EXPECT_FALSE(line.readWaiting().has_value());
    line.close();
    EXPECT_FALSE(line.isOpen());
}

TEST_F(SerialLineOnPty, SendAfterHangUpIsNeverWrittenAndTheLineIsLost)
{
    ASSERT_TRUE(line.open());
    pty.hangUp();
    line.send(FrameLikeBytes()); // may still be taken into Qt's buffer
    line.setDtr(false);
    line.setRts(false);
    EXPECT_TRUE(WaitFor([&] { return line.isLost(); }, kWaitMs));
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(writtenNews, 0) << "bytes that never left are never reported written";
    EXPECT_FALSE(line.send("^PRINTCONFIGS^\n"));
    line.close();
    EXPECT_FALSE(line.isOpen());
}

TEST_F(SerialLineOnPty, ReopensAfterALostLineWasClosed)
{
    ASSERT_TRUE(line.open());
    pty.hangUp();
    ASSERT_TRUE(WaitFor([&] { return line.isLost(); }, kWaitMs));
    line.close();

    Pty next;
    ASSERT_TRUE(next.isValid()) << next.error();
    line.setDevice(next.slavePath());
    ASSERT_TRUE(line.open());
    EXPECT_FALSE(line.isLost());
    ASSERT_TRUE(sendAndWait("again"));
    EXPECT_EQ(next.readAtLeast(5, kWaitMs), "again");
}

// The failure is noticed inside send(), but the exchange closes and opens
// another device before the event loop runs: the news of the lost line must
// not hit the new one.
TEST_F(SerialLineOnPty, PendingNewsOfALostLineSparesTheNextOpen)
{
    ASSERT_TRUE(line.open());
    pty.hangUp();
    line.send(FrameLikeBytes());
    line.close();

    int lostSignals = 0;
    QObject::connect(&line, &SerialLine::lost, &line, [&] { ++lostSignals; });
    Pty next;
    ASSERT_TRUE(next.isValid()) << next.error();
    line.setDevice(next.slavePath());
    ASSERT_TRUE(line.open());
    ProcessEventsFor(50);
    EXPECT_TRUE(line.isOpen());
    EXPECT_FALSE(line.isLost());
    EXPECT_EQ(lostSignals, 0);
}

// A symlink and its target are one device: whichever name one line (or
// program) opened it by, the other name is refused too, root included.
TEST_F(SerialLineOnPty, SymlinkAndTargetAreOneDevice)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath("igate");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.slavePath()), link));
    const QString target = QString::fromStdString(pty.slavePath());

    struct Names
    {
        QString first;
        QString second;
    };
    for (const Names &names : {Names{link, target}, Names{target, link}}) {
        SCOPED_TRACE(names.first.toStdString());
        line.setDevice(names.first.toStdString());
        ASSERT_TRUE(line.open());
        SerialLine second;
        second.setDevice(names.second.toStdString());
        EXPECT_FALSE(second.open());
        EXPECT_EQ(QProcess::execute(IGATE_OPEN_PROBE, {names.second}), 1);
        line.close();
        EXPECT_EQ(QProcess::execute(IGATE_OPEN_PROBE, {names.second}), 0);
    }
}

// Refused through the symlink while another program holds the target: the
// message names that program.
TEST_F(SerialLineOnPty, HolderIsNamedThroughASymlink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath("igate");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.slavePath()), link));
    QProcess holder;
    holder.start(IGATE_OPEN_PROBE, {"--hold", QString::fromStdString(pty.slavePath())});
    ASSERT_TRUE(holder.waitForReadyRead(kWaitMs)) << "the other process did not open the port";

    const qint64 pid = holder.processId();
    line.setDevice(link.toStdString());
    EXPECT_FALSE(line.open());
    const std::string detail = Detail(line);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(kWaitMs));
    EXPECT_NE(detail.find("is in use by serial_open_pro"), std::string::npos) << detail;
    EXPECT_NE(detail.find("(pid " + std::to_string(pid) + ")"), std::string::npos) << detail;
}

// What waits in the port is dropped by discardInput(); bytes that come after
// it are read as usual.
TEST_F(SerialLineOnPty, DiscardInputDropsWhatWaits)
{
    ASSERT_TRUE(line.open());
    QObject::disconnect(&line, &SerialLine::dataArrived, nullptr, nullptr);
    ASSERT_TRUE(pty.write("stale reply"));
    ProcessEventsFor(50);
    line.discardInput();
    ASSERT_TRUE(pty.write("fresh"));
    ASSERT_TRUE(WaitFor(
        [&] {
            if (const auto bytes = line.readWaiting())
                received += *bytes;
            return received.size() >= 5;
        },
        kWaitMs));
    EXPECT_EQ(received, "fresh");
}

} // namespace

} // namespace igate::test

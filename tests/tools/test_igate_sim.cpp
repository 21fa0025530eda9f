// igate-sim run as a separate process and talked to through SerialLine, the
// way the configuration tool will.

#include "serial/SerialLine.h"
#include "tools/SimDevice.h"

#include "tests/support/WaitFor.h"
#include "tests/tools/HandFrames.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace {

using igate::SerialLine;
using igate::test::HandRecord;
using igate::test::HandReplyRecord;
using igate::test::HandWriteFrame;
using igate::test::kSampleSettings;
using igate::test::ProcessEventsFor;
using igate::test::WaitFor;

constexpr int kWaitMs = 3000;     // bound for anything that should happen at once
constexpr int kStartupMs = 10000; // bound for a start-up log (about 3.5 s)
constexpr std::string_view kPrintRequest = "^PRINTCONFIGS^\n";

// One igate-sim process; stopped with SIGTERM when it goes out of scope.
class SimProcess
{
public:
    explicit SimProcess(const QStringList &arguments) { process_.start(IGATE_SIM, arguments); }
    ~SimProcess() { stop(); }

    // The device path from the first output line, or "" when none came.
    std::string waitForDevicePath()
    {
        static const QRegularExpression first("^Simulated iGate on (/\\S+)\n");
        QRegularExpressionMatch match;
        WaitFor([&] { return (match = first.match(output())).hasMatch(); }, kWaitMs);
        return match.captured(1).toStdString();
    }
    bool waitForOutput(const QString &text) const
    {
        return WaitFor([&] { return output().contains(text); }, kWaitMs);
    }
    // Until the log holds the event at least count times.
    bool waitForCount(const QString &event, int count, int timeoutMs = kWaitMs) const
    {
        return WaitFor([&] { return output().count(event) >= count; }, timeoutMs);
    }
    void signal(int number) const { ::kill(pid_t(process_.processId()), number); }
    QString output() const
    {
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_;
    }
    QString errors() const { return QString::fromUtf8(process_.readAllStandardError()); }
    bool waitForExit() const
    {
        return WaitFor([&] { return process_.state() == QProcess::NotRunning; }, kWaitMs);
    }
    int exitCode() const { return process_.exitCode(); }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(kWaitMs))
            process_.kill();
        process_.waitForFinished(kWaitMs);
    }

private:
    mutable QProcess process_;
    mutable QString out_;
};

class SimOverSerialLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&line, &SerialLine::dataArrived, &line, [this] {
            if (const auto bytes = line.readWaiting())
                received += *bytes;
        });
    }

    // Starts the simulator and opens its device; false (test failed) if not.
    bool startAndOpen(const QStringList &arguments)
    {
        sim = std::make_unique<SimProcess>(arguments);
        path = sim->waitForDevicePath();
        EXPECT_FALSE(path.empty()) << "no device line from igate-sim";
        line.setDevice(path);
        const bool opened = !path.empty() && line.open();
        EXPECT_TRUE(opened) << path;
        return opened;
    }
    bool waitForReceived(std::string_view text)
    {
        return WaitFor([&] { return received.find(text) != std::string::npos; }, kWaitMs);
    }
    // The bytes handed to the port, and the port says it took them.
    bool sendAndWait(std::string_view bytes)
    {
        bool taken = false;
        const auto news
            = QObject::connect(&line, &SerialLine::written, &line, [&taken] { taken = true; });
        const bool sent = line.send(bytes) && WaitFor([&] { return taken; }, kWaitMs);
        QObject::disconnect(news);
        return sent;
    }
    bool waitForReplyRecord()
    {
        return WaitFor([&] { return HandReplyRecord(received).has_value(); }, kWaitMs);
    }

    std::unique_ptr<SimProcess> sim;
    SerialLine line; // after sim: closed before the simulator is stopped
    std::string path;
    std::string received;
};

TEST_F(SimOverSerialLine, AnswersAPrintRequestWithTheRecord)
{
    ASSERT_TRUE(startAndOpen({}));
    line.send(kPrintRequest);
    ASSERT_TRUE(waitForReplyRecord()) << received;
    const auto record = HandReplyRecord(received);
    EXPECT_EQ(record->size(), 187u);
    EXPECT_EQ(*record, HandRecord(igate::sim::DefaultSettings()));
    EXPECT_NE(received.find("iGate ready\r\n"), std::string::npos);
}

TEST_F(SimOverSerialLine, WriteFrameThenPrintRequestGivesTheNewSettings)
{
    ASSERT_TRUE(startAndOpen({}));
    line.send(HandWriteFrame(HandRecord(kSampleSettings)));
    ASSERT_TRUE(waitForReceived("Config saved\r\n")) << received;
    received.clear();
    line.send(kPrintRequest);
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(kSampleSettings));
}

TEST_F(SimOverSerialLine, StateFileKeepsTheSettingsForTheNextRun)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString state = folder.filePath("settings");
    ASSERT_TRUE(startAndOpen({"--state", state}));
    line.send(HandWriteFrame(HandRecord(kSampleSettings)));
    ASSERT_TRUE(waitForReceived("Config saved\r\n")) << received;
    line.close();
    sim.reset();
    EXPECT_TRUE(QFile::exists(state));

    received.clear();
    ASSERT_TRUE(startAndOpen({"--state", state}));
    line.send(kPrintRequest);
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(kSampleSettings));
}

TEST_F(SimOverSerialLine, AnswerArrivesWholeWhenChunkedAndDelayed)
{
    ASSERT_TRUE(startAndOpen({"--quiet", "--chunk", "7", "--reply-delay", "100"}));
    igate::sim::SimDevice device;
    const std::string expected
        = device.answer({igate::sim::MessageKind::PrintRequest, "^PRINTCONFIGS^", 0});
    line.send(kPrintRequest);
    ASSERT_TRUE(WaitFor([&] { return received.size() >= expected.size(); }, kWaitMs)) << received;
    EXPECT_EQ(received, expected);
}

// The simulator logs each request as it takes it in; once a second request
// is logged, any answer to the first would have been written already.
TEST_F(SimOverSerialLine, SilentDeviceNeverAnswers)
{
    ASSERT_TRUE(startAndOpen({"--silent", "--log"}));
    line.send(kPrintRequest);
    line.send(HandWriteFrame(HandRecord(kSampleSettings)));
    line.send(kPrintRequest);
    ASSERT_TRUE(WaitFor([&] { return sim->output().count("rx PRINTCONFIGS") == 2; }, kWaitMs))
        << sim->output().toStdString();
    ProcessEventsFor(100);
    EXPECT_EQ(received, "");
}

TEST_F(SimOverSerialLine, HangUpAfterARequestLosesTheLine)
{
    ASSERT_TRUE(startAndOpen({"--hangup-after", "1", "--log"}));
    line.send(kPrintRequest);
    EXPECT_TRUE(WaitFor([&] { return line.isLost(); }, kWaitMs));
    line.close();
    EXPECT_TRUE(sim->waitForExit());
    EXPECT_EQ(sim->exitCode(), 0);
    EXPECT_TRUE(sim->output().contains("line hangup"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    // The answer was written before the line went down.
    EXPECT_NE(received.find("^CONFIGS^["), std::string::npos) << received;
}

// Each step waits for the simulator to report the event it depends on: a
// reopen before the simulator has seen the close would be one open to it
// (and give no second boot noise), however long the test then waited.
TEST_F(SimOverSerialLine, BootNoiseOnEveryOpen)
{
    ASSERT_TRUE(startAndOpen({"--boot-noise", "--log"}));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(sim->waitForCount("tx BOOT", round)) << sim->output().toStdString();
        ASSERT_TRUE(waitForReceived("booting\r\n")) << received;
        EXPECT_NE(received.find('\0'), std::string::npos);
        EXPECT_NE(received.find('\xff'), std::string::npos);
        line.close();
        ASSERT_TRUE(sim->waitForCount("line close", round)) << sim->output().toStdString();
        received.clear();
        ASSERT_TRUE(line.open());
    }
}

// A device that answers the write frame with a reply of the record it got,
// and keeps its old settings: what a read-back must not believe.
TEST_F(SimOverSerialLine, EchoOfTheFrameIsNoProofItWasStored)
{
    ASSERT_TRUE(startAndOpen({"--echo-writes", "--ignore-writes", "--log"}));
    ASSERT_TRUE(sendAndWait(HandWriteFrame(HandRecord(kSampleSettings))));
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(kSampleSettings));
    EXPECT_TRUE(sim->waitForOutput("tx ECHO"));

    received.clear();
    ASSERT_TRUE(sendAndWait(kPrintRequest));
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(igate::sim::DefaultSettings()));
}

TEST_F(SimOverSerialLine, PrintsItsSettingsAtEachOpen)
{
    ASSERT_TRUE(startAndOpen({"--print-at-open", "--log"}));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitForReplyRecord()) << received;
        EXPECT_EQ(*HandReplyRecord(received), HandRecord(igate::sim::DefaultSettings()));
        EXPECT_EQ(sim->output().count("rx PRINTCONFIGS"), 0) << "printed unasked";
        line.close();
        ASSERT_TRUE(sim->waitForCount("line close", round));
        received.clear();
        ASSERT_TRUE(line.open());
    }
}

// An answer still due when the port closes: dropped (the simulator's
// default), or sent once the port is opened again (--outlive-close), as a
// slow board's late answers to an earlier session.
TEST_F(SimOverSerialLine, LateAnswersOutliveACloseOnlyWhenAsked)
{
    for (const bool outlive : {false, true}) {
        SCOPED_TRACE(outlive);
        QStringList arguments{"--reply-delay", "300", "--log"};
        if (outlive)
            arguments << "--outlive-close";
        ASSERT_TRUE(startAndOpen(arguments));
        ASSERT_TRUE(sendAndWait(kPrintRequest));
        ASSERT_TRUE(sim->waitForOutput("rx PRINTCONFIGS"));
        line.close();
        ASSERT_TRUE(sim->waitForCount("line close", 1));
        received.clear();
        ASSERT_TRUE(line.open());
        ProcessEventsFor(600);
        EXPECT_EQ(HandReplyRecord(received).has_value(), outlive) << received;
        line.close();
        sim.reset();
    }
}

TEST_F(SimOverSerialLine, LogHasOneTimestampedLinePerEvent)
{
    ASSERT_TRUE(startAndOpen({"--log", "--quiet"}));
    line.send(kPrintRequest);
    ASSERT_TRUE(waitForReceived("]^")) << received;
    line.send("^WRITECONFIGS^[too short]^WRITECONFIGS^\nhello\n");
    ASSERT_TRUE(sim->waitForOutput("rx OTHER"));
    line.close();
    ASSERT_TRUE(sim->waitForOutput("line close"));

    QStringList lines = sim->output().split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.takeFirst().startsWith("Simulated iGate on /dev/"));
    static const QRegularExpression format(
        "^(\\d+\\.\\d{3}) ((rx|tx|line) [A-Za-z]+( [A-Za-z0-9]+)?)$");
    QStringList events;
    double previous = 0;
    for (const QString &logLine : lines) {
        const QRegularExpressionMatch match = format.match(logLine);
        ASSERT_TRUE(match.hasMatch()) << logLine.toStdString();
        const double seconds = match.captured(1).toDouble();
        EXPECT_GE(seconds, previous) << logLine.toStdString();
        previous = seconds;
        events << match.captured(2);
    }
    EXPECT_EQ(events, (QStringList{"line open", "rx PRINTCONFIGS", "tx CONFIGS",
                                   "rx WRITECONFIGS bad", "rx OTHER 5", "line close"}));
}

// The device restarts on each open (after the line pulse's time), on SIGUSR1
// and after taking a write frame; a restart breaks off the log under way.
// The answers go on as ever in the middle of it.
TEST_F(SimOverSerialLine, StartupLogAfterEachRestart)
{
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    ASSERT_TRUE(startAndOpen({"--log", "--status-interval", "0"}));
    ASSERT_TRUE(waitForReceived("entry 0x400805e4\r\n")) << received;
    // The simulator starts its clock when it notices the open, later than ours.
    EXPECT_GE(sinceOpen.elapsed(), 300);
    EXPECT_EQ(received.rfind("ets Jun  8 2016 00:22:57\r\n\r\nrst:0x1 (POWERON_RESET)", 0), 0u)
        << received;

    sim->signal(SIGUSR1);
    ASSERT_TRUE(
        WaitFor([&] { return QString::fromStdString(received).count("ets Jun") == 2; }, kWaitMs))
        << received;
    line.send(kPrintRequest);
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(igate::sim::DefaultSettings()));

    line.send(HandWriteFrame(HandRecord(kSampleSettings)));
    ASSERT_TRUE(sim->waitForCount("tx STARTUP", 1, kStartupMs)) << sim->output().toStdString();
    EXPECT_EQ(sim->output().count("tx STARTUP"), 1); // the earlier logs were broken off
    const std::size_t saved = received.find("Config saved\r\n");
    ASSERT_NE(saved, std::string::npos) << received;
    const std::string after = received.substr(saved);
    EXPECT_NE(after.find("rst:0xc (SW_CPU_RESET)"), std::string::npos) << after;
    EXPECT_NE(after.find("Connecting to Wi-Fi \"Clubhouse-2G\""), std::string::npos) << after;
    EXPECT_NE(after.find("user N0CALL-7 pass -1 "), std::string::npos) << after;
    EXPECT_EQ(after.find("HamShack"), std::string::npos) << after;
}

// Status lines come at their interval, never between the bytes of an answer.
TEST_F(SimOverSerialLine, StatusLinesNowAndThen)
{
    ASSERT_TRUE(startAndOpen({"--log", "--no-startup-log", "--status-interval", "50", "--chunk",
                              "7", "--chunk-gap", "2"}));
    ASSERT_TRUE(sim->waitForCount("tx STATUS", 2)) << sim->output().toStdString();
    line.send(kPrintRequest);
    ASSERT_TRUE(sim->waitForCount("tx CONFIGS", 1)) << sim->output().toStdString();
    ASSERT_TRUE(waitForReplyRecord()) << received;
    EXPECT_EQ(*HandReplyRecord(received), HandRecord(igate::sim::DefaultSettings()));
    EXPECT_EQ(received.rfind("Status: up 0:00:00, heard ", 0), 0u) << received;
    EXPECT_EQ(received.find("ets Jun"), std::string::npos) << received;
}

TEST_F(SimOverSerialLine, LinkPointsToTheDeviceWhileItRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString link = folder.filePath("igate");
    sim = std::make_unique<SimProcess>(QStringList{"--link", link});
    path = sim->waitForDevicePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), path);

    line.setDevice(link.toStdString());
    ASSERT_TRUE(line.open());
    line.send(kPrintRequest);
    EXPECT_TRUE(waitForReceived("^CONFIGS^["));
    line.close();
    sim->stop();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(IgateSimCommandLine, HelpNamesEveryOption)
{
    QProcess help;
    help.start(IGATE_SIM, {"--help"});
    ASSERT_TRUE(help.waitForFinished(kWaitMs));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char *option :
         {"--link", "--state", "--silent", "--echo", "--ignore-writes", "--echo-writes",
          "--print-at-open", "--outlive-close", "--no-startup-log", "--status-interval", "--quiet",
          "--reply-delay", "--chunk", "--chunk-gap", "--boot-noise", "--hangup-after", "--log",
          "SIGUSR1", "--help"})
        EXPECT_TRUE(text.contains(option)) << option;
}

TEST(IgateSimCommandLine, RejectsBadUse)
{
    for (const QStringList &arguments :
         {QStringList{"--bogus"}, QStringList{"--chunk", "0"}, QStringList{"--reply-delay", "x"},
          QStringList{"--hangup-after"}, QStringList{"--link", ""},
          QStringList{"--status-interval", "-1"}, QStringList{"--status-interval", "1s"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess sim;
        sim.start(IGATE_SIM, arguments);
        ASSERT_TRUE(sim.waitForFinished(kWaitMs));
        EXPECT_EQ(sim.exitCode(), 2);
        EXPECT_TRUE(sim.readAllStandardOutput().isEmpty());
    }
}

} // namespace

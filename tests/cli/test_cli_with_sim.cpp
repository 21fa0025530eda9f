// The built igate-config run as a child process, with no display and no Qt
// platform in its environment, against igate-sim.

#include "settings/SettingsFile.h"
#include "tools/SimDevice.h"

#include "tests/support/Pty.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace igate;
using igate::test::WaitFor;

constexpr int kStartMs = 3000;
constexpr int kExchangeMs = 30000; // a bound; the silent device takes ~13 s

const ConfigTexts kDeviceSettings{
    "HamShack", "correct-horse-battery", "rotate.aprs2.net", "N0CALL-10", "13023", "m/50", "14580",
    "12"};

// igate-sim with its settings in a state file and its event log.
class Sim
{
public:
    Sim(const QString &stateFile, QStringList extra)
    {
        std::string error;
        sim::SaveSettingsFile(stateFile.toStdString(), kDeviceSettings, error);
        process_.start(IGATE_SIM, QStringList{"--log", "--state", stateFile} + extra);
        static const QRegularExpression first("^Simulated iGate on (/\\S+)\n");
        QRegularExpressionMatch match;
        WaitFor([&] { return (match = first.match(output())).hasMatch(); }, kStartMs);
        path_ = match.captured(1);
    }
    ~Sim()
    {
        process_.terminate();
        if (!process_.waitForFinished(kStartMs))
            process_.kill();
        process_.waitForFinished(kStartMs);
    }
    const QString &path() const { return path_; }
    QString output()
    {
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_;
    }
    int count(const QString &event) { return output().count(event); }

private:
    QProcess process_;
    QString out_;
    QString path_;
};

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun RunConfig(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(IGATE_CONFIG, arguments);
    process.write(input);
    process.closeWriteChannel();
    QByteArray out;
    QByteArray err;
    WaitFor(
        [&] {
            out += process.readAllStandardOutput();
            err += process.readAllStandardError();
            return process.state() == QProcess::NotRunning;
        },
        kExchangeMs);
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    const bool exited
        = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(out), QString::fromUtf8(err)};
}

ConfigTexts TextsOf(const SettingValues &values)
{
    ConfigTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = values[i].value_or("<missing>");
    return texts;
}

class CommandLineWithSim : public ::testing::Test
{
protected:
    void start(const QStringList &extra = {})
    {
        sim_ = std::make_unique<Sim>(file("state.txt"), extra);
        ASSERT_FALSE(sim_->path().isEmpty()) << "igate-sim did not start";
    }
    QString file(const char *name) const { return dir_.filePath(QLatin1String(name)); }
    ConfigTexts deviceState() const
    {
        ConfigTexts texts;
        std::string error;
        sim::LoadSettingsFile(file("state.txt").toStdString(), texts, error);
        return texts;
    }
    void writeFile(const char *name, const QByteArray &contents) const
    {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    QTemporaryDir dir_;
    std::unique_ptr<Sim> sim_;
};

TEST_F(CommandLineWithSim, ReadPrintsTheDeviceSettings)
{
    start();
    const ProgramRun run = RunConfig({"read", "--port", sim_->path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toUtf8(), FormatSettings(kDeviceSettings));
    EXPECT_TRUE(run.err.isEmpty()) << "no progress line off a terminal: " << run.err.toStdString();
}

TEST_F(CommandLineWithSim, WriteFromStdinThenReadGivesThemBack)
{
    start();
    ConfigTexts texts{"Shack 2", "another-secret", "euro.aprs2.net", "py0xyz-7",
                      "-1",      "r/-23/-46/100",  "10152",          "3"};
    const ProgramRun write
        = RunConfig({"write", "--port", sim_->path(), "-"}, FormatSettings(texts));
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains("Config uploaded!")) << write.err.toStdString();
    EXPECT_TRUE(write.err.contains("note: the device stores aprs_login as \"PY0XYZ-7\""))
        << write.err.toStdString();

    const ProgramRun read = RunConfig({"read", "--port", sim_->path(), "-o", file("back.json")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const SettingsParse back = LoadSettingsFile(file("back.json"), MissingKeys::Refuse);
    ASSERT_TRUE(back.values) << back.error.toStdString();
    texts[AprsLogin] = "PY0XYZ-7";
    EXPECT_EQ(TextsOf(*back.values), texts);
}

TEST_F(CommandLineWithSim, SetChangesOnlyThatKey)
{
    start();
    const ProgramRun run = RunConfig({"set", "--port", sim_->path(), "aprs_filter=b/PY0XYZ*"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ConfigTexts expected = kDeviceSettings;
    expected[AprsFilter] = "b/PY0XYZ*";
    EXPECT_EQ(deviceState(), expected);
    EXPECT_EQ(sim_->count("rx WRITECONFIGS ok"), 1);
}

TEST_F(CommandLineWithSim, SilentDeviceFailsAfterTheLastRequest)
{
    start({"--silent"});
    const ProgramRun run = RunConfig({"read", "--port", sim_->path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "Serial data error. Please try again...\n");
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(sim_->count("rx PRINTCONFIGS"), 25);
}

TEST_F(CommandLineWithSim, MissingPortFailsWithThePortError)
{
    const ProgramRun run = RunConfig({"read", "--port", file("no-such-port")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("Serial Port Error!\n")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

// A device that answers every print request with the same settings and
// ignores write frames, played on a pty by a thread.
class StubbornDevice
{
public:
    StubbornDevice()
        : thread_([this] { play(); })
    {
    }
    ~StubbornDevice()
    {
        stop_ = true;
        thread_.join();
    }
    QString path() const { return QString::fromStdString(pty_.slavePath()); }
    int writeFrames() const { return writeFrames_; }

private:
    void play()
    {
        const std::string reply = "^CONFIGS^[" + EncodeConfigRecord(kDeviceSettings) + "]^\r\n";
        std::string received;
        while (!stop_) {
            received += pty_.readAvailable(50);
            for (std::size_t at; (at = received.find('\n')) != std::string::npos;) {
                const std::string line = received.substr(0, at + 1);
                received.erase(0, at + 1);
                if (line.find("^PRINTCONFIGS^") != std::string::npos)
                    pty_.write(reply);
                else if (line.find("^WRITECONFIGS^[") != std::string::npos)
                    ++writeFrames_;
            }
        }
    }

    test::Pty pty_;
    std::atomic<bool> stop_{false};
    std::atomic<int> writeFrames_{0};
    std::thread thread_;
};

TEST(CommandLineWithStubbornDevice, SetNamesTheKeysTheDeviceDidNotKeep)
{
    StubbornDevice device;
    const ProgramRun run
        = RunConfig({"set", "--port", device.path(), "aprs_filter=m/100", "max_packets=3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(device.writeFrames(), 1);
    EXPECT_TRUE(run.err.endsWith(
        "igate-config: the device kept different settings: aprs_filter (sent \"m/100\", read "
        "back \"m/50\"), max_packets (sent \"3\", read back \"12\")\n"))
        << run.err.toStdString();
}

struct Refused
{
    const char *name;
    QStringList arguments; // PORT and FILE are replaced
    const char *message;   // a part of stderr
};

class RefusedBeforeTheDevice
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<Refused>
{
};

// Bad files and bad arguments exit 2 before the port is opened.
TEST_P(RefusedBeforeTheDevice, Exit2AndTheDeviceSeesNothing)
{
    start();
    writeFile("typo.json",
              QByteArray(FormatSettings(kDeviceSettings)).replace("wifi_ssid", "wifi_sid"));
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("PORT", sim_->path());
    arguments.replaceInStrings("FILE", file("typo.json"));
    const ProgramRun run = RunConfig(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QLatin1String(GetParam().message))) << run.err.toStdString();
    igate::test::ProcessEventsFor(100);
    EXPECT_EQ(sim_->count("line open"), 0);
    EXPECT_EQ(sim_->count(" rx "), 0);
    EXPECT_EQ(deviceState(), kDeviceSettings);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, RefusedBeforeTheDevice,
                         ::testing::Values(Refused{"unknown_key_in_file",
                                                   {"write", "--port", "PORT", "FILE"},
                                                   "typo.json: \"wifi_sid\": unknown key"},
                                           Refused{
                                               "bad_value_for_set",
                                               {"set", "--port", "PORT", "max_packets=100"},
                                               "set: max_packets: a whole number from -9 to 99"},
                                           Refused{"unknown_option",
                                                   {"write", "--port", "PORT", "--force", "FILE"},
                                                   "unknown option --force\nUsage:"},
                                           Refused{"check_of_a_bad_file",
                                                   {"check", "FILE"},
                                                   "typo.json: \"wifi_sid\": unknown key"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct TraceCase
{
    const char *name;
    bool keepSecrets;
};

class ReadTrace
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<TraceCase>
{
};

TEST_P(ReadTrace, ShowsTheLineAndMasksSecretsUnlessKept)
{
    start();
    QStringList arguments{"read", "--port", sim_->path(), "--trace", file("read.trace")};
    if (GetParam().keepSecrets)
        arguments << "--trace-secrets";
    const ProgramRun run = RunConfig(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile traceFile(file("read.trace"));
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(traceFile.readAll());
    for (const QString &event :
         {QStringLiteral(" ms open %1: ok\n").arg(sim_->path()), QStringLiteral(" ms DTR on\n"),
          QStringLiteral(" ms RTS on\n"), QStringLiteral(" ms DTR off\n"),
          QStringLiteral(" ms RTS off\n"), QStringLiteral(" ms sent 15 bytes: 5e 50 52 49 4e 54"),
          QStringLiteral("\"^PRINTCONFIGS^.\"\n"), QStringLiteral(" ms received "),
          QStringLiteral(" ms close\n")})
        EXPECT_TRUE(trace.contains(event)) << event.toStdString() << "\n" << trace.toStdString();
    const bool keep = GetParam().keepSecrets;
    EXPECT_EQ(trace.contains("correct-horse-battery"), keep) << trace.toStdString();
    EXPECT_EQ(trace.contains("13023"), keep) << trace.toStdString();
    EXPECT_EQ(trace.contains(QString(50, '*')), !keep) << trace.toStdString();
    EXPECT_EQ(QFile::permissions(file("read.trace"))
                  & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              0);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ReadTrace,
                         ::testing::Values(TraceCase{"masked", false}, TraceCase{"kept", true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The subcommands that need no device: what they print and how they exit.
struct OfflineCase
{
    const char *name;
    QStringList arguments; // FILE is replaced by a settings file holding settings
    const char *settings;  // JSON, or nullptr
    int exitCode;
    const char *out; // all of stdout, or nullptr for "not checked"
    const char *err; // a part of stderr
};

class OfflineCommand
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<OfflineCase>
{
};

TEST_P(OfflineCommand, PrintsAndExits)
{
    const OfflineCase &c = GetParam();
    QStringList arguments = c.arguments;
    if (c.settings) {
        writeFile("settings.json", c.settings);
        arguments.replaceInStrings("FILE", file("settings.json"));
    }
    const ProgramRun run = RunConfig(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.out) {
        EXPECT_EQ(run.out.toStdString(), c.out);
    }
    EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, OfflineCommand,
    ::testing::Values(
        OfflineCase{"passcode_of_a_call", {"passcode", "N0CALL"}, nullptr, 0, "13023\n", ""},
        OfflineCase{
            "passcode_ignores_ssid_and_case", {"passcode", "w1aw-15"}, nullptr, 0, "25988\n", ""},
        // The login box's rule: an SSID above 15 is refused, as the window marks it.
        OfflineCase{"passcode_of_a_bad_ssid",
                    {"passcode", "W1AW-16"},
                    nullptr,
                    2,
                    "",
                    "The SSID -16 of the callsign is wrong"},
        OfflineCase{"passcode_of_a_call_without_digit",
                    {"passcode", "nocall"},
                    nullptr,
                    2,
                    "",
                    "\"nocall\" is not a callsign: The callsign NOCALL has no digit"},
        OfflineCase{"passcode_of_no_callsign",
                    {"passcode", "HELLO"},
                    nullptr,
                    2,
                    "",
                    "\"HELLO\" is not a callsign"},
        OfflineCase{"passcode_without_callsign", {"passcode"}, nullptr, 2, "", "Usage:"},
        OfflineCase{
            "check_without_hints",
            {"check", "FILE"},
            R"({"wifi_ssid": "Net", "wifi_password": "pw", "aprs_server": "rotate.aprs2.net",
                        "aprs_login": "N0CALL-10", "aprs_passcode": "13023", "aprs_port": 14580,
                        "aprs_filter": "m/50", "max_packets": "5"})",
            0,
            "",
            ""},
        OfflineCase{
            "check_names_each_hint_by_key",
            {"check", "FILE"},
            R"({"wifi_ssid": "Net", "wifi_password": "pw", "aprs_server": "rotate.aprs2.net",
                        "aprs_login": "N0CALL-10", "aprs_passcode": "60718", "aprs_port": 14580,
                        "aprs_filter": "m/50", "max_packets": 0})",
            1,
            nullptr,
            ""},
        // check refuses what write refuses: a backup with a key missing.
        OfflineCase{"check_of_a_file_without_a_key",
                    {"check", "FILE"},
                    R"({"aprs_login": "N0CALL-10", "aprs_passcode": "13023"})",
                    2,
                    "",
                    "wifi_ssid: missing"},
        OfflineCase{
            "check_of_a_value_the_device_cannot_store",
            {"check", "FILE"},
            R"({"wifi_ssid": "Net", "wifi_password": "pw", "aprs_server": "rotate.aprs2.net",
                        "aprs_login": "N0CALL-10", "aprs_passcode": "13023", "aprs_port": 14580,
                        "aprs_filter": "m/50^CONFIGS^[", "max_packets": "5"})",
            2,
            "",
            "aprs_filter: holds \"^CONFIGS^[\""},
        OfflineCase{"check_of_a_missing_file", {"check", "FILE"}, nullptr, 2, "", "FILE"},
        OfflineCase{"ports_lists_or_says_none", {"ports"}, nullptr, 0, nullptr, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommandLineWithSim, CheckPrintsKeyAndHintPerLine)
{
    ConfigTexts texts = kDeviceSettings;
    texts[AprsLogin] = "N0CALL-10";
    texts[AprsPasscode] = "60718";
    texts[MaxPacketsPerMinute] = "0";
    writeFile("settings.json", FormatSettings(texts));
    const ProgramRun run = RunConfig({"check", file("settings.json")});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("aprs_passcode: ") && lines[0].contains("13023"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("max_packets: ")) << lines[1].toStdString();
}

// On a terminal a clean check says so, rather than printing nothing.
TEST_F(CommandLineWithSim, CleanCheckOnATerminalSaysNoHints)
{
    ConfigTexts texts = kDeviceSettings;
    writeFile("clean.json", FormatSettings(texts));
    test::Pty terminal;
    ASSERT_TRUE(terminal.isValid()) << terminal.error();
    QProcess process;
    process.setStandardOutputFile(QString::fromStdString(terminal.slavePath()));
    process.start(IGATE_CONFIG, {"check", file("clean.json")});
    ASSERT_TRUE(process.waitForFinished(kExchangeMs));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_NE(terminal.readUntil("\n", kExchangeMs).find("no hints"), std::string::npos);
}

// Hints are printed before the frame goes out, and the frame still goes out.
TEST_F(CommandLineWithSim, WritePrintsHintsAndStillSends)
{
    start();
    ConfigTexts texts = kDeviceSettings;
    texts[AprsPasscode] = "60718";
    writeFile("hinted.json", FormatSettings(texts));
    const ProgramRun run = RunConfig({"write", "--port", sim_->path(), file("hinted.json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const int hint = run.err.indexOf("hint: aprs_passcode: ");
    EXPECT_GE(hint, 0) << run.err.toStdString();
    EXPECT_LT(hint, run.err.indexOf("Config uploaded!"));
    EXPECT_EQ(deviceState(), texts);
}

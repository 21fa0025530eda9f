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

#include <ostream>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>

#include <csignal>

#include <signal.h>
#include <termios.h>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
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

// lang, when given, is the user's locale (LANG, with nothing overriding it).
ProgramRun RunConfig(const QStringList &arguments, const QByteArray &input = {},
                     const QString &lang = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!lang.isEmpty()) {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QLatin1String(name));
        environment.insert("LANG", lang);
    }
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

// The program run by the shell, so that its standard streams can be what a
// user's shell makes them ("> /dev/full", ">&-"), its limits what the shell
// sets (before) and its arguments any bytes. The command is:
// before exec "$IGATE" "$@" script
ProgramRun RunInShell(const QString &script, const QStringList &arguments,
                      const QByteArray &input = {}, const QString &before = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert("IGATE", IGATE_CONFIG);
    process.setProcessEnvironment(environment);
    const QString command = before + " exec \"$IGATE\" \"$@\" " + script;
    process.start("/bin/sh", QStringList{"-c", command, "igate-config"} + arguments);
    process.write(input);
    process.closeWriteChannel();
    WaitFor([&] { return process.state() == QProcess::NotRunning; }, kExchangeMs);
    const bool exited
        = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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
    EXPECT_EQ(run.err, "Serial data error. Please try again...\n"
                       "Nothing at all came from the device: check the cable and the port name, "
                       "and that the board is powered.\n");
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(sim_->count("rx PRINTCONFIGS"), 25);
}

struct PortErrorCase
{
    const char *name;
    const char *port;   // DIR is replaced
    const char *detail; // the line under "Serial Port Error!"
    const char *never;  // never a part of stderr
};

void PrintTo(const PortErrorCase &c, std::ostream *out)
{
    *out << c.name;
}

class PortError
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<PortErrorCase>
{
};

// read and monitor give the same diagnosis.
TEST_P(PortError, FailsWithTheCause)
{
    const PortErrorCase &c = GetParam();
    const QString port = QString::fromUtf8(c.port).replace("DIR", dir_.path());
    for (const char *command : {"read", "monitor"}) {
        SCOPED_TRACE(command);
        const ProgramRun run = RunConfig({command, "--port", port});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith("Serial Port Error!\n" + QString::fromUtf8(c.detail)))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String(c.never))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, PortError,
                         ::testing::Values(PortErrorCase{"missing", "DIR/no-such-port",
                                                         "There is no serial port", "Usage:"},
                                           // Every process has it open: still not "in use".
                                           PortErrorCase{"not_a_serial_port", "/dev/null",
                                                         "/dev/null is not a serial port",
                                                         "in use"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A signal during a write ends it through the exchanges: the port is closed
// through the traced link, one line says where it stopped, the exit status
// is the shell's for that signal, and the next run opens the port.
struct SignalCase
{
    const char *name;
    int signal;
    // The signal is sent once the simulator has logged this event, or (for
    // "trace:...") once the program's trace holds this text: what the
    // program itself has seen, not only what the device has.
    const char *after;
    bool frameSent;
    int exitCode;
};

void PrintTo(const SignalCase &c, std::ostream *out)
{
    *out << c.name;
}

class Interrupted
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<SignalCase>
{
};

TEST_P(Interrupted, SaysWhereItStoppedAndLetsThePortGo)
{
    const SignalCase &c = GetParam();
    // Answers come 3 s late: the read-back is still asking when the signal comes.
    start({"--reply-delay", "3000"});
    ConfigTexts texts = kDeviceSettings;
    texts[AprsFilter] = "m/100";
    writeFile("new.json", FormatSettings(texts));
    const QString trace = file("write.trace");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    program.setProcessEnvironment(environment);
    program.start(IGATE_CONFIG,
                  {"write", "--port", sim_->path(), file("new.json"), "--trace", trace});
    const QString after = QString::fromUtf8(c.after);
    const auto reached = [&] {
        if (!after.startsWith("trace:"))
            return sim_->count(after) > 0;
        QFile traced(trace);
        return traced.open(QIODevice::ReadOnly)
               && QString::fromUtf8(traced.readAll()).contains(after.mid(6));
    };
    ASSERT_TRUE(WaitFor(reached, kExchangeMs)) << sim_->output().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), c.signal);
    ASSERT_TRUE(program.waitForFinished(kStartMs)) << "still running after the signal";

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode);
    const QString err = QString::fromUtf8(program.readAllStandardError());
    const QString line = c.frameSent
                             ? "Interrupted: the settings were sent, but reading them back did not "
                               "finish. Run \"igate-config read --port "
                                   + sim_->path() + "\" to see what the device holds.\n"
                             : "Interrupted: nothing was sent, the device is unchanged.\n";
    EXPECT_TRUE(err.endsWith(line)) << err.toStdString();
    EXPECT_FALSE(err.contains("Config uploaded!")) << err.toStdString();
    EXPECT_EQ(deviceState()[AprsFilter], c.frameSent ? "m/100" : "m/50");

    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = traced.readAll().trimmed().split('\n');
    EXPECT_TRUE(lines.last().endsWith(" ms close")) << lines.last().toStdString();

    const ProgramRun next
        = RunConfig({"write", "--no-verify", "--port", sim_->path(), file("new.json")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Interrupted,
    ::testing::Values(
        SignalCase{"sigint_before_the_frame", SIGINT, "line open", false, 130},
        SignalCase{"sigterm_before_the_frame", SIGTERM, "line open", false, 143},
        SignalCase{"sighup_before_the_frame", SIGHUP, "line open", false, 129},
        SignalCase{"sigint_after_the_frame", SIGINT, "trace:discarded input", true, 130},
        SignalCase{"sigterm_after_the_frame", SIGTERM, "trace:discarded input", true, 143},
        SignalCase{"sighup_after_the_frame", SIGHUP, "trace:discarded input", true, 129},
        SignalCase{"sigint_during_the_read_back", SIGINT, "rx PRINTCONFIGS", true, 130},
        SignalCase{"sigterm_during_the_read_back", SIGTERM, "rx PRINTCONFIGS", true, 143},
        SignalCase{"sighup_during_the_read_back", SIGHUP, "rx PRINTCONFIGS", true, 129}),
    [](const auto &info) { return std::string(info.param.name); });

// A set the device takes in but does not store (igate-sim --ignore-writes):
// the mismatch names the keys, a secret among them, but never shows a secret,
// sent or read back.
struct IgnoredSet
{
    const char *name;
    QStringList assignments;
    const char *input;                 // standard input, for KEY=-
    const char *keys;                  // the keys named, in record order
    std::vector<const char *> secrets; // sent or held by the device
};

void PrintTo(const IgnoredSet &c, std::ostream *out)
{
    *out << c.name;
}

class IgnoredSetTest
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<IgnoredSet>
{
};

TEST_P(IgnoredSetTest, NamesTheKeysTheDeviceDidNotKeepAndNoSecret)
{
    const IgnoredSet &c = GetParam();
    start({"--ignore-writes"});
    const ProgramRun run
        = RunConfig(QStringList{"set", "--port", sim_->path()} + c.assignments, c.input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(sim_->count("rx WRITECONFIGS ignored"), 1);
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("The device did not confirm the settings.\n"
                                                "Read back, these settings differ from what was "
                                                "sent: %1.\n")
                                     .arg(QLatin1String(c.keys))))
        << run.err.toStdString();
    for (const char *secret : c.secrets)
        EXPECT_FALSE(run.err.contains(QLatin1String(secret))) << secret;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, IgnoredSetTest,
    ::testing::Values(IgnoredSet{"secretsFromStandardInput",
                                 {"wifi_password=-", "aprs_passcode=-", "aprs_filter=m/9"},
                                 "n3w-pass\n12345\n",
                                 "wifi_password, aprs_passcode, aprs_filter",
                                 // (The device's passcode, 13023, is the one
                                 // the login's hint names.)
                                 {"n3w-pass", "12345", "correct-horse-battery"}},
                      IgnoredSet{"secretInTheArguments",
                                 {"aprs_filter=m/100", "max_packets=3", "wifi_password=new-secret"},
                                 "",
                                 "wifi_password, aprs_filter, max_packets",
                                 {"new-secret", "correct-horse-battery", "13023"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A device that answers every print request with the same reply and counts
// the write frames it is sent, played on a pty by a thread.
class FixedReplyDevice
{
public:
    explicit FixedReplyDevice(std::string reply)
        : reply_(std::move(reply))
        , thread_([this] { play(); })
    {
    }
    ~FixedReplyDevice()
    {
        stop_ = true;
        thread_.join();
    }
    QString path() const { return QString::fromStdString(pty_.slavePath()); }
    int writeFrames() const { return writeFrames_; }

private:
    void play()
    {
        std::string received;
        while (!stop_) {
            received += pty_.readAvailable(50);
            for (std::size_t at; (at = received.find('\n')) != std::string::npos;) {
                const std::string line = received.substr(0, at + 1);
                received.erase(0, at + 1);
                if (line.find("^PRINTCONFIGS^") != std::string::npos)
                    pty_.write(reply_);
                else if (line.find("^WRITECONFIGS^[") != std::string::npos)
                    ++writeFrames_;
            }
        }
    }

    test::Pty pty_;
    const std::string reply_;
    std::atomic<bool> stop_{false};
    std::atomic<int> writeFrames_{0};
    std::thread thread_;
};

// A write is done only when the device gives back what was sent; a device
// that never answers can still be written with --no-verify.
struct WriteVerify
{
    const char *name;
    QStringList simOptions;
    QStringList options;
    int exitCode;
    const char *said; // the end of stderr
    bool stored;      // the device holds the written settings afterwards
};

void PrintTo(const WriteVerify &c, std::ostream *out)
{
    *out << c.name;
}

class WriteVerifyTest
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<WriteVerify>
{
};

TEST_P(WriteVerifyTest, ExitsByWhatTheReadBackShowed)
{
    const WriteVerify &c = GetParam();
    start(c.simOptions);
    ConfigTexts texts = kDeviceSettings;
    texts[AprsFilter] = "m/75";
    writeFile("new.json", FormatSettings(texts));
    const ProgramRun run
        = RunConfig(QStringList{"write", "--port", sim_->path(), file("new.json")} + c.options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(QLatin1String(c.said))) << run.err.toStdString();
    EXPECT_EQ(deviceState() == texts, c.stored);
    EXPECT_EQ(sim_->count("rx PRINTCONFIGS") > 0, c.options.isEmpty()) << "read back or not";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, WriteVerifyTest,
    ::testing::Values(WriteVerify{"verified", {}, {}, 0, "Config uploaded!\n", true},
                      WriteVerify{"ignoredWrite",
                                  {"--ignore-writes"},
                                  {},
                                  1,
                                  "The device did not confirm the settings.\n"
                                  "Read back, these settings differ from what was sent: "
                                  "aprs_filter.\n",
                                  false},
                      WriteVerify{"silentNotVerified",
                                  {"--silent"},
                                  {"--no-verify"},
                                  0,
                                  "Settings sent, not read back to verify them.\n",
                                  true}),
    [](const auto &info) { return std::string(info.param.name); });

// A reply that is not a whole record: exit 1, the reason under the message,
// nothing printed or saved, and set writes nothing.
TEST(CommandLineWithFixedReply, BadDataWritesNothing)
{
    const std::string noisy = EncodeConfigRecord(kDeviceSettings).insert(100, "\x13\xfe");
    FixedReplyDevice device("^CONFIGS^[" + noisy + "]^\r\n");
    QTemporaryDir dir;
    const QString output = dir.filePath("backup.json");
    const QString said = "Bad data! Load new settings.\n"
                         "The reply did not hold a valid settings record: 189 bytes where the "
                         "record has 187.\n";

    const ProgramRun read = RunConfig({"read", "--port", device.path()});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.err, said);
    EXPECT_TRUE(read.out.isEmpty()) << read.out.toStdString();

    const ProgramRun saved = RunConfig({"read", "--port", device.path(), "-o", output});
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_FALSE(QFile::exists(output));

    const ProgramRun set = RunConfig({"set", "--port", device.path(), "aprs_filter=m/100"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_EQ(set.err, said);
    EXPECT_EQ(device.writeFrames(), 0);
}

struct Refused
{
    const char *name;
    QStringList arguments;       // PORT and FILE are replaced
    const char *message;         // a part of stderr
    const char *input = nullptr; // standard input
    bool usage = false;          // refused arguments: the usage follows
    bool helpPointer = false;    // the pointer to --help follows (always with the usage)
};

void PrintTo(const Refused &c, std::ostream *out)
{
    *out << c.name;
}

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
    // A named pipe nobody writes to: reading it would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.json")).constData(), 0600), 0);
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("PORT", sim_->path());
    arguments.replaceInStrings("FILE", file("typo.json"));
    arguments.replaceInStrings("PIPE", file("pipe.json"));
    arguments.replaceInStrings("FOLDER", dir_.path());
    const ProgramRun run = RunConfig(arguments, GetParam().input);
    EXPECT_EQ(run.exitCode, 2);
    const QLatin1String message(GetParam().message);
    EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
    // The usage only for bad arguments: a bad file or value is one message.
    EXPECT_EQ(run.err.contains("Usage:"), GetParam().usage) << run.err.toStdString();
    EXPECT_EQ(run.err.contains("igate-config --help"), GetParam().usage || GetParam().helpPointer)
        << run.err.toStdString();
    igate::test::ProcessEventsFor(100);
    EXPECT_EQ(sim_->count("line open"), 0);
    EXPECT_EQ(sim_->count(" rx "), 0);
    EXPECT_EQ(deviceState(), kDeviceSettings);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedBeforeTheDevice,
    ::testing::Values(
        Refused{"unknown_key_in_file",
                {"write", "--port", "PORT", "FILE"},
                "typo.json: \"wifi_sid\": unknown key"},
        Refused{"bad_value_for_set",
                {"set", "--port", "PORT", "max_packets=100"},
                "set: max_packets: a whole number from -9 to 99",
                nullptr,
                false,
                true},
        // One line naming the nearest key, then the
        // pointer to --help: nothing else.
        Refused{"misspelt_key_for_set",
                {"set", "--port", "PORT", "aprs_filtr=m/50"},
                "igate-config: set: unknown key "
                "\"aprs_filtr\"; did you mean aprs_filter?\n"
                "Run \"igate-config --help\" for the "
                "options and examples.\n",
                nullptr,
                false,
                true},
        Refused{"write_from_a_named_pipe",
                {"write", "--port", "PORT", "PIPE"},
                "pipe.json: a named pipe, not a settings file"},
        Refused{"check_of_a_named_pipe",
                {"check", "PIPE"},
                "pipe.json: a named pipe, not a settings file"},
        Refused{"check_of_a_folder", {"check", "FOLDER"}, ": a folder, not a settings file"},
        Refused{"write_from_a_device",
                {"write", "--port", "PORT", "/dev/null"},
                "/dev/null: a device, not a settings file"},
        Refused{"trace_for_ports",
                {"ports", "--trace", "FILE"},
                "--trace is only for read, write, set, aprs-test and the "
                "window",
                nullptr,
                true},
        Refused{"unknown_option",
                {"write", "--port", "PORT", "--force", "FILE"},
                "unknown option --force\nUsage:",
                nullptr,
                true},
        Refused{"no_verify_on_a_read",
                {"read", "--port", "PORT", "--no-verify"},
                "--no-verify is only for write and set",
                nullptr,
                true},
        Refused{"check_of_a_bad_file", {"check", "FILE"}, "typo.json: \"wifi_sid\": unknown key"},
        Refused{"stdin_value_missing",
                {"set", "--port", "PORT", "wifi_password=-"},
                "set: standard input ended before the line "
                "needed for the KEY=- value"},
        Refused{"stdin_value_not_utf8",
                {"set", "--port", "PORT", "wifi_password=-"},
                "set: wifi_password: holds bytes that are not "
                "UTF-8 text",
                "caf\xe9\n"},
        Refused{"stdin_more_lines_than_keys",
                {"set", "--port", "PORT", "aprs_passcode=-"},
                "set: standard input must hold 1 line, for "
                "the one KEY=- value, but it holds 2",
                "12345\nmore\n"}),
    [](const auto &info) { return std::string(info.param.name); });

struct OutputCase
{
    const char *name;
    const char *redirect;    // the shell's, after the arguments
    QStringList arguments;   // PORT, FILE and DIR are replaced
    const char *message;     // a part of stderr
    bool deviceUntouched;    // refused before the port is opened
    const char *before = ""; // shell commands first (limits)
};

void PrintTo(const OutputCase &c, std::ostream *out)
{
    *out << c.name;
}

class FailingOutput
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<OutputCase>
{
};

// Output that does not get through is a failure that names it; what can be
// checked beforehand is checked before the device is touched.
TEST_P(FailingOutput, Exits1NamingIt)
{
    const OutputCase &c = GetParam();
    start();
    writeFile("settings.json", FormatSettings(kDeviceSettings));
    QStringList arguments = c.arguments;
    arguments.replaceInStrings("PORT", sim_->path());
    arguments.replaceInStrings("FILE", file("settings.json"));
    arguments.replaceInStrings("DIR", dir_.path());
    const ProgramRun run
        = RunInShell(QLatin1String(c.redirect), arguments, {}, QLatin1String(c.before));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    // Said once: the final flush does not report the same failure again.
    EXPECT_EQ(run.err.count(QLatin1String("igate-config: ")), 1) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Usage:")) << run.err.toStdString();
    igate::test::ProcessEventsFor(100);
    if (c.deviceUntouched)
        EXPECT_EQ(sim_->count("line open"), 0);
    else
        EXPECT_EQ(sim_->count("tx CONFIGS"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, FailingOutput,
    ::testing::Values(
        OutputCase{"stdout_full",
                   "> /dev/full",
                   {"read", "--port", "PORT"},
                   "igate-config: cannot write to standard output: No space left on device",
                   false},
        OutputCase{"stdout_closed",
                   ">&-",
                   {"read", "--port", "PORT"},
                   "cannot write to standard output: it is closed",
                   true},
        OutputCase{"dash_output_to_closed_stdout",
                   ">&-",
                   {"read", "--port", "PORT", "-o", "-"},
                   "cannot write to standard output: it is closed",
                   true},
        OutputCase{"trace_full",
                   "",
                   {"read", "--port", "PORT", "--trace", "/dev/full"},
                   "/dev/full: cannot write the trace: No space left on device",
                   true},
        OutputCase{"write_trace_full",
                   "",
                   {"write", "--port", "PORT", "--trace", "/dev/full", "FILE"},
                   "/dev/full: cannot write the trace",
                   true},
        OutputCase{"output_to_a_device",
                   "",
                   {"read", "--port", "PORT", "-o", "/dev/full"},
                   "/dev/full: not a regular file",
                   true},
        OutputCase{"output_folder_missing",
                   "",
                   {"read", "--port", "PORT", "-o", "DIR/missing/backup.json"},
                   "backup.json: cannot be written",
                   true},
        // Files may grow no further than the shell's limit (SIGXFSZ ignored,
        // so writes fail instead): the trace is cut short after its first
        // lines.
        OutputCase{"trace_cut_short",
                   "",
                   {"read", "--port", "PORT", "--trace", "DIR/read.trace"},
                   "read.trace: cannot write the trace: File too large",
                   false,
                   "trap '' XFSZ; ulimit -f 1;"},
        OutputCase{
            "help_to_full", "> /dev/full", {"--help"}, "cannot write to standard output", true},
        OutputCase{"version_to_closed",
                   ">&-",
                   {"--version"},
                   "cannot write to standard output: it is closed",
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommandLineWithSim, SetTakesSecretsFromStandardInput)
{
    start();
    const ProgramRun run
        = RunConfig({"set", "--port", sim_->path(), "wifi_password=-", "aprs_passcode=-"},
                    "n3w pass\xc3\xa9 \r\n-1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ConfigTexts expected = kDeviceSettings;
    expected[WifiPassword] = "n3w pass\xc3\xa9";
    expected[AprsPasscode] = "-1";
    EXPECT_EQ(deviceState(), expected);
    EXPECT_FALSE(run.err.contains("warning")) << run.err.toStdString();
    // The device drops the password's last blank: said, without the value.
    EXPECT_TRUE(run.err.contains("note: the device stores wifi_password differently from the "
                                 "value given\n"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("n3w")) << run.err.toStdString();
}

TEST_F(CommandLineWithSim, SecretInTheArgumentsDrawsOneWarningLine)
{
    start();
    const ProgramRun run = RunConfig({"set", "--port", sim_->path(), "wifi_password=s3cret"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count("warning: "), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("igate-config: warning: wifi_password given as an argument"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
    EXPECT_EQ(deviceState()[WifiPassword], "s3cret");
}

// On a terminal the value is asked for by its key and typed without echo;
// the terminal is left as it was.
TEST_F(CommandLineWithSim, SetAsksForAValueOnATerminalWithoutEcho)
{
    start();
    test::Pty terminal;
    ASSERT_TRUE(terminal.isValid()) << terminal.error();
    termios modes{};
    ASSERT_EQ(::tcgetattr(terminal.masterFd(), &modes), 0);
    modes.c_lflag |= ECHO | ICANON;
    ASSERT_EQ(::tcsetattr(terminal.masterFd(), TCSANOW, &modes), 0);

    QProcess process;
    process.setStandardInputFile(QString::fromStdString(terminal.slavePath()));
    process.start(IGATE_CONFIG, {"set", "--port", sim_->path(), "wifi_password=-"});
    QByteArray err;
    ASSERT_TRUE(WaitFor(
        [&] {
            err += process.readAllStandardError();
            return err.endsWith("wifi_password: ");
        },
        kStartMs))
        << err.toStdString();
    ASSERT_EQ(::tcgetattr(terminal.masterFd(), &modes), 0);
    EXPECT_EQ(modes.c_lflag & ECHO, 0U);
    ASSERT_TRUE(terminal.write("typed secret\n"));
    ASSERT_TRUE(WaitFor([&] { return process.state() == QProcess::NotRunning; }, kExchangeMs));
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(deviceState()[WifiPassword], "typed secret");
    EXPECT_EQ(terminal.readAvailable(100).find("typed"), std::string::npos);
    ASSERT_EQ(::tcgetattr(terminal.masterFd(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ECHO, 0U);
}

// Bytes that are not UTF-8 in an argument (as a shell passes them) are
// refused naming the key, before the device.
TEST_F(CommandLineWithSim, ArgumentThatIsNotUtf8IsRefused)
{
    start();
    const ProgramRun run
        = RunInShell("\"wifi_ssid=$(printf 'caf\\351')\"", {"set", "--port", sim_->path()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("set: wifi_ssid: holds bytes that are not UTF-8 text"))
        << run.err.toStdString();
    igate::test::ProcessEventsFor(100);
    EXPECT_EQ(sim_->count("line open"), 0);
}

struct TraceCase
{
    const char *name;
    bool keepSecrets;
};

void PrintTo(const TraceCase &c, std::ostream *out)
{
    *out << c.name;
}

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

// A line that echoes every byte gives the write frame back: neither the
// sample of what came under "The device did not confirm the settings." nor
// the trace's received lines (text or hex) show a byte of the secrets.
TEST_F(CommandLineWithSim, EchoingLineShowsNoSecret)
{
    start({"--echo"});
    writeFile("settings.json", FormatSettings(kDeviceSettings));
    const ProgramRun run = RunConfig(
        {"write", "--port", sim_->path(), "--trace", file("write.trace"), file("settings.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The device did not confirm the settings."))
        << run.err.toStdString();
    // The read-back drops the echoed frame with everything before its first
    // request: what was heard is the echo of its own requests.
    EXPECT_TRUE(run.err.contains("It sent: \"^PRINTCONFIGS^")) << run.err.toStdString();
    QFile traceFile(file("write.trace"));
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(traceFile.readAll());
    EXPECT_TRUE(trace.contains(" ms received ")) << trace.toStdString();
    for (const QString &shown : {run.err, trace}) {
        for (const char *secret : {"correct-horse-battery", "13023", "corr",
                                   "63 6f 72 72", // "corr" in hex
                                   "31 33 30 32 33"})
            EXPECT_FALSE(shown.contains(QLatin1String(secret))) << secret << "\n"
                                                                << shown.toStdString();
    }
}

// The computer's own terminals are refused before they are opened: nothing
// is sent to them, no polling, at once.
TEST_F(CommandLineWithSim, ComputersOwnTerminalIsRefusedBeforeOpening)
{
    for (const char *device : {"/dev/ptmx", "/dev/tty"}) {
        SCOPED_TRACE(device);
        const ProgramRun run = RunConfig({"read", "--port", device, "--trace", file("tty.trace")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("Serial Port Error!\n%1 is not a serial adapter")
                                 .arg(QLatin1String(device))))
            << run.err.toStdString();
        QFile traceFile(file("tty.trace"));
        ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
        const QString trace = QString::fromUtf8(traceFile.readAll());
        EXPECT_TRUE(trace.contains(QStringLiteral(" ms open %1: failed: %1 is not a serial adapter")
                                       .arg(QLatin1String(device))))
            << trace.toStdString();
        EXPECT_FALSE(trace.contains(" ms sent ")) << trace.toStdString();
    }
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

void PrintTo(const OfflineCase &c, std::ostream *out)
{
    *out << c.name;
}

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

// A Brazilian desktop: the program's own words in Portuguese, a rule inside a
// file error too; the device's fixed message stays as it is.
struct LocaleCase
{
    const char *name;
    QStringList arguments; // FILE is replaced by a settings file holding settings
    const char *settings;  // JSON, or nullptr
    int exitCode;
    QStringList errLines; // lines stderr holds, in this order
};

void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.name;
}

class InPortuguese
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<LocaleCase>
{
};

TEST_P(InPortuguese, TheProgramsOwnWordsFollowTheLocale)
{
    const LocaleCase &c = GetParam();
    QStringList arguments = c.arguments;
    if (c.settings) {
        writeFile("settings.json", c.settings);
        arguments.replaceInStrings("FILE", file("settings.json"));
    }
    const ProgramRun run = RunConfig(arguments, {}, QStringLiteral("pt_BR.UTF-8"));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    const QString expected = c.errLines.join(QLatin1Char('\n'));
    EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, InPortuguese,
    ::testing::Values(
        LocaleCase{"bad_callsign",
                   {"passcode", "nocall"},
                   nullptr,
                   2,
                   {"igate-config: \"nocall\" não é um indicativo: O indicativo NOCALL não tem "
                    "dígito, portanto não é um indicativo."}},
        LocaleCase{"unknown_command",
                   {"frob"},
                   nullptr,
                   2,
                   {"igate-config: comando desconhecido \"frob\"", "Uso:"}},
        LocaleCase{"misspelt_command",
                   {"reed"},
                   nullptr,
                   2,
                   {"igate-config: comando desconhecido \"reed\"; você quis dizer read?\n"
                    "Execute \"igate-config --help\" para ver as opções e exemplos.\n"}},
        LocaleCase{"counted_text",
                   {"set", "--port", "/nonexistent/igate-port", "wifi_password=-"},
                   nullptr,
                   2,
                   {"igate-config: set: a entrada padrão terminou antes da linha necessária para "
                    "o valor KEY=-"}},
        LocaleCase{"missing_port",
                   {"read", "--port", "/nonexistent/igate-port"},
                   nullptr,
                   1,
                   {"Serial Port Error!", "Não há porta serial /nonexistent/igate-port."}},
        LocaleCase{"rule_inside_a_file_error",
                   {"check", "FILE"},
                   R"({"aprs_port": "1234567"})",
                   2,
                   {": aprs_port: no máximo 5 bytes, não 7"}}),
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

// ---------------------------------------------------------------- monitor

// igate-config monitor as a child process, read as it runs.
class MonitorRun
{
public:
    explicit MonitorRun(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        process_.setProcessEnvironment(environment);
        process_.start(IGATE_CONFIG, QStringList{"monitor"} + arguments);
    }
    ~MonitorRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kStartMs);
        }
    }
    QString out()
    {
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_;
    }
    QString err()
    {
        err_ += QString::fromUtf8(process_.readAllStandardError());
        return err_;
    }
    bool waitForOutput(const QString &text, int timeoutMs = kExchangeMs)
    {
        return WaitFor([&] { return out().contains(text); }, timeoutMs);
    }
    void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
    // The exit code once it has ended by itself, or -1.
    int waitForExit(int timeoutMs = kExchangeMs)
    {
        WaitFor([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
        out();
        err();
        if (process_.state() != QProcess::NotRunning
            || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }

private:
    QProcess process_;
    QString out_;
    QString err_;
};

// The simulator restarts as the port opens: its start-up log is printed line
// by line, the passcode it logs in with hidden by --settings, and Ctrl+C ends
// the monitor with 0 after a log file identical to what was printed.
TEST_F(CommandLineWithSim, MonitorPrintsTheStartUpLogMaskedUntilCtrlC)
{
    start({"--status-interval", "500"});
    writeFile("secrets.json",
              R"({"wifi_password": "correct-horse-battery", "aprs_passcode": "13023"})");
    MonitorRun monitor({"--port", sim_->path(), "--timestamps", "--settings", file("secrets.json"),
                        "-o", file("monitor.log")});
    ASSERT_TRUE(monitor.waitForOutput("Status: ")) << monitor.err().toStdString();
    monitor.signal(SIGINT);
    ASSERT_EQ(monitor.waitForExit(kStartMs), 0) << monitor.err().toStdString();

    const QString out = monitor.out();
    EXPECT_TRUE(out.contains("ESP32 APRS iGate")) << out.toStdString();
    EXPECT_TRUE(out.contains(" pass \u2022\u2022\u2022\u2022 vers ")) << out.toStdString();
    EXPECT_FALSE(out.contains("13023")) << out.toStdString();
    EXPECT_FALSE(out.contains("correct-horse-battery"));
    const QRegularExpression stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(monitor.err().isEmpty()) << monitor.err().toStdString();

    QFile log(file("monitor.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), out);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file("monitor.log")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Watching sent nothing: the simulator heard no request and no frame.
    EXPECT_EQ(sim_->count("rx "), 0) << sim_->output().toStdString();
}

// A device that goes away ends the monitor with 1, its last line saying so,
// and stderr as a read says it.
TEST_F(CommandLineWithSim, MonitorEndsWith1WhenTheDeviceIsLost)
{
    start();
    MonitorRun monitor({"--port", sim_->path()});
    ASSERT_TRUE(monitor.waitForOutput("ESP32 APRS iGate")) << monitor.err().toStdString();
    sim_.reset(); // the simulator ends: its pseudo-terminal hangs up
    ASSERT_EQ(monitor.waitForExit(), 1) << monitor.err().toStdString();
    EXPECT_TRUE(monitor.out().endsWith("The device was disconnected.\n"))
        << monitor.out().toStdString();
    EXPECT_EQ(monitor.err(), "Serial Port Error!\nThe device was disconnected.\n");
}

// What the monitor is given before it touches the port: a bad settings file
// is a usage error (2), an output it cannot write fails (1), both before the
// device sees the port opened.
struct MonitorRefusal
{
    const char *name;
    QStringList (*arguments)(const QString &dir);
    int exitCode;
    const char *error;
};

void PrintTo(const MonitorRefusal &c, std::ostream *os)
{
    *os << c.name;
}

class MonitorRefuses
    : public CommandLineWithSim
    , public ::testing::WithParamInterface<MonitorRefusal>
{
};

TEST_P(MonitorRefuses, BeforeOpeningThePort)
{
    const MonitorRefusal &c = GetParam();
    start();
    writeFile("bad.json", "{\"aprs_port\": 12");
    const ProgramRun run
        = RunConfig(QStringList{"monitor", "--port", sim_->path()} + c.arguments(dir_.path()));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(sim_->count("line open"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, MonitorRefuses,
    ::testing::Values(MonitorRefusal{"settings_missing",
                                     [](const QString &dir) {
                                         return QStringList{"--settings", dir + "/none.json"};
                                     },
                                     2, "none.json"},
                      MonitorRefusal{"settings_broken",
                                     [](const QString &dir) {
                                         return QStringList{"--settings", dir + "/bad.json"};
                                     },
                                     2, "bad.json"},
                      MonitorRefusal{"log_in_a_missing_folder",
                                     [](const QString &dir) {
                                         return QStringList{"-o", dir + "/no/such/folder/log.txt"};
                                     },
                                     1, "cannot be written"},
                      MonitorRefusal{"log_not_a_file",
                                     [](const QString &) {
                                         return QStringList{"-o", "/dev/null"};
                                     },
                                     1, "not a regular file"}),
    [](const auto &info) { return std::string(info.param.name); });

// Output that cannot be written ends the monitor with 1, naming it.
TEST_F(CommandLineWithSim, MonitorFailsWhenStandardOutputFails)
{
    start();
    const ProgramRun full = RunInShell("> /dev/full", {"monitor", "--port", sim_->path()});
    EXPECT_EQ(full.exitCode, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("standard output")) << full.err.toStdString();
    const ProgramRun closed = RunInShell(">&-", {"monitor", "--port", sim_->path()});
    EXPECT_EQ(closed.exitCode, 1) << closed.err.toStdString();
    EXPECT_TRUE(closed.err.contains("cannot write to standard output: it is closed"))
        << closed.err.toStdString();
}

// Bad input from the device, played on a pseudo-terminal: each case's bytes
// are written in the pieces given, then the device hangs up (so a line under
// way is cut by the loss). What is printed is one line of valid UTF-8 per
// line, secrets hidden however the bytes were cut.
struct DeviceBytes
{
    const char *name;
    std::vector<std::string> (*pieces)();
    const char *expected; // stdout must contain it
    const char *never;    // stdout must not contain it ("" for nothing)
};

void PrintTo(const DeviceBytes &c, std::ostream *os)
{
    *os << c.name;
}

class MonitorBadInput : public ::testing::TestWithParam<DeviceBytes>
{
};

TEST_P(MonitorBadInput, IsShownSafelyAndTheLossEndsIt)
{
    const DeviceBytes &c = GetParam();
    QTemporaryDir dir;
    QFile settings(dir.filePath("s.json"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"wifi_password": "hunter2-secret", "aprs_passcode": "13023"})");
    settings.close();
    test::Pty device;
    ASSERT_TRUE(device.isValid()) << device.error();
    MonitorRun monitor(
        {"--port", QString::fromStdString(device.slavePath()), "--settings", settings.fileName()});
    ASSERT_TRUE(device.write("ready\n"));
    ASSERT_TRUE(monitor.waitForOutput("ready\n")) << monitor.err().toStdString();
    for (const std::string &piece : c.pieces()) {
        ASSERT_TRUE(device.write(piece));
        // Each piece has left the pty before the next one is written.
        WaitFor([&] { return false; }, 30);
    }
    device.hangUp();
    ASSERT_EQ(monitor.waitForExit(), 1) << monitor.err().toStdString();
    const QByteArray out = monitor.out().toUtf8();
    EXPECT_TRUE(out.contains(c.expected)) << out.left(2000).toStdString();
    if (*c.never) {
        EXPECT_FALSE(out.contains(c.never)) << out.left(2000).toStdString();
    }
    EXPECT_TRUE(out.endsWith("The device was disconnected.\n")) << out.right(200).toStdString();
    EXPECT_EQ(QString::fromUtf8(out).toUtf8(), out) << "not valid UTF-8";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, MonitorBadInput,
    ::testing::Values(
        DeviceBytes{"binary_noise",
                    [] {
                        std::string noise;
                        for (int i = 0; i < 4096; ++i)
                            noise += char((i * 167 + 13) & 0xFF);
                        return std::vector<std::string>{noise, "\nafter the noise\n"};
                    },
                    "after the noise\n", "\x1b"},
        DeviceBytes{"a_megabyte_without_a_line_end",
                    [] {
                        return std::vector<std::string>{std::string(1 << 20, 'x'), "\nnext\n"};
                    },
                    "more bytes not shown]\nnext\n", ""},
        DeviceBytes{"nul_bytes",
                    [] { return std::vector<std::string>{std::string("a\0b\0\0c\n", 7)}; },
                    "a\\x00b\\x00\\x00c\n", ""},
        DeviceBytes{"utf8_cut_across_reads",
                    [] {
                        // "é" split, then a lone continuation byte and a cut 3-byte start.
                        return std::vector<std::string>{"caf\xC3", "\xA9 ok \x80 \xE2\x82", "\n"};
                    },
                    "caf\xC3\xA9 ok \\x80 \\xe2\\x82\n", ""},
        DeviceBytes{"secret_split_across_reads",
                    [] {
                        return std::vector<std::string>{"login pass 130", "23 vers 1\n",
                                                        "wifi hunter2-", "secret ok\n"};
                    },
                    "login pass \xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2 vers 1\n",
                    "13023"},
        DeviceBytes{"lost_mid_line", [] { return std::vector<std::string>{"half a li"}; },
                    "half a li\nThe device was disconnected.\n", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace igate::test

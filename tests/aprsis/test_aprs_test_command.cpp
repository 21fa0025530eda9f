// igate-config aprs-test: its arguments, and the built program run as a child
// process against igate-aprs-sim (exit codes, stdout and stderr, Ctrl+C).

#include "cli/CommandLine.h"

#include "tests/support/WaitFor.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

using namespace igate::cli;
using igate::test::WaitFor;

constexpr int kBoundMs = 20000; // a bound, never waited for

TEST(AprsTestArguments, FileOrPortAndSeconds)
{
    const ParsedCommandLine file = ParseCommandLine({"aprs-test", "igate.json"});
    ASSERT_TRUE(file.options) << file.error.toStdString();
    EXPECT_EQ(file.options->command, Command::AprsTest);
    EXPECT_EQ(file.options->operands, QStringList{"igate.json"});
    EXPECT_FALSE(file.options->seconds);

    const ParsedCommandLine port
        = ParseCommandLine({"aprs-test", "--port", "/dev/ttyUSB0", "--seconds=5"});
    ASSERT_TRUE(port.options) << port.error.toStdString();
    EXPECT_EQ(port.options->port, "/dev/ttyUSB0");
    EXPECT_EQ(port.options->seconds, 5);
    EXPECT_TRUE(port.options->operands.isEmpty());

    const std::pair<QStringList, const char *> bad[]{
        {{"aprs-test"}, "aprs-test takes a settings FILE or --port PORT, one of them"},
        {{"aprs-test", "a.json", "--port", "P"},
         "aprs-test takes a settings FILE or --port PORT, one of them"},
        {{"aprs-test", "a.json", "b.json"}, "aprs-test: unexpected argument \"b.json\""},
        {{"aprs-test", "a.json", "--seconds", "0"},
         "--seconds takes a whole number of seconds from 1 to 3600"},
        {{"aprs-test", "a.json", "--seconds", "3601"},
         "--seconds takes a whole number of seconds from 1 to 3600"},
        {{"aprs-test", "a.json", "--seconds", "1.5"},
         "--seconds takes a whole number of seconds from 1 to 3600"},
        {{"aprs-test", "a.json", "--seconds", "+5"},
         "--seconds takes a whole number of seconds from 1 to 3600"},
        {{"aprs-test", "a.json", "--seconds"}, "--seconds needs a value"},
        {{"aprs-test", "a.json", "--seconds", "5", "--seconds", "6"}, "--seconds given twice"},
        {{"read", "--port", "P", "--seconds", "5"}, "--seconds is only for aprs-test"},
        {{"--seconds", "5"}, "--seconds is only for aprs-test"},
        {{"aprs-test", "a.json", "-o", "x"}, "-o is only for read and monitor"},
    };
    for (const auto &[arguments, error] : bad) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        EXPECT_FALSE(parsed.options) << arguments.join(' ').toStdString();
        EXPECT_EQ(parsed.error.toStdString(), error);
    }
}

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

QProcessEnvironment CleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(name);
    environment.insert("LANG", "C.UTF-8");
    return environment;
}

ProgramRun RunConfigAt(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(CleanEnvironment());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(kBoundMs));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProgramRun RunConfig(const QStringList &arguments)
{
    return RunConfigAt(IGATE_CONFIG, arguments);
}

// igate-aprs-sim as a child process; its port once it listens.
class Server
{
public:
    explicit Server(const QStringList &arguments = {})
    {
        process_.start(IGATE_APRS_SIM, arguments);
        static const QRegularExpression listening("127\\.0\\.0\\.1( and ::1)? port (\\d+)\n");
        QRegularExpressionMatch match;
        WaitFor(
            [&] {
                out_ += QString::fromUtf8(process_.readAllStandardOutput());
                return (match = listening.match(out_)).hasMatch();
            },
            kBoundMs);
        port_ = match.captured(2).toUShort();
        hasIpv6_ = !match.captured(1).isEmpty();
    }
    ~Server()
    {
        process_.kill();
        process_.waitForFinished(kBoundMs);
    }
    quint16 port() const { return port_; }
    bool hasIpv6() const { return hasIpv6_; }

private:
    QProcess process_;
    QString out_;
    quint16 port_ = 0;
    bool hasIpv6_ = false;
};

QString SettingsFile(const QTemporaryDir &dir, const QString &host, quint16 port,
                     const QString &passcode)
{
    const QString path = dir.filePath(QStringLiteral("igate-%1.json").arg(passcode));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"wifi_ssid": "HamShack", "wifi_password": "wifi-secret",
        "aprs_server": "%1", "aprs_port": "%2", "aprs_login": "N0CALL-10",
        "aprs_passcode": "%3", "aprs_filter": "m/50", "max_packets": "20"})")
                   .arg(host)
                   .arg(port)
                   .arg(passcode)
                   .toUtf8());
    return path;
}

TEST(AprsTestCommand, VerifiedIsZeroUnverifiedIsOneAndThePasscodeIsNeverShown)
{
    const Server server({"--rate", "600"});
    ASSERT_NE(server.port(), 0);
    const QTemporaryDir dir;
    const QString trace = dir.filePath("aprs.trace");
    const ProgramRun good
        = RunConfig({"aprs-test", SettingsFile(dir, "127.0.0.1", server.port(), "13023"),
                     "--seconds", "1", "--trace", trace});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    for (const char *fact :
         {"127.0.0.1 has 1 address: 127.0.0.1 (IPv4).", "Answered: 127.0.0.1 (IPv4), connected in",
          "Server software: igate-aprs-sim 1.0.0.", "Logged in as N0CALL-15, not as the iGate's",
          "verified (server T2SIM)",
          "Packets counted: ", "packets a minute; the iGate sends at most 20 a minute to RF."})
        EXPECT_TRUE(good.out.contains(fact)) << fact << "\n" << good.out.toStdString();
    EXPECT_EQ(good.err, "") << "nothing went wrong, and stderr is no terminal";
    QFile traced(trace);
    ASSERT_TRUE(traced.open(QIODevice::ReadOnly));
    const QString traceText = QString::fromUtf8(traced.readAll());
    EXPECT_TRUE(traceText.contains("APRS-IS sent: user N0CALL-15 pass ***** vers igate-config"));
    EXPECT_EQ(traced.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    const QString host = server.hasIpv6() ? "::1" : "127.0.0.1";
    const ProgramRun bad = RunConfig(
        {"aprs-test", SettingsFile(dir, host, server.port(), "13024"), "--seconds", "1"});
    EXPECT_EQ(bad.exitCode, 1) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.contains("unverified (server T2SIM)")) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("\"igate-config passcode N0CALL\""));
    for (const ProgramRun &run : {good, bad}) {
        EXPECT_FALSE(run.out.contains("1302")) << run.out.toStdString();
        EXPECT_FALSE(run.err.contains("1302")) << run.err.toStdString();
    }
    EXPECT_FALSE(traceText.contains("1302"));
}

TEST(AprsTestCommand, FailuresAndBadInput)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QTemporaryDir dir;
    QFile broken(dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"aprs_server\": ");
    broken.close();
    const QString noLogin = SettingsFile(dir, "127.0.0.1", closedPort, "1");
    {
        QFile file(noLogin);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray text = file.readAll().replace("N0CALL-10", "IGATE");
        file.resize(0);
        file.write(text);
    }
    const struct
    {
        const char *name;
        QStringList arguments;
        int exitCode;
        const char *stderrPart;
    } cases[]{
        {"refused port",
         {"aprs-test", SettingsFile(dir, "127.0.0.1", closedPort, "13023"), "--seconds", "1"},
         1,
         "No connection to 127.0.0.1 port"},
        {"missing file", {"aprs-test", dir.filePath("none.json")}, 2, "none.json"},
        {"broken file", {"aprs-test", broken.fileName()}, 2, "broken.json"},
        {"settings that cannot be tried",
         {"aprs-test", noLogin},
         2,
         "APRS-IS Login does not start with a callsign"},
        {"bad arguments", {"aprs-test"}, 2, "aprs-test takes a settings FILE or --port PORT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunConfig(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.stderrPart)) << run.err.toStdString();
    }
}

// The network part is a module file the program loads when a test starts:
// a program installed without it, or with a broken or foreign file in its
// place, says so, and no test runs.
TEST(AprsTestCommand, ABrokenInstallSaysItsNetworkPartDidNotLoad)
{
    const QTemporaryDir dir;
    const QString program = dir.filePath("igate-config");
    ASSERT_TRUE(QFile::copy(IGATE_CONFIG, program));
    const QString module = dir.filePath(QFileInfo(IGATE_NETWORK_MODULE).fileName());
    const QString settings = SettingsFile(dir, "127.0.0.1", 9, "13023");
    const auto put = [&](const QByteArray &bytes) {
        QFile::remove(module);
        QFile file(module);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto contentsOf = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        const char *because;
    } cases[]{
        {"no module file", [] {}, "(no /"},
        {"a file that is no library", [&] { put("not a shared object\n"); },
         "igate-config-network.so"},
        {"another program's Qt plug-in",
         [&] {
             put(contentsOf(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                            + "/platforms/libqoffscreen.so"));
         },
         "igate-config-network.so: not this program's network part"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        QProcess process;
        process.setProcessEnvironment(CleanEnvironment());
        process.start(program, {"aprs-test", settings, "--seconds", "1"});
        ASSERT_TRUE(process.waitForFinished(kBoundMs));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("The test cannot run: the program's network part did not load"))
            << err.toStdString();
        EXPECT_TRUE(err.contains(c.because)) << err.toStdString();
        EXPECT_FALSE(err.contains("No connection")) << "no connection was tried";
    }
    // Beside it, the program's own module: the test runs (and finds nothing on port 9).
    QFile::remove(module);
    ASSERT_TRUE(QFile::copy(IGATE_NETWORK_MODULE, module));
    const ProgramRun run = RunConfigAt(program, {"aprs-test", settings, "--seconds", "1"});
    EXPECT_TRUE(run.err.contains("No connection to 127.0.0.1 port 9")) << run.err.toStdString();
}

TEST(AprsTestCommand, CtrlCEndsItWithWhatWasLearned)
{
    const Server server({"--rate", "600"});
    const QTemporaryDir dir;
    QProcess process;
    process.setProcessEnvironment(CleanEnvironment());
    process.start(IGATE_CONFIG,
                  {"aprs-test", SettingsFile(dir, "127.0.0.1", server.port(), "13023"), "--seconds",
                   "600", "--trace", dir.filePath("t")});
    // Interrupted once packets come in (as the trace shows).
    ASSERT_TRUE(WaitFor(
        [&] {
            QFile trace(dir.filePath("t"));
            return trace.open(QIODevice::ReadOnly) && trace.readAll().contains("test packet 1");
        },
        kBoundMs));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(kBoundMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << "the server had said verified";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(out.contains("verified (server T2SIM)")) << out.toStdString();
    EXPECT_TRUE(out.contains("Packets counted: ")) << out.toStdString();
    EXPECT_TRUE(err.contains("Stopped before the end")) << err.toStdString();
}

} // namespace

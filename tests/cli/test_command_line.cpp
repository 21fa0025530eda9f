// The program's arguments: what each good command line asks for, and a
// one-line reason for each bad one.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OfflineCommands.h"
#include "cli/StandardStreams.h"
#include "serial/PortFinder.h"
#include "tests/support/WindowDefaults.h"
#include "util/Utf8.h"
#include "util/ValueLines.h"

#include <gtest/gtest.h>

#include <ostream>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
namespace {

using namespace igate;
using namespace igate::cli;

QStringList Args(std::initializer_list<const char *> list)
{
    QStringList arguments;
    for (const char *argument : list)
        arguments << QString::fromUtf8(argument);
    return arguments;
}

struct GoodLine
{
    const char *name;
    QStringList arguments;
    Command command;
    const char *port; // nullptr: none
    QStringList operands;
    std::size_t assignments;
};

void PrintTo(const GoodLine &c, std::ostream *out)
{
    *out << c.name;
}

class GoodCommandLines : public ::testing::TestWithParam<GoodLine>
{
};

TEST_P(GoodCommandLines, AreUnderstood)
{
    const GoodLine &line = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(line.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->command, line.command);
    EXPECT_EQ(parsed.options->port,
              line.port ? std::optional<QString>(QString::fromUtf8(line.port)) : std::nullopt);
    EXPECT_EQ(parsed.options->operands, line.operands);
    EXPECT_EQ(parsed.options->assignments.size(), line.assignments);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, GoodCommandLines,
    ::testing::Values(
        GoodLine{"window", {}, Command::Window, nullptr, {}, 0},
        GoodLine{"window_port",
                 Args({"--port", "/dev/ttyUSB0"}),
                 Command::Window,
                 "/dev/ttyUSB0",
                 {},
                 0},
        GoodLine{"window_port_equals", Args({"--port=COM3"}), Command::Window, "COM3", {}, 0},
        GoodLine{
            "read", Args({"read", "--port", "/dev/ttyUSB0"}), Command::Read, "/dev/ttyUSB0", {}, 0},
        GoodLine{"options_first",
                 Args({"--trace", "t.log", "--port", "P", "read", "-o", "f"}),
                 Command::Read,
                 "P",
                 {},
                 0},
        GoodLine{"write_stdin", Args({"write", "--port", "P", "-"}), Command::Write, "P",
                 Args({"-"}), 0},
        GoodLine{"write_dash_file", Args({"write", "--port", "P", "--", "-old.json"}),
                 Command::Write, "P", Args({"-old.json"}), 0},
        GoodLine{"set_two",
                 Args({"set", "--port", "P", "aprs_filter=m/50", "aprs_login=n0call"}),
                 Command::Set,
                 "P",
                 {},
                 2},
        GoodLine{"set_value_with_equals",
                 Args({"set", "--port", "P", "wifi_password=a=b"}),
                 Command::Set,
                 "P",
                 {},
                 1},
        GoodLine{"set_empty_value",
                 Args({"set", "--port", "P", "wifi_password="}),
                 Command::Set,
                 "P",
                 {},
                 1},
        GoodLine{"help_wins", Args({"read", "--help"}), Command::Help, nullptr, {}, 0},
        GoodLine{"version", Args({"--version"}), Command::Version, nullptr, {}, 0},
        GoodLine{"ports", Args({"ports"}), Command::Ports, nullptr, {}, 0},
        GoodLine{"passcode", Args({"passcode", "PY0XYZ"}), Command::Passcode, nullptr,
                 Args({"PY0XYZ"}), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, MonitorTakesItsOptionsInAnyOrder)
{
    const ParsedCommandLine parsed
        = ParseCommandLine(Args({"--timestamps", "monitor", "-o", "log.txt", "--settings=s.json",
                                 "--port", "P", "--reset"}));
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const Options &options = *parsed.options;
    EXPECT_EQ(options.command, Command::Monitor);
    EXPECT_EQ(options.port, QString("P"));
    EXPECT_EQ(options.output, QString("log.txt"));
    EXPECT_EQ(options.settings, QString("s.json"));
    EXPECT_TRUE(options.reset);
    EXPECT_TRUE(options.timestamps);

    const ParsedCommandLine plain = ParseCommandLine(Args({"monitor", "--port", "P"}));
    ASSERT_TRUE(plain.options) << plain.error.toStdString();
    EXPECT_FALSE(plain.options->reset);
    EXPECT_FALSE(plain.options->timestamps);
    EXPECT_FALSE(plain.options->settings);
    EXPECT_FALSE(plain.options->output);
}

TEST(CommandLine, WritesVerifyUnlessTold)
{
    const std::pair<QStringList, bool> cases[] = {
        {Args({"write", "--port", "P", "f.json"}), true},
        {Args({"write", "--no-verify", "--port", "P", "f.json"}), false},
        {Args({"set", "--port", "P", "--no-verify", "aprs_filter=m/50"}), false},
    };
    for (const auto &[arguments, verify] : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->verifyWrites, verify) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, SetKeepsValuesAndTraceOptions)
{
    const ParsedCommandLine parsed = ParseCommandLine(
        Args({"set", "--port", "P", "--trace", "t.log", "--trace-secrets", "wifi_password=a=b"}));
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->trace, QStringLiteral("t.log"));
    EXPECT_TRUE(parsed.options->traceSecrets);
    ASSERT_EQ(parsed.options->assignments.size(), 1U);
    EXPECT_EQ(parsed.options->assignments[0].field, WifiPassword);
    EXPECT_EQ(parsed.options->assignments[0].value, QStringLiteral("a=b"));
}

// KEY=- leaves the value to standard input: nothing to check yet.
TEST(CommandLine, DashValueComesFromStandardInput)
{
    const ParsedCommandLine parsed = ParseCommandLine(
        Args({"set", "--port", "P", "wifi_password=-", "aprs_filter=m/50", "aprs_passcode=-"}));
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const std::vector<Assignment> &assignments = parsed.options->assignments;
    ASSERT_EQ(assignments.size(), 3U);
    EXPECT_TRUE(assignments[0].fromStandardInput);
    EXPECT_FALSE(assignments[1].fromStandardInput);
    EXPECT_EQ(assignments[1].value, QStringLiteral("m/50"));
    EXPECT_TRUE(assignments[2].fromStandardInput);
    EXPECT_EQ(assignments[2].field, AprsPasscode);
}

struct SecretWarningCase
{
    const char *name;
    QStringList arguments;
    QStringList keysWarnedOf;
};

void PrintTo(const SecretWarningCase &c, std::ostream *out)
{
    *out << c.name;
}

class SecretWarnings : public ::testing::TestWithParam<SecretWarningCase>
{
};

// One line per secret given in the arguments, naming the key and KEY=-;
// never the secret itself.
TEST_P(SecretWarnings, NameEachSecretGivenAsAnArgument)
{
    const SecretWarningCase &c = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const QStringList warnings = SecretArgumentWarnings(*parsed.options);
    ASSERT_EQ(warnings.size(), c.keysWarnedOf.size()) << warnings.join('\n').toStdString();
    for (int i = 0; i < warnings.size(); ++i) {
        EXPECT_TRUE(warnings[i].contains(c.keysWarnedOf[i] + "=-")) << warnings[i].toStdString();
        EXPECT_FALSE(warnings[i].contains("s3cret")) << warnings[i].toStdString();
        EXPECT_FALSE(warnings[i].contains('\n'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, SecretWarnings,
    ::testing::Values(
        SecretWarningCase{"none_for_other_keys",
                          Args({"set", "--port", "P", "aprs_filter=m/50", "wifi_ssid=s3cret"}),
                          {}},
        SecretWarningCase{"none_for_stdin",
                          Args({"set", "--port", "P", "wifi_password=-", "aprs_passcode=-"}),
                          {}},
        SecretWarningCase{
            "password", Args({"set", "--port", "P", "wifi_password=s3cret"}), {"wifi_password"}},
        SecretWarningCase{"empty_password_too",
                          Args({"set", "--port", "P", "wifi_password="}),
                          {"wifi_password"}},
        SecretWarningCase{"both",
                          Args({"set", "--port", "P", "aprs_passcode=12345", "wifi_ssid=x",
                                "wifi_password=s3cret"}),
                          {"aprs_passcode", "wifi_password"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct LinesCase
{
    const char *name;
    std::string input;
    std::size_t count;
    std::optional<std::vector<std::string>> values;
    const char *error; // a part of the message when refused
};

void PrintTo(const LinesCase &c, std::ostream *out)
{
    *out << c.name;
}

class StandardInputValues : public ::testing::TestWithParam<LinesCase>
{
};

// Standard input read to its end gives exactly one value per KEY=-; bytes
// inside a line are kept as they are.
TEST_P(StandardInputValues, GiveOneValuePerKey)
{
    const LinesCase &c = GetParam();
    const ValueLines split = SplitValueLines(c.input, c.count);
    EXPECT_EQ(split.lines, c.values);
    const std::string error = FormatMessage(split.error);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StandardInputValues,
    ::testing::Values(
        LinesCase{"lf_dropped", "s3cret\n", 1, Lines{"s3cret"}, ""},
        LinesCase{"crlf_dropped", "s3cret\r\n", 1, Lines{"s3cret"}, ""},
        LinesCase{"no_line_end", "s3cret", 1, Lines{"s3cret"}, ""},
        LinesCase{"blanks_and_lone_cr_kept", " a b\rc \n", 1, Lines{" a b\rc "}, ""},
        LinesCase{"empty_line_is_an_empty_value", "\n", 1, Lines{""}, ""},
        LinesCase{"two_in_order", "first\nsecond\n", 2, Lines{"first", "second"}, ""},
        LinesCase{"not_utf8_kept_for_the_check", "caf\xe9\n", 1, Lines{"caf\xe9"}, ""},
        // Counted texts take the form for their number.
        LinesCase{"nothing", "", 1, std::nullopt,
                  "standard input ended before the line needed for the KEY=- value"},
        LinesCase{"too_few", "one\n", 2, std::nullopt,
                  "standard input ended after 1 of the 2 lines needed, one for each KEY=- value"},
        LinesCase{"too_many", "one\ntwo\n", 1, std::nullopt,
                  "standard input must hold 1 line, for the one KEY=- value, but it holds 2"},
        LinesCase{"a_whole_file", "{\n  \"wifi_ssid\": \"x\"\n}\n", 2, std::nullopt,
                  "standard input must hold 2 lines, one for each KEY=- value, but it holds 3"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, Utf8IsToldFromOtherBytes)
{
    for (const std::string text : {"", "plain", "caf\xc3\xa9", "\xef\xbf\xbd", "\xf0\x9f\x93\xa1"})
        EXPECT_TRUE(IsValidUtf8(text)) << text;
    for (const std::string text : {"caf\xe9", "\xc3", "\xff", "\xc0\xaf", "\xed\xa0\x80"})
        EXPECT_FALSE(IsValidUtf8(text)) << text;
}

struct BadLine
{
    const char *name;
    QStringList arguments;
    std::string error; // the whole one-line message
    bool usage = true; // the synopsis follows: not when the line says what to do
};

void PrintTo(const BadLine &c, std::ostream *out)
{
    *out << c.name;
}

class BadCommandLines : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(BadCommandLines, AreRefusedWithOneLine)
{
    const BadLine &line = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(line.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error.toStdString(), line.error);
    EXPECT_EQ(parsed.showUsage, line.usage);
}

const std::string kLongArgument(5000, 'a');

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    ::testing::Values(
        BadLine{"unknown_option", Args({"read", "--port", "P", "--frobnicate"}),
                "unknown option --frobnicate"},
        BadLine{"misspelt_command", Args({"reed", "--port", "P"}),
                "unknown command \"reed\"; did you mean read?", false},
        BadLine{"unknown_command", Args({"frob"}), "unknown command \"frob\""},
        BadLine{"misspelt_option", Args({"read", "--prot", "P"}),
                "unknown option --prot; did you mean --port?", false},
        BadLine{"misspelt_option_with_value", Args({"read", "--prot=P"}),
                "unknown option --prot; did you mean --port?", false},
        BadLine{"misspelt_flag", Args({"write", "--no-verfy"}),
                "unknown option --no-verfy; did you mean --no-verify?", false},
        BadLine{"missing_port", Args({"read"}), "read needs --port PORT"},
        BadLine{"missing_value", Args({"read", "--port"}), "--port needs a value"},
        BadLine{"empty_value", Args({"read", "--port="}), "--port needs a value"},
        BadLine{"port_twice", Args({"--port", "a", "--port", "b"}), "--port given twice"},
        BadLine{"extra_argument", Args({"read", "--port", "P", "extra"}),
                "read: unexpected argument \"extra\""},
        BadLine{"write_without_file", Args({"write", "--port", "P"}), "write needs FILE"},
        BadLine{"write_two_files", Args({"write", "--port", "P", "a", "b"}),
                "write: unexpected argument \"b\""},
        BadLine{"set_nothing", Args({"set", "--port", "P"}), "set needs KEY=VALUE"},
        BadLine{"set_no_equals", Args({"set", "--port", "P", "aprs_filter"}),
                "set: \"aprs_filter\" is not KEY=VALUE"},
        BadLine{"set_no_key", Args({"set", "--port", "P", "=m/50"}),
                "set: \"=m/50\" is not KEY=VALUE"},
        BadLine{"set_misspelt_key", Args({"set", "--port", "P", "aprs_filtr=m/50"}),
                "set: unknown key \"aprs_filtr\"; did you mean aprs_filter?", false},
        BadLine{"set_unknown_key", Args({"set", "--port", "P", "colour=red"}),
                "set: unknown key \"colour\" (the keys are wifi_ssid, wifi_password, "
                "aprs_server, aprs_port, aprs_login, aprs_passcode, aprs_filter, max_packets)",
                false},
        // A value is refused only when the device could not store it as it is.
        BadLine{"set_too_long", Args({"set", "--port", "P", "aprs_port=145800"}),
                "set: aprs_port: at most 5 bytes, not 6", false},
        BadLine{"set_out_of_range", Args({"set", "--port", "P", "max_packets=100"}),
                "set: max_packets: a whole number from -9 to 99", false},
        BadLine{"set_marker", Args({"set", "--port", "P", "aprs_filter=m/50]^"}),
                "set: aprs_filter: holds \"]^\", which the device takes for the start or end of a "
                "message",
                false},
        BadLine{"set_key_twice", Args({"set", "--port", "P", "aprs_filter=a", "aprs_filter=b"}),
                "set: aprs_filter given twice"},
        BadLine{"output_for_write", Args({"write", "-o", "f", "--port", "P", "x"}),
                "-o is only for read and monitor"},
        BadLine{"output_for_window", Args({"--port", "P", "-o", "f"}),
                "-o is only for read and monitor"},
        // monitor's own options, and what it refuses.
        BadLine{"monitor_without_port", Args({"monitor"}), "monitor needs --port PORT"},
        BadLine{"reset_for_read", Args({"read", "--port", "P", "--reset"}),
                "--reset is only for monitor"},
        BadLine{"timestamps_for_window", Args({"--timestamps"}),
                "--timestamps is only for monitor"},
        BadLine{"settings_for_write", Args({"write", "--port", "P", "--settings", "s", "f"}),
                "--settings is only for monitor"},
        BadLine{"settings_twice",
                Args({"monitor", "--port", "P", "--settings", "a", "--settings=b"}),
                "--settings given twice"},
        BadLine{"monitor_to_stdout_twice", Args({"monitor", "--port", "P", "-o", "-"}),
                "monitor prints to standard output already: -o takes a file"},
        BadLine{"monitor_trace", Args({"monitor", "--port", "P", "--trace", "t"}),
                "monitor takes no --trace: what it prints is the line's traffic"},
        BadLine{"monitor_operand", Args({"monitor", "--port", "P", "x"}),
                "monitor: unexpected argument \"x\""},
        BadLine{"reset_with_value", Args({"monitor", "--port", "P", "--reset=1"}),
                "--reset takes no value"},
        BadLine{"port_for_ports", Args({"ports", "--port", "P"}), "ports takes no --port"},
        BadLine{"flag_with_value", Args({"--trace-secrets=yes"}), "--trace-secrets takes no value"},
        BadLine{"no_verify_for_read", Args({"read", "--port", "P", "--no-verify"}),
                "--no-verify is only for write and set"},
        BadLine{"no_verify_for_window", Args({"--no-verify"}),
                "--no-verify is only for write and set"},
        // A byte that is not UTF-8 reaches the arguments as U+FFFD.
        BadLine{"set_not_utf8",
                {"set", "--port", "P", QString::fromUtf8("wifi_ssid=caf\xe9")},
                "set: wifi_ssid: holds bytes that are not UTF-8 text",
                false},
        BadLine{"set_not_utf8_secret",
                {"set", "--port", "P", QStringLiteral("wifi_password=a") + QChar(0xfffd)},
                "set: wifi_password: holds bytes that are not UTF-8 text",
                false},
        BadLine{"set_stdin_key_twice",
                Args({"set", "--port", "P", "wifi_password=-", "wifi_password=x"}),
                "set: wifi_password given twice"},
        BadLine{"set_stdin_misspelt_key", Args({"set", "--port", "P", "wifi_pass=-"}),
                "set: unknown key \"wifi_pass\"; did you mean wifi_password?", false},
        // --trace records a serial line: the modes without one refuse it.
        BadLine{
            "trace_for_ports", Args({"ports", "--trace", "t"}),
            "--trace is only for read, write, set, aprs-test and the window: ports does not use "
            "the serial line"},
        BadLine{
            "trace_for_check", Args({"check", "f.json", "--trace=t"}),
            "--trace is only for read, write, set, aprs-test and the window: check does not use "
            "the serial line"},
        BadLine{
            "trace_for_passcode", Args({"passcode", "N0CALL", "--trace", "t"}),
            "--trace is only for read, write, set, aprs-test and the window: passcode does not use "
            "the serial line"},
        // Names echoed are escaped and cut: the message stays one line.
        BadLine{"command_with_a_line_end", Args({"x\ny"}), "unknown command \"x\\ny\""},
        BadLine{"option_with_an_escape", Args({"--x\x1b[2J"}), "unknown option --x\\x1b[2J"},
        BadLine{"huge_argument",
                {"read", "--port", "P", QString::fromStdString(kLongArgument)},
                "read: unexpected argument \"" + std::string(60, 'a') + "\u2026"
                    + std::string(59, 'a') + "\""},
        BadLine{"set_key_with_a_tab", Args({"set", "--port", "P", "a\tb=1"}),
                "set: unknown key \"a\\tb\" (the keys are wifi_ssid, wifi_password, "
                "aprs_server, aprs_port, aprs_login, aprs_passcode, aprs_filter, max_packets)",
                false}),
    [](const auto &info) { return std::string(info.param.name); });

struct FrontEnd
{
    const char *name;
    QStringList arguments;
    bool commandLine;
};

void PrintTo(const FrontEnd &c, std::ostream *out)
{
    *out << c.name;
}

class FrontEnds : public ::testing::TestWithParam<FrontEnd>
{
};

// Everything that is not the window, bad arguments included, is answered
// without a display; Qt's own window options still reach the window.
TEST_P(FrontEnds, AreChosenBeforeAnyApplicationExists)
{
    EXPECT_EQ(WantsCommandLine(GetParam().arguments), GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, FrontEnds,
    ::testing::Values(
        FrontEnd{"nothing", {}, false}, FrontEnd{"window_port", Args({"--port", "COM1"}), false},
        FrontEnd{"window_trace", Args({"--trace", "t.log"}), false},
        FrontEnd{"qt_option", Args({"-platform", "offscreen"}), false},
        FrontEnd{"read", Args({"read", "--port", "P"}), true},
        FrontEnd{"help", Args({"--help"}), true}, FrontEnd{"version", Args({"--version"}), true},
        FrontEnd{"unknown_command", Args({"reed"}), true},
        FrontEnd{"unknown_long_option", Args({"--bogus"}), true},
        // Meant for a subcommand: a usage error, not the window.
        FrontEnd{"output_alone", Args({"-o", "x"}), true},
        FrontEnd{"short_help", Args({"-h"}), true},
        FrontEnd{"output_after_qt_option", Args({"-style", "fusion", "-o", "x"}), false}),
    [](const auto &info) { return std::string(info.param.name); });

struct Stored
{
    const char *name;
    ConfigField field;
    std::string written;
    std::string readBack;
};

void PrintTo(const Stored &c, std::ostream *out)
{
    *out << c.name;
}

class StoredForms : public ::testing::TestWithParam<Stored>
{
};

TEST_P(StoredForms, MatchWhatTheDeviceGivesBack)
{
    ConfigTexts texts = igate::test::kWindowDefaults;
    texts[GetParam().field] = GetParam().written;
    EXPECT_EQ(StoredTexts(texts)[GetParam().field], GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StoredForms,
    ::testing::Values(Stored{"login_capitals", AprsLogin, "py0xyz-10", "PY0XYZ-10"},
                      Stored{"blanks_dropped", AprsFilter, " m/50 ", "m/50"},
                      Stored{"count_as_number", MaxPacketsPerMinute, "05", "5"},
                      Stored{"unchanged", WifiPassword, "pass word", "pass word"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, HelpListsEverySubcommandWithAnExample)
{
    const QString help = HelpText();
    for (const char *name : {"read", "write", "set", "ports", "check", "passcode"}) {
        EXPECT_TRUE(help.contains(QStringLiteral("igate-config %1 ").arg(QLatin1String(name))))
            << name;
        EXPECT_TRUE(help.contains(QStringLiteral("\n  igate-config %1").arg(QLatin1String(name))))
            << name;
    }
    for (const char *option : {"--trace FILE", "--trace-secrets", "--help", "--version",
                               "set --port /dev/ttyUSB0 wifi_password=-", "aprs_passcode=-"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

} // namespace

// "ports" keeps the finder's order and shows the stable name under its port.
TEST(PortsCommand, LinesKeepOrderAndShowStableNames)
{
    igate::FoundPort bridge;
    bridge.path = "/dev/ttyUSB1";
    bridge.stableName = "/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0";
    bridge.bridge = "Silicon Labs CP210x";
    bridge.likelyIgate = true;
    igate::FoundPort plain;
    plain.path = "/dev/ttyS0";

    const QStringList lines = igate::cli::PortLines({bridge, plain});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], igate::PortDisplayText(bridge));
    EXPECT_EQ(lines[1], "    also " + bridge.stableName);
    EXPECT_EQ(lines[2], igate::PortDisplayText(plain));
    EXPECT_TRUE(igate::cli::PortLines({}).isEmpty());
}

} // namespace igate::test

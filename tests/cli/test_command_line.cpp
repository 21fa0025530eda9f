// The program's arguments: what each good command line asks for, and a
// one-line reason for each bad one.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OfflineCommands.h"
#include "serial/PortFinder.h"
#include "tests/support/WindowDefaults.h"

#include <gtest/gtest.h>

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

struct BadLine
{
    const char *name;
    QStringList arguments;
    const char *error; // the whole one-line message
};

class BadCommandLines : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(BadCommandLines, AreRefusedWithOneLine)
{
    const BadLine &line = GetParam();
    const ParsedCommandLine parsed = ParseCommandLine(line.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error.toStdString(), line.error);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLines,
    ::testing::Values(
        BadLine{"unknown_option", Args({"read", "--port", "P", "--frobnicate"}),
                "unknown option --frobnicate"},
        BadLine{"unknown_command", Args({"reed", "--port", "P"}), "unknown command \"reed\""},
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
        BadLine{"set_unknown_key", Args({"set", "--port", "P", "aprs_fltr=m/50"}),
                "set: unknown key \"aprs_fltr\" (the keys are wifi_ssid, wifi_password, "
                "aprs_server, aprs_port, aprs_login, aprs_passcode, aprs_filter, max_packets)"},
        // A value is refused only when the device could not store it as it is.
        BadLine{"set_too_long", Args({"set", "--port", "P", "aprs_port=145800"}),
                "set: aprs_port: at most 5 bytes, not 6"},
        BadLine{"set_out_of_range", Args({"set", "--port", "P", "max_packets=100"}),
                "set: max_packets: a whole number from -9 to 99"},
        BadLine{"set_marker", Args({"set", "--port", "P", "aprs_filter=m/50]^"}),
                "set: aprs_filter: holds \"]^\", which the device takes for the start or end of a "
                "message"},
        BadLine{"set_key_twice", Args({"set", "--port", "P", "aprs_filter=a", "aprs_filter=b"}),
                "set: aprs_filter given twice"},
        BadLine{"output_for_write", Args({"write", "-o", "f", "--port", "P", "x"}),
                "-o is only for read"},
        BadLine{"output_for_window", Args({"--port", "P", "-o", "f"}), "-o is only for read"},
        BadLine{"port_for_ports", Args({"ports", "--port", "P"}), "ports takes no --port"},
        BadLine{"flag_with_value", Args({"--trace-secrets=yes"}),
                "--trace-secrets takes no value"}),
    [](const auto &info) { return std::string(info.param.name); });

struct FrontEnd
{
    const char *name;
    QStringList arguments;
    bool commandLine;
};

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
    ::testing::Values(FrontEnd{"nothing", {}, false},
                      FrontEnd{"window_port", Args({"--port", "COM1"}), false},
                      FrontEnd{"window_trace", Args({"--trace", "t.log"}), false},
                      FrontEnd{"qt_option", Args({"-platform", "offscreen"}), false},
                      FrontEnd{"read", Args({"read", "--port", "P"}), true},
                      FrontEnd{"help", Args({"--help"}), true},
                      FrontEnd{"version", Args({"--version"}), true},
                      FrontEnd{"unknown_command", Args({"reed"}), true},
                      FrontEnd{"unknown_long_option", Args({"--bogus"}), true}),
    [](const auto &info) { return std::string(info.param.name); });

struct Stored
{
    const char *name;
    ConfigField field;
    std::string written;
    std::string readBack;
};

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
    for (const char *option : {"--trace FILE", "--trace-secrets", "--help", "--version"})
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

#include "cli/CommandLine.h"

#include "aprsis/LoginTest.h"
#include "cli/AprsTestCommand.h"
#include "cli/Commands.h"
#include "cli/MonitorCommand.h"
#include "cli/OfflineCommands.h"
#include "i18n/Translate.h"
#include "protocol/FieldRules.h"
#include "settings/SettingsFile.h"
#include "util/NearestName.h"

#include <QCoreApplication>

#include <array>

namespace igate::cli {

namespace {

// Everything the parser, the help text and the dispatcher need to know of a
// subcommand; adding one is adding a row.
struct Subcommand
{
    const char *name;
    Command command;
    const char *synopsis; // after "igate-config "
    const char *summary;
    const char *example; // after "igate-config "
    bool needsPort;
    bool takesOutput;
    bool takesTrace; // it uses the serial line
    int minOperands;
    int maxOperands; // -1: no limit
    const char *operandName;
    CommandHandler handler;
};

const std::array<Subcommand, 8> kSubcommands{{
    {"read", Command::Read, "read  --port PORT [-o FILE]",
     QT_TRANSLATE_NOOP("CommandLine", "device settings as JSON, to stdout or FILE"),
     "read --port /dev/ttyUSB0 -o backup.json", true, true, true, 0, 0, "", &RunRead},
    {"write", Command::Write, "write --port PORT FILE",
     QT_TRANSLATE_NOOP("CommandLine", "send the settings in FILE (- for stdin)"),
     "write --port /dev/ttyUSB0 backup.json", true, false, true, 1, 1, "FILE", &RunWrite},
    {"set", Command::Set, "set   --port PORT KEY=VALUE...",
     QT_TRANSLATE_NOOP("CommandLine", "read, change those keys, write, read back and compare"),
     "set --port /dev/ttyUSB0 aprs_filter=m/50 wifi_password=-", true, false, true, 1, -1,
     "KEY=VALUE", &RunSet},
    {"ports", Command::Ports, "ports",
     QT_TRANSLATE_NOOP("CommandLine", "the serial ports found, likely iGates marked"), "ports",
     false, false, false, 0, 0, "", &RunPorts},
    {"check", Command::Check, "check FILE",
     QT_TRANSLATE_NOOP("CommandLine", "APRS hints on a settings file (exit 1 if any)"),
     "check backup.json", false, false, false, 1, 1, "FILE", &RunCheck},
    {"passcode", Command::Passcode, "passcode CALLSIGN",
     QT_TRANSLATE_NOOP("CommandLine", "the APRS-IS passcode of a callsign"), "passcode PY0XYZ-10",
     false, false, false, 1, 1, "CALLSIGN", &RunPasscode},
    {"aprs-test", Command::AprsTest, "aprs-test [FILE | --port PORT] [--seconds N]",
     QT_TRANSLATE_NOOP("CommandLine", "try the APRS-IS login from here (exit 0: verified)"),
     "aprs-test backup.json --seconds 10", false, false, true, 0, 1, "FILE", &RunAprsTest},
    {"monitor", Command::Monitor,
     "monitor --port PORT [--reset] [--timestamps] [--settings FILE] [-o FILE]",
     QT_TRANSLATE_NOOP("CommandLine", "print what the device says, until Ctrl+C"),
     "monitor --port /dev/ttyUSB0 --reset --timestamps --settings backup.json", true, true, false,
     0, 0, "", &RunMonitor},
}};

const Subcommand *FindSubcommand(const QString &name)
{
    for (const Subcommand &entry : kSubcommands) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

const Subcommand *FindSubcommand(Command command)
{
    for (const Subcommand &entry : kSubcommands) {
        if (entry.command == command)
            return &entry;
    }
    return nullptr;
}

// Every option, for the nearest one to a misspelt name.
const std::vector<std::string_view> kOptionNames{
    "--port",  "--trace",      "--output",   "--trace-secrets", "--no-verify", "--help",
    "--reset", "--timestamps", "--settings", "--seconds",       "--version"};

std::vector<std::string_view> SubcommandNames()
{
    std::vector<std::string_view> names;
    for (const Subcommand &entry : kSubcommands)
        names.emplace_back(entry.name);
    return names;
}

std::optional<QString> Nearest(const QString &typed, const std::vector<std::string_view> &names)
{
    const std::optional<std::string> nearest = NearestName(typed.toStdString(), names);
    return nearest ? std::optional(QString::fromStdString(*nearest)) : std::nullopt;
}

// Options that take a value; the rest are flags.
bool TakesValue(const QString &option)
{
    return option == QLatin1String("--port") || option == QLatin1String("--trace")
           || option == QLatin1String("-o") || option == QLatin1String("--output")
           || option == QLatin1String("--seconds") || option == QLatin1String("--settings");
}

bool IsFlag(const QString &option)
{
    for (const char *flag : {"--help", "-h", "--version", "--trace-secrets", "--no-verify",
                             "--reset", "--timestamps"}) {
        if (option == QLatin1String(flag))
            return true;
    }
    return false;
}

struct Parser
{
    Options options;
    const Subcommand *subcommand = nullptr;
    QStringList positional;
    QString error;

    bool showUsage = true;

    bool fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }

    // An error that says all there is to say: no synopsis after it.
    bool failAlone(const QString &text)
    {
        if (error.isEmpty())
            showUsage = false;
        return fail(text);
    }

    bool setOnce(std::optional<QString> &slot, const QString &option, const QString &value)
    {
        if (slot)
            return fail(QCoreApplication::translate("CommandLine", "%1 given twice").arg(option));
        if (value.isEmpty())
            return fail(QCoreApplication::translate("CommandLine", "%1 needs a value").arg(option));
        slot = value;
        return true;
    }

    bool seconds(const QString &name, const QString &value)
    {
        if (options.seconds)
            return fail(QCoreApplication::translate("CommandLine", "%1 given twice").arg(name));
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || number < 1 || number > aprsis::kMaxCountSeconds || value.startsWith('+'))
            return fail(QCoreApplication::translate(
                            "CommandLine", "%1 takes a whole number of seconds from 1 to %2")
                            .arg(name)
                            .arg(aprsis::kMaxCountSeconds));
        options.seconds = number;
        return true;
    }

    bool option(const QString &name, const QString &value)
    {
        if (name == QLatin1String("--port"))
            return setOnce(options.port, name, value);
        if (name == QLatin1String("--trace"))
            return setOnce(options.trace, name, value);
        if (name == QLatin1String("--seconds"))
            return seconds(name, value);
        if (name == QLatin1String("--settings"))
            return setOnce(options.settings, name, value);
        return setOnce(options.output, name, value);
    }

    // The first option given that only monitor takes, or an empty text.
    QString monitorOnly() const
    {
        if (options.reset)
            return QStringLiteral("--reset");
        if (options.timestamps)
            return QStringLiteral("--timestamps");
        if (options.settings)
            return QStringLiteral("--settings");
        return {};
    }

    bool flag(const QString &name)
    {
        if (!IsFlag(name))
            return unknownOption(name);
        if (name == QLatin1String("--help") || name == QLatin1String("-h"))
            options.command = Command::Help;
        else if (name == QLatin1String("--version"))
            options.command = Command::Version;
        else if (name == QLatin1String("--trace-secrets"))
            options.traceSecrets = true;
        else if (name == QLatin1String("--reset"))
            options.reset = true;
        else if (name == QLatin1String("--timestamps"))
            options.timestamps = true;
        else
            options.verifyWrites = false;
        return true;
    }

    bool unknownOption(const QString &name)
    {
        if (const auto nearest = Nearest(name, kOptionNames))
            return failAlone(
                QCoreApplication::translate("CommandLine", "unknown option %1; did you mean %2?")
                    .arg(ShownName(name), *nearest));
        return fail(
            QCoreApplication::translate("CommandLine", "unknown option %1").arg(ShownName(name)));
    }

    bool scan(const QStringList &arguments)
    {
        bool optionsEnded = false;
        for (int i = 0; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == "-") {
                positional << argument;
                continue;
            }
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
                continue;
            }
            const int equals
                = argument.startsWith(QLatin1String("--")) ? argument.indexOf('=') : -1;
            const QString name = equals > 0 ? argument.left(equals) : argument;
            if (!TakesValue(name)) {
                if (equals > 0 && !IsFlag(name))
                    return unknownOption(name);
                if (equals > 0)
                    return fail(
                        QCoreApplication::translate("CommandLine", "%1 takes no value").arg(name));
                if (!flag(name))
                    return false;
                continue;
            }
            if (equals > 0) {
                if (!option(name, argument.mid(equals + 1)))
                    return false;
            } else if (i + 1 >= arguments.size()) {
                return fail(
                    QCoreApplication::translate("CommandLine", "%1 needs a value").arg(name));
            } else if (!option(name, arguments.at(++i))) {
                return false;
            }
        }
        return true;
    }

    bool assignment(const QString &text)
    {
        const int equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return fail(QCoreApplication::translate("CommandLine", "set: \"%1\" is not KEY=VALUE")
                            .arg(ShownName(text)));
        const QString key = text.left(equals);
        const std::optional<ConfigField> field = FieldForSettingKey(key);
        if (!field) {
            if (const auto nearest = Nearest(key, SettingKeyNames()))
                return failAlone(QCoreApplication::translate(
                                     "CommandLine", "set: unknown key \"%1\"; did you mean %2?")
                                     .arg(ShownName(key), *nearest));
            return failAlone(QCoreApplication::translate(
                                 "CommandLine", "set: unknown key \"%1\" (the keys are %2)")
                                 .arg(ShownName(key), SettingKeyList()));
        }
        for (const Assignment &earlier : options.assignments) {
            if (earlier.field == *field)
                return fail(
                    QCoreApplication::translate("CommandLine", "set: %1 given twice").arg(key));
        }
        const QString value = text.mid(equals + 1);
        if (value == QLatin1String("-")) {
            options.assignments.push_back({*field, QString(), true});
            return true;
        }
        // Arguments are decoded as UTF-8; a byte that is not becomes U+FFFD.
        if (value.contains(QChar::ReplacementCharacter))
            return failAlone(QCoreApplication::translate(
                                 "CommandLine", "set: %1: holds bytes that are not UTF-8 text")
                                 .arg(key));
        const QString rule = CheckSettingValue(*field, value);
        if (!rule.isEmpty())
            return failAlone(
                QCoreApplication::translate("CommandLine", "set: %1: %2").arg(key, rule));
        options.assignments.push_back({*field, value});
        return true;
    }

    bool check()
    {
        if (options.command == Command::Help || options.command == Command::Version)
            return true;
        if (!positional.isEmpty()) {
            subcommand = FindSubcommand(positional.first());
            if (!subcommand) {
                if (const auto nearest = Nearest(positional.first(), SubcommandNames()))
                    return failAlone(QCoreApplication::translate(
                                         "CommandLine", "unknown command \"%1\"; did you mean %2?")
                                         .arg(ShownName(positional.first()), *nearest));
                return fail(QCoreApplication::translate("CommandLine", "unknown command \"%1\"")
                                .arg(ShownName(positional.first())));
            }
            options.command = subcommand->command;
            positional.removeFirst();
        }
        if (!subcommand && !options.verifyWrites)
            return fail(QCoreApplication::translate("CommandLine",
                                                    "--no-verify is only for write and set"));
        if (!subcommand && options.seconds)
            return fail(
                QCoreApplication::translate("CommandLine", "--seconds is only for aprs-test"));
        if (const QString only = monitorOnly();
            !only.isEmpty() && options.command != Command::Monitor)
            return fail(
                QCoreApplication::translate("CommandLine", "%1 is only for monitor").arg(only));
        if (!subcommand)
            return options.output ? fail(QCoreApplication::translate(
                       "CommandLine", "-o is only for read and monitor"))
                                  : true;
        const QString name = QLatin1String(subcommand->name);
        if (subcommand->needsPort && !options.port)
            return fail(
                QCoreApplication::translate("CommandLine", "%1 needs --port PORT").arg(name));
        if (!subcommand->needsPort && options.port && options.command != Command::AprsTest)
            return fail(QCoreApplication::translate("CommandLine", "%1 takes no --port").arg(name));
        if (options.seconds && options.command != Command::AprsTest)
            return fail(
                QCoreApplication::translate("CommandLine", "--seconds is only for aprs-test"));
        if (!subcommand->takesOutput && options.output)
            return fail(
                QCoreApplication::translate("CommandLine", "-o is only for read and monitor"));
        if (options.command == Command::Monitor && options.trace)
            return fail(QCoreApplication::translate(
                "CommandLine", "monitor takes no --trace: what it prints is the line's traffic"));
        if (options.command == Command::Monitor && options.output == QLatin1String("-"))
            return fail(QCoreApplication::translate(
                "CommandLine", "monitor prints to standard output already: -o takes a file"));
        if (!subcommand->takesTrace && options.trace)
            return fail(QCoreApplication::translate(
                            "CommandLine", "--trace is only for read, write, set, aprs-test and "
                                           "the window: %1 does not use the serial line")
                            .arg(name));
        if (!options.verifyWrites && options.command != Command::Write
            && options.command != Command::Set)
            return fail(QCoreApplication::translate("CommandLine",
                                                    "--no-verify is only for write and set"));
        const int count = static_cast<int>(positional.size());
        if (count < subcommand->minOperands)
            return fail(QCoreApplication::translate("CommandLine", "%1 needs %2")
                            .arg(name, subcommand->operandName));
        if (subcommand->maxOperands >= 0 && count > subcommand->maxOperands)
            return fail(QCoreApplication::translate("CommandLine", "%1: unexpected argument \"%2\"")
                            .arg(name, ShownName(positional.at(subcommand->maxOperands))));
        if (options.command == Command::AprsTest && (count == 1) == options.port.has_value())
            return fail(QCoreApplication::translate(
                "CommandLine", "aprs-test takes a settings FILE or --port PORT, one of them"));
        if (options.command != Command::Set) {
            options.operands = positional;
            return true;
        }
        for (const QString &text : positional) {
            if (!assignment(text))
                return false;
        }
        return true;
    }
};

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList &arguments)
{
    Parser parser;
    if (!parser.scan(arguments) || !parser.check())
        return {std::nullopt, parser.error, parser.showUsage};
    return {parser.options, {}};
}

bool WantsCommandLine(const QStringList &arguments)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (parsed.options)
        return parsed.options->command != Command::Window;
    // Qt's own options start with a single dash (-platform, -style ...); -o
    // and -h are this program's.
    const QString &first = arguments.first();
    if (first == QLatin1String("-o") || first == QLatin1String("-h"))
        return true;
    return !(first.startsWith(QLatin1Char('-')) && !first.startsWith(QLatin1String("--")));
}

namespace {

// A help text marked where it is written (a subcommand's summary).
QString Tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

} // namespace

QString UsageText()
{
    QStringList lines{
        QCoreApplication::translate("CommandLine", "Usage:"),
        QCoreApplication::translate("CommandLine",
                                    "  igate-config                                   the window"),
        QCoreApplication::translate("CommandLine",
                                    "  igate-config --port PORT                       the "
                                    "window, Serial: set to PORT")};
    for (const Subcommand &entry : kSubcommands) {
        const QLatin1String synopsis(entry.synopsis);
        if (synopsis.size() <= 33) {
            lines
                << QStringLiteral("  igate-config %1 %2").arg(synopsis, -33).arg(Tr(entry.summary));
            continue;
        }
        // A long synopsis: its summary on the next line, in the column.
        lines << QStringLiteral("  igate-config %1").arg(synopsis)
              << QString(49, QLatin1Char(' ')) + Tr(entry.summary);
    }
    lines << QCoreApplication::translate(
        "CommandLine",
        "  --trace FILE (read, write, set, aprs-test, the window), --trace-secrets, --no-verify "
        "(write, set), --help, --version");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString HelpText()
{
    QString text
        = QCoreApplication::translate(
              "CommandLine", "igate-config: settings of an ESP32 APRS iGate over its serial "
                             "port (9600 8N1).\n\n")
          + UsageText();
    text += QCoreApplication::translate(
        "CommandLine",
        "\nOptions:\n"
        "  --port PORT      the serial port (/dev/ttyUSB0, COM3 ...)\n"
        "  -o, --output FILE  read: write the settings to FILE (mode 0600) instead of\n"
        "                   stdout; monitor: write the lines to FILE (mode 0600) as well\n"
        "  --trace FILE     read, write, set, aprs-test and the window: record the serial\n"
        "                   line in FILE: open, DTR/RTS, bytes sent and received, close,\n"
        "                   with milliseconds since start (aprs-test: also its talk with\n"
        "                   the server); the Wi-Fi password and the passcode are masked\n"
        "                   with * (ports, check and passcode take no --trace)\n"
        "  --trace-secrets  keep the Wi-Fi password and the passcode in the trace\n"
        "  --no-verify      write, set: send the settings without reading them back\n"
        "                   (for a device that never answers); the exit status then\n"
        "                   says only that they were sent\n"
        "  --seconds N      aprs-test: count the filter's packets for N seconds (default\n"
        "                   30, at most 3600)\n"
        "  --reset          monitor: restart the device first (the line pulse a read\n"
        "                   begins with; nothing is sent)\n"
        "  --timestamps     monitor: each line with the date and time it began\n"
        "  --settings FILE  monitor: hide the Wi-Fi password and the passcode of this\n"
        "                   settings file wherever the device prints them\n"
        "  --help           this text\n"
        "  --version        the program's version\n");
    text += QCoreApplication::translate("CommandLine", "\nKeys of settings files and of set: %1.\n")
                .arg(SettingKeyList());
    text += QCoreApplication::translate(
        "CommandLine",
        "KEY=- takes that value from standard input, one line each in the order given; on a\n"
        "terminal it is typed without echo. Give secrets this way: the arguments of a\n"
        "program are visible to every user of the computer.\n"
        "  igate-config set --port /dev/ttyUSB0 wifi_password=-\n"
        "  igate-config set --port /dev/ttyUSB0 aprs_passcode=- < passcode.txt\n");
    text += QCoreApplication::translate("CommandLine",
                                        "\nExamples:\n  igate-config --port /dev/ttyUSB0\n");
    for (const Subcommand &entry : kSubcommands)
        text += QStringLiteral("  igate-config %1\n").arg(QLatin1String(entry.example));
    text += QStringLiteral("  igate-config read --port /dev/ttyUSB0 --trace read.trace\n");
    text += QCoreApplication::translate(
        "CommandLine", "\nA write is done once the device, read back, holds what was sent:\n"
                       "the login in capitals, blanks at the ends dropped.\n"
                       "\nExit status: 0 done; 1 the device or port failed (or did not give\n"
                       "back what was written, or check found hints); 2 bad usage or a bad\n"
                       "file.\n");
    text += QCoreApplication::translate(
        "CommandLine",
        "aprs-test logs in as the iGate's callsign with SSID -15 (-14 when the iGate is -15),\n"
        "so the running iGate stays connected, and exits 0 only when the server answers\n"
        "\"verified\"; 1 for unverified, a name that does not resolve, no connection, no\n"
        "answer or a server that closes. Ctrl+C ends it with what was learned so far.\n");
    text += QCoreApplication::translate(
        "CommandLine",
        "monitor prints each line the device sends as it ends, bytes that are not text\n"
        "as \\xNN, until Ctrl+C (exit 0), or until the device is lost or the port cannot\n"
        "be opened (exit 1). Apart from --reset it leaves DTR and RTS as they are.\n");
    return text;
}

QStringList SecretArgumentWarnings(const Options &options)
{
    QStringList lines;
    for (const Assignment &assignment : options.assignments) {
        if (!RuleOf(assignment.field).secret || assignment.fromStandardInput)
            continue;
        const QLatin1String key(SettingKeyForField(assignment.field));
        lines << QCoreApplication::translate("CommandLine",
                                             "warning: %1 given as an argument, which every user "
                                             "of this computer can see; use %1=- to type it or "
                                             "pipe it in")
                     .arg(key);
    }
    return lines;
}

CommandHandler HandlerFor(Command command)
{
    const Subcommand *entry = FindSubcommand(command);
    return entry ? entry->handler : nullptr;
}

QString CommandName(Command command)
{
    const Subcommand *entry = FindSubcommand(command);
    return entry ? QLatin1String(entry->name) : QString();
}

} // namespace igate::cli

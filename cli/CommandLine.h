#pragma once

// The program's arguments: which front end runs (the window or one of the
// subcommands) and with what. Parsing is pure, so that every way of getting
// the arguments wrong can be tested without starting anything.

#include "protocol/ConfigRecord.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace igate::cli {

enum class Command {
    Window,
    Help,
    Version,
    Read,
    Write,
    Set,
    Ports,
    Check,
    Passcode,
    AprsTest,
    Monitor
};

// One KEY=VALUE of "set", already checked against the window's limits; or
// KEY=-, whose value comes from standard input.
struct Assignment
{
    ConfigField field;
    QString value;
    bool fromStandardInput = false;
};

struct Options
{
    Command command = Command::Window;
    std::optional<QString> port;         // --port PORT
    std::optional<QString> output;       // read, monitor: -o FILE
    QStringList operands;                // write/check/aprs-test: FILE; passcode: CALLSIGN
    std::vector<Assignment> assignments; // set
    std::optional<QString> trace;        // --trace FILE
    bool traceSecrets = false;           // --trace-secrets
    bool verifyWrites = true;            // write/set: false with --no-verify
    std::optional<int> seconds;          // aprs-test --seconds N
    bool reset = false;                  // monitor --reset
    bool timestamps = false;             // monitor --timestamps
    std::optional<QString> settings;     // monitor --settings FILE
};

// options on success; otherwise error is one line saying what was wrong, and
// showUsage whether the synopsis helps: not after a bad value or a misspelt
// name whose nearest match the error already gives.
struct ParsedCommandLine
{
    std::optional<Options> options;
    QString error;
    bool showUsage = true;
};

// arguments without the program name.
ParsedCommandLine ParseCommandLine(const QStringList &arguments);

// Whether the arguments ask for the command line rather than the window: a
// subcommand, --help or --version, or arguments that cannot be the window's
// (so that the error is reported without a display). Arguments that may be
// Qt's own window options (-platform ...) leave the decision to the window.
bool WantsCommandLine(const QStringList &arguments);

// One line for each secret given as an argument of set (where every user of
// the computer can read it), naming the key and the KEY=- way instead.
QStringList SecretArgumentWarnings(const Options &options);

// The synopsis: one line per way of starting the program.
QString UsageText();
// --help: the synopsis, the options, the keys, an example of each, exit codes.
QString HelpText();

// The handler of a subcommand, or nullptr while it is not available yet.
using CommandHandler = int (*)(const Options &options);
CommandHandler HandlerFor(Command command);
// "read" for Command::Read; empty for the window, --help and --version.
QString CommandName(Command command);

} // namespace igate::cli

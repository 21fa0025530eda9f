#pragma once

// The subcommands and the command line's entry point.

#include "cli/CommandLine.h"

#include <vector>

namespace igate::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // the device or the port failed
inline constexpr int kExitUsage = 2;  // bad usage or a bad file

// Parses arguments (without the program name), runs what they ask for and
// returns the exit status. Runs under a QCoreApplication; needs no display.
int RunCommandLine(const QStringList &arguments);

// RunCommandLine without its catch and its check of standard output.
int RunArguments(const QStringList &arguments);

// "igate-config: <error>" on stderr.
void PrintError(const QString &text);

// "igate-config: <error>", the usage and where to find more on stderr;
// returns kExitUsage. For bad arguments only: other errors are one message.
int UsageError(const QString &error);
// "igate-config: <error>" and where to find more, without the usage: for an
// error that says what to do (a misspelt key with the nearest one); returns
// kExitUsage.
int ErrorWithHelp(const QString &error);

int RunRead(const Options &options);
int RunWrite(const Options &options);
int RunSet(const Options &options);

class DeviceSession;
// set's work on the device once its values are known: read, change, write
// (which reads back and compares unless verifyWrites is off).
int SetOnDevice(DeviceSession &session, const std::vector<Assignment> &assignments,
                bool verifyWrites);

} // namespace igate::cli

#pragma once

// The subcommands and the command line's entry point.

#include "cli/CommandLine.h"

namespace igate::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1; // the device or the port failed
inline constexpr int kExitUsage = 2;  // bad usage or a bad file

// Parses arguments (without the program name), runs what they ask for and
// returns the exit status. Runs under a QCoreApplication; needs no display.
int RunCommandLine(const QStringList &arguments);

// "igate-config: <error>" and the usage on stderr; returns kExitUsage.
int UsageError(const QString &error);

int RunRead(const Options &options);
int RunWrite(const Options &options);
int RunSet(const Options &options);

} // namespace igate::cli

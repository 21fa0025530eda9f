#pragma once

// The subcommands that need no device: the serial ports found, the APRS hints
// on a settings file, and the passcode of a callsign; and the hints that write
// and set print before they send.

#include "cli/CommandLine.h"
#include "settings/SettingsFile.h"

#include <QStringList>

#include <vector>

namespace igate {
struct FoundPort;
}

namespace igate::cli {

int RunPorts(const Options &options);
int RunCheck(const Options &options);
int RunPasscode(const Options &options);

// One line per port, likely iGates first (as found), with the stable name
// under its port where there is one.
QStringList PortLines(const std::vector<FoundPort> &ports);

// "key: hint" for every hint on the settings a file gives; a setting the file
// leaves out draws none.
QStringList HintLines(const SettingValues &values);

// Prints the hints on settings about to be sent, as "hint: key: text" on
// stderr. They never stop the write.
void PrintHints(const ConfigTexts &texts);

} // namespace igate::cli

#pragma once

// igate-config monitor: what the device prints, line by line, until Ctrl+C.

#include "cli/CommandLine.h"

namespace igate::cli {

int RunMonitor(const Options &options);

} // namespace igate::cli

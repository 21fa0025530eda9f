#pragma once

// aprs-test: the APRS-IS login tried from this computer with the settings of
// a file or of the device (--port), the facts on stdout.

#include "cli/CommandLine.h"

namespace igate::cli {

int RunAprsTest(const Options &options);

} // namespace igate::cli

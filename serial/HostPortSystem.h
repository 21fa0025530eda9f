#pragma once

// The port diagnosis's facts from the running system: device files, groups,
// processes and lock files.

#include "serial/core/PortDiagnosis.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace igate {

// The running system (POSIX): stat, the group database, /proc and the lock
// files. portsFound supplies the list of ports (the port finder's lines).
std::unique_ptr<PortSystem> MakeHostPortSystem(std::function<std::vector<Message>()> portsFound
                                               = {});

// Whether the device at path is a terminal of the computer itself (see
// IsComputersOwnTerminal), by the running system: a serial program refuses
// it before opening it.
bool NamesComputersOwnTerminal(const std::string &path);

} // namespace igate

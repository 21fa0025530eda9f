#include "serial/PortName.h"

// Placeholder: replaced by the real implementation.
namespace igate {
std::optional<std::string> SystemPortName(const std::string &typed, PortNaming) { return typed; }
} // namespace igate

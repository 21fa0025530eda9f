#pragma once

#include <optional>
#include <string>

namespace igate {

enum class PortNaming { Unix, Windows };

#ifdef _WIN32
inline constexpr PortNaming kHostPortNaming = PortNaming::Windows;
#else
inline constexpr PortNaming kHostPortNaming = PortNaming::Unix;
#endif

// Maps the port name the user typed to the system's device name.
// The whole name "COM" + n (any letter case, n a plain number from 1) is
// serial port n: /dev/ttyS(n-1) on Unix, COMn on Windows; "COM" + a number
// no port can have names nothing (nullopt). On Windows "/DEV/TTYS" + n is
// serial port n+1 and "/DEV/TTYS" + anything else names nothing. Every other
// name is passed through unchanged (on Unix every path, /dev/ttySC0 and
// /dev/ttyS4 included).
std::optional<std::string> SystemPortName(const std::string &typed,
                                          PortNaming naming = kHostPortNaming);

} // namespace igate

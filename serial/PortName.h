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
// In any letter case "COM" + n is serial port n and "/DEV/TTYS" + n is serial
// port n+1; "/DEV/TTYS" + anything else names nothing (nullopt). Every other
// name is passed through unchanged. Serial port n is /dev/ttyS(n-1) on Unix
// and COMn on Windows.
std::optional<std::string> SystemPortName(const std::string &typed,
                                          PortNaming naming = kHostPortNaming);

} // namespace igate

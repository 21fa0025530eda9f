#include "serial/core/PortName.h"

#include "util/Ascii.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace igate {

namespace {

constexpr std::string_view kComPrefix = "COM";
constexpr std::string_view kUnixPortPrefix = "/DEV/TTYS";

// Serial port numbers above this are not real ports and would overflow the
// arithmetic below; such names name no device.
constexpr unsigned long kHighestPort = INT_MAX;

// A non-empty run of decimal digits with its value, or nullopt for anything
// else (signs, spaces, other characters, values above kHighestPort).
std::optional<unsigned long> DecimalNumber(std::string_view text)
{
    if (const auto value = DecimalValue(text, kHighestPort))
        return static_cast<unsigned long>(*value);
    return std::nullopt;
}

std::optional<std::string> SerialPortDevice(unsigned long port, PortNaming naming)
{
    if (port < 1 || port > kHighestPort)
        return std::nullopt;
    if (naming == PortNaming::Windows)
        return "COM" + std::to_string(port);
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace

std::optional<std::string> SystemPortName(const std::string &typed, PortNaming naming)
{
    // A Unix system's own names (/dev/ttyS0, /dev/ttySC0, /dev/ttySAC0,
    // /dev/ttySTM0 ...) are the devices themselves.
    if (naming == PortNaming::Windows && StartsWithAsciiIgnoringCase(typed, kUnixPortPrefix)) {
        const auto number = DecimalNumber(std::string_view(typed).substr(kUnixPortPrefix.size()));
        if (!number)
            return std::nullopt;
        return SerialPortDevice(*number + 1, naming);
    }
    if (StartsWithAsciiIgnoringCase(typed, kComPrefix)) {
        // "COM" followed by anything but a plain number is an ordinary name
        // (a Windows alias, a file); only the number form is a serial port.
        const std::string_view rest = std::string_view(typed).substr(kComPrefix.size());
        if (const auto number = DecimalNumber(rest))
            return SerialPortDevice(*number, naming);
        if (IsAsciiDigits(rest))
            return std::nullopt; // digits only, but too large to be a port
    }
    return typed;
}

} // namespace igate

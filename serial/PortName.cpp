#include "serial/PortName.h"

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

bool StartsWithNoCase(std::string_view text, std::string_view upperPrefix)
{
    if (text.size() < upperPrefix.size())
        return false;
    return std::equal(upperPrefix.begin(), upperPrefix.end(), text.begin(), [](char p, char t) {
        return p == ((t >= 'a' && t <= 'z') ? char(t - 'a' + 'A') : t);
    });
}

// A non-empty run of decimal digits with its value, or nullopt for anything
// else (signs, spaces, other characters, values above kHighestPort).
std::optional<unsigned long> DecimalNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > kHighestPort)
            return std::nullopt;
    }
    return value;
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
    if (naming == PortNaming::Windows && StartsWithNoCase(typed, kUnixPortPrefix)) {
        const auto number = DecimalNumber(std::string_view(typed).substr(kUnixPortPrefix.size()));
        if (!number)
            return std::nullopt;
        return SerialPortDevice(*number + 1, naming);
    }
    if (StartsWithNoCase(typed, kComPrefix)) {
        // "COM" followed by anything but a plain number is an ordinary name
        // (a Windows alias, a file); only the number form is a serial port.
        const std::string_view rest = std::string_view(typed).substr(kComPrefix.size());
        if (const auto number = DecimalNumber(rest))
            return SerialPortDevice(*number, naming);
        if (!rest.empty()
            && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt; // digits only, but too large to be a port
        }
    }
    return typed;
}

} // namespace igate

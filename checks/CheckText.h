#pragma once

// How the checks name a character in a hint.

#include <string>

namespace igate::checks {

// A character for a message: itself when printable ASCII, else its code.
inline std::string DescribeChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ')
        return "a space";
    if (byte > 32 && byte < 127)
        return std::string("'") + c + "'";
    if (byte >= 0x80)
        return "a character outside A-Z and 0-9";
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("a control character (0x") + kHex[byte >> 4] + kHex[byte & 15] + ")";
}

} // namespace igate::checks

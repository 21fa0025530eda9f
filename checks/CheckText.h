#pragma once

// Character and number helpers shared by the checks (bytes, ASCII only, no
// locale).

#include <optional>
#include <string>
#include <string_view>

namespace igate::checks {

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsAlnum(char c)
{
    return IsDigit(c) || IsLetter(c);
}

inline bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// The value of a string of decimal digits, or nothing when it is not one or
// is larger than limit.
inline std::optional<long> DigitsValue(std::string_view text, long limit)
{
    if (!AllDigits(text))
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

inline std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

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

#pragma once

// ASCII letters and digits, byte by byte and without a locale: what the
// device, the APRS-IS servers and port names understand. Bytes outside ASCII
// are neither letters nor digits and are never changed.

#include <optional>
#include <string>
#include <string_view>

namespace igate {

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsAsciiLetterOrDigit(char c)
{
    return IsAsciiDigit(c) || IsAsciiLetter(c);
}

// a-z become A-Z; every other byte stays.
constexpr char AsciiUpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A-Z become a-z; every other byte stays.
constexpr char AsciiLowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiUpperCase(std::string_view text);
std::string AsciiLowerCase(std::string_view text);

// Whether text starts with prefix, a-z and A-Z counting as the same.
bool StartsWithAsciiIgnoringCase(std::string_view text, std::string_view prefix);

// Whether text is one or more of the digits 0-9 and nothing else.
bool IsAsciiDigits(std::string_view text);

// The value of a text of one or more of the digits 0-9 and nothing else, or
// nothing for any other text and for a value above limit (limit >= 0). Digits
// without end never overflow.
std::optional<long long> DecimalValue(std::string_view text, long long limit);

} // namespace igate

#include "util/Ascii.h"

#include <algorithm>

namespace igate {

std::string AsciiUpperCase(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        c = AsciiUpperCase(c);
    return upper;
}

std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = AsciiLowerCase(c);
    return lower;
}

bool StartsWithAsciiIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
           && std::equal(prefix.begin(), prefix.end(), text.begin(),
                         [](char p, char t) { return AsciiUpperCase(p) == AsciiUpperCase(t); });
}

bool IsAsciiDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

std::optional<long long> DecimalValue(std::string_view text, long long limit)
{
    if (!IsAsciiDigits(text))
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace igate

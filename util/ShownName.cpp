#include "util/ShownName.h"

#include "util/Utf8.h"

#include <cstdio>
#include <vector>

namespace igate {

namespace {

std::string ByteEscape(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// The code point of a well-formed UTF-8 character of length bytes.
unsigned long CodePoint(std::string_view character)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(character[i]);
    };
    switch (character.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1fUL) << 6) | (byte(1) & 0x3fUL);
    case 3:
        return ((byte(0) & 0x0fUL) << 12) | ((byte(1) & 0x3fUL) << 6) | (byte(2) & 0x3fUL);
    default:
        return ((byte(0) & 0x07UL) << 18) | ((byte(1) & 0x3fUL) << 12) | ((byte(2) & 0x3fUL) << 6)
               | (byte(3) & 0x3fUL);
    }
}

// C1 controls, line and paragraph separators, bidirectional controls.
bool IsHiddenCodePoint(unsigned long code)
{
    return (code >= 0x80 && code <= 0x9f) || code == 0x2028 || code == 0x2029
           || (code >= 0x200e && code <= 0x200f) || (code >= 0x202a && code <= 0x202e)
           || (code >= 0x2066 && code <= 0x2069) || code == 0x061c;
}

// The name as the characters it is shown with, an escape being one.
std::vector<std::string> ShownCharacters(std::string_view name)
{
    std::vector<std::string> shown;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8CharLength(name, at);
        if (length == 0) {
            shown.push_back(ByteEscape(static_cast<unsigned char>(name[at])));
            ++at;
            continue;
        }
        const std::string_view character = name.substr(at, length);
        const unsigned long code = CodePoint(character);
        if (code < 0x20 || code == 0x7f) {
            shown.push_back(ByteEscape(static_cast<unsigned char>(code)));
        } else if (IsHiddenCodePoint(code)) {
            char text[16];
            std::snprintf(text, sizeof text, "\\u{%04lx}", code);
            shown.emplace_back(text);
        } else {
            shown.emplace_back(character);
        }
        at += length;
    }
    return shown;
}

} // namespace

std::string ShownName(std::string_view name)
{
    const std::vector<std::string> shown = ShownCharacters(name);
    std::string text;
    if (shown.size() <= kShownNameLimit) {
        for (const std::string &character : shown)
            text += character;
        return text;
    }
    const std::size_t head = kShownNameLimit / 2;
    const std::size_t tail = kShownNameLimit - head - 1;
    for (std::size_t i = 0; i < head; ++i)
        text += shown[i];
    text += "\u2026";
    for (std::size_t i = shown.size() - tail; i < shown.size(); ++i)
        text += shown[i];
    return text;
}

} // namespace igate

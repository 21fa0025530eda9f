#include "util/ShownName.h"

#include "util/ShownText.h"
#include "util/Utf8.h"

#include <cstdio>
#include <vector>

namespace igate {

namespace {

// A name's own escapes: line ends and tabs by their names, any other code
// point that is not shown as it is by its number.
std::string CodePointEscape(char32_t code)
{
    switch (code) {
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\t':
        return "\\t";
    default:
        break;
    }
    if (code < 0x80)
        return ByteEscape(static_cast<unsigned char>(code));
    char text[16];
    std::snprintf(text, sizeof text, "\\u{%04lx}", static_cast<unsigned long>(code));
    return text;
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
        const char32_t code = Utf8CodePoint(character);
        if (ShownAsItIs(code))
            shown.emplace_back(character);
        else
            shown.push_back(CodePointEscape(code));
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

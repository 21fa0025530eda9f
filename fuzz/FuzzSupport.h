#pragma once

// Small helpers shared by the fuzz targets.

#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"
#include "util/ShownText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// An invariant that must hold for every input; a violation aborts so that
// libFuzzer stores the input as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace igate::fuzz {

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal integer as the window shows it: optional minus, no leading zero
// (except "0" itself), no "-0".
inline bool IsCanonicalDecimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty() || text.size() > 19)
        return false;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
    }
    if (text.size() > 1 && text.front() == '0')
        return false;
    return true;
}

// Whether a 187-byte payload is exactly what the encoder writes for some
// window texts: every field printable ASCII, no leading blank (trailing
// spaces are the fill), no lower-case letter in the login, and the packet
// count as two decimal digits or a minus and one non-zero digit.
inline bool IsCanonicalRecord(std::string_view payload)
{
    if (payload.size() != kConfigRecordSize)
        return false;
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        const FieldRule &layout = kFieldRules[i];
        const std::string_view field = payload.substr(layout.offset, layout.width);
        for (const char c : field) {
            if (c < 32 || c > 126)
                return false;
            if (layout.upperCase && c >= 'a' && c <= 'z')
                return false;
        }
        if (field.front() == ' ' && field.find_first_not_of(' ') != std::string_view::npos)
            return false;
    }
    const std::string_view count = payload.substr(kFieldRules[MaxPacketsPerMinute].offset);
    return (IsDigit(count[0]) && IsDigit(count[1]))
           || (count[0] == '-' && count[1] >= '1' && count[1] <= '9');
}

// Calls onCode with each code point of text, in order; false when text is
// not well-formed UTF-8. Plain decoding, written independently of the
// library's.
template<typename OnCode>
bool ForEachCodePoint(std::string_view text, OnCode onCode)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            onCode(static_cast<char32_t>(b0));
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            n = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            n = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            n = 4;
            cp = b0 & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < n)
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        onCode(cp);
        i += n;
    }
    return true;
}

inline bool IsValidUtf8(std::string_view text)
{
    return ForEachCodePoint(text, [](char32_t) {});
}

// Whether text is UTF-8 whose every character shows as it is (a tab too when
// tabShown): nothing that could split, hide or reorder what is shown was let
// through.
inline bool AllShownAsTheyAre(std::string_view text, bool tabShown)
{
    bool shown = true;
    const bool valid = ForEachCodePoint(text, [&](char32_t code) {
        if (!ShownAsItIs(code) && !(tabShown && code == U'\t'))
            shown = false;
    });
    return valid && shown;
}

// Whether needle stands in text, a line as shown (valid UTF-8, each byte
// escape "\xhh" one character), from one shown character's start to
// another's: digits that an escape's hex and the text beside it happen to
// spell (bytes 0x19 then "8765" show as "\x198765") are not that value shown.
inline bool ShowsWhole(std::string_view text, std::string_view needle)
{
    std::vector<bool> boundary(text.size() + 1, false);
    const auto isHex = [&](std::size_t at) {
        return at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]));
    };
    for (std::size_t at = 0; at < text.size();) {
        boundary[at] = true;
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t unit = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (text.substr(at, 2) == "\\x" && isHex(at + 2) && isHex(at + 3))
            unit = 4;
        at += unit;
    }
    boundary[text.size()] = true;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
        if (at + needle.size() <= text.size() && boundary[at] && boundary[at + needle.size()])
            return true;
    }
    return false;
}

// Reads a length byte and that many bytes (fewer at the end of the data).
class LengthPrefixedReader
{
public:
    LengthPrefixedReader(const std::uint8_t *data, std::size_t size)
        : rest_(reinterpret_cast<const char *>(data), size)
    {
    }

    bool atEnd() const { return rest_.empty(); }

    // Returns false at the end of the data.
    bool next(std::uint8_t &length, std::string_view &bytes)
    {
        if (rest_.empty())
            return false;
        length = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        const std::size_t n = length < rest_.size() ? length : rest_.size();
        bytes = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return true;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace igate::fuzz

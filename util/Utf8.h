#pragma once

// UTF-8 checks on byte strings (standard library only).

#include <cstddef>
#include <string_view>

namespace igate {

// Length of the well-formed UTF-8 character starting at text[pos] (1 to 4),
// or 0 when the byte there does not start one.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

// The code point of character, the bytes of one well-formed UTF-8 character
// (as Utf8CharLength measures it); 0 for an empty view.
char32_t Utf8CodePoint(std::string_view character);

// Offset of the first byte that does not belong to a well-formed UTF-8
// character (overlong forms, surrogates and code points above U+10FFFF
// included), or std::string_view::npos when text is valid UTF-8.
std::size_t FirstInvalidUtf8(std::string_view text);

inline bool IsValidUtf8(std::string_view text)
{
    return FirstInvalidUtf8(text) == std::string_view::npos;
}

} // namespace igate

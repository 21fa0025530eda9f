#pragma once

// UTF-8 checks on byte strings (standard library only).

#include <cstddef>
#include <string_view>

namespace igate {

// Offset of the first byte that does not belong to a well-formed UTF-8
// character (overlong forms, surrogates and code points above U+10FFFF
// included), or std::string_view::npos when text is valid UTF-8.
std::size_t FirstInvalidUtf8(std::string_view text);

inline bool IsValidUtf8(std::string_view text)
{
    return FirstInvalidUtf8(text) == std::string_view::npos;
}

} // namespace igate

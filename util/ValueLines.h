#pragma once

// Values given one per line (set KEY=- reads them from standard input).
// Qt-free.

#include "util/Message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

// lines on success; otherwise error says which way the text is wrong.
struct ValueLines
{
    std::optional<std::vector<std::string>> lines;
    Message error;
};

// The lines of a text read to its end: one per LF (a CR right before it is
// part of the line end and dropped), and a last line without LF. Every other
// byte is kept as it is. There must be exactly count lines.
ValueLines SplitValueLines(std::string_view text, std::size_t count);

} // namespace igate

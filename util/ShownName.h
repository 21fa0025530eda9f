#pragma once

// Names that came from outside (a port name typed or given as an argument, a
// file name) as a message shows them: on one line, readable, and of a
// sensible length, however they were made (standard library only).

#include <cstddef>
#include <string>
#include <string_view>

namespace igate {

// The most characters a shown name keeps; a longer one keeps its start and
// its end (where a path names the device or file) with "…" between.
inline constexpr std::size_t kShownNameLimit = 120;

// name with every character that could split or disguise a message escaped
// (those ShownAsItIs in util/ShownText.h does not show): a line end or tab as
// \n \r \t, any other control character below 0x80 (C0, DEL) and any byte
// that is not UTF-8 as \xnn, and the others (the C1 controls, the line and
// paragraph separators, the byte order mark, the bidirectional controls) as
// \u{xxxx}, all in lower-case hex. An escape counts as one character and is
// never cut. Other text, a backslash included, is kept as it is.
std::string ShownName(std::string_view name);

} // namespace igate

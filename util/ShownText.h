#pragma once

// The one rule for showing text that came from outside (a name, a server's
// line, what a device prints): which characters are shown as they are, and
// how a byte that is not is written instead. Each place that shows such text
// adds only its own way of cutting it and of writing line ends (standard
// library only).

#include <string>

namespace igate {

// Whether the character code is shown as it is. Not shown: the controls
// (C0, DEL, C1), which would move the cursor or split a line; the line and
// paragraph separators U+2028 and U+2029; the byte order mark U+FEFF, which
// is invisible; and the bidirectional formatting controls (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), which would reorder what is
// shown around them.
bool ShownAsItIs(char32_t code);

// byte written as "\xNN", NN its value in lower-case hex.
std::string ByteEscape(unsigned char byte);

} // namespace igate

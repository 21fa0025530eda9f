#pragma once

// How the checks name a character in a hint.

#include "util/Message.h"

namespace igate::checks {

// A character for a message: 'x' when printable ASCII, else what it is ("a
// space", "a control character (0x09)").
Message DescribeChar(char c);

} // namespace igate::checks

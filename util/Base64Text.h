#pragma once

#include <string>
#include <string_view>

namespace igate {

// Lenient Base64 decoding (standard alphabet) of the program's stored texts:
// bytes outside the alphabet are skipped, the first '=' ends the data, and a
// final group of 2 or 3 characters before it gives 1 or 2 bytes. Without any
// '=' only complete groups of four are decoded.
std::string DecodeText(std::string_view text);

} // namespace igate

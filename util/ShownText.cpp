#include "util/ShownText.h"

namespace igate {

bool ShownAsItIs(char32_t code)
{
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F))
        return false; // controls
    if (code == 0x2028 || code == 0x2029 || code == 0xFEFF)
        return false; // line and paragraph separators, byte order mark
    if (code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E)
        || (code >= 0x2066 && code <= 0x2069))
        return false; // bidirectional formatting
    return true;
}

std::string ByteEscape(unsigned char byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
}

} // namespace igate

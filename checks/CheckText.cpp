#include "checks/CheckText.h"

#include <string>

namespace igate::checks {

Message DescribeChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ')
        return MakeMessage("Hints", IGATE_TR("Hints", "a space"));
    if (byte > 32 && byte < 127)
        return MakeMessage("Hints", IGATE_TR("Hints", "'%1'"), std::string(1, c));
    if (byte >= 0x80)
        return MakeMessage("Hints", IGATE_TR("Hints", "a character outside A-Z and 0-9"));
    static const char kHex[] = "0123456789ABCDEF";
    return MakeMessage("Hints", IGATE_TR("Hints", "a control character (0x%1)"),
                       std::string{kHex[byte >> 4], kHex[byte & 15]});
}

} // namespace igate::checks

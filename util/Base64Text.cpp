#include "util/Base64Text.h"

namespace igate {

namespace {

// Value of a Base64 character, or -1 for a byte outside the alphabet.
int SextetValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string DecodeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);

    unsigned long group = 0; // up to four sextets, 24 bits
    int count = 0;
    bool padded = false;
    for (const char c : text) {
        if (c == '=') {
            padded = true;
            break;
        }
        const int value = SextetValue(c);
        if (value < 0)
            continue;
        group = (group << 6) | static_cast<unsigned long>(value);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }

    // The fill character lets a short last group through: two characters
    // carry one byte, three carry two. A lone character carries none.
    if (padded && count == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (padded && count == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

} // namespace igate

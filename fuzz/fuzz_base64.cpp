// DecodeText on arbitrary bytes, and on the standard encoding of arbitrary
// bytes.

#include "FuzzSupport.h"
#include "util/Base64Text.h"

#include <string>
#include <string_view>

using namespace igate;

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool InAlphabet(char c)
{
    return c != '\0' && std::string_view(kAlphabet).find(c) != std::string_view::npos;
}

// Standard Base64 with "=" fill.
std::string Encode(std::string_view bytes)
{
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned long v = (static_cast<unsigned char>(bytes[i]) << 16)
                                | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                                | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left == 1) {
        const unsigned long v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (left == 2) {
        const unsigned long v = (static_cast<unsigned char>(bytes[i]) << 16)
                                | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    const std::string decoded = DecodeText(input);
    FUZZ_CHECK(decoded.size() * 4 <= input.size() * 3);

    // Only alphabet characters before the first "=" count: three bytes per
    // complete group, and with the fill one or two more for a group of two
    // or three.
    const std::size_t fill = input.find('=');
    const std::string_view data_part = input.substr(0, fill);
    std::string clean;
    for (const char c : data_part) {
        if (InAlphabet(c))
            clean += c;
    }
    const std::size_t groups = clean.size() / 4;
    const std::size_t tail = clean.size() % 4;
    std::size_t expected = groups * 3;
    if (fill != std::string_view::npos && tail >= 2)
        expected += tail - 1;
    FUZZ_CHECK(decoded.size() == expected);

    // Junk between the characters changes nothing.
    FUZZ_CHECK(DecodeText(fill == std::string_view::npos ? clean : clean + "=") == decoded);

    // The standard encoding of any bytes decodes back to them, with junk
    // after the fill ignored.
    const std::string encoded = Encode(input);
    FUZZ_CHECK(DecodeText(encoded) == input);
    FUZZ_CHECK(DecodeText(encoded + "=" + std::string(input)) == input);
    return 0;
}

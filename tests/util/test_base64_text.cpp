// The lenient Base64 decoder behind the window's stored texts.

#include "util/Base64Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace std::string_literals;

namespace igate {
namespace {

struct DecodeCase
{
    const char *what;
    std::string text;
    std::string decoded;
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.what;
}

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTextTest, GivesTheBytes)
{
    const DecodeCase &c = GetParam();
    EXPECT_EQ(DecodeText(c.text), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(DecodeCase{"title", "RVNQMzIgQVBSUyBpR2F0ZQ==", "ESP32 APRS iGate"},
                      DecodeCase{"one_group", "TWFu", "Man"},
                      DecodeCase{"whole_alphabet_tail", "+/+/", "\xFB\xFF\xBF"},
                      DecodeCase{"zero_and_high_bytes", "AP8=", "\x00\xFF"s},
                      DecodeCase{"line_breaks_and_spaces", " TW\r\nFu\tTW\nE=\n", "ManMa"},
                      DecodeCase{"junk_bytes_skipped", "*T-W.F!u\x80\xFF", "Man"},
                      DecodeCase{"two_chars_before_fill", "aGVsbG8sIHdvcmxkIQ==", "hello, world!"},
                      DecodeCase{"two_chars_single_fill", "TQ=", "M"},
                      DecodeCase{"three_chars_before_fill", "TWFuTWE=", "ManMa"},
                      DecodeCase{"one_char_before_fill", "TWFuT=", "Man"},
                      DecodeCase{"incomplete_group_without_fill", "TWFuTWE", "Man"},
                      DecodeCase{"two_chars_without_fill", "TWFuTQ", "Man"},
                      DecodeCase{"text_after_fill_ignored", "TQ==TWFu", "M"},
                      DecodeCase{"fill_after_complete_group", "TWFu=TWFu", "Man"},
                      DecodeCase{"fill_only", "====", ""}, DecodeCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.what); });

// Whatever bytes it is given, the decoder returns at most three bytes for
// every four it read and never crashes.
TEST(DecodeText, BadInputDoesNotCrash)
{
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    std::string garbage;
    unsigned state = 2024;
    for (int i = 0; i < 65536; ++i) {
        state = state * 1664525u + 1013904223u;
        const char c = static_cast<char>(state >> 24);
        garbage += c == '=' ? 'Q' : c; // keep it going to the end
    }

    struct Case
    {
        const char *what;
        std::string text;
        std::optional<std::string> decoded; // when the exact bytes are known
    };
    const Case cases[] = {
        // In byte order the alphabet starts "+/0123456789", then '=' ends it.
        {"all byte values", allBytes, "\xFB\xFD\x35\xDB\x7E\x39\xEB\xBF\x3D"},
        {"all byte values reversed", std::string(allBytes.rbegin(), allBytes.rend()), std::nullopt},
        {"long garbage", garbage, std::nullopt},
        {"only zero bytes", std::string(1000, '\0'), ""},
        {"lone character", "Q", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string decoded = DecodeText(c.text);
        EXPECT_LE(decoded.size() * 4, c.text.size() * 3);
        if (c.decoded) {
            EXPECT_EQ(decoded, *c.decoded);
        }
    }
}

} // namespace
} // namespace igate

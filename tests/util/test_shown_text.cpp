// The one rule for showing text from outside: which characters show as they
// are, read from their UTF-8 bytes, and the escape for a byte that does not.

#include "util/ShownText.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

using namespace std::string_literals;

struct RuleCase
{
    const char *name;
    std::string bytes; // one character in UTF-8
    char32_t code;
    bool shown;
};

// ctest and failures name the case.
void PrintTo(const RuleCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownTextRule : public ::testing::TestWithParam<RuleCase>
{
};

// Each boundary of the hidden ranges, and of the UTF-8 lengths, from its bytes.
TEST_P(ShownTextRule, ShowsAllButControlsSeparatorsMarkAndBidi)
{
    const RuleCase &c = GetParam();
    ASSERT_EQ(igate::Utf8CharLength(c.bytes, 0), c.bytes.size());
    EXPECT_EQ(igate::Utf8CodePoint(c.bytes), c.code);
    EXPECT_EQ(igate::ShownAsItIs(c.code), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    BoundaryCodePoints, ShownTextRule,
    ::testing::Values(RuleCase{"u0000_nul", "\0"s, 0x0000, false},
                      RuleCase{"u0009_tab", "\t", 0x0009, false},
                      RuleCase{"u000a_line_feed", "\n", 0x000A, false},
                      RuleCase{"u001f_last_c0", "\x1f", 0x001F, false},
                      RuleCase{"u0020_space", " ", 0x0020, true},
                      RuleCase{"u007e_tilde", "~", 0x007E, true},
                      RuleCase{"u007f_delete", "\x7f", 0x007F, false},
                      RuleCase{"u0080_first_c1", "\xc2\x80", 0x0080, false},
                      RuleCase{"u009f_last_c1", "\xc2\x9f", 0x009F, false},
                      RuleCase{"u00a0_no_break_space", "\xc2\xa0", 0x00A0, true},
                      RuleCase{"u061b_arabic_semicolon", "\xd8\x9b", 0x061B, true},
                      RuleCase{"u061c_arabic_letter_mark", "\xd8\x9c", 0x061C, false},
                      RuleCase{"u061d", "\xd8\x9d", 0x061D, true},
                      RuleCase{"u07ff_last_two_bytes", "\xdf\xbf", 0x07FF, true},
                      RuleCase{"u0800_first_three_bytes", "\xe0\xa0\x80", 0x0800, true},
                      RuleCase{"u200d_zero_width_joiner", "\xe2\x80\x8d", 0x200D, true},
                      RuleCase{"u200e_left_to_right_mark", "\xe2\x80\x8e", 0x200E, false},
                      RuleCase{"u200f_right_to_left_mark", "\xe2\x80\x8f", 0x200F, false},
                      RuleCase{"u2010_hyphen", "\xe2\x80\x90", 0x2010, true},
                      RuleCase{"u2027_hyphenation_point", "\xe2\x80\xa7", 0x2027, true},
                      RuleCase{"u2028_line_separator", "\xe2\x80\xa8", 0x2028, false},
                      RuleCase{"u2029_paragraph_separator", "\xe2\x80\xa9", 0x2029, false},
                      RuleCase{"u202a_left_to_right_embedding", "\xe2\x80\xaa", 0x202A, false},
                      RuleCase{"u202c_pop_directional", "\xe2\x80\xac", 0x202C, false},
                      RuleCase{"u202e_right_to_left_override", "\xe2\x80\xae", 0x202E, false},
                      RuleCase{"u202f_narrow_no_break_space", "\xe2\x80\xaf", 0x202F, true},
                      RuleCase{"u2065", "\xe2\x81\xa5", 0x2065, true},
                      RuleCase{"u2066_left_to_right_isolate", "\xe2\x81\xa6", 0x2066, false},
                      RuleCase{"u2069_pop_directional_isolate", "\xe2\x81\xa9", 0x2069, false},
                      RuleCase{"u206a", "\xe2\x81\xaa", 0x206A, true},
                      RuleCase{"ufefe", "\xef\xbb\xbe", 0xFEFE, true},
                      RuleCase{"ufeff_byte_order_mark", "\xef\xbb\xbf", 0xFEFF, false},
                      RuleCase{"uff00", "\xef\xbc\x80", 0xFF00, true},
                      RuleCase{"uffff_last_three_bytes", "\xef\xbf\xbf", 0xFFFF, true},
                      RuleCase{"u10000_first_four_bytes", "\xf0\x90\x80\x80", 0x10000, true},
                      RuleCase{"u1f600_emoji", "\xf0\x9f\x98\x80", 0x1F600, true},
                      RuleCase{"u10ffff_last", "\xf4\x8f\xbf\xbf", 0x10FFFF, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShownTextEscape, IsTheByteInLowerCaseHex)
{
    const std::pair<unsigned char, const char *> cases[] = {
        {0x00, "\\x00"}, {0x09, "\\x09"}, {0x1b, "\\x1b"}, {0x7f, "\\x7f"},
        {0x80, "\\x80"}, {0xab, "\\xab"}, {0xc3, "\\xc3"}, {0xff, "\\xff"},
    };
    for (const auto &[byte, escape] : cases)
        EXPECT_EQ(igate::ByteEscape(byte), escape) << int(byte);
}

} // namespace

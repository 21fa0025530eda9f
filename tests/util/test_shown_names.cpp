// Names from outside as messages show them, and the name a misspelt one
// most likely meant.

#include "util/NearestName.h"
#include "util/ShownName.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using igate::kShownNameLimit;
using igate::NearestName;
using igate::ShownName;

struct ShownCase
{
    const char *name;
    std::string raw;
    std::string shown;
};

// ctest and failures name the case.
void PrintTo(const ShownCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShownNameTest : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(ShownNameTest, IsOneReadableLine)
{
    EXPECT_EQ(ShownName(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownNameTest,
    ::testing::Values(ShownCase{"plain_path", "/dev/ttyUSB0", "/dev/ttyUSB0"},
                      ShownCase{"empty", "", ""},
                      ShownCase{"windows_name_keeps_backslashes", "\\\\.\\COM10", "\\\\.\\COM10"},
                      ShownCase{"utf8_kept", "/dev/serial/by-id/usb-Espressif_\xc3\xa9",
                                "/dev/serial/by-id/"
                                "usb-Espressif_\xc3\xa9"},
                      ShownCase{"line_ends_and_tab", "/dev/tty\nUSB0\r\t", "/dev/tty\\nUSB0\\r\\t"},
                      ShownCase{"escape_sequence", "\x1b[2J/dev/ttyS0", "\\x1b[2J/dev/ttyS0"},
                      ShownCase{"delete_and_zero",
                                std::string("a\x7f"
                                            "b\0c",
                                            5),
                                "a\\x7fb\\x00c"},
                      ShownCase{"bytes_that_are_not_utf8", "caf\xe9\xff", "caf\\xe9\\xff"},
                      ShownCase{"c1_control",
                                "a\xc2\x85"
                                "b",
                                "a\\u{0085}b"},
                      ShownCase{"line_separator",
                                "a\xe2\x80\xa8"
                                "b",
                                "a\\u{2028}b"},
                      ShownCase{"right_to_left_override",
                                "\xe2\x80\xae"
                                "0BSUytt/ved/",
                                "\\u{202e}0BSUytt/ved/"},
                      ShownCase{"last_c1_control", "\xc2\x9f", "\\u{009f}"},
                      ShownCase{"paragraph_separator", "\xe2\x80\xa9", "\\u{2029}"},
                      ShownCase{"byte_order_mark", "\xef\xbb\xbf/dev/ttyS0", "\\u{feff}/dev/ttyS0"},
                      ShownCase{"bidi_marks_and_isolates",
                                "\xd8\x9c\xe2\x80\x8f\xe2\x81\xa6"
                                "x\xe2\x81\xa9",
                                "\\u{061c}\\u{200f}\\u{2066}x\\u{2069}"},
                      // Their neighbours are text: no-break spaces, U+206A, U+FEFE.
                      ShownCase{"neighbours_of_hidden_kept",
                                "\xc2\xa0\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe",
                                "\xc2\xa0\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe"}),
    [](const auto &info) { return std::string(info.param.name); });

// A name longer than the limit keeps its start and its end, cut between
// whole characters and escapes, never inside one.
TEST(ShownNameTest, LongNamesKeepStartAndEnd)
{
    const std::string exact(kShownNameLimit, 'a');
    EXPECT_EQ(ShownName(exact), exact);

    const std::string name = "/dev/" + std::string(5000, 'x') + "ttyUSB0";
    const std::string shown = ShownName(name);
    EXPECT_EQ(shown.rfind("/dev/xxx", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 7), "ttyUSB0");
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
    EXPECT_EQ(shown.size(), kShownNameLimit - 1 + std::string("\u2026").size());

    // 200 escapes and 200 two-byte letters: every piece stays whole.
    std::string mixed;
    for (int i = 0; i < 200; ++i)
        mixed += "\n\xc3\xa9";
    const std::string cut = ShownName(mixed);
    const std::size_t ellipsis = cut.find("\u2026");
    ASSERT_NE(ellipsis, std::string::npos);
    EXPECT_EQ(cut.substr(0, 6), "\\n\xc3\xa9\\n");
    const std::string tail = cut.substr(ellipsis + std::string("\u2026").size());
    EXPECT_TRUE(tail.rfind("\xc3\xa9", 0) == 0 || tail.rfind("\\n", 0) == 0) << tail;
    EXPECT_EQ(cut.find('\n'), std::string::npos);
}

const std::vector<std::string_view> kKeys{"wifi_ssid",   "wifi_password", "aprs_server",
                                          "aprs_port",   "aprs_login",    "aprs_passcode",
                                          "aprs_filter", "max_packets"};

TEST(NearestNameTest, FindsTheOneKeyMeant)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"aprs_filtr", "aprs_filter"},     // a letter left out
        {"aprs_prot", "aprs_port"},        // two swapped
        {"aprs-filter", "aprs_filter"},    // '-' for '_'
        {"APRS_FILTER", "aprs_filter"},    // capitals
        {"wifi_pasword", "wifi_password"}, // a letter left out
        {"wifi_sid", "wifi_ssid"},         //
        {"max_packet", "max_packets"},     //
        {"filter", "aprs_filter"},         // the part after the prefix
        {"passcode", "aprs_passcode"},     //
        {"ssid", "wifi_ssid"},             //
        {"aprs_portt", "aprs_port"},       // a letter added
        {"password", "wifi_password"},     //
        {"colour", std::nullopt},          // nothing close
        {"", std::nullopt},                //
        {"aprs_", std::nullopt},           // as close to every aprs_ key
        {std::string(5000, 'a'), std::nullopt},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(NearestName(typed, kKeys), expected) << typed;
    // Two names equally close: no guess.
    EXPECT_EQ(NearestName("ab", {"ax", "ay"}), std::nullopt);
    EXPECT_EQ(NearestName("--prot", {"--port", "--trace"}), "--port");
    EXPECT_EQ(NearestName("raed", {"read", "write", "set", "ports", "check", "passcode"}), "read");
}

} // namespace

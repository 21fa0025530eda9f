// The field rules: one table that the record layout and every limit come
// from, and the refusal of values the record cannot carry as they are.

#include "protocol/FieldRules.h"
#include "tests/support/WindowDefaults.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace igate {
namespace {

// The fields lie side by side, in order, and fill the record exactly.
TEST(FieldRules, FieldsFillTheRecordInOrder)
{
    std::size_t offset = 0;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldRule &rule = kFieldRules[i];
        EXPECT_EQ(rule.field, i);
        EXPECT_EQ(rule.offset, offset) << rule.key;
        offset += rule.width;
        EXPECT_EQ(FieldForKey(rule.key), rule.field);
        EXPECT_TRUE(keys.insert(rule.key).second) << rule.key;
        // The window never lets more characters in than the field has bytes.
        EXPECT_LE(static_cast<std::size_t>(rule.typingLimit), rule.width) << rule.key;
    }
    EXPECT_EQ(offset, kConfigRecordSize);
    EXPECT_FALSE(FieldForKey("WIFI_SSID"));
    // Every value the window's arrows offer, the record can hold.
    EXPECT_TRUE(kMaxPacketsRecordRange.contains(kMaxPacketsWindowRange.min));
    EXPECT_TRUE(kMaxPacketsRecordRange.contains(kMaxPacketsWindowRange.max));
}

const ConfigTexts &kFine = test::kWindowDefaults;

struct Unencodable
{
    const char *name;
    ConfigTexts texts;
    std::optional<ConfigField> field; // nullopt: the texts can be encoded
    RefusalReason reason;
    const char *marker;
};

// ctest and failures name the case.
void PrintTo(const Unencodable &c, std::ostream *out)
{
    *out << c.name;
}

ConfigTexts With(std::initializer_list<std::pair<ConfigField, std::string>> changes)
{
    ConfigTexts texts = kFine;
    for (const auto &[field, text] : changes)
        texts[field] = text;
    return texts;
}

class FindUnencodable : public ::testing::TestWithParam<Unencodable>
{
};

TEST_P(FindUnencodable, NamesTheFirstFieldThatCannotGoAsItIs)
{
    const Unencodable &c = GetParam();
    const std::optional<FieldRefusal> refusal = FindUnencodableField(c.texts);
    if (!c.field) {
        EXPECT_FALSE(refusal) << refusal->field;
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, *c.field);
    EXPECT_EQ(refusal->reason, c.reason);
    EXPECT_EQ(refusal->marker, c.marker);
    // The message names the field as the window labels it.
    const Message message = DescribeRefusal(*refusal);
    EXPECT_STREQ(message.context, "Record");
    EXPECT_EQ(FormatMessage(message).rfind(RuleOf(*c.field).name, 0), 0U) << FormatMessage(message);
}

using R = RefusalReason;
const std::string k30 = std::string(30, 'S');

INSTANTIATE_TEST_SUITE_P(
    Record, FindUnencodable,
    ::testing::Values(
        Unencodable{"window_defaults", kFine, std::nullopt, R::TooLong, ""},
        Unencodable{"every_field_full",
                    With({{WifiSsid, k30}, {AprsServerPort, "99999"}, {MaxPacketsPerMinute, "-9"}}),
                    std::nullopt, R::TooLong, ""},
        Unencodable{"tab_and_high_bytes", With({{WifiPassword, "a\tb\xe9\xff"}}), std::nullopt,
                    R::TooLong, ""},
        Unencodable{"caret_and_bracket_apart", With({{WifiSsid, "abc]"}, {WifiPassword, "^x"}}),
                    std::nullopt, R::TooLong, ""},
        Unencodable{"marker_in_lower_case_stays_apart", With({{WifiSsid, "^configs^["}}),
                    std::nullopt, R::TooLong, ""},
        Unencodable{"one_byte_too_long", With({{WifiSsid, k30 + "S"}}), WifiSsid, R::TooLong, ""},
        Unencodable{"too_long_in_utf8", With({{AprsLogin, "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9"}}),
                    AprsLogin, R::TooLong, ""},
        Unencodable{"first_in_record_order",
                    With({{AprsFilter, "]^"}, {WifiPassword, std::string(51, 'p')}}), WifiPassword,
                    R::TooLong, ""},
        Unencodable{"line_feed", With({{AprsFilter, "m/50\nr"}}), AprsFilter, R::LineEnd, ""},
        Unencodable{"carriage_return", With({{WifiPassword, "pw\r"}}), WifiPassword, R::LineEnd,
                    ""},
        Unencodable{"zero_byte", With({{AprsServer, std::string("a\0b", 3)}}), AprsServer,
                    R::ZeroByte, ""},
        Unencodable{"max_packets_100", With({{MaxPacketsPerMinute, "100"}}), MaxPacketsPerMinute,
                    R::NotAnInteger, ""},
        Unencodable{"max_packets_minus_10", With({{MaxPacketsPerMinute, "-10"}}),
                    MaxPacketsPerMinute, R::NotAnInteger, ""},
        Unencodable{"max_packets_empty", With({{MaxPacketsPerMinute, ""}}), MaxPacketsPerMinute,
                    R::NotAnInteger, ""},
        Unencodable{"max_packets_plus", With({{MaxPacketsPerMinute, "+5"}}), MaxPacketsPerMinute,
                    R::NotAnInteger, ""},
        Unencodable{"max_packets_hex", With({{MaxPacketsPerMinute, "$A"}}), MaxPacketsPerMinute,
                    R::NotAnInteger, ""},
        Unencodable{"max_packets_minus_alone", With({{MaxPacketsPerMinute, "-"}}),
                    MaxPacketsPerMinute, R::NotAnInteger, ""},
        Unencodable{"end_marker", With({{AprsFilter, "m/50]^"}}), AprsFilter, R::Marker, "]^"},
        Unencodable{"reply_marker", With({{WifiPassword, "x^CONFIGS^[y"}}), WifiPassword, R::Marker,
                    "^CONFIGS^["},
        Unencodable{"write_marker", With({{AprsServer, "^WRITECONFIGS^"}}), AprsServer, R::Marker,
                    "^WRITECONFIGS^"},
        Unencodable{"print_marker", With({{AprsFilter, "^PRINTCONFIGS^"}}), AprsFilter, R::Marker,
                    "^PRINTCONFIGS^"},
        Unencodable{"marker_once_upper_cased", With({{AprsLogin, "^configs^["}}), AprsLogin,
                    R::Marker, "^CONFIGS^["},
        Unencodable{"marker_across_ssid_and_password",
                    With({{WifiSsid, std::string(29, 'S') + "]"}, {WifiPassword, "^x"}}), WifiSsid,
                    R::Marker, "]^"},
        Unencodable{"marker_across_passcode_and_filter",
                    With({{AprsPasscode, "12^CONFIGS"}, {AprsFilter, "^[m/50"}}), AprsPasscode,
                    R::Marker, "^CONFIGS^["},
        Unencodable{"marker_across_filter_and_port",
                    With({{AprsFilter, std::string(49, 'f') + "]"}, {AprsServerPort, "^1"}}),
                    AprsFilter, R::Marker, "]^"}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusalWords
{
    const char *name;
    FieldRefusal refusal;
    const char *whole; // DescribeRefusal
    const char *rule;  // DescribeRefusalRule
};

// ctest and failures name the case.
void PrintTo(const RefusalWords &c, std::ostream *out)
{
    *out << c.name;
}

class DescribeRefusals : public ::testing::TestWithParam<RefusalWords>
{
};

TEST_P(DescribeRefusals, NameTheFieldAndTheRule)
{
    EXPECT_EQ(FormatMessage(DescribeRefusal(GetParam().refusal)), GetParam().whole);
    EXPECT_EQ(FormatMessage(DescribeRefusalRule(GetParam().refusal)), GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    Record, DescribeRefusals,
    ::testing::Values(
        RefusalWords{"too_long",
                     {WifiSsid, R::TooLong, 60, ""},
                     "Wifi SSID cannot be sent to the device: at most 30 bytes, not 60.",
                     "at most 30 bytes, not 60"},
        RefusalWords{"marker",
                     {AprsFilter, R::Marker, 0, "]^"},
                     "APRS-IS Filter Command cannot be sent to the device: holds \"]^\", which "
                     "the device takes for the start or end of a message.",
                     "holds \"]^\", which the device takes for the start or end of a message"},
        RefusalWords{"line_end",
                     {WifiPassword, R::LineEnd, 0, ""},
                     "Wifi Password cannot be sent to the device: holds a line end (CR or LF), "
                     "which the device cannot store.",
                     "holds a line end (CR or LF), which the device cannot store"},
        RefusalWords{"zero_byte",
                     {AprsServer, R::ZeroByte, 0, ""},
                     "APRS-IS Server cannot be sent to the device: holds a zero byte, which the "
                     "device cannot store.",
                     "holds a zero byte, which the device cannot store"},
        RefusalWords{"not_an_integer",
                     {MaxPacketsPerMinute, R::NotAnInteger, 3, ""},
                     "Max Packets TX on Minute cannot be sent to the device: a whole number from "
                     "-9 to 99.",
                     "a whole number from -9 to 99"}),
    [](const auto &info) { return std::string(info.param.name); });

// A box's start value obeys the box's own rules and can be sent as it is.
TEST(FieldRules, StartValuesFitTheirBoxesAndCanBeSent)
{
    for (const FieldRule &rule : kFieldRules) {
        const std::string start = rule.defaultText;
        SCOPED_TRACE(rule.key);
        if (rule.typingLimit > 0) {
            EXPECT_LE(start.size(), static_cast<std::size_t>(rule.typingLimit));
        }
        if (rule.digitsOnly) {
            EXPECT_EQ(DigitsOf(start), start);
        }
        if (rule.isInteger) {
            EXPECT_TRUE(rule.windowRange.contains(std::stoll(start)));
        }
        EXPECT_FALSE(FindUnencodableValue(rule.field, start));
    }
}

struct DigitsCase
{
    const char *typed;
    const char *kept;
};

// ctest and failures show the typed text.
void PrintTo(const DigitsCase &c, std::ostream *out)
{
    *out << '"' << c.typed << '"';
}

class DigitsOnlyBox : public testing::TestWithParam<DigitsCase>
{
};

TEST_P(DigitsOnlyBox, KeepsTheDigitsZeroToNineOnly)
{
    EXPECT_EQ(DigitsOf(GetParam().typed), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitsOnlyBox,
                         testing::Values(DigitsCase{"14580", "14580"}, DigitsCase{"", ""},
                                         DigitsCase{"1 4-5+8e0", "14580"},
                                         DigitsCase{"\xd9\xa1\xd9\xa2"
                                                    "3",
                                                    "3"},                // Arabic-Indic digits
                                         DigitsCase{"\xef\xbc\x97", ""}, // fullwidth 7
                                         DigitsCase{"abc", ""}));

struct StepCase
{
    const char *name;
    std::string shown; // UTF-8
    int last;
    int delta;
    int position;
    bool changed;
};

// ctest and failures name the case.
void PrintTo(const StepCase &c, std::ostream *out)
{
    *out << c.name;
}

class MaxPacketsArrows : public testing::TestWithParam<StepCase>
{
};

// The max-packets arrows (range 0 to 20) step from the number the box shows.
TEST_P(MaxPacketsArrows, StepFromTheShownNumber)
{
    const StepCase &c = GetParam();
    const ArrowStep step = StepArrows(c.shown, c.last, c.delta, kMaxPacketsWindowRange);
    EXPECT_EQ(step.position, c.position);
    EXPECT_EQ(step.changed, c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxPacketsArrows,
    testing::Values(
        StepCase{"down_from_the_start", "20", 20, -1, 19, true},
        StepCase{"up_stops_at_20", "20", 20, +1, 20, false},
        StepCase{"down_stops_at_0", "0", 0, -1, 0, false},
        StepCase{"down_to_0", "1", 20, -1, 0, true}, StepCase{"up_from_0", "0", 20, +1, 1, true},
        StepCase{"read_7_up_shows_8", "7", 20, +1, 8, true},
        StepCase{"read_7_down_shows_6", "7", 20, -1, 6, true},
        StepCase{"leading_zeros", "07", 20, +1, 8, true},
        StepCase{"surrounding_blanks_trimmed", " 7\t", 20, +1, 8, true},
        StepCase{"no_break_and_ideographic_spaces_trimmed",
                 "\u00a0"
                 "7\u3000",
                 20, +1, 8, true},
        StepCase{"line_separator_trimmed", "7\u2028", 20, -1, 6, true},
        StepCase{"zero_width_space_is_no_blank", "7\u200b", 12, +1, 13, true},
        // Not a plain digit string: the arrows step from where they were.
        StepCase{"negative_number", "-5", 12, +1, 13, true},
        StepCase{"letters", "abc", 12, -1, 11, true}, StepCase{"empty", "", 3, -1, 2, true},
        StepCase{"plus_sign", "+5", 12, +1, 13, true},
        StepCase{"blank_inside", "1 2", 12, +1, 13, true},
        StepCase{"trailing_letter", "1x", 12, +1, 13, true},
        StepCase{"hex_notation", "$A", 12, +1, 13, true},
        StepCase{"non_ascii_digit", "\u0667", 12, +1, 13, true}, // Arabic-Indic 7
        StepCase{"negative_last_at_20_up", "-5", 20, +1, 20, false},
        // Digits beyond the range count as the nearest end of it.
        StepCase{"99_down", "99", 15, -1, 19, true},
        StepCase{"99_up_stays", "99", 15, +1, 20, false},
        StepCase{"digits_beyond_any_integer", "123456789012345678901234567890", 3, -1, 19, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace igate

// The settings-file rules without Qt: what a file may carry, what is refused
// and why, and that whatever a device holds survives a trip through a file.

#include "settings/SettingsJson.h"
#include "tests/support/WindowDefaults.h"

#include <gtest/gtest.h>

#include <ostream>

#include <random>
#include <string>

namespace igate {
namespace {

using igate::test::kWindowDefaults;

// The window's defaults as a file with one key's JSON value replaced (or the
// key left out when value is empty), or raw text added before the closing brace.
std::string FileWith(const std::string &key, const std::string &value)
{
    std::string json = "{";
    for (const SettingKey &entry : kSettingKeys) {
        const bool replaced = key == entry.key;
        if (replaced && value.empty())
            continue;
        json += json.size() > 1 ? "," : "";
        json += "\"" + std::string(entry.key) + "\":";
        json += replaced ? value : "\"" + kWindowDefaults[entry.field] + "\"";
    }
    return json + "}";
}

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// A whole file whose SSID fills its field and ends with ssidEnd, and whose
// password starts with passwordStart.
std::string SsidEndingAndPasswordStarting(const std::string &ssidEnd,
                                          const std::string &passwordStart)
{
    std::string json
        = FileWith("wifi_ssid", Quoted(std::string(30 - ssidEnd.size(), 'S') + ssidEnd));
    const std::size_t password = json.find("978675645342");
    return json.replace(password, passwordStart.size(), passwordStart);
}

struct BadInput
{
    const char *name;
    std::string json;
    MissingKeys missing;
    const char *key;  // what the message must name ("" for no key)
    const char *rule; // a part of the message that gives the rule
};

// ctest and failures name the case.
void PrintTo(const BadInput &c, std::ostream *out)
{
    *out << c.name;
}

class BadSettingsJson : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(BadSettingsJson, IsRefusedNamingKeyAndRule)
{
    const BadInput &input = GetParam();
    const SettingsJsonParse parse = ParseSettingsJson(input.json, input.missing);
    EXPECT_FALSE(parse.values);
    const std::string message = FormatMessage(parse.error);
    EXPECT_STREQ(parse.error.context, "SettingsFile");
    EXPECT_NE(message.find(input.key), std::string::npos) << message;
    EXPECT_NE(message.find(input.rule), std::string::npos) << message;
    // The JSON library's own words never reach the user.
    for (const char *library : {"exception", "syntax error", "parse error", "literal", "overflow"})
        EXPECT_EQ(message.find(library), std::string::npos) << message;
}

const std::string k31 = std::string(31, 's');

INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingsJson,
    ::testing::Values(
        // Not a settings object at all.
        BadInput{"not_json", "wifi_ssid=MyWIFI", MissingKeys::Allow, "", "not valid JSON"},
        BadInput{"truncated", R"({"wifi_ssid": "MyW)", MissingKeys::Allow, "", "not valid JSON"},
        BadInput{"trailing_text", "{} {}", MissingKeys::Allow, "", "not valid JSON"},
        BadInput{"top_level_array", R"(["MyWIFI"])", MissingKeys::Allow, "", "one JSON object"},
        BadInput{"top_level_text", R"("MyWIFI")", MissingKeys::Allow, "", "one JSON object"},
        BadInput{"too_large", "{" + std::string(kMaxSettingsJsonBytes, ' ') + "}",
                 MissingKeys::Allow, "", "larger than 65536 bytes"},
        // Keys.
        BadInput{"unknown_key", R"({"colour": "x"})", MissingKeys::Allow, "\"colour\"",
                 "unknown key (the keys are wifi_ssid, wifi_password, aprs_server, aprs_port"},
        BadInput{"misspelt_key", R"({"aprs_filtr": "x"})", MissingKeys::Allow, "\"aprs_filtr\"",
                 "unknown key; did you mean aprs_filter? (the keys are wifi_ssid,"},
        BadInput{"key_in_capitals", R"({"WIFI_SSID": "x"})", MissingKeys::Allow, "WIFI_SSID",
                 "did you mean wifi_ssid?"},
        BadInput{"key_with_a_line_end", R"({"wifi\nssid": "x"})", MissingKeys::Allow,
                 "\"wifi\\nssid\"", "did you mean wifi_ssid?"},
        // Syntax errors: where (line and column, in characters), what was
        // wrong and what was expected, in the program's words.
        BadInput{"missing_comma", "{\n  \"wifi_ssid\": \"x\"\n  \"aprs_port\": \"1\"\n}",
                 MissingKeys::Allow, "",
                 "not valid JSON at line 3, column 3: expected \",\" or \"}\""},
        BadInput{"trailing_comma", "{\"wifi_ssid\": \"x\",\n}", MissingKeys::Allow, "",
                 "not valid JSON at line 2, column 1: expected a key in double quotes"},
        BadInput{"missing_colon", "{\"wifi_ssid\" \"x\"}", MissingKeys::Allow, "",
                 "at line 1, column 14: expected \":\""},
        BadInput{"single_quotes", "{'wifi_ssid': 'x'}", MissingKeys::Allow, "",
                 "at line 1, column 2: a word that is no JSON value (texts go in double quotes); "
                 "expected a key in double quotes"},
        BadInput{"ends_early", "{\"wifi_ssid\": \"\u00e9\"", MissingKeys::Allow, "",
                 "at line 1, column 18: the text ends too early; expected \",\" or \"}\""},
        BadInput{"tab_in_text", "{\"wifi_ssid\": \"a\tb\"}", MissingKeys::Allow, "",
                 "at line 1, column 17: a text in quotes holds a control character"},
        BadInput{"unknown_escape", R"({"wifi_ssid": "\q"})", MissingKeys::Allow, "",
                 "a backslash starts no escape that JSON knows"},
        BadInput{"text_after_the_object", "{}\n{}", MissingKeys::Allow, "",
                 "at line 2, column 1: expected the end of the text"},
        BadInput{"empty_file", "", MissingKeys::Allow, "",
                 "at line 1, column 1: the text ends too early; expected a value"},
        // Numbers no field can hold: which key, and its rule.
        BadInput{"passcode_beyond_64_bits", FileWith("aprs_passcode", "18446744073709551616"),
                 MissingKeys::Refuse, "aprs_passcode", "at most 10 bytes, not 20"},
        BadInput{"passcode_beyond_double", FileWith("aprs_passcode", "1e400"), MissingKeys::Refuse,
                 "aprs_passcode",
                 "the number 1e400 is too large: the device keeps at most 10 digits"},
        BadInput{"port_far_below", FileWith("aprs_port", "-1e400"), MissingKeys::Refuse,
                 "aprs_port", "the number -1e400 is too large: the device keeps at most 5 digits"},
        BadInput{"whole_but_huge", FileWith("aprs_port", "1e20"), MissingKeys::Refuse, "aprs_port",
                 "the number 1e20 is too large"},
        BadInput{"max_packets_beyond_double", FileWith("max_packets", "1e400"), MissingKeys::Refuse,
                 "max_packets", "1e400 is not a whole number from -9 to 99"},
        BadInput{"huge_number_for_text", FileWith("wifi_ssid", "1e400"), MissingKeys::Refuse,
                 "wifi_ssid", "must be a text in quotes"},
        BadInput{"huge_number_alone", "1e400", MissingKeys::Allow, "", "one JSON object"},
        BadInput{"missing_key", FileWith("aprs_filter", ""), MissingKeys::Refuse, "aprs_filter",
                 "missing"},
        BadInput{"duplicate_key", R"({"aprs_login": "N0CALL", "aprs_login": "X"})",
                 MissingKeys::Allow, "aprs_login", "given twice"},
        // Wrong types.
        BadInput{"number_for_text", FileWith("wifi_ssid", "12"), MissingKeys::Refuse, "wifi_ssid",
                 "must be a text in quotes"},
        BadInput{"bool_for_number", FileWith("aprs_port", "true"), MissingKeys::Refuse, "aprs_port",
                 "text in quotes or a whole number"},
        BadInput{"null_value", R"({"aprs_login": null})", MissingKeys::Allow, "aprs_login",
                 "text in quotes"},
        BadInput{"array_value", R"({"aprs_filter": ["m/50"]})", MissingKeys::Allow, "aprs_filter",
                 "text in quotes"},
        BadInput{"fraction", FileWith("max_packets", "2.5"), MissingKeys::Refuse, "max_packets",
                 "whole number"},
        BadInput{"fraction_for_text", FileWith("aprs_filter", "2.5"), MissingKeys::Refuse,
                 "aprs_filter", "must be a text in quotes"},
        BadInput{"top_level_number", "2.5", MissingKeys::Allow, "", "one JSON object"},
        // Values in braces.
        BadInput{"braces_without_hex", R"({"wifi_ssid": {}})", MissingKeys::Allow, "wifi_ssid",
                 "{\"hex\": \"...\"}"},
        BadInput{"braces_other_key", R"({"wifi_ssid": {"text": "x"}})", MissingKeys::Allow,
                 "wifi_ssid", "only \"hex\""},
        BadInput{"hex_twice", R"({"wifi_ssid": {"hex": "41", "hex": "42"}})", MissingKeys::Allow,
                 "wifi_ssid", "only \"hex\""},
        BadInput{"hex_not_hex", R"({"wifi_ssid": {"hex": "4g"}})", MissingKeys::Allow, "wifi_ssid",
                 "pairs of hex digits"},
        BadInput{"hex_odd_length", R"({"wifi_ssid": {"hex": "414"}})", MissingKeys::Allow,
                 "wifi_ssid", "pairs of hex digits"},
        BadInput{"hex_as_number", R"({"wifi_ssid": {"hex": 41}})", MissingKeys::Allow, "wifi_ssid",
                 "\"hex\" must be a text"},
        BadInput{"hex_nested", R"({"wifi_ssid": {"hex": {"hex": "41"}}})", MissingKeys::Allow,
                 "wifi_ssid", "\"hex\" must be a text"},
        // Values the record cannot carry.
        BadInput{"too_long", FileWith("aprs_server", Quoted(k31)), MissingKeys::Refuse,
                 "aprs_server", "at most 30 bytes, not 31"},
        BadInput{"too_long_in_utf8",
                 FileWith("aprs_login", Quoted("\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9")),
                 MissingKeys::Refuse, "aprs_login", "at most 10 bytes, not 12"},
        BadInput{"too_long_as_hex", R"({"aprs_port": {"hex": "313435383030"}})", MissingKeys::Allow,
                 "aprs_port", "at most 5 bytes, not 6"},
        BadInput{"end_marker", FileWith("aprs_filter", Quoted("m/50]^")), MissingKeys::Refuse,
                 "aprs_filter", "\"]^\""},
        BadInput{"reply_marker", FileWith("wifi_ssid", Quoted("^CONFIGS^[")), MissingKeys::Refuse,
                 "wifi_ssid", "\"^CONFIGS^[\""},
        BadInput{"write_marker_once_upper_cased", R"({"aprs_login": "^writeconfigs^"})",
                 MissingKeys::Allow, "aprs_login", "at most 10 bytes"},
        BadInput{"print_marker", FileWith("wifi_password", Quoted("^PRINTCONFIGS^")),
                 MissingKeys::Refuse, "wifi_password", "\"^PRINTCONFIGS^\""},
        BadInput{"marker_across_two_fields", SsidEndingAndPasswordStarting("]", "^"),
                 MissingKeys::Refuse, "wifi_ssid", "\"]^\""},
        BadInput{"line_feed", FileWith("aprs_filter", Quoted("m/50\\nr/1/2/3")),
                 MissingKeys::Refuse, "aprs_filter", "line end"},
        BadInput{"carriage_return", R"({"wifi_password": "ab\rcd"})", MissingKeys::Allow,
                 "wifi_password", "line end"},
        BadInput{"zero_byte", R"({"wifi_ssid": "a\u0000b"})", MissingKeys::Allow, "wifi_ssid",
                 "zero byte"},
        BadInput{"zero_byte_as_hex", R"({"wifi_ssid": {"hex": "6100"}})", MissingKeys::Allow,
                 "wifi_ssid", "zero byte"},
        BadInput{"max_packets_above", FileWith("max_packets", "100"), MissingKeys::Refuse,
                 "max_packets", "a whole number from -9 to 99"},
        BadInput{"max_packets_below", FileWith("max_packets", Quoted("-10")), MissingKeys::Refuse,
                 "max_packets", "from -9 to 99"},
        BadInput{"max_packets_empty", FileWith("max_packets", Quoted("")), MissingKeys::Refuse,
                 "max_packets", "from -9 to 99"},
        BadInput{"max_packets_hex", FileWith("max_packets", Quoted("$A")), MissingKeys::Refuse,
                 "max_packets", "from -9 to 99"},
        BadInput{"max_packets_space", FileWith("max_packets", Quoted(" 5")), MissingKeys::Refuse,
                 "max_packets", "from -9 to 99"},
        // Text that is not UTF-8.
        BadInput{"raw_byte_in_value", "{\"wifi_password\": \"caf\xe9\"}", MissingKeys::Allow,
                 "wifi_password", "not valid UTF-8 text; write bytes that are not UTF-8 as"},
        BadInput{"raw_byte_in_hex_object", "{\"wifi_ssid\": {\"hex\": \"\xff\"}}",
                 MissingKeys::Allow, "wifi_ssid", "not valid UTF-8"},
        BadInput{"raw_byte_in_key", "{\"wifi_ssid\": \"x\", \"k\xe9y\": \"y\"}", MissingKeys::Allow,
                 "", "not valid UTF-8 text at line 1, column 22"},
        BadInput{"surrogate_half_encoded", "{\"wifi_ssid\": \"\xed\xa0\x80\"}", MissingKeys::Allow,
                 "wifi_ssid", "not valid UTF-8"}),
    [](const auto &info) { return std::string(info.param.name); });

struct GoodValue
{
    const char *name;
    std::string json; // the JSON value of key
    const char *key;
    std::string expected; // the bytes taken
};

// ctest and failures name the case.
void PrintTo(const GoodValue &c, std::ostream *out)
{
    *out << c.name;
}

class GoodSettingsJson : public ::testing::TestWithParam<GoodValue>
{
};

// Every value a device may hold is taken, and comes back the same from a file.
TEST_P(GoodSettingsJson, IsTakenAsItIsAndFormatsBack)
{
    const GoodValue &value = GetParam();
    const SettingsJsonParse parse
        = ParseSettingsJson(FileWith(value.key, value.json), MissingKeys::Refuse);
    ASSERT_TRUE(parse.values) << FormatMessage(parse.error);
    const ConfigField field = *FieldForKey(value.key);
    EXPECT_EQ((*parse.values)[field], value.expected);

    ConfigTexts texts = kWindowDefaults;
    texts[field] = value.expected;
    const SettingsJsonParse again
        = ParseSettingsJson(FormatSettingsJson(texts), MissingKeys::Refuse);
    ASSERT_TRUE(again.values) << FormatMessage(again.error);
    EXPECT_EQ((*again.values)[field], value.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GoodSettingsJson,
    ::testing::Values(
        GoodValue{"port_with_letters", Quoted("14a80"), "aprs_port", "14a80"},
        GoodValue{"port_as_number", "14580", "aprs_port", "14580"},
        GoodValue{"port_as_whole_float", "14580.0", "aprs_port", "14580"},
        GoodValue{"passcode_negative_number", "-2", "aprs_passcode", "-2"},
        GoodValue{"passcode_as_exponent", "1e3", "aprs_passcode", "1000"},
        GoodValue{"passcode_ten_digits", "9999999999", "aprs_passcode", "9999999999"},
        GoodValue{"max_packets_top", "99", "max_packets", "99"},
        GoodValue{"max_packets_bottom", Quoted("-9"), "max_packets", "-9"},
        GoodValue{"max_packets_zero_filled", Quoted("05"), "max_packets", "05"},
        GoodValue{"tab", Quoted("a\\tb"), "wifi_ssid", "a\tb"},
        GoodValue{"other_control_byte", Quoted("a\\u001fb"), "wifi_ssid",
                  "a\x1f"
                  "b"},
        GoodValue{"spaces_around", Quoted(" x "), "wifi_password", " x "},
        GoodValue{"escapes", Quoted("\\\"q\\\" \\\\ \\/"), "wifi_password", "\"q\" \\ /"},
        GoodValue{"full_width_utf8", Quoted("\u00e9\u00e9\u00e9\u00e9\u00e9"), "aprs_login",
                  "\u00e9\u00e9\u00e9\u00e9\u00e9"},
        GoodValue{"caret_alone", Quoted("^a]b[c^"), "aprs_filter", "^a]b[c^"},
        GoodValue{"empty_text", Quoted(""), "wifi_password", ""},
        GoodValue{"unicode_escape", Quoted("Caf\\u00e9 \u00e9"), "wifi_ssid", "Caf\u00e9 \u00e9"},
        GoodValue{"hex_lower", R"({"hex": "e9ff41"})", "wifi_password",
                  "\xe9\xff"
                  "A"},
        GoodValue{"hex_upper", R"({"hex": "E9746531"})", "wifi_password", "\xe9te1"}),
    [](const auto &info) { return std::string(info.param.name); });

// For "set" a file may give some keys only: those are taken, the others stay
// unset.
TEST(SettingsJsonSome, TakesTheKeysGivenAndLeavesTheOthersUnset)
{
    SettingValues filterOnly;
    filterOnly[AprsFilter] = "m/50";
    const std::pair<const char *, SettingValues> cases[] = {
        {R"({"aprs_filter": "m/50"})", filterOnly},
        {"{}", SettingValues{}},
    };
    for (const auto &[json, expected] : cases) {
        const SettingsJsonParse parse = ParseSettingsJson(json, MissingKeys::Allow);
        ASSERT_TRUE(parse.values) << json << ": " << FormatMessage(parse.error);
        EXPECT_EQ(*parse.values, expected) << json;
    }
}

// Every byte but the three the device cannot store, and every number the
// record holds, goes through a file unchanged.
TEST(SettingsJsonRange, EveryStorableByteAndEveryRecordNumberIsTaken)
{
    ConfigTexts texts = kWindowDefaults;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '\n' || byte == '\r')
            continue;
        texts[WifiPassword] = "<" + std::string(1, static_cast<char>(byte)) + ">";
        const SettingsJsonParse parse
            = ParseSettingsJson(FormatSettingsJson(texts), MissingKeys::Refuse);
        ASSERT_TRUE(parse.values) << byte << ": " << FormatMessage(parse.error);
        EXPECT_EQ((*parse.values)[WifiPassword], texts[WifiPassword]) << byte;
    }
    for (int packets = kMaxPacketsRecordRange.min; packets <= kMaxPacketsRecordRange.max;
         ++packets) {
        texts[MaxPacketsPerMinute] = std::to_string(packets);
        const SettingsJsonParse parse
            = ParseSettingsJson(FormatSettingsJson(texts), MissingKeys::Refuse);
        ASSERT_TRUE(parse.values) << packets << ": " << FormatMessage(parse.error);
        EXPECT_EQ((*parse.values)[MaxPacketsPerMinute], texts[MaxPacketsPerMinute]);
    }
}

TEST(SettingsJsonFormat, WritesUtf8AsTextAndOtherBytesAsLowerCaseHex)
{
    ConfigTexts texts = kWindowDefaults;
    texts[WifiSsid] = "Caf\u00e9 \"x\"";
    texts[WifiPassword] = "\xe9\xAB";
    EXPECT_EQ(FormatSettingsJson(texts), "{\n"
                                         "    \"wifi_ssid\": \"Caf\u00e9 \\\"x\\\"\",\n"
                                         "    \"wifi_password\": {\"hex\": \"e9ab\"},\n"
                                         "    \"aprs_server\": \"brazil.aprs2.net\",\n"
                                         "    \"aprs_port\": \"14580\",\n"
                                         "    \"aprs_login\": \"PY0XYZ-10\",\n"
                                         "    \"aprs_passcode\": \"60718\",\n"
                                         "    \"aprs_filter\": \"t/poim/PY0XYZ-10/80\",\n"
                                         "    \"max_packets\": \"20\"\n"
                                         "}\n");
}

// A record as this tool writes it: each text field any bytes but zero (a
// read never sees one) and without blanks at its ends (a read trims them),
// filled with spaces; the login in capitals; max packets -9 to 99.
std::string RandomRecord(std::mt19937 &random)
{
    // Bytes that matter are drawn often: markers' characters, line ends, non-UTF-8.
    const std::string special = "]^[\t\x7f\x80\xbf\xc3\xe9\xed\xf4\xff";
    std::uniform_int_distribution<int> coin(0, 7);
    std::uniform_int_distribution<int> printable(33, 126);
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::uniform_int_distribution<std::size_t> pick(0, special.size() - 1);
    std::string record;
    for (const FieldRule &rule : kFieldRules) {
        if (rule.field == MaxPacketsPerMinute) {
            const int value = std::uniform_int_distribution<int>(-9, 99)(random);
            const std::string digits = std::to_string(value);
            record += std::string(2 - digits.size(), '0') + digits;
            continue;
        }
        const std::size_t length
            = std::uniform_int_distribution<std::size_t>(0, rule.width)(random);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            const int kind = coin(random);
            char c = static_cast<char>(kind == 0   ? special[pick(random)]
                                       : kind == 1 ? anyByte(random)
                                                   : printable(random));
            const bool end = i == 0 || i + 1 == length;
            if (end && static_cast<unsigned char>(c) <= 32)
                c = 'E';
            if (rule.upperCase && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            text += c;
        }
        record += text + std::string(rule.width - length, ' ');
    }
    return record;
}

// Read, save to a file, load the file, write: the same record goes to the
// device, or the file is refused naming the field that cannot go back as it is.
TEST(SettingsJsonProperty, WhatADeviceHoldsComesBackByteForByteOrIsRefusedByName)
{
    std::mt19937 random(20240611);
    int refused = 0;
    int nonUtf8 = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string record = RandomRecord(random);
        ASSERT_EQ(record.size(), kConfigRecordSize);
        const DecodedRecord read = DecodeConfigRecord(record);
        ASSERT_EQ(read.status, DecodeStatus::Ok);
        const std::string file = FormatSettingsJson(read.texts);
        const SettingsJsonParse parse = ParseSettingsJson(file, MissingKeys::Refuse);
        const auto unencodable = FindUnencodableField(read.texts);
        if (!parse.values) {
            ++refused;
            const std::string message = FormatMessage(parse.error);
            ASSERT_TRUE(unencodable) << message << "\n" << file;
            // The message starts with the key of a field that cannot go back as it is.
            const auto field = FieldForKey(message.substr(0, message.find(':')));
            ASSERT_TRUE(field) << message;
            EXPECT_TRUE(FindUnencodableValue(*field, read.texts[*field])
                        || unencodable->field == *field)
                << message;
            continue;
        }
        ASSERT_FALSE(unencodable) << file;
        ConfigTexts loaded;
        for (std::size_t i = 0; i < kFieldCount; ++i)
            loaded[i] = (*parse.values)[i].value();
        nonUtf8 += file.find("\"hex\"") != std::string::npos;
        ASSERT_EQ(EncodeConfigRecord(loaded), record) << file;
    }
    // Both outcomes were seen often enough to mean something.
    EXPECT_GT(refused, 300);
    EXPECT_GT(3000 - refused, 300);
    EXPECT_GT(nonUtf8, 100);
}

} // namespace
} // namespace igate

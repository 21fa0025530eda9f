// The configuration record, the device messages and the reply search, checked
// against byte fixtures written out by hand.

#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace std::string_literals;

namespace igate {
namespace {

// The window's defaults as the device stores them: every field padded to its
// width, the login in capitals, the packet count zero-filled to two digits.
constexpr char kDefaultRecord[] = "MyWIFI                        "
                                  "978675645342                                      "
                                  "brazil.aprs2.net              "
                                  "PY0XYZ-10 "
                                  "60718     "
                                  "t/poim/PY0XYZ-10/80                               "
                                  "14580"
                                  "20";
static_assert(sizeof(kDefaultRecord) - 1 == 187, "the record fixture must be 187 bytes");

ConfigTexts DefaultTexts()
{
    return {"MyWIFI",
            "978675645342",
            "brazil.aprs2.net",
            "py0xyz-10",
            "60718",
            "t/poim/PY0XYZ-10/80",
            "14580",
            "20"};
}

// The defaults with one field changed.
ConfigTexts DefaultsWith(std::size_t field, const std::string &text)
{
    ConfigTexts texts = DefaultTexts();
    texts[field] = text;
    return texts;
}

// The first 185 bytes of kDefaultRecord: a payload up to the packet count.
std::string DefaultRecordWithout8()
{
    return std::string(kDefaultRecord, 185);
}

// ---------------------------------------------------------------------------
// Layout and encoding

TEST(EncodeConfigRecord, WindowDefaultsGiveTheStoredRecord)
{
    const std::string record = EncodeConfigRecord(DefaultTexts());
    ASSERT_EQ(record.size(), 187u);
    EXPECT_EQ(record, kDefaultRecord);
}

TEST(BuildWriteFrame, WrapsTheRecordInWriteMarkers)
{
    const std::string frame = BuildWriteFrame(DefaultTexts());
    ASSERT_EQ(frame.size(), 218u);
    EXPECT_EQ(frame, "^WRITECONFIGS^["s + kDefaultRecord + "]^WRITECONFIGS^\n");
}

TEST(PrintRequest, IsTheFifteenByteCommand)
{
    EXPECT_EQ(PrintRequest(), "^PRINTCONFIGS^\n");
}

TEST(EncodeConfigRecord, PacketCountIsZeroFilledOnlyWhenShort)
{
    const std::pair<const char *, const char *> cases[] = {
        {"5", "05"}, {"0", "00"}, {"", "00"}, {"-5", "-5"}, {"99", "99"}, {"20", "20"},
    };
    for (const auto &[text, written] : cases) {
        SCOPED_TRACE(text);
        const std::string record = EncodeConfigRecord(DefaultsWith(MaxPacketsPerMinute, text));
        ASSERT_EQ(record.size(), 187u);
        EXPECT_EQ(record.substr(0, 185), DefaultRecordWithout8());
        EXPECT_EQ(record.substr(185), written);
    }
}

TEST(EncodeConfigRecord, FieldTextsAreWrittenAsTyped)
{
    struct Case
    {
        const char *what;
        std::size_t field;
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"leading spaces stay", WifiSsid, "  net", "  net" + std::string(25, ' ')},
        {"empty text is all fill", AprsPasscode, "", "          "},
        {"full width is unchanged", AprsServerPort, "65535", "65535"},
        {"only a-z are upper-cased", AprsLogin, "`az{\xC3\xA9-1", "`AZ{\xC3\xA9-1  "},
        {"password keeps its case", WifiPassword, "aBc", "aBc" + std::string(47, ' ')},
        {"control bytes are kept", AprsFilter, "a\tb\r", "a\tb\r" + std::string(46, ' ')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigTexts texts = DefaultsWith(c.field, c.text);
        const std::string record = EncodeConfigRecord(texts);
        ASSERT_EQ(record.size(), 187u);
        const FieldRule &layout = kFieldRules[c.field];
        EXPECT_EQ(record.substr(layout.offset, layout.width), c.written);
        // The other fields stay where they were.
        EXPECT_EQ(record.substr(0, layout.offset), std::string(kDefaultRecord, layout.offset));
        EXPECT_EQ(record.substr(layout.offset + layout.width),
                  std::string(kDefaultRecord + layout.offset + layout.width));
    }
}

// A text with more bytes than its field (multi-byte characters in a text the
// window accepted) is cut at a character boundary, and the record keeps its
// layout.
TEST(EncodeConfigRecord, OverlongTextIsCutAtACharacterBoundary)
{
    const std::string e = "\xC3\xA9";            // 2 bytes
    const std::string euro = "\xE2\x82\xAC";     // 3 bytes
    const std::string note = "\xF0\x9D\x84\x9E"; // 4 bytes
    const std::string a29(29, 'a');
    const std::string a28(28, 'a');
    struct Case
    {
        const char *what;
        std::size_t field;
        std::string text;
        std::string written;
    };
    std::string fifteenE;
    for (int i = 0; i < 15; ++i)
        fifteenE += e;
    const Case cases[] = {
        {"2-byte char straddles the end", WifiSsid, "a" + fifteenE,
         "a" + fifteenE.substr(0, 28) + " "},
        {"2-byte chars one too many", WifiSsid, fifteenE + e, fifteenE},
        {"3-byte char straddles the end", WifiSsid, a28 + euro, a28 + "  "},
        {"4-byte char straddles the end", WifiSsid, a28 + note, a28 + "  "},
        {"4-byte char fits exactly", AprsLogin, "abcdef" + note + "x", "ABCDEF" + note},
        {"invalid bytes count alone", WifiSsid, a29 + "\xFF\xFE", a29 + "\xFF"},
        {"broken sequence counts bytewise", WifiSsid, a28 + "\xE2\x82" + "b", a28 + "\xE2\x82"},
        {"stray continuation byte", WifiSsid, a29 + "\x80\x80", a29 + "\x80"},
        {"overlong form is not a character", WifiSsid, a29 + "\xC0\xAF", a29 + "\xC0"},
        {"surrogate is not a character", WifiSsid, a28 + "\xED\xA0\x80", a28 + "\xED\xA0"},
        {"overlong 3-byte form", WifiSsid, a28 + "\xE0\x80\xAF", a28 + "\xE0\x80"},
        {"beyond U+10FFFF", WifiSsid, std::string(27, 'a') + "\xF4\x90\x80\x80",
         std::string(27, 'a') + "\xF4\x90\x80"},
        {"packet count", MaxPacketsPerMinute, "100", "10"},
        {"packet count with a 2-byte char", MaxPacketsPerMinute, "1" + e, "01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigTexts texts = DefaultsWith(c.field, c.text);
        const std::string record = EncodeConfigRecord(texts);
        ASSERT_EQ(record.size(), 187u);
        const FieldRule &layout = kFieldRules[c.field];
        EXPECT_EQ(record.substr(layout.offset, layout.width), c.written);
        EXPECT_EQ(BuildWriteFrame(texts).size(), 218u);

        const std::optional<FieldRefusal> refusal = FindUnencodableField(texts);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->field, c.field);
        // Max packets must be a number the record can hold before its length counts.
        EXPECT_EQ(refusal->reason, c.field == MaxPacketsPerMinute ? RefusalReason::NotAnInteger
                                                                  : RefusalReason::TooLong);
        EXPECT_EQ(refusal->bytes, c.text.size());
    }
}

TEST(FindUnencodableField, NamesTheFirstFieldThatDoesNotFit)
{
    std::string thirtyBytes;
    for (int i = 0; i < 15; ++i)
        thirtyBytes += "\xC3\xA9";

    ConfigTexts texts = DefaultTexts();
    texts[WifiSsid] = thirtyBytes; // exactly full: fits
    EXPECT_FALSE(FindUnencodableField(texts).has_value());

    texts[AprsFilter] = std::string(51, 'f');
    texts[WifiPassword] = std::string(50, 'p') + "\xC3\xA9";
    const std::optional<FieldRefusal> refusal = FindUnencodableField(texts);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, std::size_t{WifiPassword});
    EXPECT_EQ(refusal->reason, RefusalReason::TooLong);
    EXPECT_EQ(refusal->bytes, 52u);
}

// ---------------------------------------------------------------------------
// SplitText

struct SplitCase
{
    const char *what;
    std::string text;
    std::string separator;
    int limit;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.what;
}

class SplitTextTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTextTest, GivesThePieces)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(SplitText(c.text, c.separator, c.limit), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    ::testing::Values(
        SplitCase{"two pieces", "a^b", "^", 0, {"a", "b"}},
        SplitCase{"edges and neighbours", "^a^^b^", "^", 0, {"", "a", "", "b"}},
        SplitCase{"separator alone", "^", "^", 0, {""}},
        SplitCase{"separator twice", "^^", "^", 0, {"", ""}},
        SplitCase{"no separator", "abc", "^", 0, {"abc"}}, SplitCase{"empty text", "", "^", 0, {}},
        SplitCase{"empty separator", "a^b", "", 0, {"a^b"}},
        SplitCase{"empty separator keeps a zero byte", "a\0b"s, "", 0, {"a\0b"s}},
        SplitCase{"limit 1", "a^b^c", "^", 1, {"a^b^c"}},
        SplitCase{"limit 2", "a^b^c", "^", 2, {"a", "b^c"}},
        SplitCase{"limit 2 with trailing separator", "a^", "^", 2, {"a"}},
        SplitCase{"limit 2 keeps the rest whole", "^^", "^", 2, {"", "^"}},
        SplitCase{"limit above the count", "a^b", "^", 5, {"a", "b"}},
        SplitCase{"negative limit", "a^b", "^", -1, {}},
        SplitCase{"zero byte ends the scan", "a^b\0^c"s, "^", 0, {"a", "b"}},
        SplitCase{"zero byte first", "\0a^b"s, "^", 0, {}},
        SplitCase{"separator after the zero byte", "ab\0^c"s, "^", 0, {"ab"}},
        SplitCase{"multi-byte separator", "x]^y]^", "]^", 0, {"x", "y"}},
        SplitCase{"overlapping occurrences", "aaa", "aa", 0, {"", "a"}},
        SplitCase{"separator longer than text", "abc", "abcd", 0, {"abc"}},
        SplitCase{"reply marker", "noise^CONFIGS^[rec]^", "^CONFIGS^[", 0, {"noise", "rec]^"}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        std::string name = info.param.what;
        for (char &c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

// ---------------------------------------------------------------------------
// Finding the reply in the receive buffer

struct ReplyCase
{
    const char *what;
    std::string buffer;
    ReplyStatus status;
    std::string payload;
    bool complete = false; // the first reply has its end marker
};

void PrintTo(const ReplyCase &c, std::ostream *os)
{
    *os << c.what;
}

class ExtractConfigReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(ExtractConfigReplyTest, FindsThePayload)
{
    const ReplyCase &c = GetParam();
    const ReplyExtraction reply = ExtractConfigReply(c.buffer);
    EXPECT_EQ(reply.status, c.status);
    if (c.status == ReplyStatus::Payload) {
        EXPECT_EQ(reply.payload, c.payload);
    }
    // The poll tick waits exactly until extraction has something to say.
    EXPECT_EQ(HasConfigReply(c.buffer), c.status != ReplyStatus::NoReply);
    // A read ends early only when waiting could not change the payload.
    EXPECT_EQ(HasCompleteConfigReply(c.buffer), c.complete);
}

const std::string kBootNoise
    = "\r\nets Jun  8 2016 00:22:57\r\n\r\nrst:0x1 (POWERON_RESET),boot:0x13"
      "\r\nload:0x3fff0018,len:4\r\n^CONF ^ ]^ iGate starting\r\n";
const std::string kOtherRecord(187, 'Z');

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractConfigReplyTest,
    ::testing::Values(
        ReplyCase{"reply_alone", "^CONFIGS^["s + kDefaultRecord + "]^", ReplyStatus::Payload,
                  kDefaultRecord, true},
        ReplyCase{"start_up_noise_first",
                  kBootNoise + "^CONFIGS^[" + kDefaultRecord + "]^\r\nready\r\n",
                  ReplyStatus::Payload, kDefaultRecord, true},
        ReplyCase{"two_replies_first_used",
                  "^CONFIGS^["s + kDefaultRecord + "]^\r\n^CONFIGS^[" + kOtherRecord + "]^",
                  ReplyStatus::Payload, kDefaultRecord, true},
        ReplyCase{"end_marker_missing", kBootNoise + "^CONFIGS^[" + kDefaultRecord + "\r\n",
                  ReplyStatus::Payload, kDefaultRecord + "\r\n"s},
        ReplyCase{"next_start_marker_ends_reply", "^CONFIGS^[abc^CONFIGS^[def]^",
                  ReplyStatus::Payload, "abc"},
        ReplyCase{"empty_payload", "^CONFIGS^[]^", ReplyStatus::Payload, "", true},
        ReplyCase{"lone_bracket_in_payload", "^CONFIGS^[a]b^c]^", ReplyStatus::Payload, "a]b^c",
                  true},
        ReplyCase{"adjacent_start_markers",
                  kBootNoise + "^CONFIGS^[^CONFIGS^[" + kDefaultRecord + "]^", ReplyStatus::BadData,
                  ""},
        ReplyCase{"start_marker_at_the_end", kBootNoise + "^CONFIGS^[", ReplyStatus::NoReply, ""},
        ReplyCase{"start_marker_cut_short", kBootNoise + "^CONFIGS^", ReplyStatus::NoReply, ""},
        ReplyCase{"lower_case_marker", "^configs^[" + kOtherRecord + "]^", ReplyStatus::NoReply,
                  ""},
        ReplyCase{"noise_only", kBootNoise, ReplyStatus::NoReply, ""},
        ReplyCase{"empty_buffer", "", ReplyStatus::NoReply, ""},
        ReplyCase{"end_marker_cut_short", "^CONFIGS^[abc]", ReplyStatus::Payload, "abc]"},
        ReplyCase{"zero_byte_hides_the_end_marker", "^CONFIGS^[abc\0]^"s, ReplyStatus::Payload,
                  "abc"}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.what); });

// The buffer collects everything the device prints during a read; a reply at
// the end of a long buffer full of near-markers is still found in one pass.
TEST(ExtractConfigReply, LongBufferFullOfPartialMarkers)
{
    std::string buffer;
    for (int i = 0; i < 100000; ++i)
        buffer += "^CONFIGS^";
    buffer += "^CONFIGS^[";
    buffer += kDefaultRecord;
    buffer += "]^";
    buffer += std::string(100000, '^');

    ASSERT_TRUE(HasConfigReply(buffer));
    const ReplyExtraction reply = ExtractConfigReply(buffer);
    EXPECT_EQ(reply.status, ReplyStatus::Payload);
    EXPECT_EQ(reply.payload, kDefaultRecord);
}

// ---------------------------------------------------------------------------
// Decoding a payload into the fields

TEST(DecodeConfigRecord, StoredRecordGivesTheWindowTexts)
{
    const DecodedRecord decoded = DecodeConfigRecord(kDefaultRecord);
    ASSERT_EQ(decoded.status, DecodeStatus::Ok);
    EXPECT_EQ(decoded.texts, StoredTexts(DefaultTexts()));
    EXPECT_EQ(decoded.texts[AprsLogin], "PY0XYZ-10");
}

TEST(DecodeConfigRecord, FullWidthNeighboursDoNotBleed)
{
    const std::string ssid = "Wifi-Net-0123456789-abcdefghij";
    const std::string password = "pass-0123456789-0123456789-0123456789-0123456789-x";
    const std::string filter = "r/-23.5/-46.6/50 b/PY0XYZ* t/poimqstunw/PY0XYZ/123";
    ASSERT_EQ(ssid.size(), 30u);
    ASSERT_EQ(password.size(), 50u);
    ASSERT_EQ(filter.size(), 50u);
    const std::string payload = ssid + password + "brazil.aprs2.net              " + "PY0XYZ-10 "
                                + "60718     " + filter + "14580" + "20";
    ASSERT_EQ(payload.size(), 187u);

    const DecodedRecord decoded = DecodeConfigRecord(payload);
    ASSERT_EQ(decoded.status, DecodeStatus::Ok);
    EXPECT_EQ(decoded.texts[WifiSsid], ssid);
    EXPECT_EQ(decoded.texts[WifiPassword], password);
    EXPECT_EQ(decoded.texts[AprsFilter], filter);
    EXPECT_EQ(decoded.texts[AprsServerPort], "14580");
}

TEST(DecodeConfigRecord, TrimsBlanksAndControlBytesOnly)
{
    const std::string fields[] = {
        "\t\r\n MyWIFI \x01\x1F" + std::string(17, ' '),
        " pass word" + std::string(40, '\0'),
        "\xC3\xA9host\xC3\xA9" + std::string(22, '\x7F'),
        "\x1F ! x\x7F    ",
        std::string(10, ' '),
        "\x7F" + std::string(49, ' '),
        " 145 ",
        "20",
    };
    std::string payload;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        ASSERT_EQ(fields[i].size(), kFieldRules[i].width) << i;
        payload += fields[i];
    }

    const DecodedRecord decoded = DecodeConfigRecord(payload);
    ASSERT_EQ(decoded.status, DecodeStatus::Ok);
    const ConfigTexts expected{
        "MyWIFI",  "pass word", "\xC3\xA9host\xC3\xA9" + std::string(22, '\x7F'),
        "! x\x7F", "",          "\x7F",
        "145",     "20"};
    EXPECT_EQ(decoded.texts, expected);
}

// A record is exactly 187 bytes with an integer in field 8; anything else
// would put bytes of one setting into another (a stray byte shifts every
// later field), so it is bad data as a whole.
TEST(DecodeConfigRecord, AnythingButAWholeRecordIsBadData)
{
    const std::string record = kDefaultRecord;
    const std::string noisy = record.substr(0, 100) + "\xff\x01" + record.substr(100);
    const std::pair<const char *, std::string> cases[] = {
        {"empty payload", ""},
        {"100 bytes", record.substr(0, 100)},
        {"186 bytes", record.substr(0, 186)},
        {"188 bytes", record + "0"},
        {"189 bytes: two noise bytes inside the record", noisy},
        {"250 bytes", record + std::string(63, ' ')},
        {"letters in field 8", DefaultRecordWithout8() + "AB"},
        {"text after the count", DefaultRecordWithout8() + "2]"},
    };
    for (const auto &[what, payload] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(DecodeConfigRecord(payload).status, DecodeStatus::BadData);
    }
}

TEST(StoredTexts, WhatTheDeviceGivesBackForWhatWasSent)
{
    const ConfigTexts sent{" lead ", "pw\t", "host", "py0xyz-1", "1", "f", "145", "5"};
    const ConfigTexts stored{"lead", "pw", "host", "PY0XYZ-1", "1", "f", "145", "5"};
    EXPECT_EQ(StoredTexts(sent), stored);
    EXPECT_EQ(StoredTexts(DefaultsWith(MaxPacketsPerMinute, "AB"))[MaxPacketsPerMinute], "AB");
    EXPECT_EQ(StoredTexts(DefaultsWith(MaxPacketsPerMinute, "-5"))[MaxPacketsPerMinute], "-5");
}

// The packet count as the device writes it, shown the way the window shows it.
TEST(DecodeConfigRecord, PacketCountConversion)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"07", "7"},
        {" 7", "7"},
        {"+7", "7"},
        {"-7", "-7"},
        {"\t7", "7"},
        {"$A", "10"},
        {"xA", "10"},
        {"XA", "10"},
        {"$a", "10"},
        {"%1", "1"},
        {"&7", "7"},
        {"00", "0"},
        {"-0", "0"},
        {"99", "99"},
        {"20", "20"},
        {"7", std::nullopt}, // one byte short of a record
        {"7 ", std::nullopt},
        {"AB", std::nullopt},
        {"  ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"$g", std::nullopt},
        {"%2", std::nullopt},
        {"&8", std::nullopt},
        {"+-", std::nullopt},
        {"\n7", std::nullopt},
        {"7\0"s, std::nullopt},
        {"\xC3\xA9", std::nullopt},
    };
    for (const auto &[bytes, shown] : cases) {
        SCOPED_TRACE("field 8 bytes \"" + bytes + "\"");
        const DecodedRecord decoded = DecodeConfigRecord(DefaultRecordWithout8() + bytes);
        EXPECT_EQ(decoded.status, shown ? DecodeStatus::Ok : DecodeStatus::BadData);
        if (shown) {
            EXPECT_EQ(decoded.texts[MaxPacketsPerMinute], *shown);
        }
    }
}

TEST(ParseDeviceInteger, LongerTexts)
{
    const std::pair<std::string, std::optional<long long>> cases[] = {
        {"  \t 42", 42},
        {"%1010", 10},
        {"&777", 511},
        {"$DeadBeef", 3735928559LL},
        {"-x10", -16},
        {"000000000000000000000000000012", 12},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"$7FFFFFFFFFFFFFFF", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"$10000000000000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x1A", std::nullopt},
        {"12a", std::nullopt},
        {"+ 7", std::nullopt},
        {"$-1", std::nullopt},
        {"--1", std::nullopt},
        {"\t\t", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseDeviceInteger(text), value);
    }
}

// ---------------------------------------------------------------------------
// Whatever the device sends, nothing here may crash or read out of bounds
// (the sanitizer build makes this test bite).

TEST(ConfigRecordRobustness, ArbitraryBytes)
{
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 16);
        if (i % 997 == 0)
            garbage += "^CONFIGS^[";
        if (i % 1499 == 0)
            garbage += "]^";
    }
    const std::string inputs[] = {allBytes, garbage, "^CONFIGS^[" + allBytes,
                                  "^CONFIGS^[" + garbage, std::string(1, '\0')};
    for (const std::string &input : inputs) {
        SCOPED_TRACE(input.size());
        const ReplyExtraction reply = ExtractConfigReply(input);
        EXPECT_EQ(HasConfigReply(input), reply.status != ReplyStatus::NoReply);
        DecodeConfigRecord(reply.payload);
        EXPECT_EQ(DecodeConfigRecord(input).status, DecodeStatus::BadData);
        SplitText(input, input.substr(0, 3));
        ConfigTexts texts;
        texts.fill(input);
        EXPECT_EQ(EncodeConfigRecord(texts).size(), 187u);
    }
}

} // namespace
} // namespace igate

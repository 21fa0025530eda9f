// The monitor's lines: how bytes become lines, the exchanges' messages and
// their masks, known secret values, the line limit, device loss and saving.

#include "monitor/MonitorText.h"
#include "monitor/SerialMonitor.h"
#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace igate;
using namespace igate::monitor;
using namespace std::string_literals;

const std::string kMask = "\u2022\u2022\u2022\u2022";

std::vector<std::string> Texts(const SerialMonitor &monitor)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < monitor.lineCount(); ++i)
        texts.push_back(monitor.line(i).text);
    return texts;
}

std::string UnderWay(const SerialMonitor &monitor, Direction direction = Direction::Received)
{
    const auto line = monitor.lineUnderWay(direction);
    return line ? line->text : "<none>";
}

std::string English(const Message &message)
{
    return FormatMessage(message);
}

// ---- bytes to lines ------------------------------------------------------

struct LinesCase
{
    const char *name;
    std::vector<std::string> reads; // fed one after the other
    std::vector<std::string> lines; // finished lines
    std::string underWay;           // the line under way afterwards, or "<none>"
};

// ctest and failures name the case.
void PrintTo(const LinesCase &c, std::ostream *out)
{
    *out << c.name;
}

class BytesToLines : public ::testing::TestWithParam<LinesCase>
{
};

// Each case is fed as its reads, in one piece, and byte by byte: the lines
// are the same however the stream is cut.
TEST_P(BytesToLines, SameLinesHoweverTheStreamIsCut)
{
    const LinesCase &c = GetParam();
    std::string whole;
    for (const std::string &read : c.reads)
        whole += read;

    SerialMonitor asRead;
    for (const std::string &read : c.reads)
        asRead.received(0, read);
    SerialMonitor inOne;
    inOne.received(0, whole);
    SerialMonitor byByte;
    for (const char byte : whole)
        byByte.received(0, std::string(1, byte));

    for (const SerialMonitor *monitor : {&asRead, &inOne, &byByte}) {
        EXPECT_EQ(Texts(*monitor), c.lines);
        EXPECT_EQ(UnderWay(*monitor), c.underWay);
        for (std::size_t i = 0; i < monitor->lineCount(); ++i)
            EXPECT_TRUE(IsValidUtf8(monitor->line(i).text)) << monitor->line(i).text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesToLines,
    ::testing::Values(
        LinesCase{"lf", {"one\ntwo\n"}, {"one", "two"}, "<none>"},
        LinesCase{"cr_lf_is_one_line_end", {"one\r\ntwo\r\n"}, {"one", "two"}, "<none>"},
        LinesCase{"cr_lf_split_across_reads", {"one\r", "\ntwo"}, {"one"}, "two"},
        LinesCase{"empty_lines_stay", {"\r\n\n"}, {"", ""}, "<none>"},
        // A lone CR goes back to the start: what follows overwrites, the
        // rest of the line stays.
        LinesCase{"cr_overwrites_the_start", {"Wi-Fi 10%\rWi-Fi 100%\n"}, {"Wi-Fi 100%"}, "<none>"},
        LinesCase{"cr_shorter_text", {"12345\rab\n"}, {"ab345"}, "<none>"},
        LinesCase{"cr_twice", {"abc\rx\ry\n"}, {"ybc"}, "<none>"},
        LinesCase{"cr_under_way", {"12345\rab"}, {}, "ab345"},
        // An escape is one shown character: a CR's overwrite takes it whole.
        LinesCase{"cr_over_an_escape", {"\x01xy\rZ\n"}, {"Zxy"}, "<none>"},
        LinesCase{"cr_wider_character",
                  {"abc\r\xC3\xA7\n"},
                  {"\xC3\xA7"
                   "bc"},
                  "<none>"},
        LinesCase{"nul_bytes_visible", {"a\0b\0\n"s}, {"a\\x00b\\x00"}, "<none>"},
        LinesCase{"controls_and_del", {"\x1B[0m\x7F\x07\n"}, {"\\x1b[0m\\x7f\\x07"}, "<none>"},
        LinesCase{"tab_kept", {"a\tb\n"}, {"a\tb"}, "<none>"},
        LinesCase{"utf8_whole",
                  {"Esta\xC3\xA7\xC3\xA3o \xE2\x82\xAC\n"},
                  {"Esta\xC3\xA7\xC3\xA3o \xE2\x82\xAC"},
                  "<none>"},
        LinesCase{"utf8_split_across_reads", {"a\xC3", "\xA7\n"}, {"a\xC3\xA7"}, "<none>"},
        LinesCase{"four_bytes_in_three_reads",
                  {"\xF0\x9F", "\x98", "\x80\n"},
                  {"\xF0\x9F\x98\x80"},
                  "<none>"},
        // The start of a character still coming is not shown yet.
        LinesCase{"unfinished_character_waits", {"ok \xE2\x82"}, {}, "ok "},
        LinesCase{"invalid_cut_across_reads", {"\xE2\x82", "(\n"}, {"\\xe2\\x82("}, "<none>"},
        LinesCase{"invalid_before_line_end", {"\xC3", "\n"}, {"\\xc3"}, "<none>"},
        LinesCase{"invalid_lead_bytes", {"\xFF\xFE\x80\n"}, {"\\xff\\xfe\\x80"}, "<none>"},
        LinesCase{"overlong_form", {"\xC0\xAF\n"}, {"\\xc0\\xaf"}, "<none>"},
        LinesCase{"surrogate", {"\xED\xA0", "\x80\n"}, {"\\xed\\xa0\\x80"}, "<none>"},
        LinesCase{"above_u10ffff", {"\xF4\x90\x80\x80\n"}, {"\\xf4\\x90\\x80\\x80"}, "<none>"},
        // Characters that would break or reorder a line on screen.
        LinesCase{"c1_control", {"\xC2\x85\n"}, {"\\xc2\\x85"}, "<none>"},
        LinesCase{"line_separator",
                  {"a\xE2\x80\xA8"
                   "b\n"},
                  {"a\\xe2\\x80\\xa8b"},
                  "<none>"},
        LinesCase{"bidi_override", {"\xE2\x80\xAEtxt\n"}, {"\\xe2\\x80\\xaetxt"}, "<none>"},
        LinesCase{"byte_order_mark", {"\xEF\xBB\xBFhi\n"}, {"\\xef\\xbb\\xbfhi"}, "<none>"},
        LinesCase{"paragraph_separator", {"\xE2\x80\xA9\n"}, {"\\xe2\\x80\\xa9"}, "<none>"},
        LinesCase{"bidi_marks_and_isolates",
                  {"\xD8\x9C\xE2\x80\x8F\xE2\x81\xA6"
                   "x\xE2\x81\xA9\n"},
                  {"\\xd8\\x9c\\xe2\\x80\\x8f\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
                  "<none>"},
        // Their neighbours are text: no-break spaces, U+206A, U+FEFE.
        LinesCase{"neighbours_of_hidden_kept",
                  {"\xC2\xA0\xE2\x80\xAF\xE2\x81\xAA\xEF\xBB\xBE\n"},
                  {"\xC2\xA0\xE2\x80\xAF\xE2\x81\xAA\xEF\xBB\xBE"},
                  "<none>"},
        // A valid character after an invalid start is kept whole.
        LinesCase{"valid_after_invalid", {"\xE2\xC3", "\xA7\n"}, {"\\xe2\xC3\xA7"}, "<none>"}),
    [](const auto &info) { return std::string(info.param.name); });

// Line noise, cut into reads of every size: the same lines as in one piece,
// each valid UTF-8 without a control character but TAB, within its limit.
TEST(MonitorLines, BinaryNoiseHoweverItIsCut)
{
    std::string noise(1 << 16, '\0');
    std::uint32_t state = 12345;
    for (char &c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    SerialMonitor whole;
    whole.received(0, noise);
    SerialMonitor cut;
    for (std::size_t at = 0, size = 1; at < noise.size(); at += size, size = size % 61 + 1)
        cut.received(0, std::string_view(noise).substr(at, size));
    ASSERT_GT(whole.lineCount(), 100u);
    EXPECT_EQ(Texts(cut), Texts(whole));
    EXPECT_EQ(UnderWay(cut), UnderWay(whole));
    for (std::size_t i = 0; i < whole.lineCount(); ++i) {
        const std::string &text = whole.line(i).text;
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_LE(text.size(), LineBuilder::kMaxLineBytes);
        for (const char c : text)
            ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t') << text;
    }
}

TEST(MonitorLines, EachLineHasTheTimeOfItsFirstByte)
{
    SerialMonitor monitor;
    monitor.received(100, "boot");
    monitor.received(250, "ing\nready");
    monitor.received(300, "\n");
    // The start of a character that came at 400 starts the line then.
    monitor.received(400, "\xC3");
    monitor.received(900, "\xA7\n");
    monitor.received(950, "\r");
    monitor.received(990, "\n");
    ASSERT_EQ(monitor.lineCount(), 4u);
    EXPECT_EQ(monitor.line(0).timeMs, 100);
    EXPECT_EQ(monitor.line(1).timeMs, 250);
    EXPECT_EQ(monitor.line(2).timeMs, 400);
    EXPECT_EQ(monitor.line(3).timeMs, 950);
    EXPECT_EQ(monitor.lineUnderWay(Direction::Received), std::nullopt);
}

// Each direction has its own line under way; lines are kept in the order
// they ended.
TEST(MonitorLines, DirectionsHaveTheirOwnLinesInTheOrderTheyEnd)
{
    SerialMonitor monitor;
    monitor.received(10, "Connecting");
    monitor.sent(20, std::string(PrintRequest()));
    monitor.received(30, "...done\n");
    ASSERT_EQ(monitor.lineCount(), 2u);
    EXPECT_EQ(monitor.line(0).direction, Direction::Sent);
    EXPECT_EQ(monitor.line(0).kind, LineKind::PrintRequest);
    EXPECT_EQ(monitor.line(0).text, "^PRINTCONFIGS^");
    EXPECT_EQ(monitor.line(0).timeMs, 20);
    EXPECT_EQ(monitor.line(1).direction, Direction::Received);
    EXPECT_EQ(monitor.line(1).text, "Connecting...done");
    EXPECT_EQ(monitor.line(1).timeMs, 10);
}

// A line longer than the limit keeps its first 4 KiB of shown text and counts
// the rest, up to its line end; the next line is whole again.
TEST(MonitorLines, LongLinesAreCutAndCounted)
{
    struct Case
    {
        const char *name;
        char byte;         // the line is made of this byte
        std::size_t shown; // bytes of text kept
    };
    for (const Case &c :
         {Case{"text", 'x', 4096}, Case{"escaped", '\xFF', 4096}, Case{"nul", '\0', 4096}}) {
        SCOPED_TRACE(c.name);
        SerialMonitor monitor;
        const std::string megabyte(1 << 20, c.byte);
        for (std::size_t at = 0; at < megabyte.size(); at += 4000)
            monitor.received(1, std::string_view(megabyte).substr(at, 4000));
        const auto underWay = monitor.lineUnderWay(Direction::Received);
        ASSERT_TRUE(underWay.has_value());
        EXPECT_EQ(underWay->text.size(), c.shown);
        monitor.received(2, "\r\nnext\n");
        ASSERT_EQ(monitor.lineCount(), 2u);
        const MonitorLine &cut = monitor.line(0);
        EXPECT_EQ(cut.text.size(), c.shown);
        EXPECT_TRUE(IsValidUtf8(cut.text));
        const std::size_t bytesShown = c.byte == 'x' ? c.shown : c.shown / 4;
        // The CR before the line end is counted with the rest.
        EXPECT_EQ(cut.cutBytes, megabyte.size() - bytesShown + 1);
        EXPECT_EQ(monitor.line(1).text, "next");
        EXPECT_EQ(monitor.line(1).cutBytes, 0u);
        EXPECT_LT(monitor.textBytes(), 4200u);
    }
}

// Never more than the last 10,000 lines; the older ones are counted, and the
// count leads the saved log.
TEST(MonitorLines, KeepsTheLastTenThousandLinesAndCountsTheRest)
{
    SerialMonitor monitor;
    for (int i = 0; i < 12345; ++i)
        monitor.received(i, "line " + std::to_string(i) + "\n");
    EXPECT_EQ(monitor.lineCount(), SerialMonitor::kMaxLines);
    EXPECT_EQ(monitor.droppedLines(), 2345u);
    EXPECT_EQ(monitor.totalLines(), 12345u);
    EXPECT_EQ(monitor.line(0).text, "line 2345");
    EXPECT_EQ(monitor.line(0).timeMs, 2345);
    EXPECT_EQ(monitor.line(9999).text, "line 12344");
    EXPECT_EQ(English(DroppedLinesMessage(monitor.droppedLines())), "2,345 earlier lines dropped");
    EXPECT_EQ(DroppedLinesMessage(2345).count, 2345);
    EXPECT_EQ(English(DroppedLinesMessage(1)), "1 earlier line dropped");

    std::string log;
    WriteLog(
        monitor, [](std::int64_t) { return std::string(); }, English,
        [&](std::string_view text) { log += text; });
    EXPECT_EQ(log.substr(0, log.find('\n')), "2,345 earlier lines dropped");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10001);

    const std::uint64_t rewrites = monitor.rewrites();
    monitor.clear();
    EXPECT_EQ(monitor.lineCount(), 0u);
    EXPECT_EQ(monitor.droppedLines(), 0u);
    EXPECT_EQ(monitor.textBytes(), 0u);
    EXPECT_GT(monitor.rewrites(), rewrites);
    monitor.received(1, "after\n");
    EXPECT_EQ(Texts(monitor), std::vector<std::string>{"after"});
}

// The line under way ends as it is, an unfinished character shows its bytes,
// and a line says the device was lost.
TEST(MonitorLines, DeviceLostMidLine)
{
    SerialMonitor monitor;
    monitor.setSecrets({"hunter22"});
    monitor.received(5, "Connecting to Wi-Fi....\xE2\x82");
    monitor.sent(6, "^PRINTCO");
    monitor.deviceLost(70);
    monitor.received(80, "hun"); // held back as the start of a secret
    monitor.deviceLost(90);
    ASSERT_EQ(monitor.lineCount(), 5u);
    EXPECT_EQ(monitor.line(0).text, "Connecting to Wi-Fi....\\xe2\\x82");
    EXPECT_EQ(monitor.line(0).timeMs, 5);
    EXPECT_EQ(monitor.line(1).direction, Direction::Sent);
    EXPECT_EQ(monitor.line(1).text, "^PRINTCO");
    EXPECT_EQ(monitor.line(2).kind, LineKind::DeviceLost);
    EXPECT_EQ(monitor.line(2).timeMs, 70);
    EXPECT_EQ(monitor.line(3).text, "hun");
    EXPECT_EQ(monitor.line(4).kind, LineKind::DeviceLost);
    EXPECT_EQ(English(DeviceLostMessage()), "The device was disconnected.");
}

// ---- the exchanges' messages ---------------------------------------------

ConfigTexts SettingsWith(std::string password, std::string passcode, std::string ssid = "HamShack")
{
    return {ssid, password, "rotate.aprs2.net", "N0CALL-10", passcode, "m/50", "14580", "12"};
}

// Where the record's secret fields are in a line that holds marker + record.
void ExpectSecretsMasked(const std::string &text, std::string_view marker)
{
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t record = at + marker.size();
    ASSERT_GE(text.size(), record + kConfigRecordSize) << text;
    for (const ConfigField field : {WifiPassword, AprsPasscode}) {
        const FieldRule &layout = kFieldRules[field];
        EXPECT_EQ(text.substr(record + layout.offset, layout.width), std::string(layout.width, '*'))
            << text;
    }
}

TEST(ExchangeMessages, RecognisedAndMaskedByPosition)
{
    const ConfigTexts settings = SettingsWith("correct-horse-battery", "13023");
    SerialMonitor monitor;
    monitor.sent(1, std::string(PrintRequest()));
    monitor.received(2, "iGate ready\r\n^CONFIGS^[" + EncodeConfigRecord(settings) + "]^\r\n");
    monitor.sent(3, BuildWriteFrame(settings));
    monitor.received(4, "^PRINTCONFIGS^\n"); // an echo is no request of ours

    ASSERT_EQ(monitor.lineCount(), 5u);
    const std::vector<LineKind> kinds
        = {LineKind::PrintRequest, LineKind::Text, LineKind::SettingsReply, LineKind::WriteFrame,
           LineKind::Text};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(monitor.line(i).kind, kinds[i]) << i;
    ExpectSecretsMasked(monitor.line(2).text, "^CONFIGS^[");
    ExpectSecretsMasked(monitor.line(3).text, "^WRITECONFIGS^[");
    for (std::size_t i = 0; i < monitor.lineCount(); ++i) {
        EXPECT_EQ(monitor.line(i).text.find("horse"), std::string::npos);
        EXPECT_EQ(monitor.line(i).text.find("13023"), std::string::npos);
    }
    EXPECT_NE(monitor.line(2).text.find("HamShack"), std::string::npos);
    EXPECT_NE(monitor.line(2).text.find("]^"), std::string::npos);
    EXPECT_EQ(English(KindLabel(LineKind::SettingsReply)), "settings reply");
}

// Values that hold markers (or line ends) never end or restart a record's
// mask, in either direction, however the bytes come. Each secret carries a
// token ("qqq", "zz") found nowhere else.
TEST(ExchangeMessages, MarkersInsideValuesNeverUncoverTheSecrets)
{
    const std::vector<ConfigTexts> cases = {
        SettingsWith("pw]^WRITECONFIGS^\nqqq", "^CONFzz", "^CONFIGS^["),
        SettingsWith("^CONFIGS^[qqq", "zz]^", "ssid ^WRITECONFIGS^["),
        SettingsWith("\r\n\r\nqqq", "zz\n34", "\xFF\xFE"),
        SettingsWith("qqq^WRITECONFIGS^[^CONFIGS^[", "zz^CONFIGS", "^WRITECONFIGS^["),
    };
    for (const ConfigTexts &settings : cases) {
        SCOPED_TRACE(settings[WifiPassword]);
        const std::string reply = "^CONFIGS^[" + EncodeConfigRecord(settings) + "]^\r\n";
        const std::string frame = BuildWriteFrame(settings);
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), reply.size()}) {
            SerialMonitor monitor;
            for (std::size_t at = 0; at < reply.size(); at += piece) {
                monitor.received(1, reply.substr(at, piece));
                monitor.sent(2, frame.substr(at, piece));
            }
            monitor.sent(2, frame.substr(reply.size()));
            monitor.finish();
            std::string all;
            for (const std::string &text : Texts(monitor))
                all += text + "\n";
            EXPECT_EQ(all.find("qqq"), std::string::npos) << all;
            EXPECT_EQ(all.find("zz"), std::string::npos) << all;
        }
    }
}

// ---- known secret values -------------------------------------------------

struct SecretCase
{
    const char *name;
    std::vector<std::string> secrets;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    std::string underWay;
};

// ctest and failures name the case.
void PrintTo(const SecretCase &c, std::ostream *out)
{
    *out << c.name;
}

class SecretValues : public ::testing::TestWithParam<SecretCase>
{
};

TEST_P(SecretValues, MaskedWhereverTheStreamIsCut)
{
    const SecretCase &c = GetParam();
    std::string whole;
    for (const std::string &read : c.reads)
        whole += read;
    SerialMonitor asRead;
    asRead.setSecrets(c.secrets);
    for (const std::string &read : c.reads)
        asRead.received(0, read);
    SerialMonitor byByte;
    byByte.setSecrets(c.secrets);
    for (const char byte : whole)
        byByte.received(0, std::string(1, byte));
    for (const SerialMonitor *monitor : {&asRead, &byByte}) {
        EXPECT_EQ(Texts(*monitor), c.lines);
        EXPECT_EQ(UnderWay(*monitor), c.underWay);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretValues,
    ::testing::Values(
        SecretCase{"in_a_login_line",
                   {"13023"},
                   {"user N0CALL-10 pass 13023 vers 1.0\r\n"},
                   {"user N0CALL-10 pass " + kMask + " vers 1.0"},
                   "<none>"},
        SecretCase{"split_across_two_reads",
                   {"correct-horse"},
                   {"psk correct-ho", "rse ok\n"},
                   {"psk " + kMask + " ok"},
                   "<none>"},
        // The possible start of a value is held back, and shown once the next
        // byte rules it out.
        SecretCase{"held_back_while_undecided", {"13023"}, {"pass 130"}, {}, "pass "},
        SecretCase{"released_when_ruled_out", {"13023"}, {"pass 130", "x"}, {}, "pass 130x"},
        SecretCase{"released_by_the_line_end", {"13023"}, {"pass 130\n"}, {"pass 130"}, "<none>"},
        SecretCase{"every_occurrence",
                   {"abcd"},
                   {"abcdabcd xabcdx\n"},
                   {kMask + kMask + " x" + kMask + "x"},
                   "<none>"},
        SecretCase{
            "over_a_line_end", {"ab\ncd"}, {"xab\n", "cdy\n"}, {"x" + kMask + "y"}, "<none>"},
        SecretCase{"longest_of_two_that_start_alike",
                   {"abcd", "abcdef"},
                   {"abcdefg abcdx\n"},
                   {kMask + "g " + kMask + "x"},
                   "<none>"},
        SecretCase{"one_inside_the_other",
                   {"passcode", "code"},
                   {"passcode code\n"},
                   {kMask + " " + kMask},
                   "<none>"},
        SecretCase{"short_values_ignored", {"123", ""}, {"pin 123\n"}, {"pin 123"}, "<none>"},
        SecretCase{"with_bytes_shown_escaped",
                   {"pa\x01ss"},
                   {"x pa\x01", "ss y\n"},
                   {"x " + kMask + " y"},
                   "<none>"},
        // Put together on screen by a CR: masked all the same.
        SecretCase{"made_by_a_cr", {"abcd"}, {"Xbcd\ra\n"}, {kMask}, "<none>"}),
    [](const auto &info) { return std::string(info.param.name); });

// A value whole at the end of what came, while a longer one might still have
// followed, is masked when the monitor stops.
TEST(SecretValuesLater, HeldValueIsMaskedAtTheEnd)
{
    SerialMonitor monitor;
    monitor.setSecrets({"abcd", "abcdef"});
    monitor.received(1, "pass abcd");
    EXPECT_EQ(UnderWay(monitor), "pass ");
    monitor.finish();
    EXPECT_EQ(Texts(monitor), std::vector<std::string>{"pass " + kMask});
}

TEST(SecretValuesLater, LinesShownBeforeAreMasked)
{
    SerialMonitor monitor;
    monitor.received(1, "login N0CALL pass 13023\nWi-Fi psk hunter22 ok\nconnecting 130");
    const std::uint64_t before = monitor.rewrites();
    monitor.setSecrets({"13023", "hunter22"});
    EXPECT_GT(monitor.rewrites(), before);
    EXPECT_EQ(Texts(monitor), (std::vector<std::string>{"login N0CALL pass " + kMask,
                                                        "Wi-Fi psk " + kMask + " ok"}));
    // Its start came before the value was known; the line is masked as it ends.
    monitor.received(2, "23 done\n");
    EXPECT_EQ(monitor.line(2).text, "connecting " + kMask + " done");
    // Nothing new to mask: no rewrite.
    const std::uint64_t after = monitor.rewrites();
    monitor.setSecrets({"13023", "hunter22"});
    EXPECT_EQ(monitor.rewrites(), after);
}

// A value known as a secret inside a record keeps the record's mask: the
// field stays all '*', so the value's length does not show.
TEST(SecretValuesLater, RecordMaskComesFirst)
{
    const ConfigTexts settings = SettingsWith("hunter22", "13023");
    SerialMonitor monitor;
    monitor.setSecrets({"hunter22", "13023"});
    monitor.sent(1, BuildWriteFrame(settings));
    ASSERT_EQ(monitor.lineCount(), 1u);
    ExpectSecretsMasked(monitor.line(0).text, "^WRITECONFIGS^[");
    EXPECT_EQ(monitor.line(0).text.find(kMask), std::string::npos);
}

// A clear in the middle of a secret value or of a record leaves them masked.
TEST(SecretValuesLater, ClearKeepsTheMasksUnderWay)
{
    const std::string reply
        = "^CONFIGS^[" + EncodeConfigRecord(SettingsWith("hunter22", "13023")) + "]^\n";
    SerialMonitor monitor;
    monitor.setSecrets({"secret-value"});
    monitor.received(1, "x secret-va");
    monitor.clear();
    monitor.received(2, "lue\n" + reply.substr(0, 45));
    EXPECT_EQ(Texts(monitor), std::vector<std::string>{kMask});
    monitor.clear();
    monitor.received(3, reply.substr(45));
    monitor.finish();
    std::string all;
    for (const std::string &text : Texts(monitor))
        all += text + "\n";
    EXPECT_EQ(all.find("hunter"), std::string::npos) << all;
    EXPECT_EQ(all.find("13023"), std::string::npos) << all;
    EXPECT_NE(all.find("rotate.aprs2.net"), std::string::npos) << all;
}

// ---- saved text ------------------------------------------------------------

TEST(SavedLog, OneLinePerLineWithTimesKindsAndNotes)
{
    SerialMonitor monitor;
    monitor.setSecrets({"13023"});
    monitor.sent(1000, std::string(PrintRequest()));
    monitor.received(1200, "pass 13023\r\n");
    monitor.received(1300, std::string(5000, 'x') + "\n");
    monitor.received(1400, "under way");
    monitor.deviceLost(1500);
    std::string log;
    WriteLog(
        monitor, [](std::int64_t ms) { return std::to_string(ms) + " ms"; }, English,
        [&](std::string_view text) { log += text; });
    EXPECT_EQ(log, "1000 ms > [print request] ^PRINTCONFIGS^\n"
                   "1200 ms pass "
                       + kMask + "\n1300 ms " + std::string(4096, 'x')
                       + " [904 more bytes not shown]\n"
                         "1400 ms under way\n"
                         "1500 ms The device was disconnected.\n");
}

} // namespace

#include "tools/SimDevice.h"

#include "tests/tools/HandFrames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using igate::sim::DecodeWriteFrame;
using igate::sim::Message;
using igate::sim::MessageKind;
using igate::sim::MessageReader;
using igate::sim::SimDevice;
using igate::test::HandRecord;
using igate::test::HandReplyRecord;
using igate::test::HandWriteFrame;
using igate::test::Texts;

const Texts &kNewSettings = igate::test::kSampleSettings;

std::vector<MessageKind> Kinds(const std::vector<Message> &messages)
{
    std::vector<MessageKind> kinds;
    for (const Message &m : messages)
        kinds.push_back(m.kind);
    return kinds;
}

std::vector<Message> FeedAll(MessageReader &reader, const std::vector<std::string> &pieces)
{
    std::vector<Message> all;
    for (const std::string &piece : pieces) {
        for (Message &m : reader.feed(piece))
            all.push_back(std::move(m));
    }
    return all;
}

// --- Splitting the received stream into messages -----------------------------

struct ReaderCase
{
    const char *what;
    std::string input;
    std::vector<MessageKind> expected;
};

TEST(MessageReader, ClassifiesLines)
{
    using K = MessageKind;
    const std::string frame = HandWriteFrame(HandRecord(kNewSettings));
    std::string shortFrame = frame;
    shortFrame.erase(20, 1);
    std::string longFrame = frame;
    longFrame.insert(20, "x");
    std::string wrongEnd = frame;
    wrongEnd.replace(wrongEnd.size() - 4, 1, "X");

    const ReaderCase cases[] = {
        {"print request", "^PRINTCONFIGS^\n", {K::PrintRequest}},
        {"print request with CR LF", "^PRINTCONFIGS^\r\n", {K::PrintRequest}},
        {"noise before a print request",
         std::string("\0\xff\x80zz^PRINTCONFIGS^\n", 20),
         {K::PrintRequest}},
        {"print request with more after it", "^PRINTCONFIGS^x\n", {K::Other}},
        {"no line end yet", "^PRINTCONFIGS^", {}},
        {"blank lines", "\n\r\n\n", {}},
        {"other lines", std::string("hello\nwor\0ld\n", 13), {K::Other, K::Other}},
        {"write frame", frame, {K::WriteFrame}},
        {"write frame with CR LF", frame.substr(0, frame.size() - 1) + "\r\n", {K::WriteFrame}},
        {"record one byte short", shortFrame, {K::BadWriteFrame}},
        {"record one byte long", longFrame, {K::BadWriteFrame}},
        {"wrong end marker", wrongEnd, {K::BadWriteFrame}},
        {"bare write marker", "^WRITECONFIGS^[\n", {K::BadWriteFrame}},
        {"end marker alone", "]^WRITECONFIGS^\n", {K::Other}},
        {"several in one read",
         frame + "^PRINTCONFIGS^\n^PRINTCONFIGS^\n",
         {K::WriteFrame, K::PrintRequest, K::PrintRequest}},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.what);
        MessageReader reader;
        EXPECT_EQ(Kinds(reader.feed(c.input)), c.expected);
    }
}

TEST(MessageReader, KeepsTheMarkerAndCountsTheNoiseBeforeIt)
{
    MessageReader reader;
    const std::string frame = HandWriteFrame(HandRecord(kNewSettings));
    const auto messages = reader.feed("ab^PRINTCONFIGS^\nxyz" + frame);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].bytes, "^PRINTCONFIGS^");
    EXPECT_EQ(messages[0].noise, 2u);
    EXPECT_EQ(messages[1].bytes, frame.substr(0, frame.size() - 1));
    EXPECT_EQ(messages[1].noise, 3u);
}

// The same stream must give the same messages however the reads cut it.
TEST(MessageReader, ResultDoesNotDependOnHowReadsAreCut)
{
    const std::string stream = "boot junk\r\n" + HandWriteFrame(HandRecord(kNewSettings))
                               + "^PRINTCONFIGS^\n" + "^PRINTCONFIGS^\r\n";
    MessageReader whole;
    const auto expected = Kinds(whole.feed(stream));
    ASSERT_EQ(expected,
              (std::vector<MessageKind>{MessageKind::Other, MessageKind::WriteFrame,
                                        MessageKind::PrintRequest, MessageKind::PrintRequest}));
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        MessageReader reader;
        EXPECT_EQ(Kinds(FeedAll(reader, {stream.substr(0, cut), stream.substr(cut)})), expected);
    }
    MessageReader byteWise;
    std::vector<std::string> bytes;
    for (const char c : stream)
        bytes.emplace_back(1, c);
    EXPECT_EQ(Kinds(FeedAll(byteWise, bytes)), expected);
}

TEST(MessageReader, DropsAnOverlongLineToItsEnd)
{
    MessageReader reader;
    const std::string flood(MessageReader::kMaxLineBytes + 500, 'A');
    // A marker at the end of the dropped line is part of the garbage.
    const auto messages = FeedAll(reader, {flood, flood, "^PRINTCONFIGS^\n", "^PRINTCONFIGS^\n"});
    EXPECT_EQ(Kinds(messages),
              (std::vector<MessageKind>{MessageKind::Overlong, MessageKind::PrintRequest}));
}

TEST(MessageReader, SurvivesArbitraryBytesAndRecovers)
{
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 300);
    MessageReader reader;
    for (int i = 0; i < 400; ++i) {
        std::string piece(static_cast<std::size_t>(length(random)), '\0');
        for (char &c : piece)
            c = static_cast<char>(byte(random));
        reader.feed(piece);
    }
    const auto messages = reader.feed("\n^PRINTCONFIGS^\n");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, MessageKind::PrintRequest);
}

TEST(MessageReader, ResetForgetsAPartLine)
{
    MessageReader reader;
    reader.feed("^PRINTCON");
    reader.reset();
    EXPECT_EQ(Kinds(reader.feed("FIGS^\n")), (std::vector<MessageKind>{MessageKind::Other}));
}

// --- Answers and settings ----------------------------------------------------

TEST(SimDevice, StartsWithItsOwnDefaults)
{
    SimDevice device;
    EXPECT_EQ(device.settings(), igate::sim::DefaultSettings());
    EXPECT_EQ(device.settings()[igate::WifiSsid], "HamShack");
    EXPECT_EQ(device.settings()[igate::MaxPacketsPerMinute], "12");
}

TEST(SimDevice, AnswersAPrintRequestWithStatusThenReply)
{
    SimDevice device;
    const std::string answer = device.answer({MessageKind::PrintRequest, "^PRINTCONFIGS^", 0});
    EXPECT_EQ(answer.rfind("iGate ready\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find(igate::sim::ConfigReply(device.settings())), std::string::npos);
}

TEST(SimDevice, ReplyCarriesTheSettingsAsA187ByteRecord)
{
    SimDevice device;
    const auto record
        = HandReplyRecord(device.answer({MessageKind::PrintRequest, "^PRINTCONFIGS^", 0}));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->size(), 187u);
    EXPECT_EQ(*record, HandRecord(igate::sim::DefaultSettings()));
}

TEST(SimDevice, WriteFrameReplacesTheSettings)
{
    SimDevice device;
    const std::string frame = HandWriteFrame(HandRecord(kNewSettings));
    const std::string answer
        = device.answer({MessageKind::WriteFrame, frame.substr(0, frame.size() - 1), 0});
    EXPECT_EQ(answer, "Config saved\r\n");
    Texts stored = kNewSettings;
    stored[igate::MaxPacketsPerMinute] = "07"; // kept as the record has it
    EXPECT_EQ(device.settings(), stored);

    const auto record
        = HandReplyRecord(device.answer({MessageKind::PrintRequest, "^PRINTCONFIGS^", 0}));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, HandRecord(kNewSettings));
}

TEST(DecodeWriteFrame, ReadsFullWidthFieldsWithoutSpillingIntoNeighbours)
{
    Texts texts = {std::string(30, 'S'),
                   std::string(50, 'p'),
                   std::string(30, 'h'),
                   "N0CALL-15",
                   "0123456789",
                   std::string(50, 'f'),
                   "65535",
                   "99"};
    EXPECT_EQ(DecodeWriteFrame(HandWriteFrame(HandRecord(texts)).substr(0, 217)), texts);

    Texts padded = {"  lead", "trail\t", "", "", "", "", "", "5"};
    const auto decoded = DecodeWriteFrame(HandWriteFrame(HandRecord(padded)).substr(0, 217));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ((*decoded)[0], "lead");
    EXPECT_EQ((*decoded)[1], "trail");
    EXPECT_EQ((*decoded)[7], "05");
}

TEST(DecodeWriteFrame, RejectsAnythingButAWholeFrame)
{
    const std::string frame = HandWriteFrame(HandRecord(kNewSettings)).substr(0, 217);
    EXPECT_TRUE(DecodeWriteFrame(frame).has_value());
    for (const std::string &bad :
         {frame.substr(1), frame.substr(0, 216), frame + "x", "x" + frame.substr(1),
          frame.substr(0, 216) + "X", std::string()}) {
        EXPECT_FALSE(DecodeWriteFrame(bad).has_value()) << bad.size() << " bytes";
    }
}

TEST(SimDevice, IgnoresMalformedInput)
{
    SimDevice device;
    for (const MessageKind kind :
         {MessageKind::BadWriteFrame, MessageKind::Other, MessageKind::Overlong}) {
        EXPECT_EQ(device.answer({kind, "^WRITECONFIGS^[garbage]^WRITECONFIGS^", 0}), "");
    }
    EXPECT_EQ(device.settings(), igate::sim::DefaultSettings());
}

TEST(SimDevice, BootNoiseHasZeroBytesInvalidUtf8AndABanner)
{
    const std::string noise = SimDevice::BootNoise();
    EXPECT_NE(noise.find('\0'), std::string::npos);
    EXPECT_NE(noise.find('\xff'), std::string::npos);
    EXPECT_NE(noise.find("booting\r\n"), std::string::npos);
}

// --- What the firmware prints on its own ---------------------------------------

std::string Joined(const std::vector<igate::sim::ConsoleLine> &log)
{
    std::string text;
    for (const auto &line : log)
        text += line.text;
    return text;
}

TEST(StartupLog, BootsJoinsTheNetworkAndLogsInWithItsSettings)
{
    struct Case
    {
        const char *name;
        igate::sim::ResetCause cause;
        Texts settings;
        std::vector<std::string> expected;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"defaults after the reset pin",
         igate::sim::ResetCause::ResetPin,
         igate::sim::DefaultSettings(),
         {"ets Jun  8 2016", "rst:0x1 (POWERON_RESET)", "entry 0x400805e4\r\n",
          "Connecting to Wi-Fi \"HamShack\" ....\r\nWi-Fi connected",
          "Connecting to APRS-IS rotate.aprs2.net:14580\r\n",
          "user N0CALL-10 pass 13023 vers ESP32-iGate 1.0 filter m/50\r\n",
          "logresp N0CALL-10 verified", "at most 12 packets"},
         {"unverified"}},
        // New settings take effect after the firmware restarts itself; -1 is
        // never verified.
        {"written settings, software restart",
         igate::sim::ResetCause::Software,
         kNewSettings,
         {"rst:0xc (SW_CPU_RESET)", "\"Clubhouse-2G\"", "euro.aprs2.net:" + kNewSettings[6],
          "user N0CALL-7 pass -1 vers", "logresp N0CALL-7 unverified", "Warning:"},
         {"POWERON", "HamShack", " verified"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = igate::sim::StartupLog(c.settings, c.cause);
        const std::string text = Joined(log);
        for (const std::string &part : c.expected)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string &part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
        // Nothing a configuration tool could take for a message.
        for (const char *marker : {"^CONFIGS^[", "]^", "^WRITECONFIGS^", "^PRINTCONFIGS^"})
            EXPECT_EQ(text.find(marker), std::string::npos) << marker;
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_GT(log[i].atMs, log[i - 1].atMs) << log[i].text;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

TEST(StartupLog, StatusLinesCountUpAndTellTheUptime)
{
    EXPECT_EQ(igate::sim::StatusLine(1, 3723000).rfind("Status: up 1:02:03, heard ", 0), 0u);
    const auto numberAfter = [](const std::string &line, const std::string &word) {
        return std::stol(line.substr(line.find(word) + word.size()));
    };
    long previousHeard = 0;
    long previousGated = 0;
    for (int count = 1; count <= 20; ++count) {
        const std::string line = igate::sim::StatusLine(count, count * 10000LL);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        const long heard = numberAfter(line, "heard ");
        const long gated = numberAfter(line, "gated ");
        EXPECT_GT(heard, previousHeard) << line;
        EXPECT_GE(gated, previousGated) << line;
        EXPECT_LE(gated, heard) << line;
        previousHeard = heard;
        previousGated = gated;
    }
}

// --- The settings file ---------------------------------------------------------

TEST(SettingsFile, RoundTripsAnyBytes)
{
    const igate::ConfigTexts odd = {"back\\slash", "eq=uals # hash", "",  "\x01\x1f\x7f",
                                    "caf\xc3\xa9", "cr\rlf\nend",    " ", "\\x41"};
    igate::ConfigTexts loaded = igate::sim::DefaultSettings();
    std::string error;
    ASSERT_TRUE(igate::sim::ParseSettings(igate::sim::FormatSettings(odd), loaded, error)) << error;
    EXPECT_EQ(loaded, odd);
}

TEST(SettingsFile, KeepsWhatItDoesNotMentionAndReportsBadLines)
{
    igate::ConfigTexts settings = igate::sim::DefaultSettings();
    std::string error;
    EXPECT_TRUE(
        igate::sim::ParseSettings("# comment\r\nssid=Other\r\nfuture=1\n\n", settings, error));
    EXPECT_EQ(settings[igate::WifiSsid], "Other");
    EXPECT_EQ(settings[igate::AprsServer], "rotate.aprs2.net");

    EXPECT_FALSE(
        igate::sim::ParseSettings("login=N0CALL\nno equals sign\nport=1\n", settings, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(settings[igate::AprsLogin], "N0CALL");
    EXPECT_EQ(settings[igate::AprsServerPort], "1");

    EXPECT_FALSE(igate::sim::ParseSettings("filter=bad\\q\n", settings, error));
    EXPECT_EQ(settings[igate::AprsFilter], "m/50");
}

TEST(SettingsFile, SavesAndLoadsAFile)
{
    char folder[] = "/tmp/igate-sim-test-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/state";
    std::string error;
    igate::ConfigTexts loaded;
    EXPECT_FALSE(igate::sim::LoadSettingsFile(path, loaded, error));

    ASSERT_TRUE(igate::sim::SaveSettingsFile(path, kNewSettings, error)) << error;
    ASSERT_TRUE(igate::sim::LoadSettingsFile(path, loaded, error)) << error;
    EXPECT_EQ(loaded, kNewSettings);

    std::remove(path.c_str());
    ::rmdir(folder);
}

} // namespace

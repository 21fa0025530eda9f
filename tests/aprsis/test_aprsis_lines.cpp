// The server's lines: cutting a byte stream into CR LF lines of at most 512
// bytes, and reading the banner, the login response and packets from them.

#include "aprsis/AprsIsLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace igate::aprsis;
using namespace std::string_literals;

namespace {

struct ReaderCase
{
    const char *name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines; // "!" in front: the line was cut
    std::string atClose;            // what finish() gives; "" for nothing
};

std::string Shown(const ServerLine &line)
{
    return (line.cut ? "!" : "") + line.text;
}

} // namespace

TEST(LineReaderTest, CutsTheStreamIntoLines)
{
    const std::string x510(510, 'x');
    const std::string x511(511, 'x');
    const std::vector<ReaderCase> cases{
        {"crlf", {"# aprsc 2.1\r\nA>B:hi\r\n"}, {"# aprsc 2.1", "A>B:hi"}, ""},
        {"lone lf ends a line too", {"a\nb\r\n"}, {"a", "b"}, ""},
        {"a cr inside stays", {"a\rb\r\n"}, {"a\rb"}, ""},
        {"cr and lf in two reads", {"abc\r", "\ndef\r\n"}, {"abc", "def"}, ""},
        {"one byte a read", {"a", "b", "\r", "\n"}, {"ab"}, ""},
        {"empty lines", {"\r\n\n"}, {"", ""}, ""},
        {"any byte value", {"\xff\x00\x80z\r\n"s}, {"\xff\x00\x80z"s}, ""},
        {"510 bytes and cr lf fit", {x510 + "\r\n"}, {x510}, ""},
        {"511 bytes and cr lf are cut", {x511 + "\r\n"}, {"!" + x510}, ""},
        {"511 bytes and lf are cut", {x511 + "\n"}, {"!" + x510}, ""},
        {"a long line cut, the next whole",
         {std::string(5000, 'y'), "\r\nA>B:next\r\n"},
         {"!" + std::string(510, 'y'), "A>B:next"},
         ""},
        {"cr of a cut line never kept", {x511 + "\r", "\r\n"}, {"!" + x510}, ""},
        {"unfinished line at close", {"A>B:x\r\n# logresp"}, {"A>B:x"}, "# logresp"},
        {"unfinished cr at close", {"abc\r"}, {}, "abc"},
        {"unfinished long line at close", {std::string(600, 'z')}, {}, "!" + std::string(510, 'z')},
    };
    for (const ReaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        LineReader reader;
        std::vector<std::string> lines;
        for (const std::string &chunk : c.chunks) {
            for (const ServerLine &line : reader.feed(chunk))
                lines.push_back(Shown(line));
        }
        EXPECT_EQ(lines, c.lines);
        const auto last = reader.finish();
        EXPECT_EQ(last ? Shown(*last) : "", c.atClose);
        EXPECT_FALSE(reader.finish()) << "finish() gives the last line once";
    }
}

TEST(ServerLinesTest, ReadsBannersAndLoginResponses)
{
    const auto banner = ParseBanner("# aprsc 2.1.19-g730c5c0");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->software, "aprsc");
    EXPECT_EQ(banner->version, "2.1.19-g730c5c0");
    const auto keepAlive = ParseBanner("# javAPRSSrvr 4.3.0b22 16 Dec 2026 06:01:00 GMT T2X");
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(keepAlive->software, "javAPRSSrvr");
    EXPECT_EQ(keepAlive->version, "4.3.0b22");
    const auto bare = ParseBanner("#oldsrv");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->software, "oldsrv");
    EXPECT_EQ(bare->version, "");
    for (const char *notBanner : {"", "#", "#   ", "A>B:# x", "# logresp N0CALL verified"})
        EXPECT_FALSE(ParseBanner(notBanner)) << notBanner;

    struct Case
    {
        const char *line;
        bool parsed;
        const char *login;
        bool verified;
        const char *server;
    };
    const Case cases[]{
        {"# logresp N0CALL-15 verified, server T2TEST", true, "N0CALL-15", true, "T2TEST"},
        {"# logresp N0CALL-15 unverified, server T2TEST", true, "N0CALL-15", false, "T2TEST"},
        {"# logresp n0call-15 verified, server T2X adjunct \"filter m/50\" OK", true, "n0call-15",
         true, "T2X"},
        {"# logresp N0CALL-15 verified,server T2X", false, "", false, ""},
        {"# logresp N0CALL-15 verified", true, "N0CALL-15", true, ""},
        {"#logresp  N0CALL-15   unverified,   server   T2X", true, "N0CALL-15", false, "T2X"},
        {"# logresp N0CALL-15 maybe, server T2X", false, "", false, ""},
        {"# logresp N0CALL-15", false, "", false, ""},
        {"# logresponse N0CALL-15 verified, server T2X", false, "", false, ""},
        {"N0CALL>APRS:# logresp N0CALL-15 verified, server T2X", false, "", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const auto response = ParseLoginResponse(c.line);
        ASSERT_EQ(response.has_value(), c.parsed);
        if (!response)
            continue;
        EXPECT_EQ(response->login, c.login);
        EXPECT_EQ(response->verified, c.verified);
        EXPECT_EQ(response->server, c.server);
    }
}

TEST(ServerLinesTest, ReadsTnc2Packets)
{
    struct Case
    {
        std::string line;
        bool packet;
        const char *source;
        const char *destination;
        const char *path;
        std::string payload;
    };
    const std::vector<Case> cases{
        {"N0CALL-9>APRS,WIDE1-1,qAR,T2X:!4903.50N/07201.75W-", true, "N0CALL-9", "APRS",
         "WIDE1-1,qAR,T2X", "!4903.50N/07201.75W-"},
        {"A>B:", true, "A", "B", "", ""},
        {"A>B:x:y>z", true, "A", "B", "", "x:y>z"},
        {"A>B,C*:\xff\x00payload"s, true, "A", "B", "C*", "\xff\x00payload"s},
        {">B:x", false, "", "", "", ""},
        {"A>:x", false, "", "", "", ""},
        {"A>B,:x", false, "", "", "", ""},
        {"A>B,C,,D:x", false, "", "", "", ""},
        {"A B>C:x", false, "", "", "", ""},
        {"A:B>C", false, "", "", "", ""},
        {"A>B", false, "", "", "", ""},
        {"garbage", false, "", "", "", ""},
        {"A\x01>B:x", false, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const auto packet = ParsePacket(c.line);
        ASSERT_EQ(packet.has_value(), c.packet);
        EXPECT_EQ(KindOfLine(c.line), c.packet ? LineKind::Packet : LineKind::Other);
        if (!packet)
            continue;
        EXPECT_EQ(packet->source, c.source);
        EXPECT_EQ(packet->destination, c.destination);
        EXPECT_EQ(packet->path, c.path);
        EXPECT_EQ(packet->payload, c.payload);
    }
    EXPECT_EQ(KindOfLine("# A>B:x"), LineKind::Comment);
}

TEST(ServerLinesTest, PrintableTextEscapesWhatCannotBeShown)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    };
    const std::vector<Case> cases{
        {"utf8 kept", "# aprsc 2.1 São Paulo", 120, "# aprsc 2.1 São Paulo"},
        {"controls", "a\tb\x1b[31m\x7f", 120, "a\\x09b\\x1b[31m\\x7f"},
        {"not utf8", "\xff\xc3(ok", 120, "\\xff\\xc3(ok"},
        {"zero byte", "a\0b"s, 120, "a\\x00b"},
        {"c1 control", "\xc2\x85", 120, "\\xc2\\x85"},
        // A comment must not disguise what the login test shows: the
        // invisible and reordering characters are escaped byte by byte.
        {"right-to-left override",
         "# logresp N0CALL-15 \xe2\x80\xae"
         "deifirev",
         120, "# logresp N0CALL-15 \\xe2\\x80\\xaedeifirev"},
        {"line separator",
         "# a\xe2\x80\xa8"
         "b",
         120, "# a\\xe2\\x80\\xa8b"},
        {"paragraph separator", "\xe2\x80\xa9", 120, "\\xe2\\x80\\xa9"},
        {"byte order mark", "\xef\xbb\xbf# aprsc", 120, "\\xef\\xbb\\xbf# aprsc"},
        {"bidi marks and isolates",
         "\xd8\x9c\xe2\x80\x8f\xe2\x81\xa6"
         "x\xe2\x81\xa9",
         120, "\\xd8\\x9c\\xe2\\x80\\x8f\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
        // Their neighbours are text: no-break spaces, U+206A, U+FEFE.
        {"neighbours of hidden kept", "\xc2\xa0\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe", 120,
         "\xc2\xa0\xe2\x80\xaf\xe2\x81\xaa\xef\xbb\xbe"},
        {"cut", "abcdef", 4, "abcd…"},
        // A character, or the escapes of one, is never split by the cut.
        {"cut before a character", "aé", 2, "a…"},
        {"cut before escapes", "a\xe2\x80\xae", 12, "a…"},
        {"escapes fit", "a\xe2\x80\xae", 13, "a\\xe2\\x80\\xae"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrintableText(c.text, c.maxBytes), c.shown) << c.name;
}

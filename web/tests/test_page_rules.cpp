// The page's own rules: its field list, typing filters, port names and the
// passcode helper, as the window applies them.

#include "checks/BoxHints.h"
#include "web/core/PageRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace igate::web {
namespace {

TEST(PageFields, FollowTheWindowsTabOrderAndCoverEveryField)
{
    std::set<ConfigField> seen;
    for (const PageField &row : kPageFields)
        seen.insert(row.field);
    EXPECT_EQ(seen.size(), kFieldCount);
    EXPECT_STREQ(kPageFields.front().rule().caption, "Wifi SSID:");
    EXPECT_EQ(kPageFields[3].field, AprsServerPort); // the port follows the server
    EXPECT_EQ(kPageFields.back().field, MaxPacketsPerMinute);
}

TEST(Passcode, OffersTheLoginsPasscodeOnlyForACallsign)
{
    const PasscodeOffer offer = OfferPasscode("n0call-10");
    EXPECT_TRUE(offer.usable);
    EXPECT_EQ(offer.passcode, "13023");
    EXPECT_EQ(FormatMessage(offer.label), "Use the passcode for N0CALL: 13023");

    const PasscodeOffer none = OfferPasscode("hello world");
    EXPECT_FALSE(none.usable);
    EXPECT_TRUE(none.passcode.empty());
}

TEST(Hints, PasscodeHintNeverShowsAPasscode)
{
    ConfigTexts texts{"MyWIFI", "pw", "rotate.aprs2.net", "N0CALL", "12345", "", "14580", "20"};
    const auto hints = HintsFor(texts);
    ASSERT_TRUE(hints[AprsPasscode]);
    const std::string text = FormatMessage(*hints[AprsPasscode]);
    EXPECT_EQ(text.find("13023"), std::string::npos);
    EXPECT_EQ(text.find("12345"), std::string::npos);
    // The page offers the passcode with a button under the box, not a menu.
    EXPECT_NE(text.find("button under the box"), std::string::npos) << text;
    EXPECT_EQ(text.find("right-click"), std::string::npos) << text;
}

// A text the page shows by key, in English.
std::string PageTextOf(const char *key)
{
    for (const PageText &text : PageTexts()) {
        if (std::string(text.key) == key)
            return FormatMessage(text.text);
    }
    ADD_FAILURE() << "no page text " << key;
    return {};
}

TEST(PageTexts, KeysAreUniqueAndTheAprsIsNoteEndsWithTheCommandForTheSavedFile)
{
    std::set<std::string> keys;
    for (const PageText &text : PageTexts()) {
        EXPECT_TRUE(keys.insert(text.key).second) << text.key;
        EXPECT_FALSE(FormatMessage(text.text).empty()) << text.key;
    }
    const std::string command = PageTextOf("aprsIsCommand");
    EXPECT_EQ(command, "igate-config aprs-test " + PageTextOf("fileName"));
    const std::string note = PageTextOf("aprsIsNote");
    EXPECT_NE(note.find("cannot test the APRS-IS login"), std::string::npos) << note;
    EXPECT_EQ(note.substr(note.size() - command.size()), command);
}

TEST(PageFields, EachSecretBoxNamesItsShowButtonAfterItsField)
{
    EXPECT_EQ(FormatMessage(RevealLabel(WifiPassword)), "Show Wifi Password");
    EXPECT_EQ(FormatMessage(RevealLabel(AprsPasscode)), "Show APRS-IS Password");
}

struct PortCase
{
    std::optional<std::uint16_t> vendor;
    std::optional<std::uint16_t> product;
    const char *text;
};

class PortNames : public testing::TestWithParam<PortCase>
{
};

TEST_P(PortNames, NameTheBridgeOfAnEsp32Board)
{
    EXPECT_EQ(FormatMessage(DescribePort(GetParam().vendor, GetParam().product)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortNames,
    testing::Values(
        PortCase{0x10C4, 0xEA60, "USB serial 10C4:EA60 (Silicon Labs CP210x, likely iGate)"},
        PortCase{0x303A, 0x1001, "USB serial 303A:1001 (Espressif USB serial, likely iGate)"},
        PortCase{0x10C4, 0xEA70, "USB serial 10C4:EA70"}, // another product of the vendor
        PortCase{0x2341, std::nullopt, "USB serial 2341:????"},
        PortCase{std::nullopt, std::nullopt, "a serial port without USB ids"}));

TEST(OpenFailure, NamesTheCauseAndKeepsTheBrowsersWords)
{
    EXPECT_EQ(FormatMessage(DescribeOpenFailure("NoPort", "")), "No port chosen. Press Connect.");
    const std::string busy
        = FormatMessage(DescribeOpenFailure("NetworkError", "Failed to open serial port."));
    EXPECT_NE(busy.find("(Failed to open serial port.)"), std::string::npos);
    EXPECT_NE(busy.find("Another program"), std::string::npos);
    const std::string twice = FormatMessage(DescribeOpenFailure("InvalidStateError", ""));
    EXPECT_NE(twice.find("(InvalidStateError)"), std::string::npos);
}

} // namespace
} // namespace igate::web

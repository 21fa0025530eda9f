#include "checks/AprsChecks.h"
#include "tests/support/WindowDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace igate;

namespace {

// One check applied to one text: no hint, or a hint holding every expected piece.
struct HintCase
{
    const char *name;
    std::string text;
    std::vector<std::string> expected; // empty: no hint
};

void ExpectHint(const Hint &message, const std::vector<std::string> &expected)
{
    const std::optional<std::string> hint
        = message ? std::optional<std::string>(FormatMessage(*message)) : std::nullopt;
    if (expected.empty()) {
        EXPECT_EQ(hint, std::nullopt);
        return;
    }
    ASSERT_TRUE(hint) << "no hint";
    // A front end looks the template up under its context; every value has its place.
    EXPECT_STREQ(message->context, "Hints");
    const std::string text = message->text;
    EXPECT_EQ(text.find("%" + std::to_string(message->args.size() + 1)), std::string::npos) << text;
    for (std::size_t i = 1; i <= message->args.size(); ++i) {
        EXPECT_NE(text.find("%" + std::to_string(i)), std::string::npos) << text;
    }
    for (const std::string &piece : expected)
        EXPECT_NE(hint->find(piece), std::string::npos) << '"' << piece << "\" not in: " << *hint;
}

// Keeps test names readable in CTest.
void PrintTo(const HintCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string CaseName(const testing::TestParamInfo<HintCase> &info)
{
    return info.param.name;
}

// --- passcode hash --------------------------------------------------------

struct PasscodeCase
{
    const char *name;
    std::string callsign;
    int passcode;
};

void PrintTo(const PasscodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class PasscodeHash : public testing::TestWithParam<PasscodeCase>
{
};

TEST_P(PasscodeHash, IsTheHashOfTheUpperCaseBaseCall)
{
    EXPECT_EQ(AprsPasscodeOf(GetParam().callsign), GetParam().passcode);
}

INSTANTIATE_TEST_SUITE_P(
    Callsigns, PasscodeHash,
    testing::Values(PasscodeCase{"N0CALL", "N0CALL", 13023}, PasscodeCase{"W1AW", "W1AW", 25988},
                    // the SSID is not part of the hash, lower case counts as capitals
                    PasscodeCase{"with_ssid", "N0CALL-10", 13023},
                    PasscodeCase{"lower_case", "w1aw-15", 25988},
                    PasscodeCase{"window_default_login", "PY0XYZ-10", 19129},
                    // odd length: the last character has an even index, so it is shifted
                    PasscodeCase{"odd_length", "KA1B", 2529}, PasscodeCase{"one_char", "a", 13026},
                    PasscodeCase{"empty", "", 0x73E2}, PasscodeCase{"only_ssid", "-7", 0x73E2}),
    [](const auto &info) { return std::string(info.param.name); });

// --- login ------------------------------------------------------------------

class LoginCheck : public testing::TestWithParam<HintCase>
{
};

TEST_P(LoginCheck, HintsWhatIsWrong)
{
    ExpectHint(CheckLogin(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LoginCheck,
    testing::Values(HintCase{"plain_call", "PY0XYZ", {}}, HintCase{"ssid_0", "PY0XYZ-0", {}},
                    HintCase{"ssid_15", "PY0XYZ-15", {}},
                    HintCase{"lower_case_is_fine", "py0xyz-10", {}},
                    HintCase{"three_chars", "K1A", {}}, HintCase{"digit_first", "2E0ABC", {}},
                    HintCase{"empty", "", {"empty"}},
                    HintCase{"ssid_16", "PY0XYZ-16", {"SSID", "-16", "0 to 15"}},
                    HintCase{"ssid_letters", "PY0XYZ-ab", {"SSID", "-AB", "0 to 15"}},
                    HintCase{"dash_no_ssid", "PY0XYZ-", {"ends with '-'"}},
                    HintCase{"ssid_leading_zero", "PY0XYZ-05", {"leading zero", "-5"}},
                    HintCase{"second_dash", "PY0XYZ-1-2", {"SSID", "0 to 15"}},
                    HintCase{"two_chars", "K1", {"3 to 6", "not 2"}},
                    HintCase{"seven_chars", "PY0XYZA", {"3 to 6", "not 7"}},
                    HintCase{"no_digit", "ABCDEF", {"no digit", "ABCDEF"}},
                    HintCase{"space", "PY0 XY", {"a space"}},
                    HintCase{"trailing_space", "PY0XYZ ", {"a space"}},
                    HintCase{"punctuation", "PY0/XY", {"'/'"}},
                    HintCase{"non_ascii", "PY0XY\xC3\x89", {"outside A-Z"}},
                    HintCase{"control_char", std::string("PY0\x01XY"), {"0x01"}},
                    HintCase{"only_ssid", "-10", {"3 to 6", "not 0"}}),
    CaseName);

// A callsign given on its own follows the login's rule, in words about the
// callsign: what the login box marks, the passcode command refuses.
TEST_P(LoginCheck, CallsignFollowsTheSameRuleInItsOwnWords)
{
    const Hint login = CheckLogin(GetParam().text);
    const Hint callsign = CheckCallsign(GetParam().text);
    ASSERT_EQ(login.has_value(), callsign.has_value());
    if (!callsign)
        return;
    const std::string text = FormatMessage(*callsign);
    EXPECT_EQ(text.find("login"), std::string::npos) << text;
    EXPECT_NE(text.find("callsign"), std::string::npos) << text;
    for (const std::string &piece : GetParam().expected) {
        if (piece != "empty" && piece != "ends with '-'") {
            EXPECT_NE(text.find(piece), std::string::npos) << piece << " not in: " << text;
        }
    }
}

// --- passcode against the login --------------------------------------------

struct PasscodeCheckCase
{
    const char *name;
    std::string login;
    std::string passcode;
    std::vector<std::string> expected;       // CheckPasscode
    std::vector<std::string> expectedMasked; // CheckPasscodeMasked
};

void PrintTo(const PasscodeCheckCase &c, std::ostream *out)
{
    *out << c.name;
}

class PasscodeCheck : public testing::TestWithParam<PasscodeCheckCase>
{
};

TEST_P(PasscodeCheck, HintsWhatIsWrong)
{
    ExpectHint(CheckPasscode(GetParam().login, GetParam().passcode), GetParam().expected);
}

// The masked hint tells the same story but never shows a passcode. It points
// to where the front end offers the right one: the window's context menu, or
// the page's button under the box (a phone has no right click or Menu key).
TEST_P(PasscodeCheck, MaskedHintShowsNoPasscode)
{
    for (const PasscodeOfferPlace offer :
         {PasscodeOfferPlace::ContextMenu, PasscodeOfferPlace::ButtonBelow}) {
        std::vector<std::string> expected = GetParam().expectedMasked;
        for (std::string &piece : expected) {
            if (piece == "right-click" && offer == PasscodeOfferPlace::ButtonBelow)
                piece = "press the button under the box";
        }
        const Hint message = CheckPasscodeMasked(GetParam().login, GetParam().passcode, offer);
        ExpectHint(message, expected);
        if (!message)
            continue;
        const std::string hint = FormatMessage(*message);
        EXPECT_EQ(hint.find(std::to_string(AprsPasscodeOf(GetParam().login))), std::string::npos);
        if (!GetParam().passcode.empty()) {
            EXPECT_EQ(hint.find(GetParam().passcode), std::string::npos) << hint;
        }
        if (offer == PasscodeOfferPlace::ButtonBelow) {
            EXPECT_EQ(hint.find("right-click"), std::string::npos) << hint;
            EXPECT_EQ(hint.find("Menu key"), std::string::npos) << hint;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Passcodes, PasscodeCheck,
    testing::Values(
        PasscodeCheckCase{"right", "N0CALL", "13023", {}, {}},
        PasscodeCheckCase{"right_with_ssid_lower_case", "w1aw-7", "25988", {}, {}},
        PasscodeCheckCase{"leading_zero_same_value", "KA1B", "02529", {}, {}},
        PasscodeCheckCase{"wrong",
                          "PY0XYZ-10",
                          "60718",
                          {"does not belong to PY0XYZ", "its passcode is 19129"},
                          {"does not belong to PY0XYZ", "right-click"}},
        PasscodeCheckCase{"right_for_other_call",
                          "W1AW",
                          "13023",
                          {"does not belong to W1AW", "25988"},
                          {"does not belong to W1AW"}},
        PasscodeCheckCase{"off_by_one", "N0CALL", "13024", {"13023"}, {"N0CALL"}},
        PasscodeCheckCase{"long_number", "N0CALL", "1302300000000000000000", {"13023"}, {"N0CALL"}},
        PasscodeCheckCase{"zero", "W1AW", "0", {"25988"}, {"W1AW"}},
        PasscodeCheckCase{"receive_only", "N0CALL", "-1", {"-1", "receive-only"}, {"receive-only"}},
        PasscodeCheckCase{"empty", "N0CALL", "", {"empty", "unverified"}, {"empty", "unverified"}},
        PasscodeCheckCase{"spaces", "N0CALL", " 13023", {"digits only"}, {"digits only"}},
        PasscodeCheckCase{"inner_space", "N0CALL", "130 23", {"digits only"}, {"digits only"}},
        PasscodeCheckCase{"other_negative", "N0CALL", "-2", {"digits only"}, {"digits only"}},
        PasscodeCheckCase{"letters", "N0CALL", "abc", {"digits only"}, {"digits only"}},
        PasscodeCheckCase{
            "non_ascii_digits", "N0CALL", "\xD9\xA1", {"digits only"}, {"digits only"}},
        // the SSID plays no part, even a wrong one
        PasscodeCheckCase{"bad_ssid_right_passcode", "N0CALL-16", "13023", {}, {}},
        PasscodeCheckCase{
            "bad_ssid_wrong_passcode", "N0CALL-16", "1", {"N0CALL", "13023"}, {"N0CALL"}},
        // a login without a valid callsign draws its own hint; the passcode cannot be judged
        PasscodeCheckCase{"login_not_a_callsign", "K1", "12345", {}, {}},
        PasscodeCheckCase{"login_with_space", "N0 CALL", "12345", {}, {}},
        PasscodeCheckCase{"empty_login", "", "12345", {}, {}},
        PasscodeCheckCase{"empty_login_bad_passcode", "", "x", {"digits only"}, {"digits only"}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- server -----------------------------------------------------------------

class ServerCheck : public testing::TestWithParam<HintCase>
{
};

TEST_P(ServerCheck, HintsWhatIsWrong)
{
    ExpectHint(CheckServer(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerCheck,
    testing::Values(
        HintCase{"host", "brazil.aprs2.net", {}}, HintCase{"hyphen", "euro-t2.aprs2.net", {}},
        HintCase{"single_label", "localhost", {}}, HintCase{"upper_case", "ROTATE.APRS2.NET", {}},
        HintCase{"address", "192.168.0.10", {}}, HintCase{"address_255", "255.0.0.1", {}},
        HintCase{"empty", "", {"empty"}}, HintCase{"http", "http://rotate.aprs2.net", {"http://"}},
        HintCase{"aprs_scheme", "aprs://x.net", {"aprs://"}},
        HintCase{"with_port", "rotate.aprs2.net:14580", {"':'", "own box"}},
        HintCase{"space", "rotate aprs2.net", {"a space"}},
        HintCase{"underscore", "my_server.net", {"'_'"}},
        HintCase{"non_ascii", "s\xC3\xA3o.net", {"outside A-Z"}},
        HintCase{"trailing_space", "rotate.aprs2.net ", {"a space"}},
        HintCase{"double_dot", "rotate..net", {"empty part"}},
        HintCase{"leading_dot", ".aprs2.net", {"empty part"}},
        HintCase{"trailing_dot", "aprs2.net.", {"end with a dot"}},
        HintCase{"label_leading_hyphen", "-x.aprs2.net", {"\"-x\"", "'-'"}},
        HintCase{"label_trailing_hyphen", "x-.aprs2.net", {"\"x-\""}},
        HintCase{"address_256", "192.168.1.256", {"256", "0 to 255"}},
        HintCase{"address_three_numbers", "10.0.1", {"4 numbers"}},
        HintCase{"address_five_numbers", "1.2.3.4.5", {"4 numbers"}}),
    CaseName);

// --- server port ------------------------------------------------------------

class ServerPortCheck : public testing::TestWithParam<HintCase>
{
};

TEST_P(ServerPortCheck, HintsWhatIsWrong)
{
    ExpectHint(CheckServerPort(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ports, ServerPortCheck,
                         testing::Values(HintCase{"user_filter_port", "14580", {}},
                                         HintCase{"leading_zero", "014580", {}},
                                         HintCase{"full_feed", "10152", {"14580", "port 10152"}},
                                         HintCase{"lowest", "1", {"14580", "port 1 "}},
                                         HintCase{"highest", "65535", {"14580", "port 65535"}},
                                         HintCase{"zero", "0", {"1 to 65535"}},
                                         HintCase{"above_highest", "65536", {"1 to 65535"}},
                                         HintCase{"huge", "99999999999999999999", {"1 to 65535"}},
                                         HintCase{"empty", "", {"1 to 65535"}},
                                         HintCase{"negative", "-14580", {"1 to 65535"}},
                                         HintCase{"space", "14580 ", {"1 to 65535"}},
                                         HintCase{"name", "aprs", {"1 to 65535"}}),
                         CaseName);

// --- max packets ------------------------------------------------------------

class MaxPacketsCheck : public testing::TestWithParam<HintCase>
{
};

TEST_P(MaxPacketsCheck, HintsWhatIsWrong)
{
    ExpectHint(CheckMaxPackets(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, MaxPacketsCheck,
                         testing::Values(HintCase{"one", "1", {}},
                                         HintCase{"window_maximum", "20", {}},
                                         HintCase{"above_the_arrows", "21", {"0 to 20", "21"}},
                                         HintCase{"two_digits", "99", {"0 to 20", "99"}},
                                         HintCase{"leading_zero", "05", {}},
                                         HintCase{"zero", "0", {"never transmits", "RF"}},
                                         HintCase{"zeros", "00", {"never transmits"}},
                                         HintCase{"three_digits", "100", {"two digits", "99"}},
                                         HintCase{"negative", "-5", {"negative"}},
                                         HintCase{"empty", "", {"whole number"}},
                                         HintCase{"minus_alone", "-", {"whole number"}},
                                         HintCase{"letters", "ten", {"whole number"}},
                                         HintCase{"hex", "$14", {"whole number"}}),
                         CaseName);

// --- every setting at once ----------------------------------------------------

using igate::test::kWindowDefaults;

TEST(CheckSettings, WindowDefaultsDrawOnlyThePasscodeHint)
{
    const std::vector<SettingHint> hints = CheckSettings(kWindowDefaults);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].field, AprsPasscode);
    EXPECT_EQ(FormatMessage(hints[0].message), FormatMessage(*CheckPasscode("PY0XYZ-10", "60718")));
}

TEST(CheckSettings, EveryHintInRecordFieldOrder)
{
    ConfigTexts texts = kWindowDefaults;
    texts[WifiSsid] = "";     // the network name is not checked
    texts[WifiPassword] = ""; // an empty password is: only an open network takes it
    texts[AprsServer] = "http://x";
    texts[AprsLogin] = "PY0XYZ-16";
    texts[AprsPasscode] = "-1";
    texts[AprsFilter] = "";
    texts[AprsServerPort] = "0";
    texts[MaxPacketsPerMinute] = "0";

    const std::vector<SettingHint> hints = CheckSettings(texts);
    const std::vector<ConfigField> expected{WifiPassword,       AprsServer, AprsLogin,
                                            AprsPasscode,       AprsFilter, AprsServerPort,
                                            MaxPacketsPerMinute};
    ASSERT_EQ(hints.size(), expected.size());
    for (std::size_t i = 0; i < hints.size(); ++i) {
        EXPECT_EQ(hints[i].field, expected[i]) << i;
        EXPECT_FALSE(FormatMessage(hints[i].message).empty());
    }
}

// A control character in any setting is kept, with a hint on its field.
TEST(CheckSettings, ControlCharacterDrawsAHintOnItsField)
{
    ConfigTexts texts = kWindowDefaults;
    texts[AprsPasscode] = "19129";
    texts[WifiPassword] = "pass\tword";
    const std::vector<SettingHint> hints = CheckSettings(texts);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].field, WifiPassword);
    EXPECT_NE(FormatMessage(hints[0].message).find("0x09"), std::string::npos);
}

// The passcode is judged against the login of the same texts.
TEST(CheckSettings, PasscodeFollowsTheLogin)
{
    ConfigTexts texts = kWindowDefaults;
    texts[AprsPasscode] = "19129";
    EXPECT_TRUE(CheckSettings(texts).empty());
    texts[AprsLogin] = "N0CALL-10";
    const std::vector<SettingHint> hints = CheckSettings(texts);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].field, AprsPasscode);
    EXPECT_NE(FormatMessage(hints[0].message).find("13023"), std::string::npos);
}

} // namespace

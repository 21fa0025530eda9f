#include "util/Message.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

// In a named namespace: gtest finds PrintTo by argument-dependent lookup.
namespace igate::test {
namespace {

struct FillCase
{
    const char *name;
    const char *text;
    std::vector<std::string> args;
    const char *expected;
};

// ctest and failures name the case.
void PrintTo(const FillCase &c, std::ostream *out)
{
    *out << c.name;
}

class FillTemplateTest : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FillTemplateTest, FillsPlaceholdersByPosition)
{
    const FillCase &c = GetParam();
    EXPECT_EQ(igate::FillTemplate(c.text, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, FillTemplateTest,
    ::testing::Values(FillCase{"plain", "no values", {}, "no values"},
                      FillCase{"in_order", "%1 is %2", {"port", "busy"}, "port is busy"},
                      // A language may need the values the other way round.
                      FillCase{"reordered", "%2: %1", {"first", "second"}, "second: first"},
                      FillCase{"repeated", "%1/%1", {"x"}, "x/x"},
                      FillCase{"percent", "100%% sure", {}, "100% sure"},
                      FillCase{"missing_value", "%1 and %3", {"a"}, "a and %3"},
                      FillCase{"trailing_percent", "50%", {}, "50%"},
                      FillCase{"zero_is_not_a_placeholder", "%0", {"a"}, "%0"},
                      // A value is put in as it is, even when it looks like a placeholder.
                      FillCase{"value_not_rescanned", "%1 %2", {"%2", "b"}, "%2 b"},
                      FillCase{
                          "nine", "%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageTest, FormatsTheEnglishTemplate)
{
    const igate::Message m
        = igate::MakeMessage("ctx", IGATE_TR("ctx", "%1 holds %2 bytes"), "wifi_ssid", "31");
    EXPECT_EQ(igate::FormatMessage(m), "wifi_ssid holds 31 bytes");
    EXPECT_STREQ(m.context, "ctx");
    EXPECT_TRUE(igate::Message{}.empty());
    EXPECT_FALSE(m.empty());
}

// A message given as a value: its English wording fills the placeholder, and
// it is kept at its position so that a front end can word it in its language.
TEST(MessageTest, NestedMessagesKeepTheirPlace)
{
    const igate::Message rule = igate::MakeMessage("Record", "at most %1 bytes, not %2", "5", "8");
    const igate::Message error = igate::MakeMessage("File", "%1: %2", "aprs_port", rule);
    const igate::Message outer = igate::MakeMessage("File", "%2 (%1)", "a.json", error);

    EXPECT_EQ(igate::FormatMessage(outer), "aprs_port: at most 5 bytes, not 8 (a.json)");
    ASSERT_EQ(outer.inner.size(), 2u);
    EXPECT_TRUE(outer.inner[0].empty()); // a plain value
    ASSERT_EQ(error.inner.size(), 2u);
    EXPECT_STREQ(error.inner[1].text, "at most %1 bytes, not %2");
    EXPECT_EQ(outer.inner[1].inner[1].args, rule.args);
    // Plain values alone leave no nested messages.
    EXPECT_TRUE(rule.inner.empty());
}

// A counted message takes the English form for one only when the count is
// one; %n is filled in either form, and the other values as usual.
TEST(MessageTest, CountedMessagesTakeTheEnglishFormForOne)
{
    const auto broke = [](long long bytes) {
        return igate::FormatMessage(igate::MakeCountedMessage(
            "Exchange", IGATE_TR_N("Exchange", "broke off after %n bytes of %1"),
            "broke off after %n byte of %1", bytes, "187"));
    };
    EXPECT_EQ(broke(0), "broke off after 0 bytes of 187");
    EXPECT_EQ(broke(1), "broke off after 1 byte of 187");
    EXPECT_EQ(broke(2), "broke off after 2 bytes of 187");
    EXPECT_EQ(broke(-1), "broke off after -1 bytes of 187");
    // Without a count, %n stays as it is, as any placeholder without a value.
    EXPECT_EQ(igate::FillTemplate("%n of %1", {"x"}), "%n of x");
    EXPECT_EQ(igate::FillTemplate("%n%%n", {}, 3), "3%n");
    // A "%n", "%1" or "%%" inside a value stays as it is.
    EXPECT_EQ(igate::FormatMessage(
                  igate::MakeCountedMessage("ctx", IGATE_TR_N("ctx", "%n lines from %1 (100%%)"),
                                            "%n line from %1 (100%%)", 2, "%n %1")),
              "2 lines from %n %1 (100%)");
}

// %Ln is the count with its digits grouped, English style, in either form.
TEST(MessageTest, GroupedCountsInEnglish)
{
    const auto dropped = [](long long count) {
        return igate::FormatMessage(
            igate::MakeCountedMessage("ctx", IGATE_TR_N("ctx", "%Ln earlier lines dropped"),
                                      "%Ln earlier line dropped", count));
    };
    EXPECT_EQ(dropped(1), "1 earlier line dropped");
    EXPECT_EQ(dropped(999), "999 earlier lines dropped");
    EXPECT_EQ(dropped(1000), "1,000 earlier lines dropped");
    EXPECT_EQ(dropped(1234567), "1,234,567 earlier lines dropped");
    EXPECT_EQ(dropped(-1234), "-1,234 earlier lines dropped");
    EXPECT_EQ(dropped(LLONG_MIN), "-9,223,372,036,854,775,808 earlier lines dropped");
    // Without a count it stays, as %n does.
    EXPECT_EQ(igate::FillTemplate("%Ln, %L1", {"x"}), "%Ln, %L1");
}

} // namespace
} // namespace igate::test

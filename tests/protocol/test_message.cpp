#include "util/Message.h"

#include <gtest/gtest.h>

namespace {

struct FillCase
{
    const char *name;
    const char *text;
    std::vector<std::string> args;
    const char *expected;
};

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

} // namespace

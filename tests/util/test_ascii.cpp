// ASCII letters and digits: no locale, no overflow, UTF-8 left alone.

#include "util/Ascii.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace igate {
namespace {

struct ValueCase
{
    const char *text;
    long long limit;
    std::optional<long long> value;
};

TEST(DecimalValue, TakesDigitsOnlyUpToTheLimit)
{
    const ValueCase cases[] = {
        {"0", 10, 0},
        {"0015", 15, 15},
        {"16", 15, std::nullopt}, // just above the limit
        {"65535", 65535, 65535},
        {"99999999999999999999999999999", 65535, std::nullopt}, // would overflow
        {"", 10, std::nullopt},
        {"-1", 10, std::nullopt},
        {"+1", 10, std::nullopt},
        {" 1", 10, std::nullopt},
        {"1 ", 10, std::nullopt},
        {"1a", 10, std::nullopt},
        {"\xd9\xa3", 10, std::nullopt}, // an Arabic-Indic three
        {"\xc2\xb2", 10, std::nullopt}, // a superscript two
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(DecimalValue(c.text, c.limit), c.value) << '"' << c.text << '"';
    EXPECT_FALSE(IsAsciiDigits(""));
    EXPECT_TRUE(IsAsciiDigits("0123456789"));
}

TEST(AsciiCase, ChangesOnlyAsciiLetters)
{
    // "ç" and "é" in UTF-8 keep their bytes; the digits and signs stay too.
    EXPECT_EQ(AsciiUpperCase("py0xyz-10 \xc3\xa7\xc3\xa9 az@[`{"),
              "PY0XYZ-10 \xc3\xa7\xc3\xa9 AZ@[`{");
    EXPECT_EQ(AsciiLowerCase("PY0XYZ-10 \xc3\x87\xc3\x89 AZ@[`{"),
              "py0xyz-10 \xc3\x87\xc3\x89 az@[`{");
    EXPECT_TRUE(StartsWithAsciiIgnoringCase("com12", "COM"));
    EXPECT_TRUE(StartsWithAsciiIgnoringCase("/dev/TTYs0", "/DEV/ttyS"));
    EXPECT_FALSE(StartsWithAsciiIgnoringCase("CO", "COM"));
    EXPECT_FALSE(StartsWithAsciiIgnoringCase("C\xc3\x93M", "COM"));
}

} // namespace
} // namespace igate

/*
 * Checks the text FormatCashNumber makes from a double, by comparing whole strings. The second
 * argument picks the form: false gives money with a dollar sign and a band suffix, true a plain
 * quantity. The first two tests run tables of inputs under an English culture, and the last holds
 * the numbers simple and changes the culture. Each test passes its culture in, so the expected
 * separators don't rest on the machine's locale.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/main/CashFormat.h"
#include "platform/device/Culture.h"

namespace {

using platform::Culture;
using stickguard::FormatCashNumber;

struct Case {
    // The double nearest 1.005 lies just below it, so rounding the stored value directly would
    // give 1.00; cutting to 15 digits first restores the half and gives 1.01.
    double number;
    const char* text;
};

TEST(FormatCashNumber, MoneyIsScaledIntoBandsWithTwoDecimals) {
    // The bands end below 1e36: 9.99999e35 still prints as $1000.00DEC, while 1e36 and above, like
    // NaN, become a bare 0 without the dollar sign.
    const Case cases[] = {
        // The worked examples.
        {0, "$0.00"},
        {1.005, "$1.01"},
        {999.999, "$1000.00"},
        {1000, "$1.00K"},
        {1234, "$1.23K"},
        {999999, "$1000.00K"},
        {1.5e6, "$1.50M"},
        {2.5e9, "$2.50B"},
        {1.23456e17, "$123.46Q"},
        {1.5e21, "$1.50SEX"},
        {1e36, "0"},
        {-5, "$-5.00"},
        // The band is chosen before rounding.
        {999995, "$1000.00K"},
        {999999999, "$1000.00M"},
        {1e35, "$100.00DEC"},
        {9.99999e35, "$1000.00DEC"},
        // Every band's lower bound.
        {1e9, "$1.00B"},
        {1e12, "$1.00T"},
        {1e15, "$1.00Q"},
        {1e18, "$1.00QU"},
        {1e24, "$1.00SEP"},
        {1e27, "$1.00OCT"},
        {1e30, "$1.00NON"},
        {1e33, "$1.00DEC"},
        // Halves away from zero after the cut to 15 digits.
        {2.675, "$2.68"},
        {0.125, "$0.13"},
        {0.005, "$0.01"},
        {-0.005, "$-0.01"},
        {1.0049999, "$1.00"},
        {0.004, "$0.00"},
        {-0.001, "$0.00"},  // rounds to zero: no minus sign
        {-0.0, "$0.00"},
        // Negatives are never scaled.
        {-1234.5, "$-1234.50"},
        {-2e9, "$-2000000000.00"},
        // No number or too large.
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {1e40, "0"},
        {std::numeric_limits<double>::max(), "0"},
    };
    const Culture english = Culture::FromLocaleName("en_US.UTF-8");
    for (const Case& c : cases) EXPECT_EQ(FormatCashNumber(c.number, false, english), c.text) << c.number;
}

// 999999 stays 999999.00 here, where money shows $1000.00K, and values money turns into 0 are
// written out: 1e40 in full, NaN and Infinity by name.
TEST(FormatCashNumber, AQuantityHasNoSignSuffixOrScaling) {
    const Case cases[] = {
        {1234.5, "1234.50"},
        {0, "0.00"},
        {-5, "-5.00"},
        {1.005, "1.01"},
        {999999, "999999.00"},
        {123456789.123456789, "123456789.12"},
        {1e40, "10000000000000000000000000000000000000000.00"},
        {1234567890123456789.0, "1234567890123460000.00"},  // 15 significant digits first
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    const Culture english = Culture::FromLocaleName("en_US.UTF-8");
    for (const Case& c : cases) EXPECT_EQ(FormatCashNumber(c.number, true, english), c.text) << c.number;
}

TEST(FormatCashNumber, SeparatorAndMinusSignAreTheCulture) {
    const Culture german = Culture::FromLocaleName("de_DE.UTF-8");
    EXPECT_EQ(FormatCashNumber(1234, false, german), "$1,23K");
    EXPECT_EQ(FormatCashNumber(-5, false, german), "$-5,00");
    EXPECT_EQ(FormatCashNumber(1234.5, true, german), "1234,50");
    EXPECT_EQ(FormatCashNumber(1.5e21, false, german), "$1,50SEX");
    const Culture polish = Culture::FromLocaleName("pl_PL.UTF-8");
    EXPECT_EQ(FormatCashNumber(0, false, polish), "$0,00");
    const Culture swedish = Culture::FromLocaleName("sv_SE.UTF-8");
    // The bytes are U+2212, the Swedish minus sign. The literal is split because a hex escape
    // takes in every hex digit after it, so an adjoining 5 would be read as part of \x92.
    EXPECT_EQ(FormatCashNumber(-5, false, swedish),
              "$\xE2\x88\x92"
              "5,00");
}

}  // namespace

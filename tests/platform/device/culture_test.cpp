/*
 * Checks how numbers, dates, languages and the data directory follow the locale and the
 * environment. Most tests run a table of inputs against fixed texts. Two others feed random
 * numbers from fixed seeds: one writes and reads them back under several cultures, the other
 * compares the 15-digit rounding with a slow reference worked out from the full decimal expansion.
 * The tests that change environment variables do so through a guard object, because the
 * environment belongs to the whole process and a leftover value would reach later tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/device/Culture.h"
#include "platform/device/DataDir.h"
#include "platform/device/DecimalDigits.h"

namespace {

using platform::Culture;

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
  public:
    // Remembers the value from before the first change only, so setting one name several times
    // still restores the original. A null value removes the variable, which is not the same as
    // setting it to an empty text.
    void Set(const char* name, const char* value) {
        if (saved.find(name) == saved.end()) {
            const char* old = std::getenv(name);
            // The old value is copied, because the pointer from getenv may stop being valid when
            // the variable is changed.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Variables that did not exist before are removed again and not left behind as empty ones.
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    // The old value under each changed name; nullopt means that the variable was not set.
    std::map<std::string, std::optional<std::string>> saved;
};

// Plain notation is used from 0.0001 up to 15 digits before the point, and the exponent form
// outside that range, with at least two exponent digits. For 1234567890123456 the sixteenth digit
// 6 rounds the fifteenth from 5 to 6, which gives 1.23456789012346E+15. Negative zero is written
// without its sign.
TEST(Culture, GeneralTextHasAtMostFifteenDigitsAndTheExponentFormOfTheGame) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {0.7, "0.7"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {12345.678, "12345.678"},
        {123456789012345.0, "123456789012345"},
        {100000000000000.0, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {999999999999999.9, "1E+15"},  // rounding to 15 digits carries into the exponent form
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.5e21, "1.5E+21"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-1.5e-7, "-1.5E-07"},
        {100000000000000.5, "100000000000001"},          // an exact half goes away from zero
        {1.286475277370595e29, "1.28647527737059E+29"},  // prints ...950 at 17 digits, is below the half
        {6.582381130219355e30, "6.58238113021936E+30"},  // prints ...950 at 17 digits, is above the half
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    const Culture invariant;
    for (const Case& c : cases) EXPECT_EQ(invariant.FormatGeneral(c.value), c.text) << c.text;

    // The culture changes only the decimal separator and the minus sign. A number without a
    // fraction, such as 1E+20, looks the same as in the invariant form.
    const Culture german = Culture::FromLocaleName("de_DE.UTF-8");
    EXPECT_EQ(german.FormatGeneral(1.5), "1,5");
    EXPECT_EQ(german.FormatGeneral(-2.5), "-2,5");
    EXPECT_EQ(german.FormatGeneral(1.5e-7), "1,5E-07");
    EXPECT_EQ(german.FormatGeneral(1e20), "1E+20");
    EXPECT_EQ(german.FormatGeneral(1234567890123456.0), "1,23456789012346E+15");
    // Swedish uses the longer minus sign U+2212, three bytes in UTF-8, for the number and for its
    // exponent. The expected literals are split after it because a hex escape takes in all hex
    // digits that follow, so the next digit would become part of the last byte.
    const Culture swedish = Culture::FromLocaleName("sv_SE.UTF-8");
    EXPECT_EQ(swedish.FormatGeneral(-2.5),
              "\xE2\x88\x92"
              "2,5");
    EXPECT_EQ(swedish.FormatGeneral(1.5e-7),
              "1,5E\xE2\x88\x92"
              "07");
}

// The separator depends on the region and not just on the language: de_DE has a comma but de_CH a
// point, and es_ES differs from es_MX in the same way. An encoding or a modifier after the name is
// ignored. C, POSIX and an empty name have no language.
TEST(Culture, SeparatorsAndLanguageComeFromTheLocaleName) {
    struct Case {
        const char* locale;
        char separator;
        const char* language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", ',', "de"},
        {"pl_PL", ',', "pl"},
        {"pl_PL.UTF-8@euro", ',', "pl"},
        {"en_US.UTF-8", '.', "en"},
        {"en_GB", '.', "en"},
        {"fr_FR@euro", ',', "fr"},
        {"pt_BR.UTF-8", ',', "pt"},
        {"ja_JP.UTF-8", '.', "ja"},
        {"de_CH.UTF-8", '.', "de"},
        {"es_MX", '.', "es"},
        {"es_ES", ',', "es"},
        {"ru", ',', "ru"},
        {"C", '.', ""},
        {"POSIX", '.', ""},
        {"C.UTF-8", '.', ""},
        {"", '.', ""},
    };
    for (const Case& c : cases) {
        const Culture culture = Culture::FromLocaleName(c.locale);
        EXPECT_EQ(culture.DecimalSeparator(), c.separator) << c.locale;
        EXPECT_EQ(culture.Language(), c.language) << c.locale;
        // The language can be had with or without a Culture object, and the two ways must agree.
        EXPECT_EQ(platform::LanguageOfLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_EQ(Culture::FromLocaleName("de_DE").MinusSign(), "-");
}

// LC_ALL wins over the variable for the single category, and that one wins over LANG. Numbers
// follow LC_NUMERIC and the device language follows LC_MESSAGES, so one environment can give a
// German comma together with Polish texts.
TEST(Culture, TheEnvironmentDecidesInThePosixOrder) {
    EnvironmentGuard env;
    // Removed first, because a value inherited from the shell running the tests would override the
    // three below.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_NUMERIC", "de_DE.UTF-8");
    env.Set("LC_MESSAGES", "pl_PL.UTF-8");
    env.Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment().DecimalSeparator(), ',');
    EXPECT_EQ(platform::DeviceLanguage(), "pl");

    env.Set("LC_ALL", "");  // set but empty counts as not set
    // The language of the Culture object comes from the variable for numbers, so it is "de" here
    // although the device language is "pl".
    EXPECT_EQ(Culture::FromEnvironment().Language(), "de");

    env.Set("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment().DecimalSeparator(), '.');
    EXPECT_EQ(platform::DeviceLanguage(), "en");

    env.Set("LC_ALL", nullptr);
    env.Set("LC_NUMERIC", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(Culture::FromEnvironment().DecimalSeparator(), '.');
    EXPECT_EQ(platform::DeviceLanguage(), "");
}

// Saved text may have been written under another culture, so each number must read the same under
// the English and the German one. A number too small for a double becomes 0, but one too large,
// such as 1E400, is rejected.
TEST(Culture, ParsingAcceptsEitherSeparatorAndRejectsJunk) {
    struct Case {
        const char* text;
        double value;
    };
    const Case good[] = {
        {"0", 0.0},
        {"1.5", 1.5},
        {"1,5", 1.5},
        {"-2,5", -2.5},
        {"+3", 3.0},
        {" 42 ", 42.0},
        {"1E+20", 1e20},
        {"1e20", 1e20},
        {"1,5E-07", 1.5e-7},
        {".5", 0.5},
        {"5.", 5.0},
        {"\xE2\x88\x92"
         "2,5",
         -2.5},
        {"1.23456789012346E+15", 1.23456789012346e15},
        {"123456789012345", 123456789012345.0},
        {"1E-400", 0.0},
    };
    const Culture english = Culture::FromLocaleName("en_US");
    const Culture german = Culture::FromLocaleName("de_DE");
    for (const Case& c : good) {
        for (const Culture* culture : {&english, &german}) {
            const std::optional<double> value = culture->ParseNumber(c.text);
            // The value is dereferenced in the next step, so the test has to stop here if there is
            // none.
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
    EXPECT_TRUE(std::isnan(*english.ParseNumber("NaN")));
    EXPECT_EQ(*english.ParseNumber("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*english.ParseNumber("-Infinity"), -std::numeric_limits<double>::infinity());

    // Several of these, such as 0x10, inf and nan(1), would be accepted by strtod, so the parser
    // has to be stricter than that function. With "1,000.5" the two separators cannot both be the
    // decimal one, and digit grouping is not supported.
    const char* junk[] = {"",     " ",   "abc",    "1.2.3", "1,2,3", "1,000.5", "1e", "1e+", "--1",  "1.5x",
                          "0x10", "inf", "nan(1)", "1 2",   "1E400", "-",       ".",  "e5",  "1e5.5"};
    for (const char* text : junk) EXPECT_FALSE(english.ParseNumber(text).has_value()) << text;
}

// A double keeps any decimal number of up to 15 significant digits, so writing with 15 digits and
// reading back must return the identical double. The comparison is therefore exact, with no
// tolerance.
TEST(Culture, NumbersOfFifteenDigitsComeBackExactlyUnderEveryCulture) {
    std::mt19937_64 random(7);
    const Culture cultures[] = {Culture(), Culture::FromLocaleName("de_DE"),
                                Culture::FromLocaleName("sv_SE")};
    for (int i = 0; i < 20000; ++i) {
        // A number with at most 15 significant digits at some decimal exponent.
        const auto mantissa =
            static_cast<int64_t>(random() % 1000000000000000ull) * ((random() & 1) ? 1 : -1);
        // The range is -30 to 29. A mantissa of 123 with the exponent -5 gives the text "123e-5",
        // which is 0.00123.
        const int exponent = static_cast<int>(random() % 60) - 30;
        char text[64];
        std::snprintf(text, sizeof text, "%lde%d", static_cast<long>(mantissa), exponent);
        const double value = std::strtod(text, nullptr);
        for (const Culture& culture : cultures) {
            const std::string written = culture.FormatGeneral(value);
            const std::optional<double> read = culture.ParseNumber(written);
            ASSERT_TRUE(read.has_value()) << written;
            ASSERT_EQ(*read, value) << text << " written as " << written;
        }
    }
}

// The exact decimal expansion cut to 15 digits, halves away from zero, as a reference.
std::string ReferenceDigits(double value, int& exponent) {
    // A double has at most 767 significant decimal digits, so the 781 printed below hold its whole
    // expansion and nothing is rounded beforehand. The text stays under 800 characters and fits.
    // The buffer is static and reused by each call, so the function is not for use from several
    // threads.
    static char text[1024];
    std::snprintf(text, sizeof text, "%.780e", std::fabs(value));
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // This is the power of ten of the first digit, so the value reads as d.ddd times ten to that
    // exponent.
    exponent = std::atoi(p + 1);
    std::string kept = digits.substr(0, 15);
    // The sixteenth digit alone decides: from 5 up the rest is at least a half, and an exact half
    // goes away from zero.
    if (digits[15] >= '5') {
        int i = 14;
        // The carry runs left over the nines. 999999999999999.9 is stored as 999999999999999.875,
        // so fifteen nines and an 8 turn into fifteen zeros with i at -1. The result is then a 1
        // in front and an exponent of 15 where it was 14.
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept = "1" + kept.substr(0, 14);
            ++exponent;
        }
    }
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    return kept;
}

// Half of the values are random bit patterns and half are chosen close to a rounding half.
// Rounding first to 17 digits and then to 15 could go the wrong way on the second kind.
TEST(DecimalDigits, FifteenDigitRoundingIsDecidedOnTheExactValue) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        double value;
        if (i % 2 == 0) {
            // Arbitrary bit patterns: every exponent range.
            uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            // Infinity, NaN and zero have no leading digit to compare.
            if (!std::isfinite(value) || value == 0.0) continue;
        } else {
            // Fifteen digits and a 5: the values whose cut is decided by the bits beyond 17 digits.
            char text[64];
            // The offset keeps the first digit from being zero, so there are 15 digits in front of
            // the 5. The nearest double lies slightly above or below that decimal half, or exactly
            // on it, and this decides the last digit.
            std::snprintf(text, sizeof text, "%llu5e%d", 100000000000000ull + random() % 900000000000000ull,
                          static_cast<int>(random() % 80) - 40);
            value = std::strtod(text, nullptr);
        }
        int exponent = 0;
        const std::string expected = ReferenceDigits(value, exponent);
        const platform::DecimalDigits number = platform::RoundToSignificant(value, 15);
        // The digits are read by their count, with trailing zeros already removed as in the
        // reference. The sign is compared separately, since the reference works on the absolute
        // value.
        ASSERT_EQ(std::string(number.digits.data(), static_cast<size_t>(number.count)), expected) << value;
        ASSERT_EQ(number.exponent, exponent) << value;
        ASSERT_EQ(number.negative, value < 0) << value;
    }
}

// The first argument stands for XDG_DATA_HOME and the second for HOME. Passing them in lets most
// cases run without touching the environment; only the last check goes through the real variables.
TEST(DataDir, FollowsTheXdgRules) {
    EXPECT_EQ(platform::PlayerDataDirFrom("/data", "/home/ann"), std::filesystem::path("/data/stickguard"));
    EXPECT_EQ(platform::PlayerDataDirFrom(nullptr, "/home/ann"),
              std::filesystem::path("/home/ann/.local/share/stickguard"));
    // An empty or relative XDG_DATA_HOME is ignored.
    EXPECT_EQ(platform::PlayerDataDirFrom("", "/home/ann"),
              std::filesystem::path("/home/ann/.local/share/stickguard"));
    EXPECT_EQ(platform::PlayerDataDirFrom("data", "/home/ann"),
              std::filesystem::path("/home/ann/.local/share/stickguard"));
    // Without an absolute path from either source there is no directory at all, and the caller
    // gets an empty optional and not a path relative to the working directory.
    EXPECT_FALSE(platform::PlayerDataDirFrom(nullptr, nullptr).has_value());
    EXPECT_FALSE(platform::PlayerDataDirFrom(nullptr, "relative/home").has_value());

    EnvironmentGuard env;
    env.Set("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(platform::PlayerDataDir(), std::filesystem::path("/tmp/xdg-test/stickguard"));
}

}  // namespace

TEST(Culture, DateAndTimeInTheGeneralFormOfTheCulture) {
    // The parts are year, month, day, hour, minute and second. Single-digit values show which
    // cultures pad with zeros, and a day that differs from the month shows their order. Japanese
    // pads the date but not the hour.
    const platform::DateTimeParts morning{2027, 1, 2, 9, 27, 5};
    const platform::DateTimeParts evening{2027, 11, 30, 21, 7, 0};
    struct Case {
        const char* locale;
        const char* morning;
        const char* evening;
    };
    const Case cases[] = {
        {"C", "01/02/2027 09:27:05", "11/30/2027 21:07:00"},
        {"en_US.UTF-8", "1/2/2027 9:27:05 AM", "11/30/2027 9:07:00 PM"},
        {"en", "1/2/2027 9:27:05 AM", "11/30/2027 9:07:00 PM"},
        {"en_GB.UTF-8", "02/01/2027 09:27:05", "30/11/2027 21:07:00"},
        {"de_DE.UTF-8", "02.01.2027 09:27:05", "30.11.2027 21:07:00"},
        {"pl_PL", "02.01.2027 09:27:05", "30.11.2027 21:07:00"},
        {"fr_FR", "02/01/2027 09:27:05", "30/11/2027 21:07:00"},
        {"sv_SE", "2027-01-02 09:27:05", "2027-11-30 21:07:00"},
        {"ja_JP", "2027/01/02 9:27:05", "2027/11/30 21:07:00"},
    };
    for (const Case& c : cases) {
        const Culture culture = Culture::FromLocaleName(c.locale);
        EXPECT_EQ(culture.FormatDateTime(morning), c.morning) << c.locale;
        EXPECT_EQ(culture.FormatDateTime(evening), c.evening) << c.locale;
    }
    // Midnight and noon on the twelve-hour clock.
    const Culture us = Culture::FromLocaleName("en_US");
    // Hour 0 is written as 12 AM and hour 12 as 12 PM. Taking the hour modulo 12 alone would give
    // 0 for both.
    EXPECT_EQ(us.FormatDateTime({2027, 1, 2, 0, 5, 0}), "1/2/2027 12:05:00 AM");
    EXPECT_EQ(us.FormatDateTime({2027, 1, 2, 12, 5, 0}), "1/2/2027 12:05:00 PM");
}

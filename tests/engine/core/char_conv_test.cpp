// The portable number texts (engine/core/CharConv.h), which the browser build uses where its standard
// library has no floating-point std::to_chars / std::from_chars: they must write and read exactly what
// the standard library's functions do, since stored values and exported records depend on the texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/CharConv.h"

namespace engine::charconv {
namespace {

// The standard library's shortest text for a value, used as the reference. The longest shortest
// text of a double, such as -1.7976931348623157e+308, has 24 characters, so 64 leave ample room.
// to_chars writes no terminating zero, so the string is cut at the returned end pointer.
template <typename T>
std::string Standard(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same call through PortableToChars. A reported error fails the test without stopping it, and
// the text is still returned for the comparison in the caller.
template <typename T>
std::string Portable(T value) {
    char buffer[64];
    const auto result = PortableToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer, result.ptr);
}

TEST(PortableCharConv, ShortestTextsAreTheStandardLibrarys) {
    // The list holds both zeros, both sides of the switch between plain and exponent notation,
    // subnormals (5e-324, 1e-310), the ends of the range, and 2^53 + 1, which a double rounds to
    // 9007199254740992.
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.7,
                                        1.0,
                                        100.0,
                                        1e6,
                                        1234567.0,
                                        1e20,
                                        1e21,
                                        1e-5,
                                        1.5e-7,
                                        0.1,
                                        2.5,
                                        -3.75,
                                        123.456,
                                        1e300,
                                        5e-324,
                                        1e-310,
                                        9007199254740993.0,
                                        std::numeric_limits<double>::max(),
                                        std::numeric_limits<double>::min(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        // Comparing texts rather than numbers tells -0 from 0 and lets the NaN entry be checked,
        // though NaN is unequal to itself.
        EXPECT_EQ(Portable(value), Standard(value)) << Standard(value);
        // A float needs its own shortest text: 0.1f is written "0.1", while the same value widened
        // to double would need "0.10000000149011612".
        const auto f = static_cast<float>(value);
        EXPECT_EQ(Portable(f), Standard(f)) << Standard(f);
    }
    // Values of every size and precision, from random bit patterns (a fixed seed).
    std::mt19937_64 random(20270102);
    for (int i = 0; i < 10000; ++i) {
        const uint64_t bits = random();
        double d = 0.0;
        std::memcpy(&d, &bits, sizeof d);
        // The upper half of the same draw serves as a float pattern, so each round tests both
        // types.
        uint32_t fbits = static_cast<uint32_t>(bits >> 32);
        float f = 0.0f;
        std::memcpy(&f, &fbits, sizeof f);
        // Random NaN patterns come with many signs and payloads, so they are passed over; the list
        // above covers one quiet NaN. ASSERT stops at the first mismatch instead of reporting
        // thousands.
        if (!std::isnan(d)) {
            ASSERT_EQ(Portable(d), Standard(d));
        }
        if (!std::isnan(f)) {
            ASSERT_EQ(Portable(f), Standard(f));
        }
    }
}

TEST(PortableCharConv, ScientificWithAPrecisionIsTheStandardLibrarys) {
    for (double value : {0.0, 1.0, 0.7, 123456.789, 1e-300, 5e-324, 1.7976931348623157e308}) {
        // Precision 0 writes no decimal point ("1e+00" for 1.0). No double has more than 767
        // significant digits, so 770 also checks the zeros that follow the exact value.
        for (int precision : {0, 1, 3, 16, 40, 770}) {
            // The longest text here has 777 characters: one digit, the point, 770 decimals and a
            // five-character exponent. Both buffers are cut to the written length before they are
            // compared.
            std::string standard(1024, '\0');
            std::string portable(1024, '\0');
            const auto a = std::to_chars(standard.data(), standard.data() + standard.size(), value,
                                         std::chars_format::scientific, precision);
            const auto b = PortableToChars(portable.data(), portable.data() + portable.size(), value,
                                           std::chars_format::scientific, precision);
            standard.resize(static_cast<size_t>(a.ptr - standard.data()));
            portable.resize(static_cast<size_t>(b.ptr - portable.data()));
            EXPECT_EQ(portable, standard) << value << " " << precision;
        }
    }
    // "1234.5" needs six characters, so four must give an error rather than a shortened number.
    char small[4];
    EXPECT_EQ(PortableToChars(small, small + sizeof small, 1234.5).ec, std::errc::value_too_large);
}

TEST(PortableCharConv, ReadingAcceptsAndRefusesWhatTheStandardLibraryDoes) {
    // Several texts are read only in part: "1e" and "1e+" stop after the 1, "0x1p3" after the 0,
    // and "1.5e3.2" before its second point. Others, such as "+1", " 1" and the empty text, hold
    // no number at the start.
    const char* texts[] = {"0",      "-0",    "0.7",    "1e5",    "1E5",   "2.5e-3", ".5",       "5.",
                           "-3.75x", "12abc", "1e",     "1e+",    "inf",   "-inf",   "infinity", "nan",
                           "NaN",    "+1",    " 1",     "",       "-",     ".",      "x1",       "0x1p3",
                           "0x",     "1e400", "-1e400", "1e-400", "00012", "1.5e3.2"};
    for (const char* text : texts) {
        const size_t length = std::strlen(text);
        // No text in the list reads as 42, so a reader that reports success without storing a
        // value is caught by the comparison below.
        double standard = 42.0;
        double portable = 42.0;
        const auto a = std::from_chars(text, text + length, standard);
        const auto b = PortableFromChars(text, text + length, portable);
        // The error and the stopping point are compared for failed reads as well, since callers
        // can tell from them a text without a number from one out of range.
        EXPECT_EQ(b.ec, a.ec) << '"' << text << '"';
        EXPECT_EQ(b.ptr - text, a.ptr - text) << '"' << text << '"';
        if (a.ec == std::errc{} && !std::isnan(standard)) {
            EXPECT_EQ(portable, standard) << '"' << text << '"';
        }
        // The float overload gets its own pass, because its range and rounding differ from those
        // of double.
        float standardFloat = 42.0f;
        float portableFloat = 42.0f;
        const auto c = std::from_chars(text, text + length, standardFloat);
        const auto d = PortableFromChars(text, text + length, portableFloat);
        EXPECT_EQ(d.ec, c.ec) << '"' << text << '"';
        EXPECT_EQ(d.ptr - text, c.ptr - text) << '"' << text << '"';
        if (c.ec == std::errc{} && !std::isnan(standardFloat)) {
            EXPECT_EQ(portableFloat, standardFloat) << text;
        }
    }
    // A text that stops before its end is read up to where the number ends, as the standard does.
    const char text[] = "0.25 and more";
    double value = 0.0;
    // The range given ends after "0.25" although the array goes on, so the reader must stop at the
    // end pointer and not look for a terminating zero.
    const auto result = PortableFromChars(text, text + 4, value);
    EXPECT_EQ(result.ptr, text + 4);
    EXPECT_EQ(value, 0.25);
}

}  // namespace
}  // namespace engine::charconv

/*
 * Checks two text encodings: bytes as Base64, and floating-point numbers as the shortest decimal
 * text that reads back unchanged. Fixed examples pin the exact output, and random input from
 * constant seeds covers the round trip with the same values on each run. The rejection checks
 * matter as much, since the decoder and the number parsers must refuse a text as a whole instead
 * of using its valid beginning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/serial/Base64.h"
#include "platform/serial/FloatText.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Base64, EncodesTheRfcTestVectors) {
    // RFC 4648 section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(platform::Base64Encode(Bytes(plain)), encoded);
        const auto decoded = platform::Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain));
    }
    // Both ends of the alphabet.
    EXPECT_EQ(platform::Base64Encode(std::vector<uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");
    // Three bytes fill four digits of six bits exactly, so neither of these results has padding.
    EXPECT_EQ(platform::Base64Encode(std::vector<uint8_t>{0x00, 0x00, 0x00}), "AAAA");
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::mt19937 random(3);
    // Lengths 0 to 299 cover each remainder of three, and so each amount of padding, many times
    // over.
    for (size_t length = 0; length < 300; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        const std::string text = platform::Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(platform::Base64Decode(text), bytes);
    }
}

// "Zg==" is the byte of 'f': the digit g is 100000, two bits of data and four spare zeros. h is
// 100001, so accepting "Zh==" would give one byte two spellings.
TEST(Base64, StrictDecodingRejectsWhatTheEncoderNeverWrites) {
    const char* invalid[] = {
        "A",
        "AB",
        "ABC",  // length not a multiple of four
        "AQ=",
        "AQ",
        "Zg=",  // missing padding
        "Zg==Zg==",
        "=AAA",
        "A===",  // padding inside or too much
        "====",
        "Zm 9v",
        "Zm9v\n",  // spaces and line breaks
        "Zm9v\r\nZg==",
        "Zm-9",
        "Zm_9",  // the URL-safe alphabet is another alphabet
        "Zh==",
        "Zm9=",
        "AR==",  // padding bits that are not zero
        "Zm9\x80",
        "Zm9\0",
    };
    for (const char* text : invalid) EXPECT_FALSE(platform::Base64Decode(text).has_value()) << text;
    // In the loop above this text ends at its nul and arrives as "Zm9". The explicit length of 4
    // makes the decoder see the nul itself.
    EXPECT_FALSE(platform::Base64Decode(std::string_view("Zm9\0", 4)).has_value());
}

TEST(FloatText, ShortestTextReadsBackToTheSameValue) {
    EXPECT_EQ(platform::ShortestText(0.7f), "0.7");
    EXPECT_EQ(platform::ShortestText(1.0f), "1");
    EXPECT_EQ(platform::ShortestText(0.1f), "0.1");
    EXPECT_EQ(platform::ShortestText(-2.5f), "-2.5");
    EXPECT_EQ(platform::ShortestText(1e20f), "1e+20");
    EXPECT_EQ(platform::ShortestText(0.7), "0.7");
    EXPECT_EQ(platform::ShortestText(std::numeric_limits<float>::infinity()), "inf");

    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        const uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits also form infinities and NaNs; a NaN's bits cannot be expected to survive as
        // text.
        if (!std::isfinite(value)) continue;
        const std::string text = platform::ShortestText(value);
        const auto read = platform::ParseFloatText(text);
        ASSERT_TRUE(read.has_value()) << text;
        // Compares bits, because == would take -0.0 for 0.0.
        ASSERT_EQ(std::memcmp(&*read, &value, sizeof value), 0) << text;
    }
    EXPECT_FALSE(platform::ParseFloatText("").has_value());
    EXPECT_FALSE(platform::ParseFloatText("0,7").has_value());
    // A valid number followed by anything else is refused, not read up to the stray character.
    EXPECT_FALSE(platform::ParseFloatText("0.7x").has_value());
    EXPECT_EQ(platform::ParseDoubleText("0.1"), 0.1);
}

}  // namespace

// JSON string literals for texts that may not be UTF-8: the same bytes nlohmann writes for good
// text, and every stray byte escaped instead of an exception.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/serial/JsonText.h"

namespace platform {
namespace {

TEST(JsonQuoted, WellFormedTextIsWrittenAsNlohmannWritesIt) {
    const std::string cases[] = {
        "",
        "en",
        "Zażółć gęślą jaźń",
        "quote \" backslash \\ slash /",
        std::string("controls \b\f\n\r\t \x01\x1f\x7f end"),
        std::string("nul \0 inside", 12),
        "\xF0\x9F\x9B\xA1 shield, \xEF\xBF\xBF, \xF4\x8F\xBF\xBF",
    };
    for (const std::string& text : cases) {
        ASSERT_TRUE(IsWellFormedUtf8(text)) << text;
        EXPECT_EQ(JsonQuoted(text), nlohmann::json(text).dump()) << text;
    }
}

TEST(JsonQuoted, BytesThatAreNotUtf8AreEscapedAndTheLineStaysJson) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"\xff", R"("\u00ff")"},
        {"de\xfe", R"("de\u00fe")"},
        {"\xC3", R"("\u00c3")"},                                  // a lead byte cut off at the end
        {"\xC3(", R"("\u00c3(")"},                                // a lead byte without its continuation
        {"\x80", R"("\u0080")"},                                  // a lone continuation byte
        {"\xC0\xAF", R"("\u00c0\u00af")"},                        // an overlong slash
        {"\xE0\x80\xAF", R"("\u00e0\u0080\u00af")"},              // an overlong three-byte form
        {"\xED\xA0\x80", R"("\u00ed\u00a0\u0080")"},              // a surrogate
        {"\xF4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},    // past U+10FFFF
        {"\xC3\xB3\xFF\xC3\xB3", "\"\xC3\xB3\\u00ff\xC3\xB3\""},  // good text around a bad byte
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IsWellFormedUtf8(c.text));
        EXPECT_EQ(JsonQuoted(c.text), c.expected);
        EXPECT_THROW(nlohmann::json(c.text).dump(), nlohmann::json::type_error);
        EXPECT_FALSE(nlohmann::json::parse(JsonQuoted(c.text), nullptr, false).is_discarded()) << c.expected;
    }
}

}  // namespace
}  // namespace platform

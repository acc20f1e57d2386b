#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `text` as a JSON string literal, quotes included. Well-formed UTF-8 is written as it is, with
// the escapes JSON needs (quote, backslash, control characters), exactly as nlohmann's dump() writes
// it. A byte that is not part of a well-formed UTF-8 sequence (a damaged or foreign store entry) is
// written as the escape \u00XX of its value, so the line stays valid JSON and every byte stays
// visible, where nlohmann would throw.
std::string JsonQuoted(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

}  // namespace platform

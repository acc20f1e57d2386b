#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Base64 in the standard alphabet of RFC 4648 section 4, with "=" padding and no line breaks: the form
// of stored integer arrays and of the text export. Decoding is strict and reports failure (nothing) for
// any text that this encoder could not have written: a length that is not a multiple of four, a character
// outside the alphabet (spaces and line breaks included), misplaced padding, or padding bits that are not
// zero.
std::string Base64Encode(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// The same for text: the Base64 of the bytes of `text` (UTF-8), and the text that decoded bytes spell.
// The decoded text is not checked for UTF-8; callers that need it well-formed check it.
std::string Base64EncodeText(std::string_view text);
std::optional<std::string> Base64DecodeText(std::string_view base64);

}  // namespace platform

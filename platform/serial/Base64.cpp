/*
 * Turns bytes into base64 text and back by way of a 24-bit group, three bytes on one side and four
 * characters on the other. The encoder indexes the alphabet with six bits at a time, and the
 * decoder looks characters up in an inverse table built at compile time. The two text functions
 * only convert types around the byte functions, so the checks sit in Base64Decode.
 */
#include "platform/serial/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t invalid = 0xff;

constexpr std::array<uint8_t, 256> DecodeTable() {
    std::array<uint8_t, 256> table{};
    // Unset entries must not stay zero, because zero is the value of 'A'. Real values stop at 63,
    // so 0xff can't be mistaken for one.
    for (auto& entry : table) entry = invalid;
    for (uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<uint8_t, 256> decodeTable = DecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    // A lone 0x4D gives the group 0x4D0000, whose top two sextets are 19 and 16, hence "TQ==".
    if (rest == 1) {
        const uint32_t group = uint32_t{bytes[i]} << 16;
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // The length is a multiple of four here, so a text that isn't empty has at least four
    // characters and size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts in the last group only; an '=' elsewhere goes through the table and is
        // refused.
        const size_t pad = last ? padding : 0;
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            if (j >= 4 - pad) {
                group <<= 6;
                continue;
            }
            const uint8_t value = decodeTable[static_cast<unsigned char>(text[i + j])];
            if (value == invalid) return std::nullopt;
            group = (group << 6) | value;
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (pad < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (pad < 1) bytes.push_back(static_cast<uint8_t>(group));
        // The bits that padding leaves over must be zero, or another text would decode to the same bytes.
        if (pad == 2 && (group & 0xffff) != 0) return std::nullopt;
        // "TWE=" ends as the group 0x4D6100 and passes, while "TWF=" gives 0x4D6140 and is
        // refused.
        if (pad == 1 && (group & 0xff) != 0) return std::nullopt;
    }
    return bytes;
}

std::string Base64EncodeText(std::string_view text) {
    return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> Base64DecodeText(std::string_view base64) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace platform

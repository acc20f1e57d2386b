/*
 * Walks text one UTF-8 sequence at a time to validate it or to quote it for JSON. Both public
 * functions rely on SequenceLength, whose 0 means the byte at that position starts no well-formed
 * sequence. The validator stops there, while the quoter escapes that one byte and carries on, so
 * quoting has no failure result.
 */
#include "platform/serial/JsonText.h"

#include <cstdint>

namespace platform {
namespace {

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when the byte there does not
// start one (the ranges of the Unicode standard's table of well-formed byte sequences).
size_t SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // These bounds apply to the second byte only; later bytes may be anything from 0x80 to 0xBF.
    // E0 80 80 fails because its second byte is below 0xA0.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and everything from 0xF5 up end here.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    const uint8_t second = byte(at + 1);
    if (second < low || second > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        const uint8_t next = byte(at + i);
        if (next < 0x80 || next > 0xBF) return 0;
    }
    return length;
}

void AppendEscape(std::string& out, uint8_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[value >> 4];
    out += kHex[value & 0x0F];
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string JsonQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
        if (length == 0) {
            AppendEscape(out, static_cast<uint8_t>(text[at]));
            ++at;
            continue;
        }
        // Multi-byte sequences hold no byte below 0x80, so nothing in them can need a JSON escape.
        if (length > 1) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<uint8_t>(c) < 0x20)
                    AppendEscape(out, static_cast<uint8_t>(c));
                else
                    out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace platform

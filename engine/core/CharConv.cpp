#include "engine/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::charconv {
namespace {

to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// The C library's number texts use the "C" locale's point only when the program never changed its
// locale; the game never does, and a comma is turned back into a point in case it did.
std::string Printed(const char* format, int precision, double value) {
    const int length = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.pop_back();
    for (char& c : text) {
        if (c == ',') c = '.';
    }
    return text;
}

template <typename T>
bool ReadsBack(const std::string& text, T value) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text.c_str(), nullptr) == value;
    } else {
        return std::strtod(text.c_str(), nullptr) == value;
    }
}

template <typename T>
to_chars_result Shortest(char* first, char* last, T value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    if (value == 0) return Copy(first, last, std::signbit(value) ? "-0" : "0");
    // The fewest significant digits that read back to the same value, in scientific form.
    std::string scientific;
    for (int precision = 0; precision <= 17; ++precision) {
        scientific = Printed("%.*e", precision, static_cast<double>(value));
        if (ReadsBack(scientific, value)) break;
    }
    // Split "-d.ddde+XX" into sign, digits and exponent, then write the fixed form of the same digits.
    const bool negative = scientific[0] == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') digits += scientific[i];
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string fixed = negative ? "-" : "";
    if (exponent >= count - 1) {
        // A whole number: the standard writes its exact digits (131839557632, not 131839560000), the
        // text of the same length that is nearest the value.
        fixed = Printed("%.*f", 0, static_cast<double>(value));
    } else if (exponent >= 0) {
        fixed += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                 digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return Copy(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

template <typename T>
from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What from_chars accepts at the start: a digit, a point followed by a digit, inf or nan.
    auto lower = [&](const char* at, const char* word) {
        for (; *word != '\0'; ++word, ++at) {
            if (at == last || (*at | 0x20) != *word) return false;
        }
        return true;
    };
    const bool digit = p != last && *p >= '0' && *p <= '9';
    const bool point = p != last && *p == '.' && p + 1 != last && p[1] >= '0' && p[1] <= '9';
    if (!digit && !point && !lower(p, "inf") && !lower(p, "nan")) return {first, std::errc::invalid_argument};
    // The C library reads hexadecimal after "0x"; the general form stops at the x.
    std::string text(first, last);
    if (digit && p[0] == '0' && p + 1 != last && (p[1] | 0x20) == 'x')
        text.resize(static_cast<size_t>(p - first) + 1);
    errno = 0;
    char* end = nullptr;
    T read;
    if constexpr (sizeof(T) == sizeof(float)) {
        read = std::strtof(text.c_str(), &end);
    } else {
        read = std::strtod(text.c_str(), &end);
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc{}};
}

}  // namespace

to_chars_result PortableToChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}
to_chars_result PortableToChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}
to_chars_result PortableToChars(char* first, char* last, double value, chars_format format, int precision) {
    if (format != chars_format::scientific) return {first, std::errc::invalid_argument};
    if (!std::isfinite(value)) return Shortest(first, last, value);
    return Copy(first, last, Printed("%.*e", precision, value));
}
from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}
from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

}  // namespace engine::charconv

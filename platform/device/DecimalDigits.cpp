#include "platform/device/DecimalDigits.h"

#include "engine/core/CharConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Every double has an exact decimal expansion of at most 767 significant digits.
constexpr int exactDigits = 770;

struct Scientific {
    const char* mantissa;  // first digit
    int digitCount;
    int exponent;
};

// Parses what std::to_chars writes in scientific form: "d.ddddde+XX" (sign already skipped).
Scientific ReadScientific(const char* first, const char* last, char* digitsOut) {
    Scientific result{digitsOut, 0, 0};
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digitsOut[result.digitCount++] = *p;
    }
    if (p != last) {
        ++p;  // 'e'
        std::from_chars(*p == '+' ? p + 1 : p, last, result.exponent);
    }
    return result;
}

// True when the exact expansion of |value| has a digit of 5 or more at significant position `position`
// (0-based), that is, when the rest after `position` digits is at least one half.
bool ExactRestIsHalfOrMore(double magnitude, int position) {
    char text[exactDigits + 16];
    auto written = engine::charconv::to_chars(text, text + sizeof text, magnitude,
                                              std::chars_format::scientific, exactDigits);
    char digits[exactDigits + 2];
    const Scientific exact = ReadScientific(text, written.ptr, digits);
    return position < exact.digitCount && exact.mantissa[position] >= '5';
}

}  // namespace

DecimalDigits RoundToSignificant(double value, int significant) {
    DecimalDigits number;
    if (value == 0.0 || !std::isfinite(value)) return number;
    const double magnitude = std::fabs(value);

    // Two more digits than wanted, correctly rounded: the cut below is then decided by them, except when
    // they read exactly "50", where the printed value may have been rounded up to the half.
    char text[48];
    auto written = engine::charconv::to_chars(text, text + sizeof text, magnitude,
                                              std::chars_format::scientific, significant + 1);
    char digits[24];
    const Scientific near = ReadScientific(text, written.ptr, digits);

    bool roundUp = false;
    const char first = near.mantissa[significant];
    const char second = near.mantissa[significant + 1];
    if (first > '5' || (first == '5' && second != '0')) {
        roundUp = true;
    } else if (first == '5') {
        roundUp = ExactRestIsHalfOrMore(magnitude, significant);
    }

    int exponent = near.exponent;
    char kept[17];
    std::memcpy(kept, near.mantissa, static_cast<size_t>(significant));
    if (roundUp) {
        int i = significant - 1;
        for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept[0] = '1';
            ++exponent;
        }
    }
    int count = significant;
    while (count > 0 && kept[count - 1] == '0') --count;
    std::memcpy(number.digits.data(), kept, static_cast<size_t>(count));
    number.count = count;
    number.exponent = exponent;
    number.negative = value < 0.0 && count > 0;
    return number;
}

void RoundToDecimals(DecimalDigits& number, int decimals) {
    if (number.IsZero()) return;
    // Digits that stay: the ones before the point (exponent + 1) and `decimals` after it.
    const int keep = number.exponent + 1 + decimals;
    if (keep >= number.count) return;
    if (keep < 0) {
        number = DecimalDigits{};
        return;
    }
    const bool roundUp = number.digits[static_cast<size_t>(keep)] >= '5';
    number.count = keep;
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && number.digits[static_cast<size_t>(i)] == '9'; --i) --number.count;
        if (i >= 0) {
            ++number.digits[static_cast<size_t>(i)];
        } else {
            number.digits[0] = '1';
            number.count = 1;
            ++number.exponent;
        }
    }
    while (number.count > 0 && number.digits[static_cast<size_t>(number.count - 1)] == '0') --number.count;
    if (number.count == 0) number = DecimalDigits{};
}

size_t WriteFixed(const DecimalDigits& number, int decimals, char separator, std::string_view minusSign,
                  std::span<char> out) {
    const int integerDigits = number.IsZero() ? 1 : std::max(number.exponent + 1, 1);
    const size_t needed = (number.negative ? minusSign.size() : 0) + static_cast<size_t>(integerDigits) +
                          (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0);
    if (needed > out.size()) return 0;
    char* p = out.data();
    if (number.negative) {
        std::memcpy(p, minusSign.data(), minusSign.size());
        p += minusSign.size();
    }
    // Digit at decimal position `power` (10^power).
    auto digitAt = [&](int power) -> char {
        const int index = number.exponent - power;
        return (index >= 0 && index < number.count) ? number.digits[static_cast<size_t>(index)] : '0';
    };
    for (int power = integerDigits - 1; power >= 0; --power) *p++ = digitAt(power);
    if (decimals > 0) {
        *p++ = separator;
        for (int power = -1; power >= -decimals; --power) *p++ = digitAt(power);
    }
    return static_cast<size_t>(p - out.data());
}

}  // namespace platform

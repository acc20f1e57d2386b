#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// A finite double cut to a number of significant decimal digits, the step that both the general number
// text and the two-decimal money text start from. Rounding is to nearest with halves away from zero,
// decided on the exact binary value (so 1.005, which is 1.00499999999999989... in binary, keeps 1.005 at 15
// digits and only becomes 1.01 when cut to two decimals). No allocation.
struct DecimalDigits {
    std::array<char, 17> digits{};  // '0'..'9', no trailing zeros
    int count = 0;                  // 0 for zero
    int exponent = 0;               // value = d1.d2d3... x 10^exponent
    bool negative = false;          // only for a value that is not zero after rounding

    bool IsZero() const { return count == 0; }
};

// `significant` is 1..17; `value` must be finite.
DecimalDigits RoundToSignificant(double value, int significant);

// Cuts to `decimals` digits after the decimal point, halves away from zero.
void RoundToDecimals(DecimalDigits& number, int decimals);

// Enough for a fixed text with two decimals of any double.
inline constexpr size_t fixedTextCapacity = 330;

// Writes "d...d<separator>dd" with exactly `decimals` digits after the separator (none and no separator
// for 0), the minus sign first for a negative value. Returns the length, or 0 if `out` is too small.
size_t WriteFixed(const DecimalDigits& number, int decimals, char separator, std::string_view minusSign,
                  std::span<char> out);

}  // namespace platform

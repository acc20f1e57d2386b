#pragma once

#include <string>

namespace platform {
class Culture;
}

namespace stickguard {

// The one formatter for amounts on screen. Money is "$", the amount scaled into a band of a thousand with
// exactly two decimals, and the band's suffix: K, M, B, T, Q, QU, SEX, SEP, OCT, NON, DEC for 10^3 up to
// 10^33; amounts below 1000 (negatives included) are not scaled; 10^36 or more, and NaN, give "0". The band
// is chosen before rounding, so 999999 gives $1000.00K. A plain quantity (nonCash) is the two-decimal form
// without sign, suffix or scaling.
//
// The two-decimal form first cuts the value to 15 significant digits, then to two decimals, both to nearest
// with halves away from zero (1.005 gives 1.01); the decimal separator and minus sign are the culture's; a
// result that rounds to zero has no minus sign. Formatting happens in a stack buffer, so a result short
// enough for the string's own buffer costs no heap allocation.
std::string FormatCashNumber(double number, bool nonCash, const platform::Culture& culture);

}  // namespace stickguard

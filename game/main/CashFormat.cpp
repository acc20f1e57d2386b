/*
 * Turns an amount into display text on a stack buffer. FormatCashNumber picks the band and writes
 * the dollar sign and suffix, while AppendTwoDecimals writes the number between them and returns
 * the new end, which becomes the length. Plain quantities go straight to AppendTwoDecimals.
 */
#include "game/main/CashFormat.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/device/Culture.h"
#include "platform/device/DecimalDigits.h"

namespace stickguard {
namespace {

struct Band {
    double lowerBound;
    std::string_view suffix;
};

// Keep the entries ascending: each band ends where the next one begins, so an entry out of order
// would leave amounts that match nothing.
constexpr std::array<Band, 11> bands = {{{1e3, "K"},
                                         {1e6, "M"},
                                         {1e9, "B"},
                                         {1e12, "T"},
                                         {1e15, "Q"},
                                         {1e18, "QU"},
                                         {1e21, "SEX"},
                                         {1e24, "SEP"},
                                         {1e27, "OCT"},
                                         {1e30, "NON"},
                                         {1e33, "DEC"}}};
constexpr double upperBound = 1e36;

using Buffer = std::array<char, platform::fixedTextCapacity + 8>;

// Appends the two-decimal form of `value` at `at`; returns the new end.
size_t AppendTwoDecimals(Buffer& out, size_t at, double value, const platform::Culture& culture) {
    auto put = [&](std::string_view text) {
        std::memcpy(out.data() + at, text.data(), text.size());
        at += text.size();
        return at;
    };
    // Values without digits leave before the rounding below. In a cash amount only negative
    // infinity gets this far; NaN and positive infinity match no band.
    if (std::isnan(value)) return put("NaN");
    if (std::isinf(value)) {
        if (value < 0) put(culture.MinusSign());
        return put("Infinity");
    }
    platform::DecimalDigits digits = platform::RoundToSignificant(value, 15);
    platform::RoundToDecimals(digits, 2);
    return at + platform::WriteFixed(digits, 2, culture.DecimalSeparator(), culture.MinusSign(),
                                     std::span<char>(out.data() + at, out.size() - at));
}

}  // namespace

std::string FormatCashNumber(double number, bool nonCash, const platform::Culture& culture) {
    Buffer out;
    size_t length = 0;
    if (nonCash) {
        length = AppendTwoDecimals(out, 0, number, culture);
        return std::string(out.data(), length);
    }
    // Negative amounts of any size take this branch, and the minus sign follows the dollar sign:
    // -5 gives $-5.00 where the culture's minus is "-".
    if (number < bands[0].lowerBound) {
        out[0] = '$';
        length = AppendTwoDecimals(out, 1, number, culture);
        return std::string(out.data(), length);
    }
    // NaN fails every comparison and so matches no band, like 10^36 and above.
    for (size_t i = bands.size(); i-- > 0;) {
        const Band& band = bands[i];
        // For 2500000 the search runs down from DEC and stops at M, since it lies between 1e6 and
        // 1e9; dividing by 1e6 gives $2.50M.
        const double upper = i + 1 < bands.size() ? bands[i + 1].lowerBound : upperBound;
        if (number >= band.lowerBound && number < upper) {
            out[0] = '$';
            length = AppendTwoDecimals(out, 1, number / band.lowerBound, culture);
            std::memcpy(out.data() + length, band.suffix.data(), band.suffix.size());
            length += band.suffix.size();
            return std::string(out.data(), length);
        }
    }
    return "0";
}

}  // namespace stickguard

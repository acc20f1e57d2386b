// Number texts from the store: the culture's general form (money, gains) in every culture the game
// may run in, and the shortest round-trip form of floats and doubles. A text that reads as a number
// must write back to a text that reads as the same number.
#include <cmath>
#include <cstring>

#include "platform/device/Culture.h"
#include "platform/serial/FloatText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class Float>
bool SameValue(Float a, Float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    const std::string_view text = fuzzing::AsText(data, size);
    static const platform::Culture cultures[] = {
        platform::Culture::FromLocaleName("en_US.UTF-8"),
        platform::Culture::FromLocaleName("de_DE.UTF-8"),
        platform::Culture::FromLocaleName("pl_PL.UTF-8"),
        platform::Culture::FromLocaleName("C"),
        platform::Culture::FromLocaleName(""),
    };
    for (const platform::Culture& culture : cultures) {
        const std::optional<double> value = culture.ParseNumber(text);
        if (!value) continue;
        const std::string written = culture.FormatGeneral(*value);
        const std::optional<double> again = culture.ParseNumber(written);
        fuzzing::Check(again.has_value(), "a number the culture read does not read back once written");
        fuzzing::Check(culture.FormatGeneral(*again) == written, "writing a number is not stable");
    }
    if (const std::optional<double> value = platform::ParseDoubleText(text)) {
        const std::optional<double> again = platform::ParseDoubleText(platform::ShortestText(*value));
        fuzzing::Check(again && SameValue(*again, *value), "a double does not round-trip its shortest text");
    }
    if (const std::optional<float> value = platform::ParseFloatText(text)) {
        const std::optional<float> again = platform::ParseFloatText(platform::ShortestText(*value));
        fuzzing::Check(again && SameValue(*again, *value), "a float does not round-trip its shortest text");
    }
    return 0;
}

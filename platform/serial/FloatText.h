#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest decimal text that reads back to exactly the same float or double (std::to_chars), with a
// decimal point whatever the locale: "0.7" for 0.7f, where widening to double would print
// 0.699999988079071. Used by the store listing and the JSON writers. Non-finite values are written "nan",
// "inf" and "-inf".
std::string ShortestText(float value);
std::string ShortestText(double value);

// Reads such a text back (the whole text must be a number). Returns nothing for anything else.
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);

}  // namespace platform

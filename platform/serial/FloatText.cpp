/*
 * Converts floats and doubles to text and back through one template for each direction, so both
 * widths follow the same rules.
 */
#include "platform/serial/FloatText.h"

#include "engine/core/CharConv.h"

#include <charconv>
#include <system_error>

namespace platform {
namespace {

template <typename T>
std::string Shortest(T value) {
    char buffer[64];
    const auto result = engine::charconv::to_chars(buffer, buffer + sizeof buffer, value);
    // The end of the text comes from result.ptr, as no terminating zero is written.
    return std::string(buffer, result.ptr);
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto [end, error] = engine::charconv::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: "1.5x" stops at the x.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string ShortestText(float value) {
    return Shortest(value);
}
std::string ShortestText(double value) {
    return Shortest(value);
}
std::optional<float> ParseFloatText(std::string_view text) {
    return Parse<float>(text);
}
std::optional<double> ParseDoubleText(std::string_view text) {
    return Parse<double>(text);
}

}  // namespace platform

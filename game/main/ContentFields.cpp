/*
 * Turns a content file into a checked JSON list, and members of its entries into range-checked
 * numbers. A caller fetches the list first, then passes single entries with a text saying where
 * they stand; a failed check throws through the shared fault helper, so a returned value has
 * passed its checks.
 */
#include "game/main/ContentFields.h"

#include <optional>
#include <stdexcept>

#include "engine/core/ContentFile.h"

namespace stickguard {

void ContentFault(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

nlohmann::json ReadContentList(const std::string& file, const char* list, size_t count) {
    const std::optional<std::string> text = engine::ReadContentFile(file);
    if (!text) ContentFault(file, "(file)", "cannot be read");
    // With exceptions off, broken text comes back as a discarded value and gets the same one-line
    // fault as the rest.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) ContentFault(file, "(file)", "is not a JSON object");
    const auto found = root.find(list);
    if (found == root.end() || !found->is_array()) ContentFault(file, list, "missing or not a list");
    if (found->size() != count) {
        ContentFault(file, list,
                     "needs " + std::to_string(count) + " entries, has " + std::to_string(found->size()));
    }
    return std::move(*found);
}

int32_t ContentWholeNumber(const nlohmann::json& entry, const std::string& file, const std::string& where,
                           const char* name, int64_t low, int64_t high) {
    const auto found = entry.find(name);
    const std::string at = where + "." + name;
    if (found == entry.end()) ContentFault(file, at, "is missing");
    // 3.0 is refused too: JSON stores it as a floating-point number.
    if (!found->is_number_integer()) ContentFault(file, at, "must be a whole number");
    const int64_t value = found->get<int64_t>();
    if (value < low || value > high) {
        ContentFault(file, at,
                     "must lie between " + std::to_string(low) + " and " + std::to_string(high) + ", not " +
                         std::to_string(value));
    }
    // Lossless as long as the caller's bounds lie within int32_t.
    return static_cast<int32_t>(value);
}

}  // namespace stickguard

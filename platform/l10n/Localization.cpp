/*
 * Keeps one key-to-text table per listed language and answers lookups from them. IndexOf turns a
 * language code into a position in the fixed list, and the tables, the reported sets and the
 * current language all share that position. Load and SetLanguage change what is shown and raise
 * the revision. Text is const yet writes to the reported sets, which silence repeated warnings and
 * also own the key strings it hands back.
 */
#include "platform/l10n/Localization.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "platform/device/Culture.h"

namespace platform {
namespace {

// Folds only ASCII capitals of the input, since the listed codes are already lower case. The whole
// code must match: "DE" gives 1, while "de-AT" and an empty code give nothing.
std::optional<size_t> IndexOf(std::string_view code) {
    for (size_t i = 0; i < Localization::knownLanguages.size(); ++i) {
        const std::string_view known = Localization::knownLanguages[i];
        if (code.size() != known.size()) continue;
        bool same = true;
        for (size_t c = 0; c < code.size(); ++c) {
            const char lower =
                (code[c] >= 'A' && code[c] <= 'Z') ? static_cast<char>(code[c] - 'A' + 'a') : code[c];
            same = same && lower == known[c];
        }
        if (same) return i;
    }
    return std::nullopt;
}

// Reads one table; logs and returns nothing when the file is missing or not an object of texts.
std::optional<std::map<std::string, std::string, std::less<>>> ReadTable(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = engine::ReadContentFile(file);
    } catch (const std::runtime_error& refused) {
        engine::LogError(std::string("Localization table ") + refused.what());
        return std::nullopt;
    }
    if (!text) {
        engine::LogError("Localization table " + file.string() + " cannot be opened");
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        engine::LogError("Localization table " + file.string() + " is not a JSON object of texts");
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> table;
    for (auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            engine::LogError("Localization table " + file.string() + ": the value of \"" + key +
                             "\" is not a text; the key is skipped");
            continue;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

}  // namespace

bool Localization::Load(const std::filesystem::path& localesDir) {
    bool englishUsable = true;
    for (size_t i = 0; i < knownLanguages.size(); ++i) {
        // The file name comes from the fixed list of languages, never from outside input.
        const std::filesystem::path file = localesDir / (std::string(knownLanguages[i]) + ".json");
        auto table = ReadTable(file);
        // A failed read empties the table, so a reload never leaves old texts of that language
        // behind.
        tables[i] = table ? std::move(*table) : Table{};
        if (knownLanguages[i] == fallbackLanguage && (!table || tables[i].empty())) englishUsable = false;
        // Lets gaps be logged again after a reload; it also frees the keys Text() returned by
        // reference.
        reported[i].clear();
    }
    ++revision;
    return englishUsable;
}

bool Localization::SetLanguage(std::string_view code) {
    const std::optional<size_t> index = IndexOf(code);
    if (!index) {
        // Clipped to 16 characters so that a long code cannot swell the log.
        engine::LogWarning("Unknown language \"" + std::string(code.substr(0, 16)) + "\"; showing English");
    }
    // Position 0 is "en". From "de", an unknown code therefore moves current from 1 to 0 and
    // raises the revision, yet the call returns false.
    const size_t wanted = index.value_or(0);
    if (wanted != current) {
        current = wanted;
        ++revision;
    }
    return index.has_value();
}

const std::string& Localization::Text(std::string_view key) const {
    const Table& table = tables[current];
    if (auto found = table.find(key); found != table.end()) return found->second;

    auto& reportedHere = reported[current];
    const bool first = reportedHere.find(key) == reportedHere.end();
    // Relies on "en" being first in knownLanguages. When English is current, this second search
    // misses as well, so reported[0] receives only keys that have no text in either table.
    const Table& english = tables[0];
    if (auto found = english.find(key); found != english.end()) {
        if (first) {
            reportedHere.emplace(key);
            engine::LogWarning("No " + std::string(CurrentLanguage()) + " text for \"" + std::string(key) +
                               "\"; showing the English one");
        }
        return found->second;
    }
    // No text anywhere: the key itself, kept in the reported set so the reference outlives the call.
    auto& englishReported = reported[0];
    auto stored = englishReported.find(key);
    if (stored == englishReported.end()) {
        stored = englishReported.emplace(key).first;
        engine::LogWarning("No text for \"" + std::string(key) + "\"; showing the key");
    }
    // Set nodes stay put when others are inserted, and a language switch clears nothing, so this
    // reference holds until Load.
    return *stored;
}

// Unlike Text(), this neither logs a gap nor records the key.
bool Localization::HasText(std::string_view key) const {
    return tables[current].find(key) != tables[current].end() || tables[0].find(key) != tables[0].end();
}

std::optional<std::string> Localization::SupportedLanguage(std::string_view code) {
    const std::optional<size_t> index = IndexOf(code);
    if (!index) return std::nullopt;
    return std::string(knownLanguages[*index]);
}

std::optional<std::string> Localization::DeviceLanguageIfSupported() const {
    return SupportedLanguage(DeviceLanguage());
}

}  // namespace platform

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The interface texts by key in the current language. One JSON table per language ({"key": "text"}) is
// read once at start from the folder the caller names (content/locales); the languages are the fixed list
// below, and a language code from outside (the store, the environment, a button) is only ever looked up in
// that list, never used to build a path. English is the fallback language and the fallback table: a key
// without a text in the current language shows the English text, a key without any text shows the key
// itself; each such gap is logged once.
class Localization {
  public:
    static constexpr std::array<std::string_view, 3> knownLanguages = {"en", "de", "pl"};
    static constexpr std::string_view fallbackLanguage = "en";

    // Reads every known language's table from `localesDir`. A table that is missing or malformed is
    // logged and its language falls back to English; returns false only when the English table cannot be
    // used. The current language stays as it was (English at first).
    bool Load(const std::filesystem::path& localesDir);

    // Switches to a known language. An unknown code logs one line and switches to English; returns
    // whether the code was known.
    bool SetLanguage(std::string_view code);
    std::string_view CurrentLanguage() const { return knownLanguages[current]; }

    // The text of `key` in the current language, else in English, else the key itself. The reference
    // stays valid until the next Load.
    const std::string& Text(std::string_view key) const;
    // Whether the current language or English has a text for `key`.
    bool HasText(std::string_view key) const;

    // The device language (LC_ALL, LC_MESSAGES, LANG) if it is one of the known languages.
    std::optional<std::string> DeviceLanguageIfSupported() const;
    // `code` if it names a known language (letter case ignored), in its listed spelling.
    static std::optional<std::string> SupportedLanguage(std::string_view code);

    // Changes whenever the texts Text() gives may have changed (a load, a language switch), so labels can
    // re-read only then.
    uint64_t Revision() const { return revision; }

  private:
    using Table = std::map<std::string, std::string, std::less<>>;

    std::array<Table, knownLanguages.size()> tables;
    size_t current = 0;
    uint64_t revision = 1;  // 0 is left for "never read" in the labels
    // Keys already reported missing, per language; for a key without any text it also holds the text
    // that Text() hands out.
    mutable std::array<std::set<std::string, std::less<>>, knownLanguages.size()> reported;
};

}  // namespace platform

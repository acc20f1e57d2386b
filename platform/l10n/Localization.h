#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The localization tables: one JSON object of key -> text per language under content/locales, loaded
// once at start-up. Only the languages listed in code are known; a language code is only ever looked up
// in that list, never used to build a path. Text() falls back from the current language to English,
// and from there to the key itself (logging a missing key once).
class Localization {
public:
    // The languages the game has tables for, English first.
    static const std::vector<std::string>& KnownLanguages();

    // Reads every known language's table from `localesDir`. A missing or damaged table other than
    // English logs one line and is left empty; false when the English table cannot be read.
    bool Load(const std::string& localesDir);

    // Switches to a known language; an unknown code keeps English, with one log line.
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }

    // The device language from the environment, if the game has texts for it.
    std::optional<std::string> DeviceLanguageIfSupported() const;

    std::string Text(std::string_view key) const;
    bool HasText(std::string_view key) const;

    // Changes whenever the language changes or tables load, so that labels can refresh cheaply.
    uint64_t Revision() const { return revision_; }

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    std::map<std::string, Table, std::less<>> tables_;
    std::string language_ = "en";
    uint64_t revision_ = 1;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace platform

#include "platform/l10n/Localization.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/device/Culture.h"

namespace platform {

const std::vector<std::string>& Localization::KnownLanguages() {
    static const std::vector<std::string> languages = {"en", "de", "pl"};
    return languages;
}

bool Localization::Load(const std::string& localesDir) {
    tables_.clear();
    bool englishRead = false;
    for (const std::string& language : KnownLanguages()) {
        const std::string file = localesDir + "/" + language + ".json";
        std::ifstream in(file);
        nlohmann::json root = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        Table& table = tables_[language];
        if (!root.is_object()) {
            engine::LogError("localization table " + file + " cannot be read as a JSON object");
            continue;
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.value().is_string()) {
                table[it.key()] = it.value().get<std::string>();
            } else {
                engine::LogWarning(file + ": the text of '" + it.key() + "' is not a string");
            }
        }
        if (language == "en") englishRead = true;
    }
    ++revision_;
    return englishRead;
}

void Localization::SetLanguage(std::string_view code) {
    std::string chosen = "en";
    bool known = false;
    for (const std::string& language : KnownLanguages()) {
        if (language == code) {
            chosen = language;
            known = true;
        }
    }
    if (!known) engine::LogWarning("unknown language '" + std::string(code) + "'; using English");
    if (chosen != language_) {
        language_ = chosen;
        ++revision_;
    }
}

std::optional<std::string> Localization::DeviceLanguageIfSupported() const {
    const std::string device = DeviceLanguage();
    for (const std::string& language : KnownLanguages()) {
        if (language == device) return language;
    }
    return std::nullopt;
}

bool Localization::HasText(std::string_view key) const {
    auto table = tables_.find(language_);
    return table != tables_.end() && table->second.find(key) != table->second.end();
}

std::string Localization::Text(std::string_view key) const {
    for (std::string_view language : {std::string_view(language_), std::string_view("en")}) {
        auto table = tables_.find(language);
        if (table == tables_.end()) continue;
        auto text = table->second.find(key);
        if (text != table->second.end()) return text->second;
    }
    if (reportedMissing_.insert(std::string(key)).second) {
        engine::LogWarning("no text for the key '" + std::string(key) + "'");
    }
    return std::string(key);
}

}  // namespace platform

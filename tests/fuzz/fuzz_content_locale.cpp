// A localization table the fuzzer writes (the first byte picks the language), read with small tables
// for the others, then used the way the game uses it: pick the language, look up texts, and fall back
// to English for what the table lacks.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/l10n/Localization.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const std::filesystem::path& LocalesDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made = fuzzing::ScratchDir() / "locales";
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

// The tables of the other languages: a few texts, so that the fuzzer's time goes to the table it writes.
std::string Other(std::string_view language) {
    return "{\"startButtonCaption\": \"" + std::string(language) + "\", \"cashText\": \"$\"}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    if (size < 1) return 0;
    const auto& languages = platform::Localization::knownLanguages;
    static std::optional<size_t> fuzzedBefore;
    const size_t chosen = data[0] % languages.size();
    if (!fuzzedBefore) {
        for (std::string_view language : languages)
            fuzzing::WriteFile(LocalesDir() / (std::string(language) + ".json"), Other(language));
    } else if (*fuzzedBefore != chosen) {
        // The table fuzzed last time is the small one again, so every input sees the same others.
        const std::string_view before = languages[*fuzzedBefore];
        fuzzing::WriteFile(LocalesDir() / (std::string(before) + ".json"), Other(before));
    }
    fuzzedBefore = chosen;
    fuzzing::WriteFile(LocalesDir() / (std::string(languages[chosen]) + ".json"),
                       fuzzing::AsText(data + 1, size - 1));

    platform::Localization localization;
    localization.Load(LocalesDir());
    localization.SetLanguage(languages[chosen]);
    for (const char* key : {"startButtonCaption", "shieldButtonCaption", "", "\xff"}) {
        (void)localization.Text(key);
        (void)localization.HasText(key);
    }
    return 0;
}

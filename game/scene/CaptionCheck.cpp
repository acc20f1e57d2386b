/*
 * Walks the scene's objects from the roots down and lays out each label in its box, collecting a
 * line for each text that does not fit. CaptionsThatDoNotFit prepares one set of tables per known
 * language, and CheckObject uses them all at each label, so the scene is walked once.
 */
#include "game/scene/CaptionCheck.h"

#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"
#include "game/main/LocalizedText.h"
#include "game/shop/ShopScreen.h"
#include "platform/l10n/Localization.h"

namespace stickguard {
namespace {

// Rounds up, so a needed width of 300.2 in a box of 300 is reported as 301 and not as an equal
// size.
std::string Size(engine::Vec2 size) {
    return std::to_string(static_cast<int>(std::ceil(size.x))) + "x" +
           std::to_string(static_cast<int>(std::ceil(size.y)));
}

struct LanguageTables {
    std::string code;
    platform::Localization tables;
};

void CheckObject(const engine::GameObject& object, std::vector<LanguageTables>& languages,
                 std::vector<std::string>& problems) {
    const auto* label = object.GetComponent<engine::Text>();
    const auto* rect = object.GetComponent<engine::RectSize>();
    if (label != nullptr && rect != nullptr) {
        const auto* localized = object.GetComponent<LocalizedText>();
        const auto* content = object.GetComponent<ContentText>();
        auto check = [&](const std::string& language, const std::string& text) {
            // An empty text has nothing to lay out; this also passes over labels that are filled
            // while the game runs.
            if (text.empty()) return;
            engine::TextRun base;
            base.color = label->color;
            base.fontSize = label->fontSize;
            base.bold = label->bold;
            const engine::TextFit fit =
                engine::FitText(engine::ParseRichText(text, base), {rect->width, rect->height});
            if (fit.fits) return;
            problems.push_back(engine::ObjectPath(object) + ": " + language + ": \"" + text + "\" needs " +
                               Size(fit.needed) + ", its box is " + Size(fit.box));
        };
        // A label with neither component has the same text in all languages, so it is checked once
        // under "all". Where both are present, the LocalizedText key is used.
        if (localized != nullptr || content != nullptr) {
            for (LanguageTables& language : languages) {
                check(language.code, localized != nullptr ? language.tables.Text(localized->key)
                                                          : content->TextIn(language.code));
            }
        } else {
            check("all", label->text);
        }
    }
    for (const auto& child : object.children()) CheckObject(*child, languages, problems);
}

}  // namespace

std::vector<std::string> CaptionsThatDoNotFit(const engine::Scene& scene,
                                              const platform::Localization& tables) {
    std::vector<LanguageTables> languages;
    for (std::string_view code : platform::Localization::knownLanguages) {
        // Each entry holds its own copy of the tables, and the language is set on that copy, so
        // the caller's tables keep their language.
        languages.push_back({std::string(code), tables});
        languages.back().tables.SetLanguage(code);
    }
    std::vector<std::string> problems;
    for (const auto& root : scene.roots()) CheckObject(*root, languages, problems);
    return problems;
}

}  // namespace stickguard

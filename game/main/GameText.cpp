/*
 * Resolves both services anew from the scene on each call; when no culture is found, one
 * function-local static serves as a lasting fallback reference.
 */
#include "game/main/GameText.h"

#include "engine/core/Scene.h"

namespace stickguard {

const platform::Culture& CultureOf(const engine::Scene& scene) {
    if (const platform::Culture* culture = scene.services().Find<platform::Culture>()) return *culture;
    static const platform::Culture invariant;
    return invariant;
}

platform::Localization& LocalizationOf(const engine::Scene& scene) {
    return scene.services().Get<platform::Localization>();
}

}  // namespace stickguard

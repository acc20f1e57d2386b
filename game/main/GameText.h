#pragma once

#include "platform/device/Culture.h"
#include "platform/l10n/Localization.h"

namespace engine {
class Scene;
}

namespace stickguard {

// The culture number texts follow, and the localization tables every visible text comes from: both are
// services of the scene, provided by the game session (a test may provide its own). A scene without a
// culture formats in the invariant culture; one without tables is a programmer error (std::logic_error).
const platform::Culture& CultureOf(const engine::Scene& scene);
platform::Localization& LocalizationOf(const engine::Scene& scene);

}  // namespace stickguard

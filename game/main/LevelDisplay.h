#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// The player's level and the experience towards the next one, at the top right of the main screen:
// "Level N", a bar that fills with the experience, and "E/R EXP" ("MAX EXP" at the level cap).
// Texts are rebuilt only when a shown value changes.
class LevelDisplay final : public engine::Component {
  public:
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> experienceLabel;
    engine::Ref<engine::RectSize> experienceFill;
    float fullWidth = 400.0f;  // width of the fill at 100 %

    void Update() override;

  private:
    int32_t shownLevel_ = -1;
    int32_t shownExperience_ = -1;
    int32_t shownRequirement_ = -1;
    uint64_t shownRevision_ = 0;
    std::string buffer_;
};

}  // namespace stickguard

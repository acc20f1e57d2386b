/*
 * Mirrors level, experience and requirement from the player record into two labels and a bar.
 * Update compares them, with the localization revision, against the values last shown and leaves
 * early when nothing differs. The stored values start at -1, so a record with ordinary values is
 * drawn on the first pass.
 */
#include "game/main/LevelDisplay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/main/GameText.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void LevelDisplay::Update() {
    const PlayerStatsInstance* record = PlayerStats::Instance;
    if (record == nullptr) return;
    // The revision is compared as well, so a language change rewrites the level caption though no
    // number moved.
    const uint64_t revision = LocalizationOf(scene()).Revision();
    if (record->playerLevel == shownLevel_ && record->actualExperience == shownExperience_ &&
        record->experienceForNextLevel == shownRequirement_ && revision == shownRevision_) {
        return;
    }
    shownLevel_ = record->playerLevel;
    shownExperience_ = record->actualExperience;
    shownRequirement_ = record->experienceForNextLevel;
    shownRevision_ = revision;

    const bool capped = shownLevel_ >= 100;
    if (auto* label = levelLabel.Get()) {
        buffer_ = LocalizationOf(scene()).Text("level");
        buffer_ += ' ';
        buffer_ += std::to_string(shownLevel_);
        label->SetText(buffer_);
    }
    if (auto* label = experienceLabel.Get()) {
        if (capped) {
            label->SetText("MAX EXP");
        } else {
            buffer_ = std::to_string(shownExperience_);
            buffer_ += '/';
            buffer_ += std::to_string(shownRequirement_);
            buffer_ += " EXP";
            label->SetText(buffer_);
        }
    }
    if (auto* fill = experienceFill.Get()) {
        // At the cap, or with no positive requirement, the bar is full and no division takes
        // place. Otherwise 50 of 200 gives 0.25: a width of 100 on a 400-pixel bar, centred at
        // -150.
        const float share =
            capped || shownRequirement_ <= 0
                ? 1.0f
                : std::clamp(static_cast<float>(shownExperience_) / static_cast<float>(shownRequirement_),
                             0.0f, 1.0f);
        fill->width = fullWidth * share;
        // The fill grows from the bar's left end.
        fill->gameObject().transform.position.x = -fullWidth * 0.5f + fill->width * 0.5f;
    }
}

}  // namespace stickguard

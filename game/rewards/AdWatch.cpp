/*
 * Trades a watched video for a reward. OpenAskPanel stores the kind of offer in the shared
 * ItemBuyHandle, RewardFromAd reads it back, pays into the player record and closes the panel, and
 * AdOffers matches the visible offers to that record each frame.
 */
#include "game/rewards/AdWatch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void AdWatch::OpenAskPanel() {
    engine::LogInfo("clicka ask pane");
    engine::GameObject* panel = askPanel.Get();
    ItemBuyHandle* shared = ItemBuyHandle::Instnace;
    if (panel == nullptr || shared == nullptr || Game::Instance == nullptr) return;
    panel->SetActive(true);
    shared->itemIndex = itemId;
    if (auto* label = panel->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(Game::Instance->TranslateText("adreward" + std::to_string(shared->itemIndex)));
    }
}

void AdWatch::Close() {
    if (engine::GameObject* panel = askPanel.Get()) panel->SetActive(false);
}

void AdWatch::RewardFromAd() {
    ItemBuyHandle* shared = ItemBuyHandle::Instnace;
    PlayerStatsInstance* record = PlayerStats::Instance;
    if (shared == nullptr || record == nullptr) return;
    // The kind comes from the shared handle, not from itemId, so the last write to itemIndex
    // decides; Training::ShowTrainingPanel writes there too.
    if (shared->itemIndex != 0) {
        // The running mission finds itself finished at its next check; with none running this stays 0.
        record->leftTrainingTime = 0;
    } else {
        // An idle gain of 2.5 adds 9000.
        record->playerCash += record->idleGain * 3600.0;
    }
    Close();
}

void AdOffers::Update() {
    const PlayerStatsInstance* record = PlayerStats::Instance;
    if (record == nullptr) return;
    engine::SetShown(idleOffer, record->idleGain > 0.0);
    engine::SetShown(trainingOffer, record->trainingInProgress);
}

}  // namespace stickguard

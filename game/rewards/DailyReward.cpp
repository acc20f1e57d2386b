/*
 * Offers the daily prize and pays it into the player's cash. ShowPrizePanel fixes the amount in
 * givedPrizeGain, and ClaimPrize pays it, either directly or after PayForVideo has doubled it. The
 * open panel marks a prize as unpaid.
 */
#include "game/rewards/DailyReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

DailyReward* DailyReward::Instance = nullptr;

double DailyPrize(double idleGain, double clickGain) {
    // An idle gain of 10 and a click gain of 20 give 36000 + 6000 = 42000.
    return idleGain * 3600.0 + clickGain * 300.0;
}

void DailyReward::Awake() {
    Instance = this;
}

void DailyReward::OnDestroy() {
    // A newer object may have taken over Instance, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void DailyReward::ShowPrizePanel() {
    Game* game = Game::Instance;
    const PlayerStatsInstance* record = PlayerStats::Instance;
    engine::GameObject* panel = prizePanel.Get();
    if (game == nullptr || record == nullptr || panel == nullptr) return;
    givedPrizeGain = DailyPrize(record->idleGain, record->clickGain);
    panel->SetActive(true);
    if (auto* label = panel->GetComponentInChildren<engine::Text>(true)) {
        label->SetText(game->TranslateText("idleprize") + "\n " +
                       game->FormatCashNumber(givedPrizeGain, false));
    }
}

void DailyReward::ClaimPrize() {
    engine::GameObject* panel = prizePanel.Get();
    // The prize is paid once: a second claim (or a reward that arrives after the panel closed) pays
    // nothing more.
    if (panel == nullptr || !panel->activeSelf() || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& record = *PlayerStats::Instance;
    record.playerCash += givedPrizeGain;
    record.dailyRewardDay = scene().clock().Today().day;
    gameObject().SetActive(false);
    panel->SetActive(false);
}

void DailyReward::PayForVideo() {
    const engine::GameObject* panel = prizePanel.Get();
    // Checked before doubling, so a late video leaves the amount unchanged.
    if (panel == nullptr || !panel->activeSelf()) return;
    givedPrizeGain *= 2.0;
    ClaimPrize();
}

}  // namespace stickguard

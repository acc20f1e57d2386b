#include "game/rewards/IdleGain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Saturate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/state/OtherUpgrades.h"
#include "game/state/PlayerStats.h"
#include "game/ui/PanelSwitch.h"

namespace stickguard {

IdleGain* IdleGain::Instance = nullptr;

namespace {

constexpr int64_t kSecondsPerDay = 86400;

engine::GameObject* Panel() {
    return Game::Instance != nullptr ? Game::Instance->idleGainPanel.Get() : nullptr;
}

}  // namespace

int64_t AwaySeconds(int64_t lastTime, int64_t now, int32_t maxDay) {
    // A clock set back pays nothing: the absolute difference would pay for time that never passed.
    // (A rollback the clock check catches is refused earlier, by playerAbuse.)
    const int64_t away = std::max<int64_t>(0, engine::SaturatingSub(now, lastTime));
    if (away / kSecondsPerDay >= maxDay) {
        // A damaged record's negative cap pays nothing rather than taking money away.
        return std::max<int64_t>(0, static_cast<int64_t>(maxDay) * kSecondsPerDay);
    }
    return away;
}

void IdleGain::Awake() {
    Instance = this;
    if (PlayerStats::Instance2 != nullptr) PlayerStats::Instance2->generateIdle = [this] { GenerateIdle(); };
}

void IdleGain::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (PlayerStats::Instance2 != nullptr) PlayerStats::Instance2->generateIdle = nullptr;
}

void IdleGain::Start() {
    if (engine::GameObject* panel = Panel()) cashGain = panel->GetComponentInChildren<engine::Text>(true);
    GenerateIdle();
}

void IdleGain::GenerateIdle() {
    Game* game = Game::Instance;
    PlayerStatsInstance* record = PlayerStats::Instance;
    if (game == nullptr || record == nullptr) return;
    const int64_t now = game->GetActualTime();
    const int64_t away = std::max<int64_t>(0, engine::SaturatingSub(now, record->lastTime));
    if (away < 60) return;
    if (record->playerAbuse != 0) return;
    if (!(record->idleGain > 0.0)) return;
    timePass = AwaySeconds(record->lastTime, now, record->maxDay);

    const bool bonus =
        OtherUpgradeLevel(*record, OtherUpgrade::IdleBonus) == 1 && scene().random().Range(0, 6) == 3;
    gainedCash = static_cast<double>(timePass) * record->idleGain * (bonus ? 1.5 : 1.0);
    std::string text = game->TranslateText("idlegaininfo") + "\n" + game->FormatCashNumber(gainedCash, false);
    if (bonus) text += " <color=red>X1.5</color>";
    if (engine::Text* label = cashGain.Get()) label->SetText(text);
    if (engine::GameObject* panel = Panel()) {
        BringPanelToFront(*panel);  // over a panel left open when the game went to the background
        panel->SetActive(true);
    }
}

void IdleGain::Close() {
    engine::GameObject* panel = Panel();
    // A report is paid once: a second close (or a reward that arrives after the panel closed) pays
    // nothing more.
    if (panel == nullptr || !panel->activeSelf()) return;
    PlayerStats::Instance->playerCash += gainedCash;
    panel->SetActive(false);
}

}  // namespace stickguard

namespace stickguard {

bool IdleGain::Subscribed() const {
    const engine::GameObject* panel = Panel();
    return panel != nullptr && panel->activeInHierarchy();
}

void IdleGain::PayForVideo() {
    if (!Subscribed()) return;
    gainedCash *= 2.0;
    Close();
}

}  // namespace stickguard

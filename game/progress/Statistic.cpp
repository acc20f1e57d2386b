#include "game/progress/Statistic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/state/PlayerStats.h"

namespace stickguard {
namespace {

// A combat value in the money format without the currency sign: 1500 shows 1.50K.
std::string Bare(const Game& game, double value) {
    std::string text = game.FormatCashNumber(value, false);
    if (const size_t sign = text.find('$'); sign != std::string::npos) text.erase(sign, 1);
    return text;
}

}  // namespace

double AttackPerPoint(int32_t firstClass) {
    return firstClass == 2 ? 125.0 : firstClass == 3 ? 112.0 : 100.0;
}

double DefensePerPoint(int32_t firstClass) {
    return firstClass == 1 ? 125.0 : firstClass == 3 ? 112.0 : 100.0;
}

void Statistic::ShowPicture(size_t slot, const std::vector<std::string>& pictures, int32_t index,
                            bool hideWhenNone) {
    if (slot >= actualSprite.size()) return;
    engine::GameObject* object = actualSprite[slot].Get();
    if (object == nullptr) return;
    if (hideWhenNone && index < 0) {
        engine::SetShown(actualSprite[slot], false);
        return;
    }
    engine::SetShown(actualSprite[slot], true);
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) {
        // A damaged record or a missing picture keeps the image as it was.
        engine::LogWarning("the statistics panel has no picture " + std::to_string(index) + " for slot " +
                           std::to_string(slot));
        return;
    }
    if (auto* image = object->GetComponent<engine::Image>())
        image->sprite = pictures[static_cast<size_t>(index)];
}

void Statistic::OnEnable() {
    if (PlayerStats::Instance == nullptr) return;
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    ShowPicture(0, stickman, r.actualStickmen, false);
    ShowPicture(1, throwWeapon, r.actualThrowItem, false);
    ShowPicture(2, shield, r.actualShield, true);
    ShowPicture(3, helmet, r.actualHelmet, true);
    ShowPicture(4, weapon, r.actualCharWeapon, true);
}

void Statistic::Update() {
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    auto write = [&](size_t index, std::string_view text) {
        if (index >= stats.size()) return;
        if (engine::Text* label = stats[index].Get()) label->SetText(text);
    };
    write(0, std::to_string(r.playerLevel));
    write(1, std::to_string(r.skillPoints));
    write(2, Bare(*game, r.actualAttack));
    write(3, Bare(*game, r.actualDefense));
    write(4, Bare(*game, r.actualCritic) + "%");
    write(5, Bare(*game, r.actualBlock) + "%");
    write(6, game->FormatCashNumber(r.idleGain, false));
    write(7, game->FormatCashNumber(r.clickGain, false));
    write(8, MultiplierText(r.idleGainBoost, CultureOf(scene())));
    if (r.playerLevel >= 100) {
        write(9, "MAX EXP");
    } else {
        write(9,
              std::to_string(r.actualExperience) + "/" + std::to_string(r.experienceForNextLevel) + " EXP");
    }

    ShowRaiseButtons(r);
}

void Statistic::ShowRaiseButtons(const PlayerStatsInstance& r) {
    // Without points all four hide; critic and block also hide at their cap. Each button's state is
    // decided once, so a capped button is not shown and hidden again every frame.
    const bool points = r.skillPoints >= 1;
    for (size_t i = 0; i < raiseStatButtons.size(); ++i) {
        bool shown = points;
        if (i == 2 && r.basicCritic >= 10.0f) shown = false;
        if (i == 3 && r.basicBlock >= 10.0f) shown = false;
        engine::SetShown(raiseStatButtons[i], shown);
    }
}

void Statistic::RaiseStat(std::string_view statName) {
    if (PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    const int32_t firstClass = r.chosedClass.empty() ? 0 : r.chosedClass[0];
    if (statName == "attack") {
        r.basicAttack += AttackPerPoint(firstClass);
    } else if (statName == "defense") {
        r.basicDefense += DefensePerPoint(firstClass);
    }
    if (statName == "critic") r.basicCritic += 1.0f;
    if (statName == "block") r.basicBlock += 1.0f;
    r.skillPoints -= 1;
    // The buttons follow at once rather than at the next frame: a second click handled in the same
    // frame (a quick double click while a frame is slow) then meets a hidden button instead of
    // spending a point that is not there or raising a value past its cap.
    ShowRaiseButtons(r);
}

}  // namespace stickguard

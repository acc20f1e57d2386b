#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stickguard {

struct PlayerStatsInstance;

// The statistics panel: the pictures of the five active items, the level, free skill points, the four
// combat values, idle and click gain, the idle boost and the experience, and the four buttons that
// spend a skill point on attack, defense, critic or block. The raise buttons hide without points and,
// for critic and block, at their cap of 10; an attack or defense point is worth more after the matching
// first specialization.
class Statistic final : public engine::Component {
  public:
    // Pictures of each family's items, by item index.
    std::vector<std::string> stickman;
    std::vector<std::string> throwWeapon;
    std::vector<std::string> shield;
    std::vector<std::string> helmet;
    std::vector<std::string> weapon;
    // 0 stickman, 1 throw weapon, 2 shield, 3 helmet, 4 character weapon.
    std::vector<engine::Ref<engine::GameObject>> actualSprite;
    // Attack, defense, critic, block.
    std::vector<engine::Ref<engine::GameObject>> raiseStatButtons;
    // Level, skill points, attack, defense, critic, block, idle gain, click gain, idle boost, experience.
    std::vector<engine::Ref<engine::Text>> stats;

    // Spends one skill point on "attack", "defense", "critic" or "block".
    void RaiseStat(std::string_view statName);

    void OnEnable() override;
    void Update() override;

  private:
    void ShowRaiseButtons(const PlayerStatsInstance& r);
    void ShowPicture(size_t slot, const std::vector<std::string>& pictures, int32_t index, bool hideWhenNone);
};

// The points an attack or defense raise adds for a first specialization (0 none, 1 mage, 2 warrior,
// 3 paladin).
double AttackPerPoint(int32_t firstClass);
double DefensePerPoint(int32_t firstClass);

}  // namespace stickguard

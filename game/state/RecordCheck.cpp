#include "game/state/RecordCheck.h"

#include <cmath>
#include <type_traits>

#include "game/state/RecordFields.h"

namespace stickguard {
namespace {

struct ArrayRule {
    std::vector<int32_t> PlayerStatsInstance::*member;
    const char* name;
    size_t length;
};

struct IndexRule {
    int32_t PlayerStatsInstance::*member;
    const char* name;
    const char* what;
    int32_t lowest;
    int32_t highest;
};

}  // namespace

std::optional<std::string> RecordContentProblem(const PlayerStatsInstance& r) {
    using R = PlayerStatsInstance;
    const ArrayRule arrays[] = {
        {&R::throwItemUnlock, "throwItemUnlock", RecordSizes::throwItems},
        {&R::stikcmanUnlock, "stikcmanUnlock", RecordSizes::stickmen},
        {&R::shieldUnlock, "shieldUnlock", RecordSizes::shields},
        {&R::charHelmetUnlock, "charHelmetUnlock", RecordSizes::helmets},
        {&R::charWeaponUnlock, "charWeaponUnlock", RecordSizes::charWeapons},
        {&R::otherUpgradesUnlock, "otherUpgradesUnlock", RecordSizes::otherUpgrades},
        {&R::trainingDone, "trainingDone", RecordSizes::trainings},
        {&R::chosedClass, "chosedClass", RecordSizes::classes},
        {&R::actualItemLevel, "actualItemLevel", RecordSizes::itemLevels},
    };
    for (const ArrayRule& rule : arrays) {
        const size_t length = (r.*rule.member).size();
        if (length != rule.length) {
            return std::string(rule.name) + " has " + std::to_string(length) + " values, not " +
                   std::to_string(rule.length);
        }
    }
    auto last = [](size_t count) { return static_cast<int32_t>(count) - 1; };
    const IndexRule indices[] = {
        {&R::actualThrowItem, "actualThrowItem", "throw weapon", 0, last(RecordSizes::throwItems)},
        {&R::actualStickmen, "actualStickmen", "stickman", 0, last(RecordSizes::stickmen)},
        {&R::actualShield, "actualShield", "shield", -1, last(RecordSizes::shields)},
        {&R::actualHelmet, "actualHelmet", "helmet", -1, last(RecordSizes::helmets)},
        {&R::actualCharWeapon, "actualCharWeapon", "character weapon", -1, last(RecordSizes::charWeapons)},
        {&R::actualEnemy, "actualEnemy", "place on the fight ladder", 0, kEnemyLadderLength},
        {&R::trainingIndexInProgress, "trainingIndexInProgress", "training mission", -1,
         last(RecordSizes::trainings)},
    };
    for (const IndexRule& rule : indices) {
        const int32_t value = r.*rule.member;
        if (value < rule.lowest || value > rule.highest)
            return std::string(rule.name) + " " + std::to_string(value) + " is not a " + rule.what;
    }
    for (size_t slot = 0; slot < r.chosedClass.size(); ++slot) {
        const int32_t code = r.chosedClass[slot];
        if (code < 0 || code > kLastClassCode)
            return "chosedClass[" + std::to_string(slot) + "] " + std::to_string(code) + " is not a class";
    }
    std::optional<std::string> problem;
    ForEachField(r, [&](const char* name, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_floating_point_v<Field>) {
            if (!problem && !std::isfinite(field)) problem = std::string(name) + " is not a finite number";
        }
    });
    return problem;
}

}  // namespace stickguard

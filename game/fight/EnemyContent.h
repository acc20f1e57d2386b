#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stickguard {

// The scene values of one enemy of the fight ladder, from content/enemies.json. The fight builds one
// enemy template per entry; this reading checks the values first.
struct EnemyContent {
    int32_t attack = 0;                // 0 to 10^6
    int32_t defense = 0;               // 0 to 10^6
    int32_t criticalAttackChance = 0;  // percent, 0 to 100
    int32_t healthPoints = 0;          // 1 to 10^7: the fight layer shows up to eight digits
    std::array<std::string, 3> names;  // en, de, pl
    std::string sprite;                // the pictures SPRITE_fall, SPRITE_idle, SPRITE_attack
    std::string attackParticle;        // effect templates of the fight
    std::string hitParticle;
    std::string hitParticle2;
    std::string attackSound;  // a sound of content/sounds
};

// The effect templates the fight registers; an enemy's effects are named from this list.
const std::vector<std::string>& FightEffectNames();

// Reads and checks content/enemies.json: the seventeen steps of the ladder in order (each entry names
// its `step`), every field present and in its range, the pictures and sounds it names present in
// content/. Throws std::runtime_error naming the file, the entry and the field.
std::vector<EnemyContent> LoadEnemies(const std::string& contentDir);

}  // namespace stickguard

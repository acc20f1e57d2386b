#include "game/fight/FightScene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fight/Enemy.h"
#include "game/fight/EnemyContent.h"
#include "game/fight/FightManagear.h"
#include "game/main/Effects.h"
#include "game/main/Weapon.h"

namespace stickguard {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;

// A fighter stands 2.4 units tall, half again a stickman of the throw series: the fight is the
// screen's whole subject. Every fighter has the same collider, so both land in the same step.
constexpr Vec2 kFighterBox{0.9f, 2.4f};
constexpr Vec2 kFighterPicture{2.1f, 2.4f};

std::string FighterTemplate(int index) {
    return "fighter_" + std::to_string(index);
}

std::string EnemyTemplate(size_t step) {
    return "enemy_" + std::to_string(step);
}

// The poses of a fighter: falls in, squats on landing, then stands ready; "attack" lunges towards the
// opponent and back, "idle" is the guard between blows. `facing` is +1 for the player (facing right)
// and -1 for an enemy.
void AddFighterAnimations(GameObject& look, engine::SpriteRenderer& renderer, const std::string& sprite,
                          float facing) {
    auto* animator = look.AddComponent<engine::Animator>();
    auto* r = &renderer;
    auto guard = [r, picture = sprite + "_idle"](GameObject& object, float t) {
        r->sprite = picture;
        // A slow breath: the guard is alive, in steps of 1/12 s so that a still fight redraws little.
        const float step = std::floor(t * 12.0f) / 12.0f;
        const float breath = 0.015f * std::sin(step * 6.2832f);
        object.transform.scale = {1.0f, 1.0f + breath};
        object.transform.position = {0.0f, breath * 1.2f, 0.0f};
    };
    animator->states.push_back(
        {"fall", 1.0f, true, "", "", [r, picture = sprite + "_fall"](GameObject& o, float) {
             r->sprite = picture;
             o.transform.scale = {1.0f, 1.0f};
             o.transform.position = {0.0f, 0.0f, 0.0f};
         }});
    animator->states.push_back(
        {"attack", 0.8f, false, "", "attack",
         [r, facing, strike = sprite + "_attack", rest = sprite + "_idle"](GameObject& o, float t) {
             // Lunges 0.9 units in 0.08 s, holds the blow, steps back from 0.45 s.
             float reach = 0.0f;
             if (t < 0.08f) {
                 reach = t / 0.08f;
             } else if (t < 0.45f) {
                 reach = 1.0f;
             } else {
                 reach = std::max(0.0f, 1.0f - (t - 0.45f) / 0.3f);
             }
             r->sprite = t < 0.6f ? strike : rest;
             o.transform.scale = {1.0f, 1.0f};
             o.transform.position = {facing * 0.9f * reach, 0.0f, 0.0f};
         }});
    animator->states.push_back({"idle", 1.6f, true, "", "idle", guard});
    animator->states.push_back(
        {"land", 0.22f, false, "ready", "onGround", [r, picture = sprite + "_idle"](GameObject& o, float t) {
             r->sprite = picture;
             const float squash = 1.0f - 0.12f * std::sin(t / 0.22f * 3.14159f);
             o.transform.scale = {2.0f - squash, squash};
             o.transform.position = {0.0f, -(1.0f - squash) * 1.2f, 0.0f};
         }});
    animator->states.push_back({"ready", 1.6f, true, "", "onGround", guard});
}

void RegisterFighter(Scene& scene, const std::string& name, const std::string& sprite, float gravityScale,
                     const EnemyContent* content) {
    // The builder keeps its own copy of the values: the content list is gone once the scene is built.
    std::optional<EnemyContent> values;
    if (content != nullptr) values = *content;
    scene.RegisterTemplate(name, [sprite, gravityScale, values](Scene& s) {
        const EnemyContent* enemy = values ? &*values : nullptr;
        GameObject* root = s.CreateObject(enemy != nullptr ? "enemy" : "fighter");
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        body->gravityScale = gravityScale;
        root->AddComponent<engine::BoxCollider2D>(kFighterBox);
        auto* stickman = root->AddComponent<Stickman>();
        stickman->groundLand = {"groundLand"};
        stickman->enemy = enemy != nullptr;
        if (enemy != nullptr) {
            auto* fields = root->AddComponent<Enemy>();
            fields->attack = enemy->attack;
            fields->defense = enemy->defense;
            fields->criticalAttackChance = enemy->criticalAttackChance;
            fields->healthPoints = enemy->healthPoints;
            fields->attackParticle = {enemy->attackParticle};
            fields->hitParticle = {enemy->hitParticle};
            fields->hitParticle2 = {enemy->hitParticle2};
            fields->attackSound = {enemy->attackSound};
            root->AddComponent<EnemyName>()->names = enemy->names;
        }
        GameObject* look = s.CreateObject("fighterBody", root);
        auto* renderer = look->AddComponent<engine::SpriteRenderer>(sprite + "_fall", kFighterPicture, 6);
        renderer->flipX = enemy != nullptr;
        AddFighterAnimations(*look, *renderer, sprite, enemy != nullptr ? -1.0f : 1.0f);
        return root;
    });
}

}  // namespace

void RegisterFightTemplates(Scene& scene, const std::string& contentDir,
                            const std::vector<std::string>& stickmanSprites, float gravityScale) {
    const std::vector<EnemyContent> enemies = LoadEnemies(contentDir);
    for (size_t i = 0; i < stickmanSprites.size(); ++i)
        RegisterFighter(scene, FighterTemplate(static_cast<int>(i)), stickmanSprites[i] + "_fight",
                        gravityScale, nullptr);
    for (size_t step = 0; step < enemies.size(); ++step)
        RegisterFighter(scene, EnemyTemplate(step), enemies[step].sprite, gravityScale, &enemies[step]);

    // The blows: what the striker sends (0.3 to 0.6 s each, ART's effect lengths).
    RegisterEffect(scene, "fx_strike", "fx_pow", 1.5f, 0.35f, 0.5f, 1.25f, 0.0f, "", false,
                   engine::Color::Hex("#8ec5ff"));
    RegisterEffect(scene, "fx_punch", "fx_pow", 1.4f, 0.35f, 0.5f, 1.2f, 0.0f);
    RegisterEffect(scene, "fx_slash", "fx_slash", 1.8f, 0.3f, 0.8f, 1.15f, 0.0f);
    RegisterEffect(scene, "fx_smash", "fx_ring", 2.2f, 0.45f, 0.4f, 1.5f, 0.0f, "", false,
                   engine::Color::Hex("#f5b700"));
    RegisterEffect(scene, "fx_magic", "fx_swirl", 1.8f, 0.6f, 0.4f, 1.3f, 540.0f);
    // The hits: what the struck one shows.
    RegisterEffect(scene, "fx_hitSpark", "fx_spark", 1.3f, 0.3f, 0.6f, 1.3f, 240.0f);
    RegisterEffect(scene, "fx_hitStar", "fx_stars", 1.5f, 0.5f, 0.6f, 1.2f, 90.0f);
    RegisterEffect(scene, "fx_hitBlood", "fx_drops", 1.4f, 0.4f, 0.5f, 1.3f, 0.0f);
    RegisterEffect(scene, "fx_hitRing", "fx_ring", 1.6f, 0.35f, 0.5f, 1.5f, 0.0f, "", false,
                   engine::Color::Hex("#e5484d"));
    // The hits at the enemy are mirrored: they fly off to the right, away from the player's blow.
    scene.RegisterTemplate("fx_playerHit", [](Scene& s) {
        GameObject* marker = s.CreateObject("fx_playerHit");
        marker->transform.rotation = 180.0f;
        return marker;
    });
    scene.KeepForReuse("fx_playerHit", nullptr);
}

void WireFightScreen(Scene& scene, const std::string& contentDir) {
    GameObject* object = engine::FindPath(scene, "fightManagear");
    auto* fight = object != nullptr ? object->GetComponent<FightManagear>() : nullptr;
    if (fight == nullptr)
        throw std::runtime_error(contentDir +
                                 "/ui/fight.json: fightManagear: components.FightManagear: missing");
    fight->playerCharacters.clear();
    for (int i = 0; scene.HasTemplate(FighterTemplate(i)); ++i)
        fight->playerCharacters.push_back({FighterTemplate(i)});
    if (GameObject* music = scene.Find("music"))
        fight->actualMusic = music->GetComponent<engine::AudioSource>();
    fight->enemyCharacters.clear();
    for (size_t step = 0; scene.HasTemplate(EnemyTemplate(step)); ++step)
        fight->enemyCharacters.push_back({EnemyTemplate(step)});
}

}  // namespace stickguard

/*
 * Runs a throw from flight to contact, together with the landing of stickmen and the wind puffs.
 * Start may draw one of two jumps, Update moves the weapon and carries the jump out once, and the
 * first contact that counts either pays for a block and asks Game for the next weapon or ends the
 * series. The methods meet in shared state: the Game instance holds speed, multiplier and shield,
 * and the player record holds money, experience and sound volume. Both instances must exist before
 * a weapon starts, since Weapon uses them unchecked.
 */
#include "game/main/Weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Saturate.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/main/Effects.h"
#include "game/main/Game.h"
#include "game/main/HudFeedback.h"
#include "game/main/Tags.h"
#include "game/state/OtherUpgrades.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void Weapon::Spawn(const engine::Prefab& effect, engine::Vec3 at) {
    if (effect.empty() || !scene().HasTemplate(effect.name)) return;
    // Effects keep their template's own rotation; Instantiate adds the rotation given to it.
    scene().Instantiate(effect, at, 0.0f);
}

void Weapon::SpawnParticle(const engine::Prefab& particle, engine::Vec3 at) {
    if (!LowQuality(scene())) Spawn(particle, at);
}

// The test for item >= 8 comes first, so the cast to size_t never sees a negative index. The
// second jump draw is made only if the first one missed, so the number of random draws varies with
// the result; below a throwSpeed of 0.4 neither is made.
void Weapon::Start() {
    PlayerStatsInstance& record = *PlayerStats::Instance;
    Game& game = *Game::Instance;
    const int32_t item = record.actualThrowItem;
    if (item >= 8 && static_cast<size_t>(item) < record.throwItemUnlock.size() &&
        record.throwItemUnlock[static_cast<size_t>(item)] >= 3 && record.particlesEnabled &&
        !LowQuality(scene()) && !upgradeParticle.empty() && scene().HasTemplate(upgradeParticle.name)) {
        // Attached to the weapon so that it moves with it.
        scene().Instantiate(upgradeParticle, {}, 0.0f, &gameObject());
    }
    if (game.throwSpeed >= 0.4f) {
        if (scene().random().Range(0, 4) == 2) {
            teleport = 1;
        } else if (game.throwSpeed >= 0.4f && scene().random().Range(0, 4) == 3) {
            teleport = 2;
        }
    }
}

void Weapon::Update() {
    Game& game = *Game::Instance;
    engine::GameObject* stickman = game.spawnedStickmen.Get();
    if (stickman == nullptr) return;
    engine::Transform& self = gameObject().transform;
    const engine::Vec3 stickmanAt = stickman->transform.position;

    // One axis moves at a time: a normal throw keeps its height and closes in on the stickman's x,
    // a sky throw keeps its x and falls to his y. The step is throwSpeed per Update call, not
    // scaled by elapsed time.
    const engine::Vec3 target = skyThrow ? engine::Vec3{self.position.x, stickmanAt.y, 0.0f}
                                         : engine::Vec3{stickmanAt.x, self.position.y, 0.0f};
    self.position = engine::MoveTowards(self.position, target, game.throwSpeed);
    self.position.z = 0.0f;

    stickmenXPosition = stickmanAt.x;
    weaponXPosition = self.position.x;

    // The sum of both x positions decides when to jump. With the stickman at -8, a weapon at -4.5
    // gives -12.5 and flies on, while one at -4.7 gives -12.7 and jumps. teleport is cleared first
    // in each branch, so a weapon jumps once.
    if (weaponXPosition + stickmenXPosition <= -12.6f) {
        if (teleport == 1) {
            teleport = 0;
            TeleportWeapon(-25.0f, self.position.y);
            if (auto* sprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
                sprite->flipX = !sprite->flipX;
            }
        } else if (teleport == 2) {
            teleport = 0;
            // Placed 20 units above him at his x, so from the next Update on only y changes: at a
            // throwSpeed of 0.5 the fall to his height takes 40 updates unless a contact ends it
            // sooner.
            TeleportWeapon(stickmanAt.x, stickmanAt.y + 20.0f);
            self.rotation = 90.0f;
            skyThrow = true;
        }
    }

    // The camera takes over the height only in a sky throw; after a jump along the ground it keeps
    // its y.
    if (followCamera) {
        engine::Camera& camera = scene().camera();
        camera.position = {self.position.x, skyThrow ? self.position.y : camera.position.y,
                           camera.position.z};
    }
}

void Weapon::TeleportWeapon(float x, float y) {
    gameObject().transform.position = {x, y, 0.0f};
    Spawn(teleportParticle, {x, y, 0.0f});
    SpawnParticle(teleportParticle2, {x, y, 0.0f});
    followCamera = true;
}

// Undoes the following, so the next weapon starts with the camera at the origin; z is kept.
void Weapon::OnDestroy() {
    engine::Camera& camera = scene().camera();
    camera.position = {0.0f, 0.0f, camera.position.z};
}

void Weapon::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Despite its name the flag is also set by a shield block, so further contacts of the same
    // weapon neither pay twice nor end the series.
    if (hitStickman) return;
    engine::GameObject& other = *collision.gameObject;
    PlayerStatsInstance& record = *PlayerStats::Instance;
    Game& game = *Game::Instance;

    if (other.tag == tags::shield) {
        hitStickman = true;
        // Drawn on every block, whether or not the upgrade is owned, so owning it does not shift
        // later random draws. With a clickGain of 10 and a multiplier of 1.5 a block pays 15, or
        // 30 when the draw is 5 and DoublePay has at least level 1.
        const int draw = scene().random().Range(0, 9);
        const double factor =
            draw == 5 && OtherUpgradeLevel(record, OtherUpgrade::DoublePay) >= 1 ? 2.0 : 1.0;
        const double paid = factor * (record.clickGain * static_cast<double>(game.weaponGainMultipler));
        record.playerCash = record.playerCash + paid;
        // Kept in a variable so that the report below agrees with what was granted even if LevelUp
        // changes the level. Level 99 still earns; an ExperiencePerBlock level of 3 gives 4
        // points.
        const bool earnsExperience = record.playerLevel <= 99;
        if (earnsExperience) {
            record.actualExperience = engine::SaturatingAdd(
                engine::SaturatingAdd(record.actualExperience,
                                      OtherUpgradeLevel(record, OtherUpgrade::ExperiencePerBlock)),
                int32_t{1});
            game.LevelUp();
        }
        // This object's transform is still read below, so the code relies on Destroy leaving the
        // object in place until the contact has been handled.
        scene().Destroy(&gameObject());
        // The tick rises a semitone with every tenth of multiplier, up to a fifth above.
        engine::AudioClip tick = shieldHit;
        // A multiplier of 1.3 gives 3 semitones; 2.0 gives 10, which is cut to 7, and anything
        // below 1 stays at 0.
        tick.semitones =
            std::clamp(static_cast<int>(std::lround((game.weaponGainMultipler - 1.0f) * 10.0f)), 0, 7);
        engine::PlayClipAtPoint(scene(), tick, gameObject().transform.position, record.sfxVolume);
        const engine::Vec3 shieldAt = other.transform.position;
        Spawn(shieldParticle, shieldAt);
        SpawnParticle(shieldParticle2, shieldAt);
        // What the block brought, for the pay popup and the series summary.
        BlockReport report;
        report.paid = paid;
        report.doubled = factor > 1.0;
        report.experience = earnsExperience
                                ? engine::SaturatingAdd(
                                      OtherUpgradeLevel(record, OtherUpgrade::ExperiencePerBlock), int32_t{1})
                                : 0;
        report.at = shieldAt;
        ReportBlock(report);
        game.SpawnWeapon();
    } else if (other.tag == tags::stickman && game.defenseShield == nullptr) {
        // Reached only with no defenseShield. While one is set, touching the stickman changes
        // nothing and leaves the flag clear, so a later contact still counts.
        hitStickman = true;
        scene().Destroy(&gameObject());
        scene().Destroy(&other);
        engine::PlayClipAtPoint(scene(), stickmenHit, gameObject().transform.position, record.sfxVolume);
        const engine::Vec3 stickmanAt = other.transform.position;
        Spawn(stickmenHitParticle, stickmanAt);
        SpawnParticle(stickmenHitParticle2, stickmanAt);
        game.LoseGame();
    }
}

// The wall carries the ground tag too, so landing on it counts. An enemy sets both flags on Game,
// the player's stickman only the first; a missing body or animator just skips its step.
void Stickman::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject->tag != tags::ground) return;
    PlayerStatsInstance& record = *PlayerStats::Instance;
    Game& game = *Game::Instance;
    engine::PlayClipAtPoint(scene(), groundLand, gameObject().transform.position, record.sfxVolume);
    game.stickmenOnGround = true;
    if (enemy) game.enemyLand = true;
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) body->SetFreezeRotation(true);
    if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetBool("onGround", true);
}

void Wind::Start() {
    InvokeRepeating([this] { WindSpawn(); }, 0.0f, 1.2f);
}

void Wind::WindSpawn() {
    const float x = scene().random().Range(-8.5f, 8.5f);
    const float y = scene().random().Range(-4.5f, 4.5f);
    if (scene().time().realtime - scene().lastInputRealtime() >= static_cast<double>(restAfterSeconds))
        return;
    if (LowQuality(scene())) return;
    engine::GameObject* puff = scene().Instantiate(wind, {x, y, 0.0f});
    if (puff == nullptr) return;
    float lifetime = 0.0f;
    if (auto* animator = puff->GetComponentInChildren<engine::Animator>(true)) {
        lifetime = animator->GetCurrentAnimatorStateInfo(0).length;
    }
    // The puff lives as long as its current animation state; without an animator the delay is 0.
    scene().Destroy(puff, lifetime);
}

}  // namespace stickguard

/*
 * Runs a fight as a small state machine over turn, attackInProgress and the landing flags in Game.
 * StartBattle checks the record, resets the state, creates both fighters and activates this
 * object, which lets Update run. Once both fighters have landed, Update resolves one blow at a
 * time through PlayerBlow or EnemyBlow and starts the routine Wait, which plays out the effects,
 * passes the turn and frees the next blow. Health and the blow count are tested at the top of
 * Update, and LoseWin then clears the fighters, shows the result and hides the fight again.
 */
#include "game/fight/FightManagear.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/physics/Physics.h"
#include "game/fight/Enemy.h"
#include "game/main/Effects.h"
#include "game/main/Game.h"
#include "game/state/PlayerStats.h"

namespace stickguard {
namespace {

constexpr int32_t kStartHealth = 1000;
// The enemy strikes first, so a draw comes after ten blows, five from each side.
constexpr int32_t kDrawAfterPlayerBlows = 5;
constexpr float kEffectSeconds = 2.0f;
// Hit effects appear 0.05 s into a turn and are gone at 1.95 s, just before Wait returns the
// striker to idle at 2.05 s.
constexpr float kHitEffectSeconds = 1.9f;
constexpr float kSpeechSeconds = 5.0f;

// A blow's damage: the difference, doubled by a critical blow. Held at the ends of a 32-bit integer,
// so that combat values at their limits never wrap a hit into a heal.
int32_t Damage(int32_t attack, int32_t defense, bool critical) {
    // Attack 300 against defense 120 gives 180, or 360 when critical. The difference and its
    // double are taken in 64 bits, where they cannot overflow, and clamped afterwards. A negative
    // result is possible, and the callers treat anything below 1 as no hit.
    const int64_t base = static_cast<int64_t>(attack) - static_cast<int64_t>(defense);
    const int64_t damage = critical ? 2 * base : base;
    if (damage > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (damage < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(damage);
}

// "N <color='red'>HP</color>" without building a string: a label that keeps its value costs nothing.
void WriteHealth(const engine::Ref<engine::Text>& label, int32_t health) {
    engine::Text* text = label.Get();
    if (text == nullptr) return;
    char buffer[48];
    // The longest number has 11 characters and the markup 24, so the text fits the buffer and
    // length is the true size.
    const int length = std::snprintf(buffer, sizeof buffer, "%d <color='red'>HP</color>", health);
    text->SetText(std::string_view(buffer, static_cast<size_t>(length)));
}

void Toggle(const engine::Ref<engine::GameObject>& object) {
    // Flips what is visible, not the object's own flag: one that is switched on under a hidden
    // parent counts as hidden and is set active.
    if (engine::GameObject* target = object.Get()) target->SetActive(!target->activeInHierarchy());
}

void SetPose(const engine::Ref<engine::Animator>& animations, const char* off, const char* on) {
    if (engine::Animator* animator = animations.Get()) {
        // Clears the old pose first, so the two flags are not both true in between.
        animator->SetBool(off, false);
        animator->SetBool(on, true);
    }
}

}  // namespace

// Every refusal comes before the first change of state, so a refused start leaves the main screen
// as it was.
void FightManagear::StartBattle() {
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& record = *PlayerStats::Instance;
    // The object's own active flag doubles as the sign of a running fight, because
    // DisableEnableGUI clears it when a fight ends.
    if (gameObject().activeSelf()) return;  // a fight is already running
    if (record.actualEnemy < 0 || static_cast<size_t>(record.actualEnemy) >= enemyCharacters.size()) {
        // A damaged store or a set value: there is no such step of the ladder, and the game plays on.
        engine::LogWarning("StartBattle: actualEnemy " + std::to_string(record.actualEnemy) +
                           " is outside the ladder of " + std::to_string(enemyCharacters.size()) +
                           " enemies; no fight");
        return;
    }
    if (playerCharacters.empty()) return;

    attackInProgress = false;
    positionGet = false;
    loseWin = false;
    // Both landing flags must be down before the new fighters exist; left over from the last
    // fight, they would let Update strike while the fighters still fall.
    game->enemyLand = false;
    game->stickmenOnGround = false;
    if (auto* wall = game->wall.Get()) wall->SetEnabled(false);
    ClearHeldEffects(scene());  // the last series' marks fade before the fighters drop in
    speechshow = false;
    passedTurns = 0;
    playerHealth = kStartHealth;
    turn = "enemy";

    // Must come before the activation at the end of this method, since it also hides Canvas2 and
    // this object.
    DisableEnableGUI();

    if (engine::AudioSource* music = actualMusic.Get(); music != nullptr && gameMusics.size() > 1) {
        music->clip = gameMusics[1];
        music->Play();
    }

    // A negative value turns into a huge index here, but the test below replaces it before use.
    // Unlike a bad ladder index, a bad fighter index does not stop the fight.
    size_t fighter = static_cast<size_t>(record.actualStickmen);
    if (record.actualStickmen < 0 || fighter >= playerCharacters.size()) {
        engine::LogWarning("StartBattle: actualStickmen " + std::to_string(record.actualStickmen) +
                           " is outside the fighters; using fighter 0");
        fighter = 0;
    }
    player = scene().Instantiate(playerCharacters[fighter], {-6.13f, 3.7f, 0.0f});
    enemy =
        scene().Instantiate(enemyCharacters[static_cast<size_t>(record.actualEnemy)], {6.13f, 3.7f, 0.0f});

    // Looked up for each fight, because the animators belong to the fighters just created.
    playerAnimations = player ? player->GetComponentInChildren<engine::Animator>(true) : nullptr;
    enemyAnimations = enemy ? enemy->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (engine::GameObject* bubble = speechImage.Get())
        speech = bubble->GetComponentInChildren<engine::Text>(true);

    engine::SetShown(Canvas2, true);
    // Last, so that the first Update finds the fighters, their animators and the reset state in
    // place.
    gameObject().SetActive(true);
}

// Lasts until the next call or the end of the fight, where LoseWin returns the scale to 1.
void FightManagear::ChangeTimeScale(int timeScale) {
    scene().time().timeScale = static_cast<float>(timeScale);
}

void FightManagear::Update() {
    Game* game = Game::Instance;
    Enemy* opponent = Enemy::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr || opponent == nullptr) return;
    const PlayerStatsInstance& record = *PlayerStats::Instance;

    // Written before the end tests, so the labels already hold the result of the final blow when
    // the fight closes.
    WriteHealth(healthPlayer, playerHealth);
    WriteHealth(healthEnemy, opponent->healthPoints);

    // The order of the three end tests decides the result: a fifth player blow that brings the
    // enemy to 0 is a win, not a draw. loseWin lets the fight end once, and StartBattle clears it.
    if (playerHealth <= 0 && !loseWin) {
        loseWin = true;
        LoseWin("lose");
        return;
    }
    if (opponent->healthPoints <= 0 && !loseWin) {
        loseWin = true;
        // record is a const view of the same object, so the step is raised through Instance. A
        // loss or a draw leaves the index alone, and the same enemy comes again.
        PlayerStats::Instance->actualEnemy = engine::SaturatingAdd(record.actualEnemy, int32_t{1});
        LoseWin("win");
        return;
    }
    if (passedTurns >= kDrawAfterPlayerBlows && !loseWin) {
        loseWin = true;
        LoseWin("draw");
        return;
    }
    // Taken once, on landing. Effects later aim at these stored points, so they do not follow a
    // fighter that moves during its attack.
    if (game->enemyLand && game->stickmenOnGround && !positionGet) {
        positionGet = true;
        if (engine::GameObject* p = player.Get())
            playerPosition = {p->transform.position.x, p->transform.position.y};
        if (engine::GameObject* e = enemy.Get())
            enemyPosition = {e->transform.position.x, e->transform.position.y};
    }
    if (!(playerHealth >= 1 && opponent->healthPoints >= 1 && game->enemyLand && game->stickmenOnGround &&
          positionGet))
        return;
    // Once per fight. The text key is the ladder index followed by a fixed word, such as
    // "3enemystart" for index 3. The bubble does not hold up the fight: the first blow falls in
    // this same frame.
    if (!speechshow) {
        speechshow = true;
        engine::SetShown(speechImage, true);
        if (engine::Text* line = speech.Get())
            line->SetText(game->TranslateText(std::to_string(record.actualEnemy) + "enemystart"));
        StartCoroutine(DisableSpeech(kSpeechSeconds));
    }
    // Raised by the blow and lowered at the end of Wait; without it a blow would fall on every
    // frame.
    if (attackInProgress) return;
    if (turn == "player") {
        PlayerBlow();
    } else if (turn == "enemy") {
        EnemyBlow();
    }
    // Health has already changed when the routine starts. A deadly blow therefore ends the fight
    // at the next Update, without waiting for the routine to finish.
    StartCoroutine(Wait());
}

// Relies on Update having checked both instances for null and both healths for at least 1.
void FightManagear::PlayerBlow() {
    const PlayerStatsInstance& record = *PlayerStats::Instance;
    Enemy& opponent = *Enemy::Instance;
    attackInProgress = true;
    SetPose(playerAnimations, "idle", "attack");
    SpawnEffect(playerParticle, enemyPosition, kEffectSeconds);
    PlayAtController(playerSound);
    const int r = scene().random().Range(0, 99);
    // Strictly below, so a chance of 0 gives no critical blow; with a chance of 15, a roll of 14
    // is critical and 15 is not.
    const bool critical = static_cast<double>(r) < record.actualCritic;
    const int32_t damage =
        Damage(engine::SaturatingCast<int32_t>(record.actualAttack), opponent.defense, critical);
    // Cannot overflow: health is at least 1 here and damage at most the 32-bit maximum. Skipping
    // values below 1 keeps a strong defense from healing the enemy.
    if (damage >= 1) opponent.healthPoints -= damage;
    lastBlow_ = {true, false, critical, std::max(damage, int32_t{0}), lastBlow_.serial + 1};
    // Counts blows without damage too, so a fight in which neither side can hurt the other still
    // ends in a draw.
    passedTurns = engine::SaturatingAdd(passedTurns, int32_t{1});
}

void FightManagear::EnemyBlow() {
    const PlayerStatsInstance& record = *PlayerStats::Instance;
    const Enemy& opponent = *Enemy::Instance;
    attackInProgress = true;
    SetPose(enemyAnimations, "idle", "attack");
    SpawnEffect(opponent.attackParticle, playerPosition, kEffectSeconds);
    PlayAtController(opponent.attackSound);
    const int r1 = scene().random().Range(0, 99);
    // The block is rolled first and ends the blow, so a blocked blow makes no critical roll. The
    // serial still advances, which lets the interface announce the block.
    if (static_cast<double>(r1) < record.actualBlock) {  // blocked: no damage
        lastBlow_ = {false, true, false, 0, lastBlow_.serial + 1};
        return;
    }
    const int r2 = scene().random().Range(0, 99);
    // The helmet takes points off the enemy's chance: 25 less 10 leaves 15. At or below 0 no roll
    // can be critical.
    const float threshold = static_cast<float>(opponent.criticalAttackChance) - record.helmetLowerEnemyCrit;
    const bool critical = static_cast<float>(r2) < threshold;
    const int32_t damage =
        Damage(opponent.attack, engine::SaturatingCast<int32_t>(record.actualDefense), critical);
    if (damage >= 1) playerHealth = engine::SaturatingSub(playerHealth, damage);
    lastBlow_ = {false, false, critical, std::max(damage, int32_t{0}), lastBlow_.serial + 1};
}

// Presents the blow just resolved. turn still names the striker when the routine starts, so it
// picks the branch here and is handed over only after the striker is back in idle.
engine::Routine FightManagear::Wait() {
    PlayAtController(blood);
    if (turn == "enemy") {
        co_await engine::Wait{0.05f};
        // Fetched again after the pause, since the enemy seen before it may be gone by now.
        if (const Enemy* opponent = Enemy::Instance) {
            SpawnEffect(opponent->hitParticle, playerPosition, kHitEffectSeconds);
            SpawnEffect(opponent->hitParticle2, playerPosition, kHitEffectSeconds);
        }
        co_await engine::Wait{2.0f};
        SetPose(enemyAnimations, "attack", "idle");
        turn = "player";
        // The turn has changed hands, but attackInProgress stays up for another half second, which
        // makes the pause between blows.
        co_await engine::Wait{0.5f};
        attackInProgress = false;
    } else if (turn == "player") {
        co_await engine::Wait{0.05f};
        if (const Enemy* opponent = Enemy::Instance) {
            const float rotation = PlayerHitRotation();
            for (const engine::Prefab* effect : {&opponent->hitParticle, &opponent->hitParticle2}) {
                // An empty effect yields null and is skipped, so an enemy may have one hit effect
                // or none.
                if (engine::GameObject* shown = SpawnEffect(*effect, enemyPosition, kHitEffectSeconds))
                    shown->transform.rotation = rotation;
            }
        }
        co_await engine::Wait{2.0f};
        SetPose(playerAnimations, "attack", "idle");
        turn = "enemy";
        co_await engine::Wait{0.5f};
        attackInProgress = false;
    } else {
        attackInProgress = false;
    }
}

// The wait runs on scaled time: at double speed the bubble stays for 2.5 s instead of 5.
engine::Routine FightManagear::DisableSpeech(float time) {
    co_await engine::Wait{time};
    engine::SetShown(speechImage, false);
}

void FightManagear::LoseWin(std::string WinLose) {
    Game* game = Game::Instance;
    // The speed chosen for the fight must not carry over to the main screen.
    scene().time().timeScale = 1.0f;
    if (engine::AudioSource* music = actualMusic.Get(); music != nullptr && !gameMusics.empty()) {
        music->clip = gameMusics[0];
        music->Play();
    }
    if (game != nullptr) game->enemyLand = false;
    scene().Destroy(enemy.Get());
    scene().Destroy(player.Get());
    lastResult_ = WinLose;
    if (WinLose == "win" && PlayerStats::Instance != nullptr && PlayerStats::Instance->actualEnemy >= 16)
        lastResult_ = "winlastbattle";
    if (engine::GameObject* panel = winLosePanel.Get()) {
        // The result is known before the panel shows, so that the panel's look follows it at once.
        auto* label = panel->GetComponentInChildren<engine::Text>(true);
        if (label != nullptr && game != nullptr) label->SetText(game->TranslateText(lastResult_));
        panel->SetActive(true);
    }
    // Undoes the toggle made by StartBattle, and comes last because it deactivates this object.
    DisableEnableGUI();
}

// Start and end of a fight share this method: the two main-screen controls flip with each call, so
// the calls must come in pairs. Canvas2 and this object are switched off either way.
void FightManagear::DisableEnableGUI() {
    if (Game* game = Game::Instance) {
        Toggle(game->buttonsPanel);
        Toggle(game->startButton);
    }
    engine::SetShown(Canvas2, false);
    gameObject().SetActive(false);
}

void FightManagear::PlayAtController(const engine::AudioClip& clip) {
    if (clip.empty() || PlayerStats::Instance == nullptr) return;
    engine::PlayClipAtPoint(scene(), clip, gameObject().transform.position, PlayerStats::Instance->sfxVolume);
}

// The returned object is already due for destruction after destroyAfter seconds; a caller may
// adjust it at once but should not keep the pointer.
engine::GameObject* FightManagear::SpawnEffect(const engine::Prefab& effect, engine::Vec2 at,
                                               float destroyAfter) {
    if (effect.empty()) return nullptr;
    engine::GameObject* shown = scene().Instantiate(effect, {at.x, at.y, 0.0f});
    if (shown != nullptr) scene().Destroy(shown, destroyAfter);
    return shown;
}

// The rotation the playerHit template is built with, read from one copy the first time it is needed.
float FightManagear::PlayerHitRotation() {
    if (!hitRotationKnown_ && !playerHit.empty()) {
        if (engine::GameObject* probe = scene().Instantiate(playerHit, {0.0f, 0.0f, 0.0f})) {
            hitRotation_ = probe->transform.rotation;
            // Hidden at once, so the copy made just to read its rotation is not seen.
            probe->SetActive(false);
            scene().Destroy(probe);
        }
        // Set even when no copy could be made; the rotation then stays 0 and is not tried again.
        hitRotationKnown_ = true;
    }
    return hitRotation_;
}

}  // namespace stickguard

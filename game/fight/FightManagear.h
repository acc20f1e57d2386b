#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// What the last blow of a fight did, for the interface's feedback.
struct BlowReport {
    bool byPlayer = false;
    bool blocked = false;  // an enemy blow the player blocked
    bool critical = false;
    int32_t damage = 0;   // hit points taken (0 when the difference was below 1)
    uint32_t serial = 0;  // counts the blows of the scene, so a new one is told from the last
};

// The fight controller: plays one turn-based fight of the ladder on the main scene. The player's
// fighter drops in on the left and the enemy of the record's `actualEnemy` on the right; once both
// stand, they strike in turns, the enemy first, each blow resolved at once from the record's combat
// values and the enemy's, then presented by the routine Wait (2.55 s of scaled time, which the speed
// buttons shorten). A loss, a win or five blows of the player end the fight; only a win moves the
// ladder one step up. Its object is hidden between fights, which stops its frame step and routines.
class FightManagear final : public engine::Component {
  public:
    std::vector<engine::Prefab> playerCharacters;  // one per stickman, by `actualStickmen`
    std::vector<engine::Prefab> enemyCharacters;   // the ladder, by `actualEnemy`
    engine::Ref<engine::GameObject> speechImage;
    engine::Prefab playerParticle;
    engine::Prefab playerHit;  // only its rotation is used: it turns the hit effects at the enemy
    std::vector<engine::AudioClip> gameMusics;  // 0 the main screen's music, 1 the fight's
    engine::Ref<engine::AudioSource> actualMusic;
    engine::Ref<engine::GameObject> winLosePanel;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::Animator> enemyAnimations;
    engine::Ref<engine::Animator> playerAnimations;
    engine::Vec2 playerPosition;
    engine::Vec2 enemyPosition;
    engine::Ref<engine::Text> speech;
    engine::AudioClip blood;
    engine::AudioClip playerSound;
    engine::Ref<engine::Text> healthPlayer;
    engine::Ref<engine::Text> healthEnemy;
    engine::Ref<engine::GameObject> Canvas2;
    int32_t playerHealth = 0;
    std::string turn;
    bool speechshow = false;
    bool attackInProgress = false;
    bool positionGet = false;
    bool loseWin = false;
    int32_t passedTurns = 0;

    // Starts a fight against the enemy at `actualEnemy`; refused, with one log line, while the index
    // lies outside the ladder.
    void StartBattle();
    void ChangeTimeScale(int timeScale);
    // Ends the fight with the result key "lose", "win" or "draw".
    void LoseWin(std::string WinLose);
    // Toggles the main-screen controls and hides the fight.
    void DisableEnableGUI();

    void Update() override;

    const BlowReport& lastBlow() const { return lastBlow_; }
    // The key of the text the result panel shows for the last fight: "win", "lose", "draw" or
    // "winlastbattle"; empty before the first.
    const std::string& lastResult() const { return lastResult_; }

  private:
    engine::Routine Wait();
    engine::Routine DisableSpeech(float time);
    void PlayerBlow();
    void EnemyBlow();
    void PlayAtController(const engine::AudioClip& clip);
    engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vec2 at, float destroyAfter);
    float PlayerHitRotation();

    BlowReport lastBlow_;
    std::string lastResult_;
    bool hitRotationKnown_ = false;
    float hitRotation_ = 0.0f;
};

}  // namespace stickguard

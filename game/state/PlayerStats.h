#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

class RecordHost;

// Owns the player record for the run: creates it, loads it from the preference store, recomputes the
// derived values every frame, pays the idle gain once a second, and saves on pause, on quit and every
// minute of real time. Every other component reaches the record through PlayerStats::Instance.
class PlayerStats final : public engine::Component {
  public:
    static PlayerStatsInstance* Instance;
    static PlayerStats* Instance2;

    bool disabledAnalitycs = false;
    int32_t pause = 0;

    // Pays the income for the time away on a resume; set by the idle-income component of the scene.
    std::function<void()> generateIdle;

    // Seconds of real time between two saves while the game runs, so that a crash or a killed
    // process loses at most this much progress.
    static constexpr float kAutosavePeriod = 60.0f;

    void SetBoosts();
    void GeneratePerSecond();
    void LoadPlayerStats();
    void SavePlayerStats();
    void ChangeLanguage();
    // Posts the money and the level to the game service's two leaderboards (through the RecordHost).
    // Runs after every save.
    void GooglePlayRank();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    engine::Routine Autosave();
    // The game above the record (RecordHost.h), or none.
    RecordHost* Host() const;

    std::unique_ptr<PlayerStatsInstance> record_;
};

// The experience the next level needs at level `level`: (L × 1.5 + 10) + (L div 2) in single
// precision, truncated.
int32_t ExperienceForLevel(int32_t level);

// Money as a leaderboard score: the fraction dropped, held within the 64-bit range.
int64_t CashScore(double cash);

}  // namespace stickguard

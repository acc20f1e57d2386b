#pragma once

#include <cstdint>

#include "game/state/PlayerStatsInstance.h"

namespace stickguard {

// What the state layer (the record's owner PlayerStats, and the cloud saved game) needs from the game
// above it. The main-screen controller provides it as a scene service when it wakes: the scene creates
// that controller first, so it is there when the record starts up. The record works without one (a
// test of the record alone): no wall-clock time (0), no music, no clock check, no idle panel, no scores
// and no cloud saved game.
class RecordHost {
  public:
    virtual ~RecordHost() = default;
    // Whole seconds since 1970-01-01 UTC, the time a save stores.
    virtual int32_t GetActualTime() const = 0;
    // The music at the record's volume, once the record is loaded.
    virtual void SetMusic(float musicValue) = 0;
    // The check of the wall clock against the stored times, before anything pays for time away.
    virtual void CheckCheat() = 0;
    // Whether the income-for-the-time-away panel is shown (a resume then pays nothing more).
    virtual bool IdleGainPanelShown() const = 0;
    // Posts the record's scores to the game service; runs after every save.
    virtual void PostScores(const PlayerStatsInstance& record) = 0;
    // Whether the game service's client (sign-in, saved games) has been set up in this run; the cloud
    // saved game does nothing before.
    virtual bool GameServicesSetUp() const = 0;
};

}  // namespace stickguard

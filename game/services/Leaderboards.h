#pragma once

namespace engine {
class Scene;
}

namespace stickguard {

struct PlayerStatsInstance;

// Posts the record's money and level to the game service's two leaderboards, money to
// leaderboard_level and the level to leaderboard_money, as the service is configured. Nothing
// without a client.
void PostLeaderboardScores(const engine::Scene& scene, const PlayerStatsInstance& record);

}  // namespace stickguard

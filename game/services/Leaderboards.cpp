/*
 * Sends the record's cash, converted by CashScore, and its level as two separate score reports, or
 * does nothing when the scene has no game-services client.
 */
#include "game/services/Leaderboards.h"

#include "game/services/GPGSIds.h"
#include "game/services/GameServicesHost.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void PostLeaderboardScores(const engine::Scene& scene, const PlayerStatsInstance& record) {
    platform::GameServicesClient* client = GameServicesOf(scene);
    if (client == nullptr) return;
    client->ReportScore(CashScore(record.playerCash), GPGSIds::leaderboard_level, nullptr);
    client->ReportScore(record.playerLevel, GPGSIds::leaderboard_money, nullptr);
}

}  // namespace stickguard

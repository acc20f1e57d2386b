/*
 * Turns the record's progress into medal reports and panel visibility. Update calls UnlockMedals
 * ahead of its own early returns, so medals are still reported while a series or an open panel
 * holds back the rest. It then marks the one-time flags in the shared record as it shows their
 * panels. Both methods do nothing until Game::Instance and PlayerStats::Instance exist.
 */
#include "game/services/Unlocks.h"

#include "engine/core/GameObject.h"
#include "game/main/Game.h"
#include "game/services/GPGSIds.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void Unlocks::UnlockMedals() {
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    // Separate tests, not a chain, so lower medals are reported along with the higher ones: 2e6 in
    // cash reports the first three.
    if (r.playerCash >= 1000.0) game->ReportMedal(GPGSIds::achievement_rich_i);
    if (r.playerCash >= 1e5) game->ReportMedal(GPGSIds::achievement_rich_ii);
    if (r.playerCash >= 1e6) game->ReportMedal(GPGSIds::achievement_rich_iii);
    if (r.playerCash >= 1e9) game->ReportMedal(GPGSIds::achievement_rich_iv);
    if (r.playerLevel >= 10) game->ReportMedal(GPGSIds::achievement_king_i);
    if (r.playerLevel >= 25) game->ReportMedal(GPGSIds::achievement_king_ii);
    if (r.playerLevel >= 50) game->ReportMedal(GPGSIds::achievement_king_iii);
    if (r.playerLevel >= 75) game->ReportMedal(GPGSIds::achievement_king_iv);
    if (r.actualEnemy >= 17) game->ReportMedal(GPGSIds::achievement_strong);
}

void Unlocks::Update() {
    UnlockMedals();
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    if (engine::GameObject* shield = game->shieldButton.Get();
        shield != nullptr && shield->activeInHierarchy())
        return;
    if (r.guiActivated > 0) return;

    if (!r.showedStartTip) {
        r.showedStartTip = true;
        engine::SetShown(welcomePanel, true);
    }
    // A pick missing from the list counts as 0 and so as still due: at level 12 only the first
    // pick can open the chooser, from 15 either can.
    const int32_t first = r.chosedClass.size() > 0 ? r.chosedClass[0] : 0;
    const int32_t second = r.chosedClass.size() > 1 ? r.chosedClass[1] : 0;
    if ((first <= 0 && r.playerLevel >= 10) || (second <= 0 && r.playerLevel >= 15)) {
        engine::SetShown(game->specializationPanel, true);
    }
    if (r.idleGain >= 1.0 || r.playerLevel >= 4) {
        if (r.showedInformations == 0) {
            r.showedInformations += 1;
            engine::SetShown(unlockFightInformation, true);
        }
        engine::SetShown(fightPanel, true);
    }
    // Past the ladder (or before it, in a damaged record) there is no fight to offer.
    if (r.actualEnemy > 16 || r.actualEnemy < 0) engine::SetShown(fightPanel, false);
}

}  // namespace stickguard

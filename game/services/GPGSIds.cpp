/*
 * Builds the local service's catalog from the identifier constants. The screens pair catalog
 * entries with row labels by position, so moving an entry here also moves its row on the screen.
 */
#include "game/services/GPGSIds.h"

namespace stickguard {

platform::ServiceCatalog GameServiceCatalog() {
    platform::ServiceCatalog catalog;
    for (std::string_view id :
         {GPGSIds::achievement_rich_i, GPGSIds::achievement_rich_ii, GPGSIds::achievement_rich_iii,
          GPGSIds::achievement_rich_iv, GPGSIds::achievement_king_i, GPGSIds::achievement_king_ii,
          GPGSIds::achievement_king_iii, GPGSIds::achievement_king_iv, GPGSIds::achievement_strong}) {
        catalog.achievements.emplace_back(id);
    }
    catalog.leaderboards = {std::string(GPGSIds::leaderboard_level), std::string(GPGSIds::leaderboard_money)};
    return catalog;
}

}  // namespace stickguard

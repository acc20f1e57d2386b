/*
 * Binds the names used in screen files to the C++ members of the two service components. The
 * strings are the contract with those files: a C++ member can be renamed freely while its string
 * stays, but changing a string breaks the binding.
 */
#include "game/services/ServicesComponents.h"

#include "engine/core/Registry.h"
#include "game/services/ServiceScreens.h"
#include "game/services/Unlocks.h"

namespace stickguard {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Add<Unlocks>("Unlocks")
        .Field("fightPanel", &Unlocks::fightPanel)
        .Field("unlockFightInformation", &Unlocks::unlockFightInformation)
        .Field("welcomePanel", &Unlocks::welcomePanel)
        .Method("UnlockMedals", &Unlocks::UnlockMedals);
    registry.Add<ServiceScreens>("ServiceScreens")
        .Field("achievementsScreen", &ServiceScreens::achievementsScreen)
        .Field("leaderboardsScreen", &ServiceScreens::leaderboardsScreen)
        .Method("ShowAchievements", &ServiceScreens::ShowAchievements)
        .Method("ShowLeaderboards", &ServiceScreens::ShowLeaderboards);
}

}  // namespace stickguard

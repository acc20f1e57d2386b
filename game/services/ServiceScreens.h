#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/gameservices/GameServices.h"
#include "platform/l10n/Localization.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace stickguard {

// Draws the local game service's own screens as overlays: the medals with what each asks and whether
// it is reached, and the two leaderboards with the player's best. It registers itself with the scene's
// client, so that the client's "show" requests (the settings' buttons, the driver's `services
// achievements`) open them. Each screen's text labels are filled in hierarchy order: label 0 is the
// title, then one label per medal or leaderboard in the order of the service's configuration.
class ServiceScreens final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> achievementsScreen;
    engine::Ref<engine::GameObject> leaderboardsScreen;

    void ShowAchievements();
    void ShowLeaderboards();

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::GameServicesClient* client_ = nullptr;
};

// The text of one medal's row: its name, then whether it is reached.
std::string MedalRowText(const platform::Localization& texts, std::string_view medalId, bool reached);

}  // namespace stickguard

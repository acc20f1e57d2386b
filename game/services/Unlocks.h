#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// Opens the interface as the player advances and reports the medals. Every frame it reports each medal
// whose threshold holds (the service keeps a reached medal once), then, while no series runs and no
// modal panel is shown: the welcome panel once per installation, the specialization chooser while a
// pick is due, and the fight entry with its one-time announcement once fights are open. Once the whole
// fight ladder is won the fight entry stays hidden.
class Unlocks final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> fightPanel;
    engine::Ref<engine::GameObject> unlockFightInformation;
    engine::Ref<engine::GameObject> welcomePanel;

    void UnlockMedals();
    void Update() override;
};

}  // namespace stickguard

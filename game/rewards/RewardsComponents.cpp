#include "game/rewards/RewardsComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/rewards/IdleGain.h"

namespace stickguard {

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
    registry.Add<IdleGain>("IdleGain")
        .Field("cashGain", &IdleGain::cashGain)
        .Field("timePass", &IdleGain::timePass)
        .Field("gainedCash", &IdleGain::gainedCash)
        .Method("GenerateIdle", &IdleGain::GenerateIdle)
        .Method("Close", &IdleGain::Close);
}

}  // namespace stickguard

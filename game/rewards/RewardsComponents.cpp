#include "game/rewards/RewardsComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/IdleGain.h"

namespace stickguard {

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
    registry.Add<IdleGain>("IdleGain")
        .Field("cashGain", &IdleGain::cashGain)
        .Field("timePass", &IdleGain::timePass)
        .Field("gainedCash", &IdleGain::gainedCash)
        .Method("GenerateIdle", &IdleGain::GenerateIdle)
        .Method("Close", &IdleGain::Close);
    registry.Add<DailyReward>("DailyReward")
        .Field("prizePanel", &DailyReward::prizePanel)
        .Field("givedPrizeGain", &DailyReward::givedPrizeGain)
        .Method("ShowPrizePanel", &DailyReward::ShowPrizePanel)
        .Method("ClaimPrize", &DailyReward::ClaimPrize);
}

}  // namespace stickguard

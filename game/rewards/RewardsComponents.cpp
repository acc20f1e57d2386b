/*
 * Maps the names that screen files use to the reward components' fields and methods. The strings
 * are what the data refers to, so renaming a C++ member leaves the data working as long as its
 * string stays, while changing a string breaks each file that uses it. A member left out cannot be
 * reached by name through this table: HandleShowResult and didCompleteRewardedVideo are absent,
 * and AdsHost calls them directly.
 */
#include "game/rewards/RewardsComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "game/rewards/AdScreens.h"
#include "game/rewards/AdWatch.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/IdleGain.h"
#include "game/rewards/ScreenAds.h"

namespace stickguard {

void RegisterRewardsComponents(engine::ComponentRegistry& registry) {
    // WatchAd and showServiceAVideo come from RewardedAdComponent, and the base is not registered
    // here itself, so each paying type lists them again.
    registry.Add<IdleGain>("IdleGain")
        .Field("cashGain", &IdleGain::cashGain)
        .Field("timePass", &IdleGain::timePass)
        .Field("gainedCash", &IdleGain::gainedCash)
        .Method("GenerateIdle", &IdleGain::GenerateIdle)
        .Method("Close", &IdleGain::Close)
        .Method("WatchAd", &IdleGain::WatchAd)
        .Method("showServiceAVideo", &IdleGain::showServiceAVideo);
    registry.Add<DailyReward>("DailyReward")
        .Field("prizePanel", &DailyReward::prizePanel)
        .Field("givedPrizeGain", &DailyReward::givedPrizeGain)
        .Method("ShowPrizePanel", &DailyReward::ShowPrizePanel)
        .Method("ClaimPrize", &DailyReward::ClaimPrize)
        .Method("WatchAd", &DailyReward::WatchAd)
        .Method("showServiceAVideo", &DailyReward::showServiceAVideo);
    registry.Add<AdWatch>("AdWatch")
        .Field("itemId", &AdWatch::itemId)
        .Field("askPanel", &AdWatch::askPanel)
        .Method("OpenAskPanel", &AdWatch::OpenAskPanel)
        .Method("Close", &AdWatch::Close)
        .Method("RewardFromAd", &AdWatch::RewardFromAd)
        .Method("WatchAd", &AdWatch::WatchAd)
        .Method("showServiceAVideo", &AdWatch::showServiceAVideo);
    registry.Add<AdOffers>("AdOffers")
        .Field("idleOffer", &AdOffers::idleOffer)
        .Field("trainingOffer", &AdOffers::trainingOffer);
    // Nothing to bind: its work is done in OnEnable, when its panel opens.
    registry.Add<ShowScreenAd>("ShowScreenAd");
    // adColdDown is the flag ShowScreenAd tests, so a file that set it to true would hold
    // interstitials back until a run of the cooldown clears it.
    registry.Add<CourtineHandler>("CourtineHandler")
        .Field("adColdDown", &CourtineHandler::adColdDown)
        .Method("CanWatchAd", &CourtineHandler::CanWatchAd);
    registry.Add<AdPrivacyHandle>("AdPrivacyHandle")
        .Method("DisableAnalitycs", &AdPrivacyHandle::DisableAnalitycs);
    registry.Add<AdScreens>("AdScreens")
        .Field("adVideo", &AdScreens::adVideo)
        .Field("videoCountdown", &AdScreens::videoCountdown)
        .Field("adInterstitial", &AdScreens::adInterstitial)
        .Field("interstitialClose", &AdScreens::interstitialClose)
        .Field("videoSeconds", &AdScreens::videoSeconds)
        .Field("closeDelay", &AdScreens::closeDelay)
        .Method("SkipVideo", &AdScreens::SkipVideo)
        .Method("CloseInterstitial", &AdScreens::CloseInterstitial);
}

}  // namespace stickguard

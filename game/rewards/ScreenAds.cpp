/*
 * Paces service A's interstitials and passes on the player's choice of non-behavioural ads.
 * ShowScreenAd and CourtineHandler share the adColdDown flag: the first raises it when it shows an
 * interstitial, the second lowers it when its routine ends. Until a CourtineHandler has started,
 * Instance is null and ShowScreenAd does nothing.
 */
#include "game/rewards/ScreenAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/rewards/RewardedAds.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

CourtineHandler* CourtineHandler::Instance = nullptr;

namespace {

platform::AdServiceA* ServiceA(const engine::Scene& scene) {
    const AdsHost* ads = AdsOf(scene);
    return ads != nullptr ? ads->serviceA() : nullptr;
}

void ConsentToNonBehavioralAds(const engine::Scene& scene) {
    if (platform::AdServiceA* service = ServiceA(scene))
        service->SetPersonalDataConsent(platform::AdConsent::NonBehavioral);
}

}  // namespace

void ShowScreenAd::OnEnable() {
    const PlayerStatsInstance* record = PlayerStats::Instance;
    CourtineHandler* cooldown = CourtineHandler::Instance;
    if (record == nullptr || cooldown == nullptr) return;
    // The idle gain test is a negated comparison, so a NaN gain is refused too.
    if (record->playerLevel < 3 || !(record->idleGain >= 1.0) || cooldown->adColdDown) return;
    platform::AdServiceA* service = ServiceA(scene());
    if (service == nullptr) return;
    if (service->HasInterstitial(platform::kDefaultAdLocation)) {
        cooldown->adColdDown = true;
        cooldown->CanWatchAd();
        service->ShowInterstitial(platform::kDefaultAdLocation);
    } else {
        service->CacheInterstitial(platform::kDefaultAdLocation);
    }
}

void CourtineHandler::Start() {
    if (Instance == nullptr) Instance = this;
}

void CourtineHandler::OnDestroy() {
    // A second handler never took Instance over, so its end must not clear the first one's.
    if (Instance == this) Instance = nullptr;
}

void CourtineHandler::CanWatchAd() {
    StartCoroutine(WaitForNextAd());
}

engine::Routine CourtineHandler::WaitForNextAd() {
    adColdDown = true;
    // The waits run one after the other: 125 s plus 300 s at normal speed, but 125 + 150 = 275 s
    // if game time runs at double speed. While scaled time stands still, the cooldown does not
    // end.
    co_await engine::WaitRealtime{125.0f};
    co_await engine::Wait{300.0f};
    adColdDown = false;
}

void AdPrivacyHandle::Start() {
    if (PlayerStats::Instance2 != nullptr && PlayerStats::Instance2->disabledAnalitycs)
        ConsentToNonBehavioralAds(scene());
}

void AdPrivacyHandle::Update() {
    const bool chosen = PlayerStats::Instance2 != nullptr && PlayerStats::Instance2->disabledAnalitycs;
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = !chosen;
}

void AdPrivacyHandle::DisableAnalitycs() {
    ConsentToNonBehavioralAds(scene());
    if (PlayerStats::Instance2 != nullptr) PlayerStats::Instance2->disabledAnalitycs = true;
}

}  // namespace stickguard

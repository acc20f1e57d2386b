/*
 * Turns a press on a watch button into at most one round of payment. WatchAd tries service B and
 * falls back to service A, and each video shown opens a numbered request in AdsHost. BeginTick
 * delivers the services' answers, which pass through OnServiceBResult or OnServiceACompleted; both
 * drop what comes once the request is settled. What gets through as a finished video ends in the
 * component's own PayForVideo, so a subclass supplies the payment and leaves the bookkeeping to
 * the host.
 */
#include "game/rewards/RewardedAds.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace stickguard {

// --- the pattern ---------------------------------------------------------------------------------

void RewardedAdComponent::WatchAd() {
    AdsHost* ads = AdsOf(scene());
    if (ads == nullptr) return;
    if (!ads->ShowServiceBVideo(*this)) showServiceAVideo();
}

void RewardedAdComponent::showServiceAVideo() {
    if (AdsHost* ads = AdsOf(scene())) ads->ShowServiceAVideo();
}

void RewardedAdComponent::HandleShowResult(platform::AdShowResult result) {
    switch (result) {
        case platform::AdShowResult::Failed:
            showServiceAVideo();
            break;
        case platform::AdShowResult::Finished:
            PayForVideo();
            break;
        case platform::AdShowResult::Skipped:
            break;
    }
}

void RewardedAdComponent::didCompleteRewardedVideo(const std::string&, int32_t) {
    PayForVideo();
}

bool RewardedAdComponent::Subscribed() const {
    return gameObject().activeInHierarchy();
}

// --- the host ------------------------------------------------------------------------------------

AdsHost::AdsHost(engine::Scene& scene, platform::AdServiceA* serviceA, platform::AdServiceB* serviceB)
    : scene_(scene), serviceA_(serviceA), serviceB_(serviceB) {
    if (serviceA_ != nullptr) {
        subscription_ = serviceA_->SubscribeRewardedVideoCompleted(
            [this](const std::string& location, int32_t reward) { OnServiceACompleted(location, reward); });
    }
}

AdsHost::~AdsHost() {
    if (serviceA_ != nullptr) serviceA_->UnsubscribeRewardedVideoCompleted(subscription_);
}

void AdsHost::BeginTick() {
    const double now = scene_.time().realtime;
    if (serviceA_ != nullptr) serviceA_->DeliverEvents(now);
    if (serviceB_ != nullptr) serviceB_->DeliverEvents(now);
}

uint64_t AdsHost::Open() {
    settled_ = false;
    return ++request_;
}

bool AdsHost::ShowServiceBVideo(RewardedAdComponent& asker) {
    if (serviceB_ == nullptr || !serviceB_->IsReady(platform::kRewardedVideoPlacement)) return false;
    const uint64_t request = Open();
    // The callback holds a Ref, not the reference it was given, since the asker may be gone when
    // the result arrives; OnServiceBResult then settles the request without paying.
    serviceB_->Show(platform::kRewardedVideoPlacement,
                    [this, request, who = engine::Ref<RewardedAdComponent>(&asker)](
                        platform::AdShowResult result) { OnServiceBResult(request, who, result); });
    return true;
}

bool AdsHost::ShowServiceAVideo() {
    if (serviceA_ == nullptr) return false;
    if (!serviceA_->HasRewardedVideo(platform::kDefaultAdLocation)) {
        serviceA_->CacheRewardedVideo(platform::kDefaultAdLocation);
        return false;
    }
    Open();
    serviceA_->ShowRewardedVideo(platform::kDefaultAdLocation);
    return true;
}

void AdsHost::OnServiceBResult(uint64_t request, engine::Ref<RewardedAdComponent> asker,
                               platform::AdShowResult result) {
    // If request 4 is still unanswered when request 5 opens, the late result of 4 fails the number
    // test and leaves 5 open.
    if (request != request_ || settled_) {
        engine::LogInfo("a rewarded video's result came for a request that is settled; nothing is paid");
        return;
    }
    // Settled before the component is told, because a failed result makes HandleShowResult call
    // showServiceAVideo, which may open the next request. Setting the flag afterwards would close
    // that new request, and service A's completion would pay nothing.
    settled_ = true;
    if (RewardedAdComponent* component = asker.Get()) component->HandleShowResult(result);
}

void AdsHost::OnServiceACompleted(const std::string& location, int32_t reward) {
    // Service A's event carries no request number, so the flag alone decides. It starts out true,
    // which turns away a completion that comes before any video was shown.
    if (settled_) {
        engine::LogInfo("a rewarded video's completion came for no open request; nothing is paid");
        return;
    }
    settled_ = true;
    // Those subscribed when the event is raised are paid, even if a payment hides another's object.
    std::vector<engine::Ref<RewardedAdComponent>> subscribed;
    for (const auto& root : scene_.roots()) {
        for (RewardedAdComponent* component : root->GetComponentsInChildren<RewardedAdComponent>(true)) {
            if (component->Subscribed()) subscribed.emplace_back(component);
        }
    }
    // Each Ref is resolved again here, since an earlier payment may have destroyed a later
    // component.
    for (const engine::Ref<RewardedAdComponent>& component : subscribed) {
        if (RewardedAdComponent* target = component.Get()) target->didCompleteRewardedVideo(location, reward);
    }
}

}  // namespace stickguard

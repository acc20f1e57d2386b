/*
 * Imitates two advertising services on one machine, with a shared stage that holds at most one
 * advertisement. A show request passes from a service to the stage together with a closure; when
 * the host ends the video, the closure only records the outcome in the service, and the service's
 * next DeliverEvents passes it on to the game. The services hold the stage by reference and the
 * closures hold the service by pointer, so both must still exist when a video ends. Calls made by
 * the game are logged on the stage before anything is decided, so refused requests appear in the
 * log too.
 */
#include "platform/ads/StandInAds.h"

#include <algorithm>

namespace platform {

// --- the stage ----------------------------------------------------------------------------------

bool StandInAdStage::PlayVideo(std::function<void(AdShowResult)> ended) {
    // Refusing here leaves ended_ untouched, so the video already on screen keeps its own
    // callback.
    if (onScreen_) return false;
    ended_ = std::move(ended);
    Show(StandInAd::Video);
    return true;
}

bool StandInAdStage::ShowInterstitial() {
    if (onScreen_) return false;
    Show(StandInAd::Interstitial);
    return true;
}

bool StandInAdStage::EndVideo(AdShowResult outcome) {
    if (onScreen_ != StandInAd::Video) return false;
    // The callback is taken out and the member emptied before anything else runs, because onHide
    // or the callback may start another video, which stores a new ended_ that must not be
    // overwritten.
    std::function<void(AdShowResult)> ended = std::move(ended_);
    ended_ = nullptr;
    // The stage is free again before the outcome is reported, so code reached from the callback
    // can show the next advertisement.
    Hide();
    if (ended) ended(outcome);
    return true;
}

bool StandInAdStage::CloseInterstitial() {
    if (onScreen_ != StandInAd::Interstitial) return false;
    Hide();
    return true;
}

void StandInAdStage::Show(StandInAd ad) {
    // The state is set before the host is told, so onScreen() already answers correctly inside
    // onShow. Hide keeps the same order.
    onScreen_ = ad;
    if (onShow) onShow(ad);
}

void StandInAdStage::Hide() {
    onScreen_.reset();
    if (onHide) onHide();
}

// --- service A ----------------------------------------------------------------------------------

StandInAdServiceA::StandInAdServiceA(StandInAdStage& stage, bool enabled) : stage_(stage) {
    // Only fill is set, not cached: an enabled service starts with an empty cache and needs a
    // cache request first, unlike SetVideoFill(true), which caches a video at once.
    video_.fill = enabled;
    interstitial_.fill = enabled;
}

void StandInAdServiceA::Set(Cache& cache, bool on) {
    cache.fill = on;
    cache.cached = on;
    // Drops a request in flight, which would otherwise arrive after the switch.
    cache.fillsAt.reset();
}

void StandInAdServiceA::SetVideoFill(bool on) {
    Set(video_, on);
}

void StandInAdServiceA::SetInterstitialFill(bool on) {
    Set(interstitial_, on);
}

void StandInAdServiceA::Request(Cache& cache) {
    // A repeated request does not push the arrival back: asked at 10.0 and again at 10.5, the
    // cache still fills at 11.5.
    if (cache.cached || cache.fillsAt || !cache.fill) return;
    // now_ is the time of the last DeliverEvents, not of this call, so the delay counts from that
    // tick.
    cache.fillsAt = now_ + kCacheSeconds;
}

bool StandInAdServiceA::HasRewardedVideo(std::string_view) {
    stage_.Log("a has-video");
    return video_.cached;
}

void StandInAdServiceA::ShowRewardedVideo(std::string_view) {
    stage_.Log("a show-video");
    if (!video_.cached) return;
    // Only a video watched to the end is counted; a skipped or failed one raises no event. The
    // cached video is used up either way, but only if the stage accepted it.
    if (stage_.PlayVideo([this](AdShowResult outcome) {
            if (outcome == AdShowResult::Finished) ++completions_;
        })) {
        video_.cached = false;
    }
}

void StandInAdServiceA::CacheRewardedVideo(std::string_view) {
    stage_.Log("a cache-video");
    Request(video_);
}

bool StandInAdServiceA::HasInterstitial(std::string_view) {
    stage_.Log("a has-interstitial");
    return interstitial_.cached;
}

void StandInAdServiceA::ShowInterstitial(std::string_view) {
    stage_.Log("a show-interstitial");
    if (interstitial_.cached && stage_.ShowInterstitial()) interstitial_.cached = false;
}

void StandInAdServiceA::CacheInterstitial(std::string_view) {
    stage_.Log("a cache-interstitial");
    Request(interstitial_);
}

void StandInAdServiceA::SetPersonalDataConsent(AdConsent consent) {
    stage_.Log("a consent " + std::to_string(static_cast<int>(consent)));
    consent_ = consent;
}

AdServiceA::Subscription StandInAdServiceA::SubscribeRewardedVideoCompleted(CompletionHandler handler) {
    stage_.Log("a subscribe");
    const Subscription id = nextSubscription_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void StandInAdServiceA::UnsubscribeRewardedVideoCompleted(Subscription subscription) {
    stage_.Log("a unsubscribe");
    std::erase_if(handlers_, [subscription](const auto& entry) { return entry.first == subscription; });
}

void StandInAdServiceA::DeliverEvents(double realSeconds) {
    now_ = realSeconds;
    for (Cache* cache : {&video_, &interstitial_}) {
        if (cache->fillsAt && *cache->fillsAt <= now_) {
            cache->fillsAt.reset();
            cache->cached = cache->fill;
        }
    }
    // Completions are counted rather than flagged, so two videos finished between deliveries raise
    // two events.
    for (; completions_ > 0; --completions_) {
        // A handler may subscribe or unsubscribe others: the event goes to those subscribed when it is
        // raised.
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) handler(std::string(kDefaultAdLocation), kReward);
    }
}

// --- service B ----------------------------------------------------------------------------------

StandInAdServiceB::StandInAdServiceB(StandInAdStage& stage, bool enabled) : stage_(stage), ready_(enabled) {}

bool StandInAdServiceB::IsReady(std::string_view placement) {
    stage_.Log("b is-ready " + std::string(placement));
    // An advertisement of service A on the shared stage also makes service B not ready.
    return ready_ && placement == kRewardedVideoPlacement && !stage_.onScreen();
}

void StandInAdServiceB::Show(std::string_view placement, ResultCallback onResult) {
    stage_.Log("b show " + std::string(placement));
    const bool shown = ready_ && placement == kRewardedVideoPlacement &&
                       stage_.PlayVideo([this, onResult](AdShowResult outcome) mutable {
                           // onResult is captured by copy because the original is still needed
                           // below when the stage refuses the video.
                           results_.emplace_back(std::move(onResult), outcome);
                       });
    // A refusal is queued like a real outcome instead of being called from here, so the game hears
    // of it on the next delivery.
    if (!shown) results_.emplace_back(std::move(onResult), AdShowResult::Failed);
}

void StandInAdServiceB::DeliverEvents(double) {
    // The list is detached before the callbacks run: a callback that calls Show may append to
    // results_, which would otherwise invalidate this loop. What it adds waits for the next
    // delivery.
    std::vector<std::pair<ResultCallback, AdShowResult>> due = std::move(results_);
    results_.clear();
    for (auto& [callback, outcome] : due) {
        if (callback) callback(outcome);
    }
}

}  // namespace platform

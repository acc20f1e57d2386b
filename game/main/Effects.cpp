#include "game/main/Effects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/PlayerStats.h"

namespace stickguard {
namespace {
constexpr float kFadeSeconds = 0.4f;  // the fade of an effect that holds
}  // namespace

void Burst::Start() {
    elapsed_ = 0.0f;  // a reused copy starts over
    turn_ = 0.0f;
    skipped_ = false;
    if (!loop)
        scene().Destroy(&gameObject(), holdSeconds > 0.0f ? seconds + holdSeconds + kFadeSeconds : seconds);
    if (!sound.empty() && PlayerStats::Instance != nullptr) {
        engine::PlayClipAtPoint(scene(), sound, gameObject().WorldPosition(),
                                PlayerStats::Instance->sfxVolume);
    }
}

void Burst::Update() {
    elapsed_ += scene().time().deltaTime;
    if (loop && elapsed_ > seconds) elapsed_ -= seconds;
    turn_ += spin * scene().time().deltaTime;
    // At low quality the look changes every second frame: half the redraws for a decoration.
    skipped_ = LowQuality(scene()) && !skipped_;
    if (skipped_) return;
    const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float scale = startScale + (endScale - startScale) * eased;
    gameObject().transform.scale = {scale, scale};
    gameObject().transform.rotation += turn_;
    turn_ = 0.0f;
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) return;
    if (holdSeconds > 0.0f) {
        // Grows at full strength, stays, then fades: a mark that reads as what happened.
        const float fade = std::clamp((elapsed_ - seconds - holdSeconds) / kFadeSeconds, 0.0f, 1.0f);
        sprite->color.a = 1.0f - fade;
    } else {
        sprite->color.a = 1.0f - t * t;
    }
}

}  // namespace stickguard

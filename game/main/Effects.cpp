/*
 * Animates short sprite effects and registers the templates they are copied from. The template's
 * builder fills in a Burst's settings, Start resets its running state and schedules its end, and
 * Update derives scale, turn and opacity from the elapsed time. Clear switches a running effect to
 * a separate, faster fade that Update then follows.
 */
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
    clearAge_ = -1.0f;
    turn_ = 0.0f;
    skipped_ = false;
    // With 0.35 s of growth and no hold the object goes after 0.35 s; with a hold of 2 s, after
    // 2.75 s. A looping effect gets no end here.
    if (!loop)
        scene().Destroy(&gameObject(), holdSeconds > 0.0f ? seconds + holdSeconds + kFadeSeconds : seconds);
    if (!sound.empty() && PlayerStats::Instance != nullptr) {
        engine::PlayClipAtPoint(scene(), sound, gameObject().WorldPosition(),
                                PlayerStats::Instance->sfxVolume);
    }
}

void Burst::Update() {
    elapsed_ += scene().time().deltaTime;
    // Subtracting instead of zeroing keeps the overshoot: with a 0.4 s cycle, 0.43 goes on at
    // 0.03.
    if (loop && elapsed_ > seconds) elapsed_ -= seconds;
    // Gathered on skipped frames too, so low quality turns in bigger steps but at the same speed.
    turn_ += spin * scene().time().deltaTime;
    if (clearAge_ >= 0.0f) clearAge_ += scene().time().deltaTime;
    // At low quality the look changes every second frame: half the redraws for a decoration.
    skipped_ = LowQuality(scene()) && !skipped_;
    if (skipped_) return;
    // Stays at 1 through the hold and its fade, which keeps the size at endScale.
    const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    // Fast at first, then slowing: halfway through, 0.75 of the growth is done.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float scale = startScale + (endScale - startScale) * eased;
    gameObject().transform.scale = {scale, scale};
    gameObject().transform.rotation += turn_;
    turn_ = 0.0f;
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) return;
    if (clearAge_ >= 0.0f) {
        sprite->color.a = clearFrom_ * (1.0f - std::clamp(clearAge_ / clearSeconds_, 0.0f, 1.0f));
    } else if (holdSeconds > 0.0f) {
        // Grows at full strength, stays, then fades: a mark that reads as what happened.
        const float fade = std::clamp((elapsed_ - seconds - holdSeconds) / kFadeSeconds, 0.0f, 1.0f);
        sprite->color.a = 1.0f - fade;
    } else {
        sprite->color.a = 1.0f - t * t;
    }
}

void RegisterEffect(engine::Scene& scene, const std::string& name, const std::string& sprite, float size,
                    float seconds, float startScale, float endScale, float spin, const std::string& sound,
                    bool loop, engine::Color tint, float hold) {
    // Captures copies, because the builder runs after the caller's strings may be gone.
    scene.RegisterTemplate(name, [=](engine::Scene& s) {
        engine::GameObject* root = s.CreateObject(name);
        auto* renderer = root->AddComponent<engine::SpriteRenderer>(sprite, engine::Vec2{size, size}, 20);
        renderer->color = tint;
        auto* burst = root->AddComponent<Burst>();
        burst->seconds = seconds;
        burst->startScale = startScale;
        burst->endScale = endScale;
        burst->spin = spin;
        burst->loop = loop;
        burst->holdSeconds = hold;
        burst->sound = {sound};
        root->transform.scale = {startScale, startScale};
        return root;
    });
    // Copies are reused, their fade put back.
    scene.KeepForReuse(name, [tint](engine::GameObject& root) {
        if (auto* renderer = root.GetComponent<engine::SpriteRenderer>()) renderer->color = tint;
    });
}

void Burst::Clear(float fadeSeconds) {
    // The first call wins; a second one would restart the fade.
    if (clearAge_ >= 0.0f) return;
    const auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    clearFrom_ = sprite != nullptr ? sprite->color.a : 1.0f;
    clearAge_ = 0.0f;
    // The lower bound keeps Update from dividing by zero.
    clearSeconds_ = std::max(fadeSeconds, 1e-3f);
    scene().Destroy(&gameObject(), clearSeconds_);
}

void ClearHeldEffects(engine::Scene& scene) {
    constexpr float kClearSeconds = 0.15f;
    // Looks at root objects alone, so an effect attached to another object is left running.
    for (const auto& root : scene.roots()) {
        if (root->IsDestroyed() || !root->activeSelf()) continue;
        if (auto* burst = root->GetComponent<Burst>(); burst != nullptr && burst->holdSeconds > 0.0f)
            burst->Clear(kClearSeconds);
    }
}

}  // namespace stickguard

#include "game/main/Effects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void Burst::Start() {
    elapsed_ = 0.0f;  // a reused copy starts over
    if (!loop) scene().Destroy(&gameObject(), seconds);
    if (!sound.empty() && PlayerStats::Instance != nullptr) {
        engine::PlayClipAtPoint(scene(), sound, gameObject().WorldPosition(),
                                PlayerStats::Instance->sfxVolume);
    }
}

void Burst::Update() {
    elapsed_ += scene().time().deltaTime;
    if (loop && elapsed_ > seconds) elapsed_ -= seconds;
    const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float scale = startScale + (endScale - startScale) * eased;
    gameObject().transform.scale = {scale, scale};
    gameObject().transform.rotation += spin * scene().time().deltaTime;
    if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->color.a = 1.0f - t * t;
}

}  // namespace stickguard

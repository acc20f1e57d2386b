#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace stickguard {

// Whether the lower graphics setting is in force (quality level 0): the wind puffs, the sparks that go
// with an effect and the upgrade glow of a weapon are left out, and effects move every second frame.
inline bool LowQuality(const engine::Scene& scene) {
    return scene.qualityLevel < 1;
}

// A short effect: grows from `startScale` to `endScale` and fades out over `seconds` of scaled time,
// then destroys its object.
class Burst final : public engine::Component {
  public:
    float seconds = 0.4f;
    float startScale = 0.4f;
    float endScale = 1.4f;
    float spin = 0.0f;         // degrees per second
    bool loop = false;         // repeat forever instead of ending (an effect attached to a weapon)
    float holdSeconds = 0.0f;  // after growing, stays at full strength this long, then fades in 0.4 s
    engine::AudioClip sound;   // played once when the effect starts, at the effects volume

    void Start() override;
    void Update() override;

  private:
    float elapsed_ = 0.0f;
    float turn_ = 0.0f;     // the turn not yet applied, in degrees
    bool skipped_ = false;  // at low quality, whether the last frame left the look as it was
};

}  // namespace stickguard

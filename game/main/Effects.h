#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace stickguard {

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
};

}  // namespace stickguard

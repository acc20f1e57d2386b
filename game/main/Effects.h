#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace stickguard {

// Whether the lower graphics setting is in force (quality level 0): the wind puffs, the sparks that go
// with an effect and the upgrade glow of a weapon are left out, and effects move every second frame.
inline bool LowQuality(const engine::Scene& scene) {
    return scene.qualityLevel < 1;
}

// A short effect: grows from `startScale` to `endScale` and fades out over `seconds` of scaled time,
// then destroys its object. One that holds (a mark that reads as what happened, the ink splash of a
// hit) is cleared by the next series: it fades out fast instead of covering the new stickman.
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
    // Fades the effect out from its present strength over `fadeSeconds` and then destroys it.
    void Clear(float fadeSeconds);

  private:
    float elapsed_ = 0.0f;
    float clearAge_ = -1.0f;  // below 0: not clearing
    float clearSeconds_ = 0.0f;
    float clearFrom_ = 1.0f;
    float turn_ = 0.0f;     // the turn not yet applied, in degrees
    bool skipped_ = false;  // at low quality, whether the last frame left the look as it was
};

// Registers the template `name`: the picture `sprite` (`size` world units square) as a Burst with
// these settings, its copies kept for reuse (effects come with every block, hit and blow).
void RegisterEffect(engine::Scene& scene, const std::string& name, const std::string& sprite, float size,
                    float seconds, float startScale, float endScale, float spin,
                    const std::string& sound = {}, bool loop = false, engine::Color tint = {},
                    float hold = 0.0f);

// Clears every effect in the scene that holds (see Burst): a new series starts on a clean field.
void ClearHeldEffects(engine::Scene& scene);

}  // namespace stickguard

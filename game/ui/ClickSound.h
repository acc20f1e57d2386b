#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace stickguard {

// The light click a menu control answers with: a button's onClick binds to Play, which plays `clip`
// at the player's effects volume.
class ClickSound final : public engine::Component {
  public:
    engine::AudioClip clip{"click"};
    void Play();
};

}  // namespace stickguard

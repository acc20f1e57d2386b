/*
 * A click is dropped silently while no PlayerStats exists, since the volume comes from it.
 */
#include "game/ui/ClickSound.h"

#include "game/state/PlayerStats.h"

namespace stickguard {

void ClickSound::Play() {
    if (PlayerStats::Instance != nullptr)
        engine::PlayClipAtPoint(scene(), clip, {}, PlayerStats::Instance->sfxVolume);
}

}  // namespace stickguard

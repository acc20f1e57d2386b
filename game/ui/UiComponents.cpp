#include "game/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "game/ui/ClickSound.h"

namespace stickguard {

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    registry.Add<ClickSound>("ClickSound").Field("clip", &ClickSound::clip).Method("Play", &ClickSound::Play);
}

}  // namespace stickguard

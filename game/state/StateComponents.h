#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the player-state components the screen files name (the cloud saved game).
void RegisterStateComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the unlocks and the game service's screens for the screen files.
void RegisterServicesComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

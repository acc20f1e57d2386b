#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the fight's components (the controller and the enemies' values) for the screen files.
void RegisterFightComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the game's interface components: the small helpers and the settings panel.
void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

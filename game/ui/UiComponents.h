#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the game's small interface helpers (ClickSound).
void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

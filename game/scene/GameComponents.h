#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Every component type the game's data may name: the engine's widgets and each game folder's
// components, registered once on first use and never changed after. A new game folder adds its
// Register...Components call to GameComponents.cpp.
const engine::ComponentRegistry& GameComponents();

}  // namespace stickguard

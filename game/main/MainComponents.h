#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the main screen's components (Game, UpdateText, LevelDisplay, LocalizedText, the world's
// Stickman, Weapon, Wind and Burst) with their fields and the operations a button may call.
void RegisterMainComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

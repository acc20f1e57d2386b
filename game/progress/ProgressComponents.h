#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the character's components (statistics, specialization, training) for the screen files.
void RegisterProgressComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

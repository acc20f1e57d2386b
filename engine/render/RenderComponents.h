#pragma once

namespace engine {

class ComponentRegistry;

// Registers the render module's components with their fields (the world's SpriteRenderer), so that
// scenes written as data can use them. The interface's widgets register in engine/ui.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine

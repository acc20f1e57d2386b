#pragma once

namespace engine {

class ComponentRegistry;

// Registers the interface widgets (Canvas, RectSize, Text, Image, Button, CanvasGroup, Slider, Toggle,
// InputField), the layout containers (VerticalLayoutGroup, GridLayoutGroup, ScrollView) and the sprite
// renderer with their fields, so that screens written as data can use them.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine

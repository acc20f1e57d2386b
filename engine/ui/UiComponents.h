#pragma once

namespace engine {

class ComponentRegistry;

// Registers the interface widgets (Canvas, RectSize, Text, Image, Button, CanvasGroup, Slider, Toggle,
// InputField) and the layout containers (VerticalLayoutGroup, GridLayoutGroup, ScrollView) with their
// fields, so that screens written as data can use them. The world's SpriteRenderer registers in
// engine/render (RenderComponents.h), which draws the interface and so sits above it.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine

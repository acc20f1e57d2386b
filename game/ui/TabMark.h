#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stickguard {

// Marks the tab whose page is shown: `mark` (an object under the tab) is shown exactly while `page`
// is, so the tab bar tells which page is open however the page came to be shown (a tab, or the bar
// reopening on the page it last showed). The shown page's tab is filled (`selectedColor`, its
// `caption` in `selectedTextColor`); the others are light (`idleColor`, `idleTextColor`).
class TabMark final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::GameObject> mark;
    engine::Ref<engine::Text> caption;
    engine::Color selectedColor = engine::Color::Hex("#1f66cc");
    engine::Color selectedTextColor = engine::Color::Hex("#ffffff");
    engine::Color idleColor = engine::Color::Hex("#dfeafb");
    engine::Color idleTextColor = engine::Color::Hex("#1c4f99");
    void Update() override;

  private:
    int shown_ = -1;  // -1: not drawn yet
};

}  // namespace stickguard

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// Marks the tab whose page is shown: `mark` (an object under the tab) is shown exactly while `page`
// is, so the tab bar tells which page is open however the page came to be shown (a tab, or the bar
// reopening on the page it last showed).
class TabMark final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::GameObject> mark;

    void Update() override;
};

}  // namespace stickguard

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickguard {

// Shows or hides an object from a button: the menu entry that opens a panel, the panel's close
// control. Without a target it acts on its own object.
class ShowHide final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;

    void Show();
    void Hide();
};

}  // namespace stickguard

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace stickguard {

// Shows or hides one object from a button: the entries that open a panel and the controls that close
// one bind to Show and Hide.
class PanelSwitch final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    void Show();
    void Hide();
};

// Shows its backdrop (the dimmed world behind a modal panel, which also takes the clicks meant for what
// lies under it) exactly while its own object is shown. The backdrop is a sibling drawn before the
// panel, so that the panel's own labels and images stay the ones under it.
class Backdrop final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> backdrop;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stickguard

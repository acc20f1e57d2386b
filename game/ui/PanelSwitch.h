#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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

// Moves a modal panel, and its backdrop just before it, to the end of its parent's children: a panel
// that opens by itself (a report on a return) is then drawn above, and closed by the back key before,
// a panel the player had open.
void BringPanelToFront(engine::GameObject& panel);

// The look of a button while it cannot be used, in colours of its own instead of the usual fade
// (give its Button a disabledOpacity of 1): its fill becomes `fill` and every label under it `text`,
// so that what it says (a training's "Level 8") stays readable while it says "not yet".
class DisabledLook final : public engine::Component {
  public:
    engine::Color fill = engine::Color::Hex("#e2ddd2");
    engine::Color text = engine::Color::Hex("#4f4f57");

    void Update() override;

  private:
    int shown_ = -1;  // -1: not applied yet; else whether the disabled look is on
    engine::Color enabledFill_{};
    std::vector<engine::Color> enabledTexts_;
};

// Hides a group of the main screen's interface (the money or the level plate) while a shown modal
// panel, a child of the canvas with a Backdrop, overlaps its plate: a plate cut by a panel's edge
// reads as a fault, and a panel covers the world below it anyway. The group keeps working (its
// components stay enabled and keep writing their labels); only its CanvasGroup's alpha goes to 0,
// and back to 1 when no such panel overlaps it any more.
class HideUnderPanels final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> plate;  // the box that must not show beside a panel

    void Update() override;
    // Whether a shown modal panel overlaps the plate now.
    bool Covered() const;

  private:
    void FindPanels();

    // The canvas's children that are modal panels, as of the last time its child count changed
    // (panels come from the screen files and stay for the scene's life; one that is destroyed reads
    // as none until the list is made again).
    std::vector<engine::Ref<engine::GameObject>> panels_;
    const engine::GameObject* canvas_ = nullptr;
    size_t seenChildren_ = 0;
};

}  // namespace stickguard

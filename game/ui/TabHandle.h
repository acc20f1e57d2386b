#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace stickguard {

// A tab bar: shows `panelShow` together with the bar's own object, and switches between its pages.
// Each tab button calls ChangePanel with the index of its page.
class TabHandle final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panelShow;
    std::vector<engine::Ref<engine::GameObject>> panels;

    // Hides every page in order from the first, then shows page `panelIndex` (an index outside the
    // pages only hides them).
    void ChangePanel(int panelIndex);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace stickguard

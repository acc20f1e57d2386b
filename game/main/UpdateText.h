#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// The money display at the top left: idle gain per second, click gain per block and the money,
// written every frame from the record.
class UpdateText final : public engine::Component {
  public:
    // Idle gain, click gain, money, in this order.
    std::vector<engine::Ref<engine::Text>> cash;

    void Update() override;

  private:
    std::string buffer_;  // reused every frame, so that an unchanged display allocates nothing
};

}  // namespace stickguard

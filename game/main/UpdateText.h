#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// The money display at the top left: idle gain per second, click gain per block and the money,
// read every frame from the record and formatted again only when a value (or its label) changed:
// formatting is most of what an idle tick would otherwise cost.
class UpdateText final : public engine::Component {
  public:
    // Idle gain, click gain, money, in this order.
    std::vector<engine::Ref<engine::Text>> cash;

    void Update() override;

  private:
    struct Shown {
        const engine::Text* label = nullptr;
        engine::ObjectId object{};  // with the address: a new label where an old one was is new
        uint64_t bits = 0;          // the value's bit pattern: a NaN matches itself, and -0 differs from 0
        std::string written;        // what was written, so that a label changed by others is written again
    };
    Shown shown_[3];
};

}  // namespace stickguard

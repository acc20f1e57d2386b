#pragma once

#include <string>

#include "engine/core/Component.h"

namespace stickguard {

// Keeps a fixed caption in the current language: the label's text is the key's text, taken again
// whenever the language changes.
class LocalizedText final : public engine::Component {
  public:
    std::string key;

    void Update() override;

  private:
    uint64_t revision_ = 0;  // the localization's revision the text was taken at (0: never)
};

}  // namespace stickguard

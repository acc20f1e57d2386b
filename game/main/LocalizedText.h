#pragma once

#include <string>

#include "engine/core/Component.h"

namespace stickguard {

// Keeps a fixed caption in the current language: the label's text is the key's text, taken again
// whenever the language changes.
class LocalizedText final : public engine::Component {
  public:
    std::string key;

    // A caption shown in the middle of a frame (a panel opened by another component's Update) takes
    // its text at once, so it is never drawn blank for a frame.
    void OnEnable() override { Update(); }
    void Update() override;

  private:
    uint64_t revision_ = 0;  // the localization's revision the text was taken at (0: never)
};

}  // namespace stickguard

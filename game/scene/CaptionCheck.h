#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace platform {
class Localization;
}

namespace stickguard {

// Checks that every caption of the scene fits its box in every language: each label with a RectSize
// whose text is fixed (a LocalizedText key, a shop text from content, or a text written in the
// screen's file), laid out as the window lays it out (engine/ui/TextLayout.h, the table measurer) and
// wrapped at its box's width. Labels whose text the game writes while it runs (money, levels) are
// empty at load and not checked. Returns one line per caption and language that does not fit:
//   canvas/startButton/startButtonCaption: de: "STARTEN" needs 320x70, its box is 300x90
// Hidden objects are checked too: a panel opened later must fit as well.
std::vector<std::string> CaptionsThatDoNotFit(const engine::Scene& scene,
                                              const platform::Localization& tables);

}  // namespace stickguard

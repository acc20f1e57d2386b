#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace stickguard {

// The pictures the statistics panel shows, by family and item index.
struct ItemPictures {
    std::vector<std::string> stickman;
    std::vector<std::string> throwWeapon;
    std::vector<std::string> shield;
    std::vector<std::string> helmet;
    std::vector<std::string> weapon;
};

// Wires what the screen files cannot say once content/ui is built: the statistics panel's pictures
// are the shop's items, and every picture the specialization chooser knows must exist in
// contentDir/sprites. Throws std::runtime_error naming the file and the field when it cannot.
void WireProgressScreens(engine::Scene& scene, const std::string& contentDir, const ItemPictures& pictures);

}  // namespace stickguard

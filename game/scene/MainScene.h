#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace stickguard {

// Builds the main scene from content/: the world (background, ground, wall, wind) and its templates
// (stickmen, throw weapons, shield, effects) in code, then the interface from content/ui/*.json (money
// display, multiplier and level labels, start and shield controls, the menu row), whose files also
// wire the controllers' fields to it. Objects a controller field refers to carry that field's name. The
// caller makes the scene live with Scene::Awaken on every root (BuildMainScene does not), so that Game wakes
// before PlayerStats. Throws std::runtime_error naming the file, the node and the field when the content is
// unusable.
void BuildMainScene(engine::Scene& scene, const std::string& contentDir);

}  // namespace stickguard

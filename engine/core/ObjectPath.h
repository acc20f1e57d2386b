#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;

// Finding objects by path, the one lookup the automation driver, the tests' fixture and the screen
// loader share.
//
// A path is names joined by '/': "shopPanel/weapons/WeaponBuy3" is the first visible "WeaponBuy3"
// somewhere under the first visible "weapons" somewhere under the first visible "shopPanel"
// (descendants, not only children; depth first in hierarchy order). A bare name is the first visible
// object of that name in the scene. With PathMatch::PreferVisible, a step that finds no visible
// object takes the first hidden one of that name instead, so that `active` and `text` can read a
// hidden panel; PathMatch::VisibleOnly finds only what a player can see (what `press` needs).
//
// Relative to an object (FindPathFrom): "./a/b" starts under that object, "../a" under its parent,
// "." and ".." are the object and its parent; any other path starts from the scene's roots.
enum class PathMatch { PreferVisible, VisibleOnly };

GameObject* FindPath(const Scene& scene, std::string_view path, PathMatch match = PathMatch::PreferVisible);
GameObject* FindPathFrom(const Scene& scene, const GameObject* origin, std::string_view path,
                         PathMatch match = PathMatch::PreferVisible);

// The path of an object from its root, names joined by '/' ("canvas/buttonsPanel/dailyReward").
std::string ObjectPath(const GameObject& object);

}  // namespace engine

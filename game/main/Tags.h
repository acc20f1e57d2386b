#pragma once

#include <string_view>

namespace stickguard {

// The tags of the world's objects. A contact means what the other object's tag says (a weapon meets
// the shield, the stickman or the ground), so the objects that carry a tag and the code that reads it
// name it through these constants.
namespace tags {
inline constexpr std::string_view stickman = "stickman";
inline constexpr std::string_view shield = "shield";
inline constexpr std::string_view ground = "ground";  // the ground and the wall: what a stickman lands on
}  // namespace tags

}  // namespace stickguard

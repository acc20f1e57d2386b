#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace stickguard {

// Registers the fight's templates: a fighter per stickman (`stickmanSprites`, by the shop's order), an
// enemy per step of the ladder (content/enemies.json, checked here), the blow and hit effects, and
// the template whose rotation turns the hit effects at the enemy. Runs before the screen files are
// built, so that they may name them.
void RegisterFightTemplates(engine::Scene& scene, const std::string& contentDir,
                            const std::vector<std::string>& stickmanSprites, float gravityScale);

// Hands the fight controller of content/ui/fight.json its fighters, its ladder and the music source.
void WireFightScreen(engine::Scene& scene, const std::string& contentDir);

}  // namespace stickguard

#pragma once

namespace engine {
class ComponentRegistry;
}

namespace stickguard {

// Registers the rewards' components (income for the time away, the daily prize, the advertisements)
// for the screen files.
void RegisterRewardsComponents(engine::ComponentRegistry& registry);

}  // namespace stickguard

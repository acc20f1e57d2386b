/*
 * Builds the one table of component types that the game's data can name. The first call of
 * GameComponents runs BuildRegistry, which lets the engine and then each game folder add its
 * types; later calls return the same object.
 */
#include "game/scene/GameComponents.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/fight/FightComponents.h"
#include "game/main/MainComponents.h"
#include "game/progress/ProgressComponents.h"
#include "game/rewards/RewardsComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/state/StateComponents.h"
#include "game/ui/UiComponents.h"

namespace stickguard {
namespace {

std::unique_ptr<engine::ComponentRegistry> BuildRegistry() {
    auto registry = std::make_unique<engine::ComponentRegistry>();
    engine::RegisterUiComponents(*registry);
    engine::RegisterRenderComponents(*registry);
    RegisterGameUiComponents(*registry);
    RegisterMainComponents(*registry);
    RegisterFightComponents(*registry);
    RegisterProgressComponents(*registry);
    RegisterRewardsComponents(*registry);
    RegisterServicesComponents(*registry);
    RegisterShopComponents(*registry);
    RegisterStateComponents(*registry);
    return registry;
}

}  // namespace

const engine::ComponentRegistry& GameComponents() {
    // A function-local static is initialised once, even when threads make the first call together,
    // and the returned reference stays valid until the program's statics are destroyed.
    static const std::unique_ptr<engine::ComponentRegistry> registry = BuildRegistry();
    return *registry;
}

}  // namespace stickguard

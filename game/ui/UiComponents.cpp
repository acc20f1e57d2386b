#include "game/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "game/ui/ClickSound.h"
#include "game/ui/ShowHide.h"
#include "game/ui/TabHandle.h"

namespace stickguard {

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    registry.Add<ClickSound>("ClickSound").Field("clip", &ClickSound::clip).Method("Play", &ClickSound::Play);
    registry.Add<TabHandle>("TabHandle")
        .Field("panelShow", &TabHandle::panelShow)
        .Field("panels", &TabHandle::panels)
        .Method("ChangePanel", &TabHandle::ChangePanel);
    registry.Add<ShowHide>("ShowHide")
        .Field("target", &ShowHide::target)
        .Method("Show", &ShowHide::Show)
        .Method("Hide", &ShowHide::Hide);
}

}  // namespace stickguard

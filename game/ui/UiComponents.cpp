/*
 * Ties each component type to a string name, along with pointers to the fields and methods
 * reachable by name. The names are plain strings, so the compiler does not notice one that differs
 * from its member.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "game/ui/ClickSound.h"
#include "game/ui/PanelSwitch.h"
#include "game/ui/TabHandle.h"
#include "game/ui/TabMark.h"

namespace stickguard {

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    registry.Add<ClickSound>("ClickSound").Field("clip", &ClickSound::clip).Method("Play", &ClickSound::Play);
    registry.Add<TabHandle>("TabHandle")
        .Field("panelShow", &TabHandle::panelShow)
        .Field("panels", &TabHandle::panels)
        .Method("ChangePanel", &TabHandle::ChangePanel);
    registry.Add<TabMark>("TabMark").Field("page", &TabMark::page).Field("mark", &TabMark::mark);
    registry.Add<PanelSwitch>("PanelSwitch")
        .Field("target", &PanelSwitch::target)
        .Method("Show", &PanelSwitch::Show)
        .Method("Hide", &PanelSwitch::Hide);
    // No methods are listed here: the component acts through its OnEnable and OnDisable overrides.
    registry.Add<Backdrop>("Backdrop").Field("backdrop", &Backdrop::backdrop);
    registry.Add<HideUnderPanels>("HideUnderPanels").Field("plate", &HideUnderPanels::plate);
}

}  // namespace stickguard

/*
 * Empty references are skipped throughout, so a page that is gone does not stop the others from
 * switching.
 */
#include "game/ui/TabHandle.h"

#include "engine/core/GameObject.h"

namespace stickguard {

void TabHandle::ChangePanel(int panelIndex) {
    for (auto& panel : panels) {
        if (engine::GameObject* page = panel.Get()) page->SetActive(false);
    }
    // Tested for negatives before the cast, because -1 as size_t would become a huge index.
    if (panelIndex < 0 || static_cast<size_t>(panelIndex) >= panels.size()) return;
    if (engine::GameObject* page = panels[static_cast<size_t>(panelIndex)].Get()) page->SetActive(true);
}

void TabHandle::OnEnable() {
    if (engine::GameObject* shown = panelShow.Get()) shown->SetActive(true);
}

void TabHandle::OnDisable() {
    if (engine::GameObject* shown = panelShow.Get()) shown->SetActive(false);
}

}  // namespace stickguard

/*
 * Polls the page's own active flag on each update and calls SetActive only on a change; a missing
 * page hides the mark.
 */
#include "game/ui/TabMark.h"

#include "engine/core/GameObject.h"

namespace stickguard {

void TabMark::Update() {
    engine::GameObject* shownMark = mark.Get();
    if (shownMark == nullptr) return;
    const engine::GameObject* shownPage = page.Get();
    const bool shown = shownPage != nullptr && shownPage->activeSelf();
    if (shownMark->activeSelf() != shown) shownMark->SetActive(shown);
}

}  // namespace stickguard

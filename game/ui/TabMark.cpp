/*
 * Keeps a tab's mark and colours in step with whether its page is switched on, checked each tick.
 */
#include "game/ui/TabMark.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

void TabMark::Update() {
    const engine::GameObject* shownPage = page.Get();
    const bool shown = shownPage != nullptr && shownPage->activeSelf();
    engine::SetShown(mark, shown);
    // The mark is set every tick, but the colours only when the state differs from the last one
    // applied.
    if (shown_ == static_cast<int>(shown)) return;
    shown_ = static_cast<int>(shown);
    if (auto* fill = gameObject().GetComponent<engine::Image>())
        fill->color = shown ? selectedColor : idleColor;
    if (engine::Text* label = caption.Get()) label->color = shown ? selectedTextColor : idleTextColor;
}

}  // namespace stickguard

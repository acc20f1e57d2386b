/*
 * One revision compare per frame guards the lookup, so a key assigned after the text was taken
 * shows only once the revision next changes.
 */
#include "game/main/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/GameText.h"

namespace stickguard {

void LocalizedText::Update() {
    const platform::Localization& localization = LocalizationOf(scene());
    if (revision_ == localization.Revision()) return;
    revision_ = localization.Revision();
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->SetText(localization.Text(key));
}

}  // namespace stickguard

#include "game/ui/PanelSwitch.h"

#include "engine/core/GameObject.h"

namespace stickguard {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get(); target != nullptr && target->activeSelf() != shown) {
        target->SetActive(shown);
    }
}

}  // namespace

void PanelSwitch::Show() {
    SetShown(target, true);
}

void PanelSwitch::Hide() {
    SetShown(target, false);
}

void Backdrop::OnEnable() {
    SetShown(backdrop, true);
}

void Backdrop::OnDisable() {
    SetShown(backdrop, false);
}

}  // namespace stickguard

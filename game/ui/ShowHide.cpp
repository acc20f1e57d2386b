/*
 * Show and Hide pick the object anew on each call, so a target assigned later takes effect at the
 * next one.
 */
#include "game/ui/ShowHide.h"

#include "engine/core/GameObject.h"

namespace stickguard {

void ShowHide::Show() {
    engine::GameObject* object = target ? target.Get() : &gameObject();
    object->SetActive(true);
}

void ShowHide::Hide() {
    engine::GameObject* object = target ? target.Get() : &gameObject();
    object->SetActive(false);
}

}  // namespace stickguard

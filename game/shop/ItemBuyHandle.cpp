/*
 * The newest instance takes over the shared pointer; destroying an older one leaves it alone.
 */
#include "game/shop/ItemBuyHandle.h"

namespace stickguard {

ItemBuyHandle* ItemBuyHandle::Instnace = nullptr;

ItemBuyHandle::ItemBuyHandle() {
    Instnace = this;
}

ItemBuyHandle::~ItemBuyHandle() {
    if (Instnace == this) Instnace = nullptr;
}

}  // namespace stickguard

#include "game/main/GameText.h"

namespace stickguard {

platform::Localization& CurrentLocalization() {
    static platform::Localization localization;
    return localization;
}

}  // namespace stickguard

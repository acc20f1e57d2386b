#pragma once

#include "platform/device/Culture.h"
#include "platform/l10n/Localization.h"

namespace stickguard {

// The culture number texts follow, and the localization tables every visible text comes from. Both
// are process-wide, like the device settings they stand for; the host loads the tables at start-up.
inline const platform::Culture& CurrentCulture() {
    return platform::Culture::Current();
}
platform::Localization& CurrentLocalization();

}  // namespace stickguard

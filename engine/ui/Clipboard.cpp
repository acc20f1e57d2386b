/*
 * Looks the clipboard up among the scene's services on each call.
 */
#include "engine/ui/Clipboard.h"

#include "engine/core/Scene.h"

namespace engine {

Clipboard* ClipboardOf(const Scene& scene) {
    return scene.services().Find<Clipboard>();
}

}  // namespace engine

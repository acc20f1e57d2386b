#include "engine/ui/CanvasLayout.h"

#include "engine/core/Scene.h"

namespace engine {
namespace {

void FindCanvases(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if (object.GetComponent<Canvas>() != nullptr) {
        // A canvas inside another canvas's tree is drawn as part of that tree.
        out.push_back(&object);
        return;
    }
    for (const auto& child : object.children()) FindCanvases(*child, out);
}

}  // namespace

void CollectCanvases(const Scene& scene, std::vector<GameObject*>& out) {
    out.clear();
    for (const auto& root : scene.roots()) FindCanvases(*root, out);
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        GameObject* moving = out[i];
        const int order = moving->GetComponent<Canvas>()->sortingOrder;
        size_t j = i;
        while (j > 0 && out[j - 1]->GetComponent<Canvas>()->sortingOrder > order) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = moving;
    }
}

}  // namespace engine

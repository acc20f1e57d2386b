/*
 * Turns slash-separated names into objects, and objects back into such names. A lookup walks any
 * leading dot steps from the origin, then searches for each remaining name among the descendants
 * of the object the previous step reached. Each step commits to one match: if a later name is
 * missing below it, no other object of the earlier name is tried.
 */
#include "engine/core/ObjectPath.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// The first object named `name` among `objects` and their descendants, depth first in hierarchy
// order: the first visible one, else (when allowed) the first hidden one.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name,
                   PathMatch match) {
    GameObject* hidden = nullptr;
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first sibling is popped first, with its whole subtree before
    // the next sibling.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // Skipping here leaves out the destroyed object's descendants too.
        if (object->IsDestroyed()) continue;
        if (object->name == name) {
            if (object->activeInHierarchy()) return object;
            // Only remembered: a visible match later in the order still wins.
            if (hidden == nullptr) hidden = object;
        }
        for (auto child = object->children().rbegin(); child != object->children().rend(); ++child) {
            stack.push_back(child->get());
        }
    }
    return match == PathMatch::PreferVisible ? hidden : nullptr;
}

// Cuts the first name off `rest`: "a/b" yields "a" and leaves "b"; without a slash `rest` ends
// empty.
std::string_view NextStep(std::string_view& rest) {
    const size_t slash = rest.find('/');
    std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return step;
}

}  // namespace

GameObject* FindPathFrom(const Scene& scene, const GameObject* origin, std::string_view path,
                         PathMatch match) {
    // NextStep would turn "a/" into "a" with nothing left, so a trailing slash is refused here.
    if (path.empty() || path.back() == '/') return nullptr;
    const GameObject* at = nullptr;  // none: the scene's roots
    std::string_view rest = path;
    bool relative = false;
    // Leading "." and ".." steps move from the origin.
    while (origin != nullptr && !rest.empty() &&
           (rest.starts_with("./") || rest.starts_with("../") || rest == "." || rest == "..")) {
        const std::string_view step = NextStep(rest);
        if (!relative) {
            at = origin;
            relative = true;
        }
        if (step == "..") {
            at = at != nullptr ? at->parent() : nullptr;
            // Past a root the search must stop, since a null `at` would mean the scene's roots
            // below.
            if (at == nullptr) return nullptr;
        }
    }
    if (rest.empty()) return const_cast<GameObject*>(at);
    while (!rest.empty()) {
        const std::string_view step = NextStep(rest);
        // An empty step comes from a leading or doubled slash, as in "a//b".
        if (step.empty()) return nullptr;
        GameObject* found =
            at == nullptr ? FindIn(scene.roots(), step, match) : FindIn(at->children(), step, match);
        if (found == nullptr) return nullptr;
        at = found;
    }
    return const_cast<GameObject*>(at);
}

GameObject* FindPath(const Scene& scene, std::string_view path, PathMatch match) {
    return FindPathFrom(scene, nullptr, path, match);
}

std::string ObjectPath(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

}  // namespace engine

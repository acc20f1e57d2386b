/*
 * Fills the statistics panel with item pictures and checks that the specialization panel's
 * pictures exist on disk. Both panels are looked up by path through ComponentAt, so a renamed
 * object or a missing component ends in an exception rather than a null reference. The item
 * pictures are assigned before the chooser is checked, so a failure there leaves the first step
 * done.
 */
#include "game/progress/ProgressScreens.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"
#include "game/progress/Specialization.h"
#include "game/progress/Statistic.h"

namespace stickguard {
namespace {

// An absent object and an object without the component give the same error. T selects the
// component, while `type` serves the message alone.
template <class T>
T& ComponentAt(engine::Scene& scene, const std::string& contentDir, const std::string& file, const char* path,
               const char* type) {
    engine::GameObject* object = engine::FindPath(scene, path);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component == nullptr) {
        throw std::runtime_error(contentDir + "/ui/" + file + ": " + path + ": components." + type +
                                 ": missing");
    }
    return *component;
}

}  // namespace

void WireProgressScreens(engine::Scene& scene, const std::string& contentDir, const ItemPictures& pictures) {
    auto& statistic =
        ComponentAt<Statistic>(scene, contentDir, "progress.json", "canvas/statisticPanel", "Statistic");
    statistic.stickman = pictures.stickman;
    statistic.throwWeapon = pictures.throwWeapon;
    statistic.shield = pictures.shield;
    statistic.helmet = pictures.helmet;
    statistic.weapon = pictures.weapon;

    auto& chooser = ComponentAt<Specialization>(scene, contentDir, "progress.json",
                                                "canvas/specializationPanel", "Specialization");
    for (const std::string& name : chooser.optionPictures) {
        // The names are the panel's own list, checked here once: only names of existing pictures,
        // made of letters and digits, can reach the renderer.
        const bool plain = !name.empty() && name.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
        const std::filesystem::path file = std::filesystem::path(contentDir) / "sprites" / (name + ".svg");
        // The error_code form returns false on a file system error instead of throwing, so an
        // unreadable path ends in the same message as a missing picture. The disk is not touched
        // for a name that failed `plain`.
        std::error_code ignored;
        if (!plain || !std::filesystem::is_regular_file(file, ignored)) {
            throw std::runtime_error(contentDir +
                                     "/ui/progress.json: canvas/specializationPanel: "
                                     "Specialization.optionPictures: no picture '" +
                                     name + "' in content/sprites");
        }
    }
}

}  // namespace stickguard

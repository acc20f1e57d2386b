#pragma once

#include <string>
#include <vector>

#include "game/progress/MissionContent.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace stickguard {

class Game;

// The pictures the statistics panel shows, by family and item index.
struct ItemPictures {
    std::vector<std::string> stickman;
    std::vector<std::string> throwWeapon;
    std::vector<std::string> shield;
    std::vector<std::string> helmet;
    std::vector<std::string> weapon;
};

// Builds the character's screens and the unlocked parts of the main screen: the statistics and training
// entries of the menu row with their panels, the shared training panel, the specialization chooser,
// the fight entry, the fight announcement, the welcome panel and the game service's medal and
// leaderboard screens; then the components that drive them (Unlocks, TrainingBoard, ServiceScreens).
// Sets `specializationPanel` and `trainingPanel` of the controller.
void BuildProgressScreens(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& menuRow,
                          Game& game, const std::vector<MissionContent>& missions,
                          const ItemPictures& pictures);

// The names of the six specialization pictures: "1choseoption1" to "3choseoption2".
std::vector<std::string> SpecializationPictureNames();

// Checks that every picture the panels name exists in contentDir/sprites; throws std::runtime_error
// naming the missing file.
void CheckProgressPictures(const std::string& contentDir);

}  // namespace stickguard

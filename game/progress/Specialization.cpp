/*
 * Leads the player through two class picks, with the pick number worked out afresh from the record
 * at each step. OnEnable fills the panel for the pick due, OpenChosePanel stores the pressed class
 * with that number in ItemBuyHandle, and ChoseClass records it if class and number still fit. The
 * number is also the suffix of text keys and picture names, so all three methods must build it
 * through Pick.
 */
#include "game/progress/Specialization.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

// Although const, this writes actualSpecializationChose in the shared record. A chosedClass of {0,
// 3} gives 1, {2, 0} gives 2 and {2, 1} gives 3; without a record the answer is 1 and nothing is
// written.
int32_t Specialization::Pick() const {
    if (PlayerStats::Instance == nullptr) return 1;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    // "None" is what the chooser's opening rule (Unlocks) reads as no pick made.
    const bool firstMade = !r.chosedClass.empty() && r.chosedClass[0] > 0;
    const bool secondMade = r.chosedClass.size() > 1 && r.chosedClass[1] > 0;
    r.actualSpecializationChose = !firstMade ? 1 : !secondMade ? 2 : 3;
    return r.actualSpecializationChose;
}

void Specialization::OnEnable() {
    Game* game = Game::Instance;
    if (game == nullptr) return;
    // A class pressed for an earlier pick is not waiting for this one.
    if (ItemBuyHandle* handle = ItemBuyHandle::Instnace) handle->specializationChose.clear();
    const std::string n = std::to_string(Pick());
    std::vector<engine::Text*> labels;
    gameObject().GetComponentsInChildren(labels, true);
    std::vector<engine::Image*> images;
    gameObject().GetComponentsInChildren(images, true);
    if (engine::GameObject* panel = chosePanel.Get()) {
        choseSpecialization = panel->GetComponentInChildren<engine::Text>(true);
    }

    // Keys go to the first four texts in the order found, so reordering the panel's labels moves
    // the captions; for the second pick the mage key is "mage2".
    const std::string keys[] = {"specialiation", "mage", "warrior", "paladin"};
    for (size_t i = 0; i < 4 && i < labels.size(); ++i) labels[i]->SetText(game->TranslateText(keys[i] + n));

    // Starts at 1, leaving the first image found as it is. The first class of pick 2 looks for
    // "1choseoption2"; a name not in the list keeps the old picture.
    for (size_t i = 1; i <= 3 && i < images.size(); ++i) {
        const std::string name = std::to_string(i) + "choseoption" + n;
        const auto known = std::find(optionPictures.begin(), optionPictures.end(), name);
        if (known == optionPictures.end()) {
            engine::LogWarning("the specialization panel has no picture " + name);
            continue;
        }
        images[i]->sprite = *known;
    }
}

void Specialization::OpenChosePanel(std::string_view specializationName) {
    Game* game = Game::Instance;
    ItemBuyHandle* handle = ItemBuyHandle::Instnace;
    if (game == nullptr || handle == nullptr) return;
    const std::string n = std::to_string(Pick());
    // "warrior" at pick 1 is stored as "warrior1", the exact form ChoseClass compares, while its
    // description uses the key "warriorinfo1".
    handle->specializationChose = std::string(specializationName) + n;
    if (engine::Text* label = choseSpecialization.Get()) {
        label->SetText(game->TranslateText(std::string(specializationName) + "info" + n));
    }
    if (engine::Text* name = choseClassName.Get())
        name->SetText(game->TranslateText(handle->specializationChose));
    if (engine::GameObject* panel = chosePanel.Get()) panel->SetActive(true);
}

void Specialization::ChoseClass() {
    ItemBuyHandle* handle = ItemBuyHandle::Instnace;
    if (handle == nullptr || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    // Makes both slots writable; added slots are 0, which Pick reads as not made.
    if (r.chosedClass.size() < 2) r.chosedClass.resize(2);
    const std::string& s = handle->specializationChose;
    // Counted again rather than taken from the stored name, so "mage1" left over while pick 2 is
    // due matches no branch.
    const int32_t n = Pick();
    bool recorded = true;
    if (n == 1 && s == "mage1") {
        r.chosedClass[0] = 1;
    } else if (n == 1 && s == "warrior1") {
        r.chosedClass[0] = 2;
    } else if (n == 1 && s == "paladin1") {
        r.chosedClass[0] = 3;
    } else if (n == 2 && s == "mage2") {
        // The boost is added to the record in the same branch that fills slot 1. Pick then returns
        // 3, which no branch accepts, so a repeated confirmation cannot add it again.
        r.clickGainBoost += 0.2f;
        r.chosedClass[1] = 1;
    } else if (n == 2 && s == "warrior2") {
        r.idleGainBoost += 0.2f;
        r.chosedClass[1] = 2;
    } else if (n == 2 && s == "paladin2") {
        r.idleGainBoost += 0.1f;
        r.clickGainBoost += 0.1f;
        r.chosedClass[1] = 3;
    } else {
        recorded = false;
    }
    if (engine::GameObject* panel = chosePanel.Get()) panel->SetActive(false);
    // Nothing recorded: the pick is still due, and its classes stay on screen to be pressed.
    if (!recorded) return;
    gameObject().SetActive(false);
    // Called for its side effect: the record's number moves on, from 1 to 2 after a first pick.
    Pick();
}

}  // namespace stickguard

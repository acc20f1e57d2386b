#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace stickguard {

// The specialization chooser, shown while a pick is due (the first from level 10, the second from 15).
// It shows the three classes of the pick now due; pressing one opens `chosePanel` with what the class
// grants, and confirming records the pick (the first decides what an attack or defense point is worth,
// the second raises the idle or click boost) and closes both panels. A confirmation that records
// nothing (no class of the pick due is waiting) only closes the confirmation.
//
// The class pictures are found by name in `optionPictures`, the pictures this panel knows; a name is
// only ever compared with that list, never used to reach a file.
class Specialization final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> chosePanel;
    engine::Ref<engine::Text> choseSpecialization;
    std::vector<std::string> optionPictures;
    // The heading of chosePanel: the name of the class waiting for confirmation, since the panel covers
    // the class buttons. A label after the description, so that the description stays the first.
    engine::Ref<engine::Text> choseClassName;

    // Bound to the class buttons with "mage", "warrior" or "paladin".
    void OpenChosePanel(std::string_view specializationName);
    // Bound to the confirm button of chosePanel.
    void ChoseClass();

    void OnEnable() override;

  private:
    // The number of the pick now due, which follows the picks the record holds (1 while slot 0 of
    // chosedClass is empty, 2 while slot 1 is, else 3); the record's actualSpecializationChose is set
    // to it, so that a damaged record always leads back to a chooser that works.
    int32_t Pick() const;
};

}  // namespace stickguard

#pragma once

#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "support/GameFixture.h"

namespace stickguard::testing {

// The main scene after the first start's welcome panel has been closed, with helpers for the panels
// of the character's screens.
class ProgressFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        session->Tick();
    }

    void CloseWelcome() { session->Tick(); }  // the fixture closed the welcome panel; one idle frame

    // The labels under an object, in hierarchy order.
    std::vector<std::string> Texts(const std::string& name) {
        std::vector<std::string> texts;
        engine::GameObject* object = Find(name);
        if (object == nullptr) return texts;
        for (engine::Text* label : object->GetComponentsInChildren<engine::Text>(true))
            texts.push_back(label->text);
        return texts;
    }

    std::string Picture(const std::string& name) {
        engine::GameObject* object = Find(name);
        auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
        return image != nullptr ? image->sprite : std::string("<no image>");
    }
};

}  // namespace stickguard::testing

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/fight/FightManagear.h"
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

    // Opens, the way a player reaches them, each panel of the rewards, the settings, the cloud save,
    // the fight and the advertisements, with the longest values their labels write, and hands each
    // shown panel to `check` before closing it again.
    void VisitLaterPanels(const std::function<void(const std::string&)>& check) {
        record().showedInformations = 1;
        record().playerLevel = 5;
        record().weaponGivedIdleGain = 9.99e32;
        record().otherUpgradesUnlock[5] = 1;  // the daily prize
        session->Tick(2);

        ASSERT_TRUE(Press("settingsButton"));
        session->Tick();
        check("settingsPanel");
        for (const char* about : {"saveTextInformationButton", "loadTextInformationButton"}) {
            ASSERT_TRUE(Press(about));
            session->Tick();
            check("loadSaveInformationPanel");
            ASSERT_TRUE(PressUnder("loadSaveInformationPanel", "closeButton"));
        }
        ASSERT_TRUE(PressUnder("settingsPanel", "closeButton"));

        ASSERT_TRUE(Press("cloudButton"));
        session->Tick();
        check("panell");
        ASSERT_TRUE(Press("cloudSaveButton"));  // offline: the status asks to sign in first
        session->Tick(3);
        if (!Active("panell")) {
            ASSERT_TRUE(Press("cloudButton"));
        }
        check("panell");
        ASSERT_TRUE(PressUnder("panell", "closeButton"));

        session->Pause();
        session->manualClock()->Advance(86400.0);
        session->Resume();
        session->Tick();
        check("idleGainPanel");
        ASSERT_TRUE(PressUnder("idleGainPanel", "closeButton"));

        ASSERT_TRUE(Press("dailyReward"));
        session->Tick();
        check("prizePanel");
        ASSERT_TRUE(PressUnder("prizePanel", "closeButton"));

        ASSERT_TRUE(Press("adWatch0"));
        session->Tick();
        check("askPanel0");
        ASSERT_TRUE(PressUnder("askPanel0", "closeButton"));

        record().trainingInProgress = true;
        record().trainingIndexInProgress = 3;
        record().leftTrainingTime = game().GetActualTime() + 99 * 3600 + 59 * 60;
        ASSERT_TRUE(Press("trainingButton"));
        session->Tick();
        ASSERT_TRUE(Press("adWatch1"));
        session->Tick();
        check("askPanel1");
        ASSERT_TRUE(PressUnder("askPanel1", "closeButton"));
        ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));
        record().trainingInProgress = false;
        record().trainingIndexInProgress = -1;

        for (const char* overlay : {"adVideo", "adInterstitial"}) {
            Find(overlay)->SetActive(true);
            session->Tick();
            check(overlay);
            Find(overlay)->SetActive(false);
        }

        for (const char* result : {"win", "lose", "draw"}) {
            ASSERT_TRUE(Press("fightButton"));
            auto* fight = Find("fightManagear")->GetComponent<FightManagear>();
            ASSERT_TRUE(TickUntil([&] { return fight->positionGet; }, 600));
            session->Tick(30);
            check("Canvas2");
            fight->LoseWin(result);
            session->Tick();
            check("winLosePanel");
            ASSERT_TRUE(PressUnder("winLosePanel", "closeButton"));
            session->Tick();
        }
    }

    std::string Picture(const std::string& name) {
        engine::GameObject* object = Find(name);
        auto* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
        return image != nullptr ? image->sprite : std::string("<no image>");
    }
};

}  // namespace stickguard::testing

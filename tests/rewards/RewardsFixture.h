#pragma once

#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "support/GameFixture.h"

namespace stickguard::testing {

// The main scene after the welcome panel, with the steps the rewards' tests take: give the player an
// idle and a click gain, be away for a while, read a panel's labels.
class RewardsFixture : public GameFixture {
  protected:
    // Gains of the items; the record's totals follow on the next frame.
    void SetGains(double idle, double click = 2.0) {
        record().weaponGivedIdleGain = idle;
        record().stickmanGivedIdleGain = 0.0;
        record().weaponGivedClickGain = click - 1.0;
        record().stickmanGivedClickGain = 1.0;
        session->Tick();
    }
    // The game goes to the background, the wall clock moves on, and the game comes back.
    void BeAway(double seconds) {
        session->Pause();
        session->manualClock()->Advance(seconds);
        session->Resume();
    }
    std::vector<std::string> Texts(const std::string& name) {
        std::vector<std::string> texts;
        if (engine::GameObject* object = Find(name)) {
            for (engine::Text* label : object->GetComponentsInChildren<engine::Text>(true))
                texts.push_back(label->text);
        }
        return texts;
    }
    std::string Money(double amount) { return game().FormatCashNumber(amount, false); }
    std::string Text(const std::string& key) { return game().TranslateText(key); }
};

}  // namespace stickguard::testing

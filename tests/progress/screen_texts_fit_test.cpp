// The texts the character's screens write while the game runs (values, the missions' lines, the class
// names and what each pick grants, the service's rows) fit their boxes in every language, measured as
// the window measures them. The captions fixed in the screen files are checked at load already.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/TextLayout.h"
#include "game/main/GameText.h"
#include "game/progress/Training.h"
#include "platform/TestSupport.h"
#include "platform/gameservices/GameServices.h"
#include "platform/l10n/Localization.h"

namespace stickguard::testing {
namespace {

// Gathers overflowing labels while the test walks the screens, and judges them once at the end.
// CheckUnder can therefore be called in the middle of a screen's life, as often as a panel
// rewrites its texts.
class ScreenTextsFit : public ProgressFixture {
  protected:
    // Shared by the rounds of all languages and not cleared between them, so one run lists the
    // misfits together instead of stopping at the first.
    std::vector<std::string> problems;

    // Requires the panel to exist but not to be open: a closed panel would be measured with
    // whatever text it still holds. Callers therefore open or refill the panel first. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void CheckUnder(const std::string& panel, const std::string& language) {
        engine::GameObject* root = Find(panel);
        ASSERT_NE(root, nullptr) << panel;
        for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true)) {
            const engine::TextFit fit = engine::FitLabel(*label);
            if (!fit.fits) {
                problems.push_back(engine::ObjectPath(label->gameObject()) + ": " + language + ": \"" +
                                   label->text + "\" needs " + std::to_string(fit.needed.x) + "x" +
                                   std::to_string(fit.needed.y) + ", its box is " +
                                   std::to_string(fit.box.x) + "x" + std::to_string(fit.box.y));
            }
        }
    }
};

TEST_F(ScreenTextsFit, InEveryLanguage) {
    // The language is switched before the ticks and presses below, because only texts written
    // afterwards come out in it.
    for (std::string_view language : platform::Localization::knownLanguages) {
        SCOPED_TRACE(std::string(language));
        LocalizationOf(scene()).SetLanguage(language);
        // Large values and long lines: money in the highest band, a long countdown.
        record().playerLevel = 99;
        record().skillPoints = 99;
        record().basicAttack = 9.99e32;
        record().basicDefense = 9.99e32;
        record().basicCritic = 10;
        record().basicBlock = 10;
        record().weaponGivedIdleGain = 9.99e32;
        record().stickmanGivedClickGain = 9.99e32;
        record().idleGainBoost = 12.3456f;
        record().actualExperience = 99999;  // experience piles up when a training gives several levels
        record().experienceForNextLevel = ExperienceForLevel(99);
        record().showedInformations = 1;
        // Level 99 is past both pick levels; with both classes already recorded no chooser opens
        // over the menu buttons.
        record().chosedClass = {1, 1};
        session->Tick(2);

        ASSERT_TRUE(Press("statisticButton"));
        session->Tick();
        CheckUnder("statisticPanel", std::string(language));
        ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));

        // Set before the list opens, so that its rows are written for a character below the
        // missions' levels.
        record().playerLevel = 0;
        ASSERT_TRUE(Press("trainingButton"));
        session->Tick();
        CheckUnder("trainingListPanel", std::string(language));  // Level N on every mission
        for (int id = 0; id < 4; ++id) {
            // Called on the component rather than by pressing the row, so the panel is filled for
            // each mission whether or not the row can be pressed at level 0.
            Find("Training" + std::to_string(id))->GetComponent<Training>()->ShowTrainingPanel();
            CheckUnder("trainingPanel", std::string(language));
        }
        ASSERT_TRUE(PressUnder("trainingPanel", "closeButton"));
        record().trainingInProgress = true;
        record().trainingIndexInProgress = 3;
        // The field holds the moment the training ends, not a duration: 99 h 59 min is 356400 +
        // 3540 = 359940 seconds from now.
        record().leftTrainingTime = game().GetActualTime() + 99 * 3600 + 59 * 60;
        session->Tick();
        CheckUnder("trainingListPanel", std::string(language));  // the countdown on every mission
        // The record lives on into the next language, which would otherwise begin with this
        // training still running.
        record().trainingInProgress = false;
        record().trainingIndexInProgress = -1;
        ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));

        for (int pick = 1; pick <= 2; ++pick) {
            for (const char* option : {"mage", "warrior", "paladin"}) {
                record().actualSpecializationChose = pick;
                engine::GameObject* chooser = Find("specializationPanel");
                // After backButton the chooser is still active, so SetActive(true) alone would
                // change nothing. Switching it off first gives it a fresh activation for the pick
                // written above.
                chooser->SetActive(false);
                chooser->SetActive(true);
                ASSERT_TRUE(Press(std::string(option) + "Button"));
                CheckUnder("specializationPanel", std::string(language));
                // Going back instead of confirming leaves the recorded classes alone, so the next
                // option starts from the same state.
                ASSERT_TRUE(Press("backButton"));
            }
        }
        // backButton closes only the confirmation; the chooser itself has to be hidden before the
        // service screens open.
        Find("specializationPanel")->SetActive(false);

        session->gameServices().ShowAchievementsUI();
        CheckUnder("achievementsScreen", std::string(language));
        ASSERT_TRUE(PressUnder("achievementsScreen", "closeButton"));
        session->gameServices().ShowLeaderboardUI();
        CheckUnder("leaderboardsScreen", std::string(language));
        ASSERT_TRUE(PressUnder("leaderboardsScreen", "closeButton"));
    }
    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

// The panels of the rewards, the settings, the cloud save, the fight and the advertisements, with
// their longest values (money in the highest band, every fight result).
// Every text they look up exists: a key missing from the tables would show as the key itself.
TEST_F(ScreenTextsFit, TheLaterPanelsInEveryLanguage) {
    testsupport::LogCapture log;
    for (std::string_view language : platform::Localization::knownLanguages) {
        SCOPED_TRACE(std::string(language));
        LocalizationOf(scene()).SetLanguage(language);
        VisitLaterPanels([&](const std::string& panel) { CheckUnder(panel, std::string(language)); });
        if (HasFatalFailure()) return;
    }
    for (const testsupport::LogCapture::Line& line : log.lines) {
        if (line.text.find(" text for \"") != std::string::npos) problems.push_back(line.text);
    }
    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

}  // namespace
}  // namespace stickguard::testing

// Every piece of text on the character's screens, the unlock panels and the service's screens stands
// out from the flat card it is drawn on, in each of its rich-text colours: a run written in a colour
// close to the card's (white on a cream card) cannot be read. Measured as the contrast ratio of the
// two colours' relative luminance, at the 4.5:1 every text a player must read keeps (the look's rule).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/core/ObjectPath.h"
#include "game/progress/Training.h"
#include "platform/gameservices/GameServices.h"
#include "support/Contrast.h"

namespace stickguard::testing {
namespace {

TEST(ContrastRatio, MatchesKnownPairs) {
    struct Case {
        const char* a;
        const char* b;
        double ratio;
    };
    const Case cases[] = {
        {"#000000", "#ffffff", 21.0}, {"#ffffff", "#ffffff", 1.0}, {"#777777", "#ffffff", 4.48}};
    for (const Case& c : cases)
        EXPECT_NEAR(Contrast(engine::Color::Hex(c.a), engine::Color::Hex(c.b)), c.ratio, 0.01) << c.a;
}

class ScreenContrast : public ProgressFixture {
  protected:
    static constexpr double kFloor = 4.5;
    std::vector<std::string> problems;

    // The flat, opaque card the label is drawn on: the nearest object, the label's own first, with an
    // image that is no picture. None when a picture lies behind (its colours are not known here).
    static const engine::Image* CardBehind(engine::GameObject& label) {
        for (engine::GameObject* at = &label; at != nullptr; at = at->parent()) {
            const auto* image = at->GetComponent<engine::Image>();
            if (image == nullptr) continue;
            if (!image->sprite.empty()) return nullptr;
            if (image->color.a >= 0.99f) return image;
        }
        return nullptr;
    }

    // The opacity a label is drawn with: a control that is not usable fades everything under it to
    // its disabled opacity (1 for one that shows it in a look of its own, as the training rows do).
    static float DrawnOpacity(engine::GameObject& label) {
        float opacity = 1.0f;
        for (engine::GameObject* at = &label; at != nullptr; at = at->parent()) {
            const auto* button = at->GetComponent<engine::Button>();
            if (button != nullptr && !button->interactable) opacity *= button->disabledOpacity;
        }
        return opacity;
    }

    void CheckUnder(const std::string& panel) {
        engine::GameObject* root = Find(panel);
        ASSERT_NE(root, nullptr) << panel;
        ASSERT_TRUE(root->activeInHierarchy()) << panel;
        for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(false)) {
            engine::GameObject& object = label->gameObject();
            const engine::Image* card = CardBehind(object);
            if (card == nullptr) continue;
            // A faded control's text is measured as drawn: blended into its card.
            const float opacity = DrawnOpacity(object);
            for (const engine::TextRun& run : label->Runs()) {
                if (run.text.find_first_not_of(' ') == std::string::npos) continue;
                const engine::Color drawn = Over(run.color, opacity, card->color);
                const double ratio = Contrast(drawn, card->color);
                if (ratio < kFloor) {
                    problems.push_back(engine::ObjectPath(object) + ": \"" + run.text +
                                       "\" has a contrast of " + std::to_string(ratio) + " with its card");
                }
            }
        }
    }
};

TEST_F(ScreenContrast, EveryTextStandsOutFromItsCard) {
    record().playerLevel = 20;
    record().skillPoints = 2;
    record().showedInformations = 1;
    record().trainingDone = {1, 0, 0, 0};
    record().actualItemLevel[5] = 4;
    session->Tick(2);
    Find("specializationPanel")->SetActive(false);

    ASSERT_TRUE(Press("statisticButton"));
    session->Tick();
    CheckUnder("statisticPanel");
    ASSERT_TRUE(PressUnder("statisticPanel", "closeButton"));

    ASSERT_TRUE(Press("trainingButton"));
    session->Tick();
    CheckUnder("trainingListPanel");
    // The rows that cannot be started yet say why ("Level 8") at the floor of small text.
    const size_t before = problems.size();
    record().playerLevel = 5;
    session->Tick();
    int disabled = 0;
    for (int id = 0; id < 4; ++id) {
        engine::GameObject* row = Find("Training" + std::to_string(id));
        if (row->GetComponent<engine::Button>()->interactable) continue;
        ++disabled;
        for (engine::Text* label : row->GetComponentsInChildren<engine::Text>(false)) {
            const double ratio = Contrast(label->color, row->GetComponent<engine::Image>()->color);
            if (ratio < 4.5)
                problems.push_back(engine::ObjectPath(label->gameObject()) + " reads at " +
                                   std::to_string(ratio));
        }
    }
    EXPECT_GE(disabled, 2);
    EXPECT_EQ(problems.size(), before);
    record().playerLevel = 20;
    session->Tick();
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Press("Training" + std::to_string(id)));
        CheckUnder("trainingPanel");  // the runs so far are written in white
        ASSERT_TRUE(PressUnder("trainingPanel", "closeButton"));
    }
    ASSERT_TRUE(PressUnder("trainingListPanel", "closeButton"));

    Find("specializationPanel")->SetActive(true);
    CheckUnder("specializationPanel");
    ASSERT_TRUE(Press("mageButton"));
    CheckUnder("specializationPanel");
    Find("specializationPanel")->SetActive(false);

    for (const char* panel : {"welcomePanel", "unlockFightInformation"}) {
        Find(panel)->SetActive(true);
        CheckUnder(panel);
        Find(panel)->SetActive(false);
    }

    record().playerCash = 2000;
    session->Tick(2);
    session->Pause();
    session->gameServices().ShowAchievementsUI();
    CheckUnder("achievementsScreen");  // reached medals in yellow, the others in white
    session->gameServices().ShowLeaderboardUI();
    CheckUnder("leaderboardsScreen");

    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

TEST_F(ScreenContrast, TheRewardsSettingsCloudFightAndAdvertisementsStandOutToo) {
    VisitLaterPanels([&](const std::string& panel) { CheckUnder(panel); });
    std::string joined;
    for (const std::string& line : problems) joined += line + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

}  // namespace
}  // namespace stickguard::testing

/*
 * Fills and opens two overlay screens from three sources: the fixed catalog gives the rows and
 * their order, the client gives the player's results and the localization gives the words. Awake
 * hooks the screens to the client's show requests and OnDestroy unhooks them. Each opening asks
 * the client again, so a screen shows the state at the moment it was opened.
 */
#include "game/services/ServiceScreens.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/services/GPGSIds.h"
#include "game/services/GameServicesHost.h"

namespace stickguard {
namespace {

const std::string& Translate(const platform::Localization& texts, std::string_view key) {
    return texts.Text(key);
}

std::vector<engine::Text*> Labels(engine::GameObject& screen) {
    std::vector<engine::Text*> labels;
    screen.GetComponentsInChildren(labels, true);
    return labels;
}

}  // namespace

// The text key is the identifier with a prefix: achievement_rich_i is looked up as
// medal_achievement_rich_i, so a new medal needs a text under such a key.
std::string MedalRowText(const platform::Localization& texts, std::string_view medalId, bool reached) {
    std::string text = reached ? "<color='yellow'>" : "<color='white'>";
    text += Translate(texts, std::string("medal_") + std::string(medalId));
    text += "</color>  ";
    text += Translate(texts, reached ? "medalReached" : "medalLocked");
    return text;
}

void ServiceScreens::Awake() {
    client_ = GameServicesOf(scene());
    if (client_ == nullptr) return;
    // The callback holds this component's address, so it must not outlive the component; OnDestroy
    // clears it.
    client_->onShowScreen = [this](platform::ServiceScreen screen) {
        if (screen == platform::ServiceScreen::Achievements)
            ShowAchievements();
        else
            ShowLeaderboards();
    };
}

void ServiceScreens::OnDestroy() {
    if (client_ != nullptr) client_->onShowScreen = nullptr;
}

void ServiceScreens::ShowAchievements() {
    engine::GameObject* screen = achievementsScreen.Get();
    if (screen == nullptr) return;
    const platform::ServiceCatalog catalog = GameServiceCatalog();
    // Without a client the list is empty, so the screen still opens and shows each medal as
    // locked.
    const std::vector<std::string> reached =
        client_ != nullptr ? client_->UnlockedAchievements() : std::vector<std::string>{};
    const platform::Localization& texts = LocalizationOf(scene());
    std::vector<engine::Text*> labels = Labels(*screen);
    if (!labels.empty()) labels[0]->SetText(Translate(texts, "achievements"));
    // Stops at the shorter list. Nine medals need ten labels; with six labels only the first five
    // medals are drawn, and surplus labels keep their old text.
    for (size_t i = 0; i < catalog.achievements.size() && i + 1 < labels.size(); ++i) {
        const std::string& id = catalog.achievements[i];
        const bool done = std::find(reached.begin(), reached.end(), id) != reached.end();
        labels[i + 1]->SetText(MedalRowText(texts, id, done));
    }
    screen->SetActive(true);
}

void ServiceScreens::ShowLeaderboards() {
    engine::GameObject* screen = leaderboardsScreen.Get();
    if (screen == nullptr) return;
    const platform::ServiceCatalog catalog = GameServiceCatalog();
    const std::vector<platform::LeaderboardBest> best =
        client_ != nullptr ? client_->BestScores() : std::vector<platform::LeaderboardBest>{};
    const platform::Localization& texts = LocalizationOf(scene());
    std::vector<engine::Text*> labels = Labels(*screen);
    if (!labels.empty()) labels[0]->SetText(Translate(texts, "leaderboards"));
    for (size_t i = 0; i < catalog.leaderboards.size() && i + 1 < labels.size(); ++i) {
        const std::string& id = catalog.leaderboards[i];
        std::string text = "<color='yellow'>" + Translate(texts, "board_" + id) + "</color>  ";
        // A board without an entry gets the noScore text, which keeps it distinct from a real
        // score of 0.
        const auto found =
            std::find_if(best.begin(), best.end(),
                         [&](const platform::LeaderboardBest& entry) { return entry.leaderboard == id; });
        text += found != best.end() ? std::to_string(found->score) : Translate(texts, "noScore");
        labels[i + 1]->SetText(text);
    }
    screen->SetActive(true);
}

}  // namespace stickguard

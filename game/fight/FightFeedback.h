#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/main/HudFeedback.h"

namespace stickguard {

class FightManagear;

// The fight layer's feedback, beside the controller's own labels: a number that rises from the struck
// fighter on every blow ("-180", "-360 x2" for a critical blow, "Blocked!"), the hit point bars of
// both fighters, the step of the ladder, and the speed button in force. It reads the controller and
// the enemy and writes only when something changed, so a still fight costs nothing.
class FightFeedback final : public engine::Component {
  public:
    engine::Ref<FightManagear> fight;
    engine::Ref<engine::RectSize> playerBar;  // fills its track from the left, 1000 hit points full
    engine::Ref<engine::RectSize> enemyBar;   // full at the enemy's hit points when it came
    engine::Ref<engine::Text> stepText;       // "Step 4/17"
    std::vector<engine::Ref<engine::GameObject>> speedButtons;  // factors 1, 2, 3 in order
    engine::Vec2 playerAt{-662.0f, -270.0f};  // canvas point over each fighter where the numbers start
    engine::Vec2 enemyAt{662.0f, -270.0f};
    float riseDistance = 70.0f;  // stays below the fighter's plate
    float seconds = 1.1f;

    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    static constexpr int kPopups = 4;
    using Popup = RisingPopup;
    void Show(bool atPlayer, std::string_view text, engine::Color colour);
    void WriteBars();
    void MarkSpeed();

    std::vector<Popup> popups_;
    uint32_t shownBlow_ = 0;
    engine::ObjectId enemyId_;
    int32_t enemyStart_ = 1;
    int32_t barPlayer_ = -1;
    int32_t barEnemy_ = -1;
    float barWidth_ = -1.0f;  // the tracks' width, taken from the bars as the screen file sizes them
    float markedScale_ = -1.0f;
    uint64_t stepRevision_ = 0;
    int32_t shownStep_ = -1;
};

// The result panel's look: the badge, the colour of its band and a line of advice that go with the
// last fight's result, set each time the panel is shown.
class FightResultPanel final : public engine::Component {
  public:
    engine::Ref<FightManagear> fight;
    engine::Ref<engine::Image> badge;
    engine::Ref<engine::Image> band;
    engine::Ref<engine::Text> hint;

    void OnEnable() override;
};

}  // namespace stickguard

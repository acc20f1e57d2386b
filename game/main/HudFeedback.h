#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace stickguard {

// What one blocked weapon brought, as the weapon reports it to the interface's feedback.
struct BlockReport {
    double paid = 0.0;       // money added to the record
    bool doubled = false;    // the lucky double pay
    int32_t experience = 0;  // experience added (0 at the level cap)
    engine::Vec3 at{};       // the shield's world position
};

// Tells the feedback components of the main screen (the pay popup and the series summary) that a
// block paid. Nothing happens when the scene has none of them.
void ReportBlock(const BlockReport& report);

// A translucent plate behind a group of labels, as wide as their texts reach (stacked or side by
// side) plus `padding` on each side, kept against the side the labels are aligned to. It gives the labels
// their contrast whatever the background behind them. The plate's height is its own RectSize's.
// It is seen only while one of its labels is (a plate beside a label that comes and goes, such as
// the series multiplier, follows it).
// How much larger the money display is drawn at the top of its swell after a block.
inline constexpr float kCashSwellPeak = 1.12f;

class HudBacking final : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Text>> labels;
    float padding = 24.0f;  // reference pixels left and right of the texts
    // One of the labels that swells for a moment (the money after a block, by kCashSwellPeak at
    // most): the plate keeps room for its largest swell, so the swell never runs over the plate and
    // the plate never changes size with it (a plate of a new size costs the window new textures and
    // a redraw of all of it in every frame of the swell).
    engine::Ref<engine::Text> swelling;

    void Update() override;

  private:
    uint64_t shownRevisions_ = 0;
    float plateAlpha_ = -1.0f;
};

// A label that rises and fades over the interface, made once and reused: the pay popups, the numbers
// of a fight's blows.
struct RisingPopup {
    engine::Ref<engine::GameObject> object;
    engine::Vec2 start;
    float age = -1.0f;  // below 0: free
};

// The free popup, or else the oldest; `popups` must not be empty.
RisingPopup& FreeOrOldest(std::vector<RisingPopup>& popups);

// The floating "+$2.00" that rises from the shield on every block (with "x2" on a double pay),
// and the pulse of the money display that goes with it. One per scene, reached by ReportBlock.
class PayFeedback final : public engine::Component {
  public:
    static PayFeedback* Instance;

    engine::Ref<engine::Text> cashLabel;  // the money display, which pulses
    float riseDistance = 120.0f;          // reference pixels over the popup's life
    float seconds = 0.9f;
    float fontSize = 48.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Paid(const BlockReport& report);

  private:
    static constexpr int kPopups = 4;
    using Popup = RisingPopup;
    std::vector<Popup> popups_;
    std::string buffer_;
    float pulseAge_ = -1.0f;
    bool cashPlaced_ = false;
    engine::Vec3 cashRest_{};
};

// The short summary that closes a lost series: blocks, money and experience earned in it and the
// best multiplier, over the world, until a tap on it or `seconds` later. It watches the shield
// control to tell when a series starts and ends, and counts the blocks ReportBlock brings.
class SeriesSummary final : public engine::Component {
  public:
    static SeriesSummary* Instance;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> blocksLabel;
    engine::Ref<engine::Text> moneyLabel;
    engine::Ref<engine::Text> experienceLabel;
    engine::Ref<engine::Text> multiplierLabel;
    float seconds = 4.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Counted(const BlockReport& report);
    void Dismiss();

  private:
    bool running_ = false;
    int32_t blocks_ = 0;
    double money_ = 0.0;
    int64_t experience_ = 0;
    float bestMultiplier_ = 1.0f;
    float shownFor_ = 0.0f;
};

// A bright fill over the experience bar: on a level-up it runs from the share the bar showed up to
// full and fades, so the bar is seen to fill before it starts again. Its object is the fill (an
// Image with a RectSize, drawn over the bar's own fill).
class LevelUpSweep final : public engine::Component {
  public:
    float fullWidth = 400.0f;

    void Update() override;

  private:
    int32_t shownLevel_ = -1;
    float shownShare_ = 0.0f;
    float age_ = -1.0f;
    float from_ = 0.0f;
};

// The toast that says a second Escape quits, shown exactly while a second press would quit.
class ExitToast final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> toast;

    void Update() override;
};

// The menu's quiet line on which keys play (Enter starts, Space raises the shield). It says so once:
// the first series of the run hides it for good. It shows only with the start control: while that is
// hidden (a fight runs) its CanvasGroup is at alpha 0.
class KeysHint final : public engine::Component {
  public:
    void Update() override;
};

// Fades its control (through its CanvasGroup) while a weapon in flight passes behind it, so the
// weapon stays in sight; the control stays usable.
class FadeNearWeapons final : public engine::Component {
  public:
    float fadedAlpha = 0.3f;
    float margin = 60.0f;  // reference pixels around the control's box

    void Update() override;
};

}  // namespace stickguard

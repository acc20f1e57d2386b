/*
 * Turns blocks, level-ups, the start and end of a series and passing weapons into motion and text
 * on the main screen. A block enters through ReportBlock, which hands the same report to the pay
 * popup and to the series counts; the rest works by polling in Update and comparing with the state
 * remembered from earlier frames. The popup and summary components publish themselves through
 * static pointers from Awake to OnDestroy, and a report that finds neither is dropped. The shield
 * control's active flag is the shared sign that a series runs. Popup, pulse and sweep times are
 * ages in seconds, where a negative age means idle.
 */
#include "game/main/HudFeedback.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextLayout.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

PayFeedback* PayFeedback::Instance = nullptr;
SeriesSummary* SeriesSummary::Instance = nullptr;

namespace {

constexpr float kPi = 3.14159265f;
// Reference pixels per world unit: the canvas is 1080 high and the camera shows 10 units.
constexpr float kPixelsPerUnit = 108.0f;

// Reads the control's own active flag, not whether its parents are shown, so hiding a parent panel
// does not end the series here. Without a Game or a shield control the answer is false.
bool SeriesRunning() {
    const Game* game = Game::Instance;
    const engine::GameObject* control = game != nullptr ? game->shieldButton.Get() : nullptr;
    return control != nullptr && control->activeSelf();
}

// The width a label's text takes at the reference scale, tags skipped and <size=N> applied, without
// building its runs: it runs inside the tick, which allocates nothing in steady play.
float MarkupWidth(const engine::Text& label) {
    const engine::TextMeasurer& measurer = engine::TableTextMeasurer();
    const std::string_view text = label.text;
    float size = label.fontSize;
    float width = 0.0f;
    size_t start = 0;
    size_t i = 0;
    // Adds the run of plain text from start up to end at the size in force now. An empty run, as
    // between two adjacent tags, is not measured.
    auto flush = [&](size_t end) {
        if (end > start) width += measurer.Width(text.substr(start, end - start), size, label.bold);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        // A '<' with no '>' after it is not a tag: the loop stops and the last flush measures the
        // remainder, '<' included, as plain text.
        if (close == std::string_view::npos) break;
        // The text before the tag must be measured before the tag can change the size. In
        // "AB<size=40>C" with a font size of 48 and a size unit of 1, AB is measured at 48 and C
        // at 40.
        flush(i);
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with("size=")) {
            std::string_view value = tag.substr(5);
            // Strips the quotes of a value such as "40". The length check keeps a lone quote from
            // making the length negative.
            if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"'))
                value = value.substr(1, value.size() - 2);
            // A value that does not parse, or is zero or negative, leaves the current size in
            // force.
            float parsed = 0.0f;
            if (engine::charconv::from_chars(value.data(), value.data() + value.size(), parsed).ec ==
                    std::errc{} &&
                parsed > 0.0f)
                size = parsed * label.markupSizeUnit;
        } else if (tag == "/size") {
            size = label.fontSize;
        }
        i = close + 1;
        start = i;
    }
    flush(text.size());
    return width;
}

}  // namespace

void ReportBlock(const BlockReport& report) {
    if (PayFeedback::Instance != nullptr) PayFeedback::Instance->Paid(report);
    if (SeriesSummary::Instance != nullptr) SeriesSummary::Instance->Counted(report);
}

// --- HudBacking ---------------------------------------------------------------------------------

void HudBacking::Update() {
    // Folds the texts of all live labels into one number, so a change is noticed without keeping
    // copies of them. The multiplication makes the order count: two labels swapping their texts
    // also changes the result.
    uint64_t revisions = 0;
    bool anyShown = false;
    for (const auto& label : labels) {
        if (const engine::Text* text = label.Get()) {
            revisions = revisions * 1000003u + std::hash<std::string_view>{}(text->text);
            anyShown = anyShown || text->gameObject().activeInHierarchy();
        }
    }
    if (auto* look = gameObject().GetComponent<engine::Image>()) {
        // The plate's designed opacity is taken once, before the first hide can overwrite it with
        // 0; the initial -1 means not taken yet. From then on this value is what a shown plate
        // returns to.
        if (plateAlpha_ < 0.0f) plateAlpha_ = look->color.a;
        const float alpha = anyShown ? plateAlpha_ : 0.0f;
        if (look->color.a != alpha) look->color.a = alpha;
    }
    // Visibility is settled above this exit because a label can appear or vanish with its text
    // unchanged. The measuring below runs only when a text changes, so a label that merely moves
    // does not shift the plate until then.
    if (revisions == shownRevisions_) return;
    shownRevisions_ = revisions;

    auto* plate = gameObject().GetComponent<engine::RectSize>();
    if (plate == nullptr) return;
    // The ink's extent along the row: a left-aligned text runs from its box's left edge, a
    // right-aligned one ends at its box's right edge, so labels stacked or side by side both fit.
    float widest = 0.0f;
    // Start values beyond any real edge, so the first label with ink sets both.
    float inkLeft = 1e9f;
    float inkRight = -1e9f;
    engine::TextAlign align = engine::TextAlign::Left;
    for (const auto& label : labels) {
        const engine::Text* text = label.Get();
        if (text == nullptr) continue;
        const engine::GameObject& object = text->gameObject();
        // A swelling label holds its aligned edge where it is (its box grows with the scale about
        // a centre moved to match), so the edges are found the same mid-swell as at rest.
        const float scale = std::abs(object.transform.scale.x);
        // The swelling label is counted at its peak width all the time: 200 pixels of text reserve
        // 224, at rest as well as mid-swell.
        const float width = MarkupWidth(*text) * (text == swelling.Get() ? kCashSwellPeak : 1.0f);
        widest = std::max(widest, width);
        const auto* box = object.GetComponent<engine::RectSize>();
        const float half = box != nullptr ? box->width * 0.5f * scale : 0.0f;
        const float boxLeft = object.transform.position.x - half;
        const float boxRight = object.transform.position.x + half;
        // The last live label's alignment stands for the whole group when the plate is sized and
        // placed below.
        align = text->align;
        // An empty label has no ink, so its box must not stretch the extent. Its alignment has
        // already been taken.
        if (width <= 0.0f) continue;
        inkLeft = std::min(inkLeft, align == engine::TextAlign::Right ? boxRight - width : boxLeft);
        inkRight = std::max(inkRight, align == engine::TextAlign::Right ? boxRight : boxLeft + width);
    }
    // With no ink at all the edges still hold their start values, so the plate keeps its previous
    // size and place.
    if (widest <= 0.0f) return;
    // Two left-aligned labels starting at 100 with widths 80 and 120 span 100 to 220. With a
    // padding of 24 the plate is 168 wide and centred at 160, covering 76 to 244.
    plate->width = (align == engine::TextAlign::Center ? widest : inkRight - inkLeft) + 2.0f * padding;
    // A centred label keeps its centre; the others keep the edge they are aligned to.
    if (align == engine::TextAlign::Right) {
        gameObject().transform.position.x = inkRight + padding - plate->width * 0.5f;
    } else if (align == engine::TextAlign::Left) {
        gameObject().transform.position.x = inkLeft - padding + plate->width * 0.5f;
    }
}

// --- PayFeedback --------------------------------------------------------------------------------

void PayFeedback::Awake() {
    Instance = this;
}

void PayFeedback::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a successor that has already
    // registered stays reachable.
    if (Instance == this) Instance = nullptr;
}

void PayFeedback::Start() {
    // A few popups made once and reused, so a block allocates nothing.
    for (int i = 0; i < kPopups; ++i) {
        engine::GameObject* popup = scene().CreateObject("payPopup", &gameObject());
        popup->AddComponent<engine::RectSize>(520.0f, 80.0f);
        popup->AddComponent<engine::CanvasGroup>();
        // On its own plate, like the rest of the interface's numbers, so it reads on any sky.
        auto* plate = popup->AddComponent<engine::Image>();
        plate->color = engine::Color{0.11f, 0.11f, 0.12f, 0.8f};
        plate->cornerRadius = 24.0f;
        plate->raycastTarget = false;
        auto* text = popup->AddComponent<engine::Text>();
        // Room for the whole text is reserved up front, here and in buffer_, so that writing an
        // amount during play need not grow the string.
        text->text.reserve(64);
        text->fontSize = fontSize;
        text->bold = true;
        text->shadow = true;
        text->color = engine::Color::Hex("#f5b700");
        text->minPixelSize = 14.0f;
        popup->SetActive(false);
        // An age of -1 marks the popup as free for FreeOrOldest.
        popups_.push_back({popup, {}, -1.0f});
    }
    buffer_.reserve(64);
}

RisingPopup& FreeOrOldest(std::vector<RisingPopup>& popups) {
    RisingPopup* chosen = &popups.front();
    for (RisingPopup& popup : popups) {
        if (popup.age < 0.0f) return popup;
        if (popup.age > chosen->age) chosen = &popup;
    }
    return *chosen;
}

void PayFeedback::Paid(const BlockReport& report) {
    const Game* game = Game::Instance;
    // The list is empty until Start has run, and FreeOrOldest needs at least one entry.
    if (game == nullptr || popups_.empty()) return;
    Popup* chosen = &FreeOrOldest(popups_);
    engine::GameObject* popup = chosen->object.Get();
    if (popup == nullptr) return;
    auto* text = popup->GetComponent<engine::Text>();
    buffer_.assign("+");
    buffer_ += game->FormatCashNumber(report.paid, false);
    if (report.doubled) buffer_ += " <color=white>x2</color>";
    text->SetText(buffer_);
    // Measured after the text is set, with 20 pixels of plate on each side. The colour tags around
    // "x2" add no width.
    const float width = MarkupWidth(*text) + 40.0f;
    popup->GetComponent<engine::RectSize>()->width = width;
    // From just above the shield, in the view the camera returns to once the weapon is gone, and
    // wholly on the canvas.
    const float reach = 960.0f - width * 0.5f - 16.0f;
    // The centre is held so that half the width plus 16 pixels stays inside the 960 on either
    // side: a popup 300 wide stays within 794 of the middle. The height is capped at 280, which
    // leaves room above for the rise.
    const engine::Vec2 start{std::clamp(report.at.x * kPixelsPerUnit, -reach, reach),
                             std::min((report.at.y + 1.1f) * kPixelsPerUnit, 540.0f - 260.0f)};
    popup->transform.position = {start.x, start.y, 0.0f};
    if (auto* group = popup->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    popup->SetActive(true);
    chosen->start = start;
    chosen->age = 0.0f;
    // Starts the money display's swell, or restarts it if one is under way.
    pulseAge_ = 0.0f;
}

void PayFeedback::Update() {
    const float dt = scene().time().deltaTime;
    for (Popup& popup : popups_) {
        engine::GameObject* object = popup.object.Get();
        if (object == nullptr || popup.age < 0.0f) continue;
        popup.age += dt;
        const float t = std::clamp(popup.age / seconds, 0.0f, 1.0f);
        // Rises fast and then slows: halfway through its life the popup has covered 0.75 of the
        // distance, 90 of 120 pixels. It stays opaque until 0.6 of its life and is at half opacity
        // at 0.8.
        const float rise = 1.0f - (1.0f - t) * (1.0f - t);
        object->transform.position = {popup.start.x, popup.start.y + riseDistance * rise, 0.0f};
        if (auto* group = object->GetComponent<engine::CanvasGroup>())
            group->alpha = t < 0.6f ? 1.0f : (1.0f - t) / 0.4f;
        if (popup.age >= seconds) {
            object->SetActive(false);
            popup.age = -1.0f;
        }
    }

    // The money display swells briefly and settles, its left edge held where it is.
    engine::Text* cash = cashLabel.Get();
    if (cash == nullptr) return;
    engine::GameObject& object = cash->gameObject();
    // The resting place is recorded once, before any pulse has moved the label. Each pulse frame
    // is computed from it, not from the current position, so offsets do not add up.
    if (!cashPlaced_) {
        cashRest_ = object.transform.position;
        cashPlaced_ = true;
    }
    if (pulseAge_ < 0.0f) return;
    constexpr float kPulseSeconds = 0.25f;
    pulseAge_ += dt;
    const float t = std::min(1.0f, pulseAge_ / kPulseSeconds);
    // Half a sine wave: scale 1 at the start, the peak of 1.12 at 0.125 seconds, and back to 1 at
    // the end.
    const float scale = 1.0f + (kCashSwellPeak - 1.0f) * std::sin(t * kPi);
    const auto* box = object.GetComponent<engine::RectSize>();
    const float half = box != nullptr ? box->width * 0.5f : 0.0f;
    object.transform.scale = {scale, scale};
    // Scaling works about the centre, so the centre moves right by half the growth. A box 400 wide
    // at 1.12 gains 24 on each side; moving it by 24 keeps the left edge still.
    object.transform.position = {cashRest_.x + (scale - 1.0f) * half, cashRest_.y, cashRest_.z};
    if (t >= 1.0f) pulseAge_ = -1.0f;
}

// --- SeriesSummary ------------------------------------------------------------------------------

void SeriesSummary::Awake() {
    Instance = this;
}

void SeriesSummary::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Only adds up; the card's labels are written once, when the series ends.
void SeriesSummary::Counted(const BlockReport& report) {
    ++blocks_;
    money_ += report.paid;
    experience_ += report.experience;
}

void SeriesSummary::Dismiss() {
    if (engine::GameObject* card = panel.Get()) card->SetActive(false);
}

void SeriesSummary::Update() {
    const bool running = SeriesRunning();
    const Game* game = Game::Instance;
    // Acts on the change from stopped to running, so the totals survive after a loss until the
    // next series begins.
    if (running && !running_) {
        // A new series: the last one's summary goes, the counts start again.
        Dismiss();
        blocks_ = 0;
        money_ = 0.0;
        experience_ = 0;
        bestMultiplier_ = 1.0f;
    }
    // Sampled each frame of the series because the multiplier can change during it: 1, 1.5, then
    // 1.2 gives 1.5. The floor is the 1 set at the start.
    if (running && game != nullptr) bestMultiplier_ = std::max(bestMultiplier_, game->weaponGainMultipler);
    // The frame in which the shield control goes off is the end of the series. This must come
    // before running_ is updated below, or the change would be lost.
    if (!running && running_ && game != nullptr) {
        const platform::Localization& text = LocalizationOf(scene());
        auto write = [](const engine::Ref<engine::Text>& label, const std::string& value) {
            if (engine::Text* target = label.Get()) target->SetText(value);
        };
        write(blocksLabel, text.Text("summaryBlocks") + " " + std::to_string(blocks_));
        write(moneyLabel, text.Text("summaryMoney") + " +" + game->FormatCashNumber(money_, false));
        write(experienceLabel, text.Text("summaryExperience") + " +" + std::to_string(experience_));
        write(multiplierLabel, text.Text("summaryMultiplier") + " " + MultiplierText(bestMultiplier_));
        if (engine::GameObject* card = panel.Get()) card->SetActive(true);
        shownFor_ = 0.0f;
    }
    running_ = running;
    engine::GameObject* card = panel.Get();
    // The clock runs only while the card is up and no series runs, so a card dismissed early needs
    // no further handling.
    if (card != nullptr && card->activeSelf() && !running) {
        shownFor_ += scene().time().deltaTime;
        if (shownFor_ >= seconds) Dismiss();
    }
}

// --- LevelUpSweep -------------------------------------------------------------------------------

void LevelUpSweep::Update() {
    const PlayerStatsInstance* record = PlayerStats::Instance;
    auto* box = gameObject().GetComponent<engine::RectSize>();
    auto* look = gameObject().GetComponent<engine::Image>();
    if (record == nullptr || box == nullptr || look == nullptr) return;
    // The starting level of -1 keeps the first frame from counting as a level-up, and a level that
    // drops does not start a sweep. The share used is the one from before the level-up, as it is
    // refreshed only while idle.
    if (shownLevel_ >= 0 && record->playerLevel > shownLevel_) {
        age_ = 0.0f;
        from_ = shownShare_;
    }
    shownLevel_ = record->playerLevel;
    if (age_ < 0.0f) {
        // Idle: remember what the bar shows, so a level-up runs on from there.
        shownShare_ = record->experienceForNextLevel > 0
                          ? std::clamp(static_cast<float>(record->actualExperience) /
                                           static_cast<float>(record->experienceForNextLevel),
                                       0.0f, 1.0f)
                          : 1.0f;
        if (look->color.a != 0.0f) look->color.a = 0.0f;
        return;
    }
    constexpr float kRun = 0.35f;  // seconds up to full
    constexpr float kFade = 0.35f;
    age_ += scene().time().deltaTime;
    const float run = std::min(1.0f, age_ / kRun);
    // Covers what is left of the bar, fast at first. From 0.6, halfway through the run gives 0.6 +
    // 0.4 * 0.75 = 0.9.
    const float share = from_ + (1.0f - from_) * (1.0f - (1.0f - run) * (1.0f - run));
    box->width = fullWidth * share;
    // Keeps the left edge at minus half the full width while the fill grows: at 360 of 400 the
    // centre is at -20 and the edge at -200.
    gameObject().transform.position.x = -fullWidth * 0.5f + box->width * 0.5f;
    look->color.a = age_ < kRun ? 1.0f : std::max(0.0f, 1.0f - (age_ - kRun) / kFade);
    if (age_ >= kRun + kFade) age_ = -1.0f;
}

// --- ExitToast ----------------------------------------------------------------------------------

void ExitToast::Update() {
    engine::GameObject* shown = toast.Get();
    if (shown == nullptr || Game::Instance == nullptr) return;
    const bool armed = Game::Instance->exitPush >= 1;
    shown->SetActive(armed);
}

// --- KeysHint ------------------------------------------------------------------------------------

void KeysHint::Update() {
    if (SeriesRunning()) {
        // Nothing here switches the object back on, which makes this the lasting hide. The passing
        // one below goes through alpha instead.
        gameObject().SetActive(false);
        return;
    }
    // It speaks of the start control: while that is hidden (a fight runs), so is the line.
    const engine::GameObject* start = Game::Instance != nullptr ? Game::Instance->startButton.Get() : nullptr;
    // Without a start control to follow, the line stays visible.
    const float alpha = start == nullptr || start->activeInHierarchy() ? 1.0f : 0.0f;
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>();
        group != nullptr && group->alpha != alpha)
        group->alpha = alpha;
}

// --- FadeNearWeapons ----------------------------------------------------------------------------

void FadeNearWeapons::Update() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    const auto* box = gameObject().GetComponent<engine::RectSize>();
    if (group == nullptr || box == nullptr) return;
    const engine::Vec3 at = gameObject().transform.position;
    const engine::Vec3 camera = scene().camera().position;
    bool near = false;
    for (const auto& root : scene().roots()) {
        if (root->name != "weapon" || !root->activeInHierarchy() || root->IsDestroyed()) continue;
        // Weapon positions become pixels from the camera's centre, to compare with the control's
        // place on the canvas. A weapon 3 units to the right is at 324, near a control at 300 that
        // is 100 wide, since 24 is within 50 + 60.
        const float x = (root->transform.position.x - camera.x) * kPixelsPerUnit;
        const float y = (root->transform.position.y - camera.y) * kPixelsPerUnit;
        near = near || (std::abs(x - at.x) <= box->width * 0.5f + margin &&
                        std::abs(y - at.y) <= box->height * 0.5f + margin);
    }
    const float target = near ? fadedAlpha : 1.0f;
    // Opacity moves by at most 12 per second, so a fade from 1 to 0.3 takes about 0.06 seconds.
    // The min and max below stop it exactly at the target.
    const float step = scene().time().deltaTime * 12.0f;
    group->alpha =
        group->alpha < target ? std::min(target, group->alpha + step) : std::max(target, group->alpha - step);
}

}  // namespace stickguard

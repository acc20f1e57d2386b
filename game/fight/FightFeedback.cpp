/*
 * Turns the controller's state into moving numbers, bars and labels by polling it each frame,
 * without the controller knowing of it. Update first ages the popups in flight, then compares the
 * serial of the last blow with the one already shown and starts a popup for a new blow, then
 * refreshes bars, speed buttons and step text. Each of these keeps a copy of what it last drew and
 * skips the work while that is unchanged; OnEnable spoils the copies of the bars and the speed
 * mark to force a redraw. The result panel instead sets its look once, when it is enabled.
 */
#include "game/fight/FightFeedback.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/fight/Enemy.h"
#include "game/fight/FightManagear.h"
#include "game/main/GameText.h"
#include "game/state/PlayerStats.h"

namespace stickguard {
namespace {

// Must equal the health StartBattle gives the player, which is a separate constant in
// FightManagear.cpp. With 600 points left the bar shows a share of 0.6.
constexpr int32_t kPlayerStartHealth = 1000;
constexpr int kLadderSteps = 17;
const engine::Color kPlayerHurt = engine::Color::Hex("#e5484d");
const engine::Color kEnemyHurt = engine::Color::Hex("#f5b700");
const engine::Color kBlocked = engine::Color::Hex("#8ec5ff");
const engine::Color kSpeedOn = engine::Color::Hex("#f5b700");
const engine::Color kSpeedOff = engine::Color::Hex("#1d1d1f");
const engine::Color kCaptionOn = engine::Color::Hex("#1d1d1f");
const engine::Color kCaptionOff = engine::Color::Hex("#fbf7ef");

}  // namespace

void FightFeedback::Start() {
    // A few popups made once and reused: a blow allocates nothing.
    for (int i = 0; i < kPopups; ++i) {
        engine::GameObject* popup = scene().CreateObject("fightPopup", &gameObject());
        popup->AddComponent<engine::RectSize>(560.0f, 90.0f);
        popup->AddComponent<engine::CanvasGroup>();
        auto* text = popup->AddComponent<engine::Text>();
        // More than the 32-byte buffer Update formats a number into, so the number popups fit the
        // reserved room.
        text->text.reserve(48);
        text->fontSize = 64.0f;
        text->bold = true;
        text->shadow = true;
        text->minPixelSize = 16.0f;
        popup->SetActive(false);
        // An age below zero marks a popup as free, and Update passes over it.
        popups_.push_back({popup, {}, -1.0f});
    }
    // Takes over the current serial, so a blow struck before this point is not announced as new.
    if (const FightManagear* controller = fight.Get()) shownBlow_ = controller->lastBlow().serial;
}

void FightFeedback::OnEnable() {
    // A new fight: no number of the last one is still rising, the bars start full.
    for (Popup& popup : popups_) {
        if (engine::GameObject* object = popup.object.Get()) object->SetActive(false);
        popup.age = -1.0f;
    }
    // Resetting shownBlow_ here would replay the last fight's final blow: the controller's serial
    // runs on from fight to fight.
    barPlayer_ = barEnemy_ = -1;
    markedScale_ = -1.0f;
}

void FightFeedback::Show(bool atPlayer, std::string_view text, engine::Color colour) {
    if (popups_.empty()) return;
    Popup* chosen = &FreeOrOldest(popups_);
    engine::GameObject* object = chosen->object.Get();
    if (object == nullptr) return;
    auto* label = object->GetComponent<engine::Text>();
    label->SetText(text);
    label->color = colour;
    // Copied into the popup, because Update computes each position from this fixed start plus the
    // rise, not from the previous frame's position.
    chosen->start = atPlayer ? playerAt : enemyAt;
    chosen->age = 0.0f;
    object->transform.position = {chosen->start.x, chosen->start.y, 0.0f};
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
    // Shown last, after text, colour, place and alpha are set, so a reused popup does not appear
    // with its former content.
    object->SetActive(true);
}

void FightFeedback::WriteBars() {
    const FightManagear* controller = fight.Get();
    const Enemy* enemy = Enemy::Instance;
    if (controller == nullptr || enemy == nullptr) return;
    // A new object id means a new enemy, whose health at this first sight counts as full. The
    // lower bound of 1 keeps the division in fill from dividing by zero.
    if (enemy->gameObject().Id() != enemyId_) {
        enemyId_ = enemy->gameObject().Id();
        enemyStart_ = std::max(enemy->healthPoints, int32_t{1});
        barEnemy_ = -1;
    }
    auto fill = [this](const engine::Ref<engine::RectSize>& bar, int32_t health, int32_t full,
                       int32_t& shown) {
        engine::RectSize* box = bar.Get();
        if (box == nullptr || health == shown) return;
        // Read once, before the first resize, since afterwards the box holds the shortened width.
        // Both bars share the value, so their tracks must be equally wide.
        if (barWidth_ < 0.0f) barWidth_ = box->width;
        shown = health;
        // With a track 400 wide and 250 of 1000 points, share is 0.25, the width becomes 100 and x
        // becomes (100 - 400) / 2 = -150: the centred box still begins at -200, the track's left
        // end.
        const float share = std::clamp(static_cast<float>(health) / static_cast<float>(full), 0.0f, 1.0f);
        box->width = barWidth_ * share;
        // Held at the track's left end.
        box->gameObject().transform.position.x = (box->width - barWidth_) * 0.5f;
        box->gameObject().SetActive(share > 0.0f);
    };
    fill(playerBar, controller->playerHealth, kPlayerStartHealth, barPlayer_);
    fill(enemyBar, enemy->healthPoints, enemyStart_, barEnemy_);
}

void FightFeedback::MarkSpeed() {
    const float scale = scene().time().timeScale;
    // Exact float comparison works here because ChangeTimeScale converts whole numbers and LoseWin
    // sets 1.0f. At scale 2 the button with index 1 lights up.
    if (scale == markedScale_) return;
    markedScale_ = scale;
    for (size_t i = 0; i < speedButtons.size(); ++i) {
        engine::GameObject* button = speedButtons[i].Get();
        if (button == nullptr) continue;
        const bool on = static_cast<float>(i + 1) == scale;
        if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? kSpeedOn : kSpeedOff;
        if (auto* caption = button->GetComponentInChildren<engine::Text>(true))
            caption->color = on ? kCaptionOn : kCaptionOff;
    }
}

void FightFeedback::Update() {
    const FightManagear* controller = fight.Get();
    if (controller == nullptr) return;
    const float dt = scene().time().deltaTime;
    for (Popup& popup : popups_) {
        engine::GameObject* object = popup.object.Get();
        if (object == nullptr || popup.age < 0.0f) continue;
        popup.age += dt;
        const float t = std::clamp(popup.age / seconds, 0.0f, 1.0f);
        // Fast at first, then slowing: at t = 0.5 the rise is 1 - 0.25 = 0.75, or 52.5 of the
        // default 70 units. The swell below starts at 1.35 and is back to 1 at t = 0.12.
        const float rise = 1.0f - (1.0f - t) * (1.0f - t);
        // A short swell as it appears, then it rises and fades.
        const float swell = t < 0.12f ? 1.0f + 0.35f * (1.0f - t / 0.12f) : 1.0f;
        object->transform.position = {popup.start.x, popup.start.y + riseDistance * rise, 0.0f};
        object->transform.scale = {swell, swell};
        // Opaque up to t = 0.65, then linear to nothing: t = 0.825 gives 0.175 / 0.35 = 0.5. Both
        // branches meet at 1, so there is no jump.
        if (auto* group = object->GetComponent<engine::CanvasGroup>())
            group->alpha = t < 0.65f ? 1.0f : (1.0f - t) / 0.35f;
        if (popup.age >= seconds) {
            object->SetActive(false);
            popup.age = -1.0f;
        }
    }

    const BlowReport& blow = controller->lastBlow();
    // The serial tells two blows of equal damage apart, which comparing the other values could
    // not.
    if (blow.serial != shownBlow_) {
        shownBlow_ = blow.serial;
        const bool atPlayer = !blow.byPlayer;
        // Blocked is set by EnemyBlow alone, so the word belongs over the player.
        if (blow.blocked) {
            Show(true, LocalizationOf(scene()).Text("fightBlocked"), kBlocked);
        } else {
            // The longest text, "-2147483647 x2", takes 14 characters. The controller reports
            // damage of at least 0, so the minus sign in the format is not doubled.
            char buffer[32];
            const int length =
                std::snprintf(buffer, sizeof buffer, blow.critical ? "-%d x2" : "-%d", blow.damage);
            Show(atPlayer, std::string_view(buffer, static_cast<size_t>(std::max(length, 0))),
                 atPlayer ? kPlayerHurt : kEnemyHurt);
        }
    }
    WriteBars();
    MarkSpeed();

    if (engine::Text* step = stepText.Get()) {
        const uint64_t revision = LocalizationOf(scene()).Revision();
        const int32_t shownStep = PlayerStats::Instance != nullptr ? PlayerStats::Instance->actualEnemy : 0;
        // The revision is compared as well as the step, so the label is rewritten when the texts
        // change while the step stays.
        if (revision != stepRevision_ || shownStep != shownStep_) {
            stepRevision_ = revision;
            shownStep_ = shownStep;
            char buffer[96];
            const std::string& word = LocalizationOf(scene()).Text("fightStep");
            const int length =
                std::snprintf(buffer, sizeof buffer, "%s %d/%d", word.c_str(), shownStep + 1, kLadderSteps);
            step->SetText(std::string_view(buffer, static_cast<size_t>(std::max(length, 0))));
        }
    }
}

// Relies on LoseWin storing the result before it activates the panel. A result that matches no row
// leaves picture, colour and hint as they were.
void FightResultPanel::OnEnable() {
    const FightManagear* controller = fight.Get();
    if (controller == nullptr) return;
    struct Look {
        const char* result;
        const char* badge;
        const char* colour;
        const char* hint;
    };
    // The first column must match the keys LoseWin stores, letter for letter.
    static constexpr Look kLooks[] = {{"win", "result_win", "#f5b700", "fightWinHint"},
                                      {"winlastbattle", "result_champion", "#8b5cf6", "fightChampionHint"},
                                      {"lose", "result_lose", "#e5484d", "fightLoseHint"},
                                      {"draw", "result_draw", "#2f80ed", "fightDrawHint"}};
    for (const Look& look : kLooks) {
        if (controller->lastResult() != look.result) continue;
        if (engine::Image* picture = badge.Get()) picture->sprite = look.badge;
        if (engine::Image* strip = band.Get()) strip->color = engine::Color::Hex(look.colour);
        if (engine::Text* line = hint.Get()) line->SetText(LocalizationOf(scene()).Text(look.hint));
    }
}

}  // namespace stickguard

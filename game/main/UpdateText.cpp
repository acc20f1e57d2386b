/*
 * Writes idle gain, click gain and money to their labels, skipping a label whose value, identity
 * and text are unchanged.
 */
#include "game/main/UpdateText.h"

#include "engine/core/BitCast.h"
#include "game/main/Game.h"
#include "game/state/PlayerStats.h"

namespace stickguard {

void UpdateText::Update() {
    // The slots 0 to 2 are indexed without a further check, so a shorter list must stop here.
    if (cash.size() < 3 || PlayerStats::Instance == nullptr || Game::Instance == nullptr) return;
    const PlayerStatsInstance& record = *PlayerStats::Instance;
    const Game& game = *Game::Instance;

    auto write = [&](size_t slot, double amount, std::string_view unit) {
        engine::Text* label = cash[slot].Get();
        if (label == nullptr) return;
        const uint64_t bits = engine::BitCast<uint64_t>(amount);
        Shown& shown = shown_[slot];
        const engine::ObjectId object = label->gameObject().Id();
        if (shown.label == label && shown.object == object && shown.bits == bits &&
            label->text == shown.written)
            return;
        shown.label = label;
        shown.object = object;
        shown.bits = bits;
        shown.written = game.FormatCashNumber(amount, false);
        // The unit joins the remembered string because the comparison above is made with the
        // label's whole text, markup included.
        shown.written += unit;
        label->SetText(shown.written);
    };
    write(0, record.idleGain, "<size='10'>/s </size>");
    write(1, record.clickGain, "<size='10'>/c </size>");
    write(2, record.playerCash, "");
}

}  // namespace stickguard

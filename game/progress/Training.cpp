/*
 * Takes a training mission from its button to its payout, with PlayerStats as the shared state.
 * ShowTrainingPanel copies a mission into ItemBuyHandle, StartTraining turns that copy into an end
 * second, a mission index and a running flag, and Step compares that end with the clock until the
 * mission with the matching index clears the run and pays. TrainingBoard steps the hidden
 * missions, writes the running line and announces a finished run. Prepare has to scale a mission's
 * experience before anything shows or pays it.
 */
#include "game/progress/Training.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/main/GameText.h"
#include "game/shop/ItemBuyHandle.h"
#include "game/state/OtherUpgrades.h"
#include "game/state/PlayerStats.h"

namespace stickguard {
namespace {

// This entry of actualItemLevel rises when a mission's last run is started, and Step compares it
// with missionID to open the missions in order.
constexpr size_t kItemLevelTrainingSlot = 5;

// A record with a shorter list reads as 0, the same as no progress.
int32_t Slot(const std::vector<int32_t>& values, size_t slot) {
    return slot < values.size() ? values[slot] : 0;
}

// The game's clock (GetActualTime) stops at the last 32-bit second; an end past it would never come.
int64_t ReachableEnd(int64_t end) {
    return std::min<int64_t>(end, std::numeric_limits<int32_t>::max());
}

bool ValidMission(const std::vector<int32_t>& done, int64_t index) {
    return index >= 0 && static_cast<size_t>(index) < done.size();
}

std::string WholeNumber(double value) {
    return std::to_string(static_cast<int64_t>(std::llround(value)));
}

}  // namespace

std::string TrainingCountdownText(int64_t seconds) {
    // Dropping the sign lets a span count the same before and after the end. For 7500 seconds,
    // hours is 2 and 300 / 60 leaves 5 minutes, giving 2:05H; leftover seconds are cut, so 59
    // gives 0:00H.
    const int64_t span = seconds < 0 ? -seconds : seconds;
    const int64_t hours = span / 3600;
    const int64_t minutes = (span % 3600) / 60;
    return std::to_string(hours) + (minutes >= 10 ? ":" : ":0") + std::to_string(minutes) + "H";
}

std::string TrainingRunningText(int64_t seconds) {
    const int64_t span = seconds < 0 ? -seconds : seconds;
    // Exactly 3600 still takes the hour form, 1:00H; 605 gives 605 / 60 = 10 and a rest of 5, so
    // 10:05.
    if (span >= 3600) return TrainingCountdownText(span);
    const int64_t rest = span % 60;
    return std::to_string(span / 60) + (rest >= 10 ? ":" : ":0") + std::to_string(rest);
}

void Training::Awake() {
    Prepare();
}

void Training::Prepare() {
    // Awake, Step and TrainingBoard::Awake all call this, in whichever order they come. Without
    // the guard each call would multiply givedEXP again.
    if (prepared_) return;
    prepared_ = true;
    missionButton = gameObject().GetComponent<engine::Button>();
    if (engine::Button* button = missionButton.Get()) {
        buttonText = button->gameObject().GetComponentInChildren<engine::Text>(true);
    }
    const int32_t v = PlayerStats::Instance != nullptr
                          ? OtherUpgradeLevel(*PlayerStats::Instance, OtherUpgrade::TrainingExperience)
                          : 0;
    // The integer division raises the factor only at every fourth level: levels 1 to 3 give 1,
    // level 4 gives 2, level 8 gives 3. A mission with 12 experience thus gives 24 at level 4.
    if (v >= 1) {
        // Held within 32 bits, so a damaged record cannot turn the experience negative.
        const int64_t scaled = static_cast<int64_t>(givedEXP) * (v / 4 + 1);
        givedEXP = static_cast<int32_t>(std::min<int64_t>(scaled, std::numeric_limits<int32_t>::max()));
    }
}

void Training::Update() {
    Step();
}

void Training::Step() {
    const uint64_t frame = scene().time().frameCount;
    // Both the mission's own Update and the board can reach this in one frame, for instance when
    // the list is opened or closed in between. The starting value UINT64_MAX lets frame 0 through.
    if (frame == lastStepFrame_) return;
    lastStepFrame_ = frame;
    Prepare();
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    engine::Button* button = missionButton.Get();
    engine::Text* label = buttonText.Get();
    auto setText = [label](std::string_view text) {
        if (label != nullptr) label->SetText(text);
    };
    // A run takes precedence over the level and run-count checks below, so every mission shows the
    // countdown, even one that is locked or at its maximum. If this call ends the run, the button
    // gets its normal label and state at a later step.
    if (r.trainingInProgress) {
        if (button != nullptr) button->interactable = false;
        UpdateMissionProgress();
        return;
    }
    if (r.playerLevel < unlockLevel) {
        setText(game->TranslateText("level") + " " + std::to_string(unlockLevel));
        if (button != nullptr) button->interactable = false;
        return;
    }
    const int32_t done =
        ValidMission(r.trainingDone, missionID) ? r.trainingDone[static_cast<size_t>(missionID)] : 0;
    if (done >= maxLevel) {
        setText("MAX");
        if (button != nullptr) button->interactable = false;
        return;
    }
    setText(game->TranslateText("train"));
    // Mission 0 passes with the slot at 0, while mission 2 needs it at 2. When the check fails,
    // interactable keeps the value it had.
    if (Slot(r.actualItemLevel, kItemLevelTrainingSlot) >= missionID && button != nullptr)
        button->interactable = true;
}

void Training::ShowTrainingPanel() {
    Game* game = Game::Instance;
    ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (game == nullptr || h == nullptr || PlayerStats::Instance == nullptr) return;
    // StartTraining reads these copies and not its own fields, so it starts the mission shown
    // last, whichever Training object the start button calls.
    h->trainingTime = trainingTimeInSeconds;
    h->attack = givedAttack;
    h->defense = givedDefense;
    h->trainingEXP = givedEXP;
    h->itemIndex = missionID;
    h->maxUpgradeLevel = maxLevel;
    engine::GameObject* panel = game->trainingPanel.Get();
    if (panel == nullptr) return;
    std::vector<engine::Text*> labels;
    panel->GetComponentsInChildren(labels, true);
    const std::vector<int32_t>& done = PlayerStats::Instance->trainingDone;
    const int32_t runs = ValidMission(done, h->itemIndex) ? done[static_cast<size_t>(h->itemIndex)] : 0;
    // The labels are told apart only by their order in the panel: the first takes the time, the
    // second the gains and the run count. The time is cut to whole minutes, so 90 seconds shows
    // 1M.
    if (labels.size() > 0) {
        labels[0]->SetText(game->TranslateText("trainingtime") + " " + std::to_string(h->trainingTime / 60) +
                           "M");
    }
    if (labels.size() > 1) {
        labels[1]->SetText("+" + WholeNumber(h->attack) + " " + game->TranslateText("attack") + " +" +
                           WholeNumber(h->defense) + " " + game->TranslateText("defense") + " +" +
                           std::to_string(h->trainingEXP) + " EXP <color='white'>" + std::to_string(runs) +
                           "/" + std::to_string(h->maxUpgradeLevel) + "</color>");
    }
    panel->SetActive(true);
}

void Training::StartTraining() {
    Game* game = Game::Instance;
    ItemBuyHandle* h = ItemBuyHandle::Instnace;
    if (game == nullptr || h == nullptr || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    // A second start would overwrite the end second and index of the run under way.
    if (r.trainingInProgress) return;
    // The index is used unchecked on trainingDone further down, so it has to be tested before the
    // record changes.
    if (!ValidMission(r.trainingDone, h->itemIndex)) {
        engine::LogWarning("no training mission " + std::to_string(h->itemIndex) + " to start");
        return;
    }
    // The end second is formed in 64 bits (a 32-bit sum would wrap near 2038 and end the run at once)
    // and held at the clock's last second, which the clock never passes.
    r.leftTrainingTime = ReachableEnd(static_cast<int64_t>(game->GetActualTime()) + h->trainingTime);
    r.trainingIndexInProgress = h->itemIndex;
    r.trainingInProgress = true;
    // A run disables every mission button; do it now rather than at the next frame, so that a click
    // still handled in this one (the second half of a double click on the start button, landing on the
    // mission row beneath it) cannot show another mission over the running one.
    if (engine::GameObject* list = gameObject().parent()) {
        for (Training* mission : list->GetComponentsInChildren<Training>(true)) {
            if (engine::Button* button = mission->missionButton.Get()) button->interactable = false;
        }
    }
    if (engine::GameObject* panel = game->trainingPanel.Get()) panel->SetActive(false);
    // The run being started is counted only when it ends, so one below the maximum marks the last
    // one: with 5 runs allowed and 4 done, this start raises the slot. The next mission still
    // waits for the end, because Step returns early while a run is on.
    if (r.trainingDone[static_cast<size_t>(h->itemIndex)] >= h->maxUpgradeLevel - 1) {
        if (r.actualItemLevel.size() <= kItemLevelTrainingSlot)
            r.actualItemLevel.resize(kItemLevelTrainingSlot + 1);
        r.actualItemLevel[kItemLevelTrainingSlot] =
            engine::SaturatingAdd(r.actualItemLevel[kItemLevelTrainingSlot], int32_t{1});
    }
}

void Training::UpdateMissionProgress() {
    Game* game = Game::Instance;
    if (game == nullptr || PlayerStats::Instance == nullptr) return;
    PlayerStatsInstance& r = *PlayerStats::Instance;
    const int64_t now = game->GetActualTime();
    // The stored end may be any 64-bit value: the difference and its size hold at the limits, and an
    // end past the clock's last second comes at that second.
    const int64_t since = engine::SaturatingSub(now, ReachableEnd(r.leftTrainingTime));
    // since is negative before the end and zero or more from the end on; timePass keeps only the
    // distance.
    timePass = since < 0 ? engine::SaturatingSub(int64_t{0}, since) : since;
    // These are the minutes within the hour, negated: 3725 leaves 125, and 125 / -60 gives -2.
    timeLeft = (timePass % 3600) / -60;
    // Only the mission whose index is in the record may end the run, since the gains paid below
    // are its own fields. The others go on showing the distance, even past the end.
    if (since < 0 || missionID != r.trainingIndexInProgress) {
        if (engine::Text* label = buttonText.Get()) label->SetText(TrainingCountdownText(timePass));
        return;
    }
    // With the run cleared here it pays once: missions stepped later in this frame find no run and
    // go back to their usual label.
    r.leftTrainingTime = 0;
    r.trainingInProgress = false;
    r.trainingIndexInProgress = -1;
    if (ValidMission(r.trainingDone, missionID)) {
        int32_t& done = r.trainingDone[static_cast<size_t>(missionID)];
        done = engine::SaturatingAdd(done, int32_t{1});
    }
    r.basicAttack += givedAttack;
    r.basicDefense += givedDefense;
    r.actualExperience = engine::SaturatingAdd(r.actualExperience, givedEXP);
    game->LevelUp();
}

void TrainingBoard::Awake() {
    for (const engine::Ref<Training>& mission : missions) {
        if (Training* training = mission.Get()) training->Prepare();
    }
}

void TrainingBoard::Update() {
    if (PlayerStats::Instance != nullptr) {
        PlayerStatsInstance& r = *PlayerStats::Instance;
        // With 8 entries in trainingDone, an index of -1 or 8 lands here. This comes before the
        // label and the watch, so neither works with such an index.
        if (r.trainingInProgress && !ValidMission(r.trainingDone, r.trainingIndexInProgress)) {
            // No mission could ever end this run, and every mission would stay locked: drop it.
            engine::LogWarning("the running training names no mission (" +
                               std::to_string(r.trainingIndexInProgress) + "); it is dropped");
            r.trainingInProgress = false;
            r.trainingIndexInProgress = -1;
            r.leftTrainingTime = 0;
        }
    }
    if (engine::Text* label = runningText.Get(); label != nullptr && label->gameObject().activeInHierarchy())
        ShowRunning(*label);
    // The watch comes before the hidden missions are stepped. A run already past its end at load
    // is therefore noted with its old count first, finished by the loop below, and recognised as
    // finished on the next frame.
    if (PlayerStats::Instance != nullptr) WatchForTheEnd();
    // A shown mission steps itself; a hidden one only matters while a run may end.
    if (PlayerStats::Instance == nullptr || !PlayerStats::Instance->trainingInProgress) return;
    for (const engine::Ref<Training>& mission : missions) {
        Training* training = mission.Get();
        if (training != nullptr && !training->gameObject().activeInHierarchy()) training->Step();
    }
}

void TrainingBoard::ShowRunning(engine::Text& label) {
    Game* game = Game::Instance;
    const PlayerStatsInstance* r = PlayerStats::Instance;
    if (game == nullptr || r == nullptr || !r->trainingInProgress) {
        label.SetText("");
        // A running index is never -1 here, so the next run is written even if its mission and
        // time match the last text.
        shownMission_ = -1;
        return;
    }
    const int64_t since =
        engine::SaturatingSub(static_cast<int64_t>(game->GetActualTime()), ReachableEnd(r->leftTrainingTime));
    const int64_t span = since < 0 ? engine::SaturatingSub(int64_t{0}, since) : since;
    const uint64_t texts = LocalizationOf(scene()).Revision();
    // In the last hour the line counts seconds.
    const int64_t step = span >= 3600 ? span / 60 : -1 - span;
    // The two forms of step cannot collide: from an hour up it is a minute count of at least 60,
    // below that it runs from -1 to -3600. So 7260 gives 121 and 3599 gives -3600, and each second
    // of the last hour causes a new write.
    if (step == shownMinutes_ && r->trainingIndexInProgress == shownMission_ && texts == shownTexts_) return;
    shownMinutes_ = step;
    shownMission_ = r->trainingIndexInProgress;
    shownTexts_ = texts;
    label.SetText(game->TranslateText("mission" + std::to_string(r->trainingIndexInProgress)) + " " +
                  TrainingRunningText(span));
}

// Detects an end by comparing frames, without a signal from the mission. The caller has to make
// sure that PlayerStats::Instance is set.
void TrainingBoard::WatchForTheEnd() {
    const PlayerStatsInstance& r = *PlayerStats::Instance;
    auto doneOf = [&r](int32_t mission) {
        return ValidMission(r.trainingDone, mission) ? r.trainingDone[static_cast<size_t>(mission)] : 0;
    };
    if (r.trainingInProgress) {
        if (watchedMission_ != r.trainingIndexInProgress) {
            watchedMission_ = r.trainingIndexInProgress;
            watchedDone_ = doneOf(watchedMission_);
        }
    } else if (watchedMission_ >= 0) {
        // Only a higher count means a completed run: 3 when first seen and 4 now is announced,
        // while a dropped run leaves the count at 3 and passes silently.
        if (doneOf(watchedMission_) > watchedDone_) finishedMission_ = watchedMission_;
        watchedMission_ = -1;
    }
    // finishedMission_ stays set across frames until the notice can open.
    if (finishedMission_ < 0) return;
    engine::GameObject* notice = finishedNotice.Get();
    Game* game = Game::Instance;
    if (notice == nullptr || game == nullptr) return;
    // Not over a running series, and not over another panel: it waits for the menu.
    const engine::GameObject* shield = game->shieldButton.Get();
    if ((shield != nullptr && shield->activeInHierarchy()) || r.guiActivated > 0) return;
    const Training* mission = nullptr;
    for (const engine::Ref<Training>& ref : missions) {
        if (const Training* training = ref.Get();
            training != nullptr && training->missionID == finishedMission_)
            mission = training;
    }
    // givedEXP was already scaled by Prepare, so the text names the amount that was paid.
    if (engine::Text* label = finishedText.Get(); label != nullptr && mission != nullptr) {
        label->SetText(game->TranslateText("mission" + std::to_string(finishedMission_)) + ": +" +
                       std::to_string(mission->givedAttack) + " " + game->TranslateText("attack") + " +" +
                       std::to_string(mission->givedDefense) + " " + game->TranslateText("defense") + " +" +
                       std::to_string(mission->givedEXP) + " EXP");
    }
    finishedMission_ = -1;
    notice->SetActive(true);
}

}  // namespace stickguard

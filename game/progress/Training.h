#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace stickguard {

// One training mission, on its button in the training list. A mission opens at its level and, for the
// m-th mission, once the last run of m missions has been started; it runs a fixed number of times. A run
// takes wall-clock seconds (the end second is in the record, so the countdown goes on while the game
// is closed); at most one mission runs, and while it does every mission button shows its countdown. At
// its end the mission adds its attack, defense and experience and asks for one level-up.
//
// The shared training panel (`trainingPanel` of Game) shows the chosen mission; its selection lives in
// ItemBuyHandle.
class Training final : public engine::Component {
  public:
    int32_t unlockLevel = 0;
    int32_t missionID = 0;
    int32_t trainingTimeInSeconds = 0;
    int32_t maxLevel = 0;
    int32_t givedAttack = 0;
    int32_t givedDefense = 0;
    int32_t givedEXP = 0;
    engine::Ref<engine::Text> buttonText;
    int64_t timePass = 0;
    int64_t timeLeft = 0;
    engine::Ref<engine::Button> missionButton;

    // Bound to the mission's button: fills and shows the training panel.
    void ShowTrainingPanel();
    // Bound to the training panel's start button: starts the mission held in ItemBuyHandle.
    void StartTraining();
    // While a mission runs: the countdown, and the end of the running mission when its time has come.
    void UpdateMissionProgress();

    // Caches the button and its label and applies the experience upgrade; runs once, when the mission
    // first wakes or when TrainingBoard needs it earlier.
    void Prepare();
    // The per-frame step; runs at most once per frame, whether the mission is shown or not.
    void Step();

    void Awake() override;
    void Update() override;

  private:
    bool prepared_ = false;
    uint64_t lastStepFrame_ = UINT64_MAX;
};

// Steps the missions that are not shown while a run is on, so that it ends on time while the training
// list is closed: a mission that ended while the game was closed completes on the first frame after the
// start. A running mission that names no mission at all (a damaged record) is dropped with a log line,
// since nothing could ever end it.
//
// While the training list is shown it also writes `runningText`: the running mission's name and its
// countdown, or nothing. Every mission button shows the countdown too, but a run disables them all and a
// disabled button is drawn faded, so the list keeps one line that stays easy to read.
class TrainingBoard final : public engine::Component {
  public:
    std::vector<engine::Ref<Training>> missions;
    engine::Ref<engine::Text> runningText;
    // The notice that a run has ended, with what it gave (`finishedText`: "+60 attack +40 defense
    // +12 EXP"); it opens once the run's end is seen and no series runs or panel is open.
    engine::Ref<engine::GameObject> finishedNotice;
    engine::Ref<engine::Text> finishedText;
    // At scene load every mission takes its experience upgrade, shown or not.
    void Awake() override;
    void Update() override;

  private:
    void ShowRunning(engine::Text& label);

    // What runningText shows, so that it is written again only when the minute, the mission or the
    // language changes.
    int64_t shownMinutes_ = -1;
    int32_t shownMission_ = -1;
    uint64_t shownTexts_ = 0;
    // The run being watched for its end: its mission and that mission's runs done when it was seen.
    int32_t watchedMission_ = -1;
    int32_t watchedDone_ = 0;
    int32_t finishedMission_ = -1;  // a run that ended and waits to be announced
    void WatchForTheEnd();
};

// The running mission's line in our own form: the rules' countdown (1:02H) while an hour or more is
// left, minutes and seconds (28:05) in the last hour.
std::string TrainingRunningText(int64_t seconds);

// The countdown of a span of seconds: hours, ':', minutes with two digits, then "H" (3725 gives 1:02H).
std::string TrainingCountdownText(int64_t seconds);

}  // namespace stickguard

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/state/RecordHost.h"
#include "platform/device/Culture.h"

namespace stickguard {

// Whether this is the alternative-store build (the CMake option STICKGUARD_ALTERNATIVE_STORE): its store
// links use "amzn://apps/android?p=" instead of "market://details?id=".
#ifdef STICKGUARD_ALTERNATIVE_STORE
inline constexpr bool kAlternativeStoreBuild = true;
#else
inline constexpr bool kAlternativeStoreBuild = false;
#endif

// The main-screen controller: starts and ends a throw series, spawns the stickman, the weapons and the
// shield, keeps the series speed and money multiplier, grants levels, shows the daily-prize entry,
// handles the back key, checks the wall clock, and offers every other component the wall-clock time,
// money texts and text lookup. One per scene, reached through Game::Instance; it is created before
// PlayerStats so that the record's start-up can call it, as the scene's RecordHost.
class Game final : public engine::Component, public RecordHost {
  public:
    static Game* Instance;

    std::shared_ptr<engine::AudioMixer> music;
    engine::AudioClip levelRaise;
    engine::Ref<engine::GameObject> dailyReward;
    engine::Ref<engine::GameObject> gainMultiplerText;
    engine::Ref<engine::GameObject> loadSaveInformationPanel;
    std::vector<engine::Ref<engine::SpriteRenderer>> actualBackground;
    std::vector<std::string> backgrounds;
    std::vector<engine::Prefab> stickmens;
    std::vector<engine::Prefab> throwItem;
    std::vector<engine::Ref<engine::GameObject>> buyAndUpgradePanel;
    engine::Ref<engine::GameObject> specializationPanel;
    engine::Ref<engine::GameObject> trainingPanel;
    engine::Ref<engine::GameObject> idleGainPanel;
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<engine::GameObject> shieldButton;
    engine::Prefab shield;
    engine::Ref<engine::GameObject> spawnedStickmen;
    engine::Ref<engine::GameObject> defenseShield;
    engine::Ref<engine::GameObject> levelText;
    engine::Ref<engine::BoxCollider2D> wall;
    float throwSpeed = 0.0f;
    float weaponGainMultipler = 0.0f;
    int32_t backgroundIndex = 0;
    engine::Ref<engine::Text> gainMultipler;
    float wallPlace = 0.0f;
    bool stickmenOnGround = false;
    bool enemyLand = false;
    int32_t exitPush = 0;
    int32_t spawnedWeapon = 0;
    bool amazon = kAlternativeStoreBuild;
    static bool googleLogin;

    // The seconds between two clock checks while the game runs.
    static constexpr float kClockCheckPeriod = 60.0f;

    void StartGame();
    void SpawnWeapon();
    void SpawnShield();
    void LoseGame();
    void LevelUp();
    void CheckCheat() override;
    void SetMusic(float musicValue) override;
    void QuatilitySet();
    int32_t GetActualTime() const override;
    bool IdleGainPanelShown() const override;
    void PostScores(const PlayerStatsInstance& record) override;
    bool GameServicesSetUp() const override { return googleLogin; }
    std::string TranslateText(std::string_view textKey) const;
    std::string FormatCashNumber(double number, bool nonCash) const;
    // Sets up the scene's game-services client once and starts the sign-in; the outcome is not awaited.
    void GooglePlayLogin();
    // Marks the medal as fully reached, while the player is signed in. Called every frame for every
    // reached medal: the service keeps it once, and a repeated report costs no allocation.
    void ReportMedal(std::string_view medalName);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    engine::Routine ExitWindow();
    engine::Routine HideLevelText();
    engine::Routine ClockChecks();
    void HandleShortcuts();
    template <class T>
    const engine::Prefab* PickTemplate(const std::vector<engine::Prefab>& templates, T& index,
                                       const char* field);
};

// Marks its object as a modal panel. It counts the panel in `guiActivated` of the record while the
// panel is shown, so that no series starts and no unlock panel opens behind it; and while the panel
// is the topmost one shown, the back key presses its close control and Enter presses the only button
// of a one-button notice (TopmostModalPanel, HandlePanelKeys).
class GuiHandle final : public engine::Component {
  public:
    // The control Escape presses. None: the first button under the panel named "closeButton" or
    // ending in "CloseButton". A panel with neither (a choice that is due) stays open on Escape.
    engine::Ref<engine::Button> closeButton;

    void OnEnable() override;
    void OnDisable() override;
    // The control Escape presses now: the one named above, if it is shown and usable.
    engine::Button* CloseControl() const;
    // The panel's only shown, usable button, or none when it shows several or none.
    engine::Button* OnlyButton() const;
};

// The modal panel drawn on top of all others that are shown (the last in drawing order: canvases by
// their sorting order, then hierarchy order), or none while no modal panel is shown.
GuiHandle* TopmostModalPanel(const engine::Scene& scene);

// The desktop keys of the topmost modal panel: Escape presses its close control, Enter the button of
// a one-button notice. A key that reaches a shown panel is taken from the tick's input, so it neither
// counts towards quitting nor starts a series. Returns whether a modal panel was shown.
bool HandlePanelKeys(engine::Scene& scene);

// The multiplier label's text: the general format of a single-precision number (at most seven
// significant digits, the culture's decimal separator) followed by "X".
std::string MultiplierText(float multiplier, const platform::Culture& culture = {});

}  // namespace stickguard

/*
 * Runs the main screen: it starts a series, spawns the stickman, weapons and shield, raises
 * levels, watches the clock and routes the keys. Most steps read and write the shared player
 * record, which must exist before Start or Update run. Panels count themselves in that record's
 * guiActivated while enabled, and a series does not start unless the count is zero. Each frame,
 * open panels get Escape and Enter first; what they leave goes to quitting and the shortcuts.
 */
#include "game/main/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/ui/UiSystem.h"
#include "game/main/CashFormat.h"
#include "game/main/Effects.h"
#include "game/main/GameText.h"
#include "game/services/GameServicesHost.h"
#include "game/services/Leaderboards.h"
#include "game/state/OtherUpgrades.h"
#include "game/state/PlayerStats.h"
#include "game/state/SaveStore.h"

namespace stickguard {

Game* Game::Instance = nullptr;
bool Game::googleLogin = false;

namespace {

// Dereferences without a test, so callers need a live PlayerStats. OnApplicationPause and the
// GuiHandle callbacks, which may run without one, test for it themselves.
PlayerStatsInstance& Record() {
    return *PlayerStats::Instance;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

std::string MultiplierText(float multiplier, const platform::Culture& culture) {
    char buffer[32];
    // Seven significant digits hide float noise and drop trailing zeros: 1.1f shows as 1.1X, or
    // 1,1X where the culture uses a comma, and 1.0f as 1X.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(multiplier));
    std::string text(buffer);
    const char separator = culture.DecimalSeparator();
    for (char& c : text) {
        if (c == '.') c = separator;
    }
    text += 'X';
    return text;
}

void Game::Awake() {
    Instance = this;
    scene().services().Provide<RecordHost>(this);
    GooglePlayLogin();
}

bool Game::IdleGainPanelShown() const {
    const engine::GameObject* panel = idleGainPanel.Get();
    return panel != nullptr && panel->activeInHierarchy();
}

void Game::PostScores(const PlayerStatsInstance& record) {
    PostLeaderboardScores(scene(), record);
}

void Game::GooglePlayLogin() {
    // The flag is set once a client was found and activated, so a screen built without one leaves
    // the next Awake free to try again.
    if (googleLogin) return;
    platform::GameServicesClient* client = GameServicesOf(scene());
    if (client == nullptr) return;
    platform::GameServicesConfig config;
    config.savedGames = true;
    client->Activate(config);
    googleLogin = true;
    // No callback is passed; ReportMedal asks the client for its sign-in state when it needs it.
    client->Authenticate(nullptr);
}

void Game::ReportMedal(std::string_view medalName) {
    platform::GameServicesClient* client = GameServicesOf(scene());
    // A medal earned while not signed in is dropped here, not queued.
    if (client != nullptr && client->IsAuthenticated()) client->ReportProgress(medalName, 100.0, nullptr);
}

void Game::Start() {
    StartCoroutine(ClockChecks());
}

void Game::OnDestroy() {
    // googleLogin stays: the client is set up once per run, even when the main screen is built
    // again (GameSession starts each run with it false).
    if (Instance == this) Instance = nullptr;
    // Both entries are withdrawn just when they still name this object. If a newer Game has
    // already put itself there in Awake, clearing them would cut it off.
    if (scene().services().Find<RecordHost>() == this) scene().services().Provide<RecordHost>(nullptr);
}

// Returns the template at `index`, or null for an empty list. `index` refers to the record's own
// field, so a correction is written back and later calls find a valid value. The result points
// into `templates` and holds until that vector changes.
template <class T>
const engine::Prefab* Game::PickTemplate(const std::vector<engine::Prefab>& templates, T& index,
                                         const char* field) {
    if (templates.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= templates.size()) {
        // A damaged record must not stop the game: fall back to the first item.
        engine::LogWarning(std::string(field) + " " + std::to_string(index) +
                           " is outside the templates; using item 0");
        index = 0;
    }
    return &templates[static_cast<size_t>(index)];
}

void Game::StartGame() {
    PlayerStatsInstance& record = Record();
    // A series cannot start while a panel is counted as open.
    if (record.guiActivated != 0) return;
    // The last series' ink splash would cover the new stickman where he lands.
    ClearHeldEffects(scene());
    SetActive(buttonsPanel, false);
    stickmenOnGround = false;
    wallPlace = 0.0f;
    throwSpeed = 0.2f;
    weaponGainMultipler = 1.0f;
    if (auto* collider = wall.Get()) collider->SetEnabled(false);
    SetActive(startButton, false);
    if (auto* label = gainMultiplerText.Get())
        gainMultipler = label->GetComponentInChildren<engine::Text>(true);

    // Wraps before use, since the increment below may leave 4: the index used runs 0, 1, 2, 3, 0.
    // With fewer pictures than that, the surplus turns leave the background unchanged.
    if (backgroundIndex >= 4) backgroundIndex = 0;
    if (static_cast<size_t>(backgroundIndex) < backgrounds.size()) {
        for (auto& renderer : actualBackground) {
            if (auto* target = renderer.Get())
                target->sprite = backgrounds[static_cast<size_t>(backgroundIndex)];
        }
    }
    ++backgroundIndex;

    if (scene().random().Range(0, 4) == 3) {
        // Must come before SpawnWeapon, which adds wallPlace to its height: with the wall the
        // first weapon appears at y = 0.6 instead of -3.4.
        if (auto* collider = wall.Get()) collider->SetEnabled(true);
        wallPlace = 4.0f;
    }

    if (const engine::Prefab* stickman = PickTemplate(stickmens, record.actualStickmen, "actualStickmen")) {
        spawnedStickmen = scene().Instantiate(*stickman, {-8.3f, 3.7f, 0.0f});
    }
    SpawnWeapon();
    SetActive(shieldButton, true);
}

// Throws in one weapon, then raises the speed and, at each tenth weapon, the gain multiplier.
// StartGame calls it for the first weapon of a series, after resetting the values it builds on.
void Game::SpawnWeapon() {
    PlayerStatsInstance& record = Record();
    if (const engine::Prefab* weapon = PickTemplate(throwItem, record.actualThrowItem, "actualThrowItem")) {
        scene().Instantiate(*weapon, {10.7f, wallPlace - 3.4f, 0.0f});
    }
    // Each upgrade level lowers the speed limit by 0.012: level 0 gives 0.46, level 5 gives 0.40.
    const float topSpeed =
        static_cast<float>(OtherUpgradeLevel(record, OtherUpgrade::SpeedCap)) * -0.012f + 0.46f;
    // The limit is tested before the step, so the speed may end slightly above it: from 0.2 it
    // climbs to 0.45, still below 0.46, and stops at 0.475.
    if (throwSpeed < topSpeed) throwSpeed += 0.025f;

    ++spawnedWeapon;
    // The 10th weapon brings the multiplier to 1.1, the 20th to 1.2. The count goes back to 0 in
    // LoseGame, the multiplier in StartGame.
    if (spawnedWeapon >= 10 && spawnedWeapon % 10 == 0) {
        SetActive(gainMultiplerText, true);
        weaponGainMultipler += 0.1f;
        if (auto* label = gainMultipler.Get())
            label->SetText(MultiplierText(weaponGainMultipler, CultureOf(scene())));
    }
}

// Raises a shield just right of the stickman and lets it live as long as its animation state
// lasts. Does nothing without a stickman. Update keeps the shield button disabled while
// defenseShield refers to a shield.
void Game::SpawnShield() {
    engine::GameObject* stickman = spawnedStickmen.Get();
    if (stickman == nullptr) return;
    const engine::Vec3 at = stickman->transform.position;
    engine::GameObject* raised = scene().Instantiate(shield, {at.x + 0.37f, at.y, 0.0f});
    if (raised == nullptr) return;
    defenseShield = raised;
    const int32_t n = OtherUpgradeLevel(Record(), OtherUpgrade::ShieldSize);
    if (n != 0) {
        // Added to the template's scale, not multiplied: level 10 makes each axis 0.1 larger.
        raised->transform.scale.x += 0.01f * static_cast<float>(n);
        raised->transform.scale.y += 0.01f * static_cast<float>(n);
    }
    // Without an animator the lifetime stays 0 and the shield gets no delay before its
    // destruction.
    float lifetime = 0.0f;
    if (auto* animator = raised->GetComponentInChildren<engine::Animator>(true)) {
        lifetime = animator->GetCurrentAnimatorStateInfo(0).length;
    }
    scene().Destroy(raised, lifetime);
}

void Game::LoseGame() {
    SetActive(buttonsPanel, true);
    SetActive(shieldButton, false);
    SetActive(startButton, true);
    SetActive(gainMultiplerText, false);
    // Starts the count towards the next multiplier step afresh; StartGame does not reset it.
    spawnedWeapon = 0;
}

// Grants at most one level per call and carries the surplus over: 130 points against a need of 100
// leave 30. If the surplus also covers the next level, another call is needed. Nothing changes
// from level 100 on.
void Game::LevelUp() {
    PlayerStatsInstance& record = Record();
    if (record.actualExperience < record.experienceForNextLevel || record.playerLevel >= 100) return;
    record.actualExperience = engine::SaturatingSub(record.actualExperience, record.experienceForNextLevel);
    record.playerLevel += 1;
    record.skillPoints = engine::SaturatingAdd(record.skillPoints, int32_t{1});
    SetActive(levelText, true);
    engine::PlayClipAtPoint(scene(), levelRaise, gameObject().transform.position, record.sfxVolume);
    StartCoroutine(HideLevelText());
    // Comes after the subtraction, which needs the old threshold, and after the level was raised,
    // because the new threshold depends on it.
    record.experienceForNextLevel = ExperienceForLevel(record.playerLevel);
}

engine::Routine Game::HideLevelText() {
    co_await engine::Wait{2.0f};
    SetActive(levelText, false);
}

// Keeps the latest time seen as a mark that moves forward only. With the mark at 1000, a reading
// of 1060 moves it to 1060; a later reading of 900 flags the record and leaves the mark alone. An
// equal reading does nothing.
void Game::CheckCheat() {
    PlayerStatsInstance& record = Record();
    const int64_t now = GetActualTime();
    if (now > record.savedCheatTime) {
        SaveStore& store = scene().services().Get<SaveStore>();
        if (const StoreResult stored = store.SetInt("checkTime", static_cast<int32_t>(now))) {
            record.savedCheatTime = store.GetInt("checkTime", static_cast<int32_t>(now));
        } else {
            // A store that refuses must not end the game; the check still advances for this run.
            engine::LogError("checkTime could not be stored: " + stored.error);
            record.savedCheatTime = now;
        }
    } else if (now < record.savedCheatTime) {
        record.playerAbuse = 1;
    }
}

engine::Routine Game::ClockChecks() {
    for (;;) {
        // Waits before checking, so the first check comes one period after Start. Real time keeps
        // the checks independent of the game's time scale.
        co_await engine::WaitRealtime{kClockCheckPeriod};
        CheckCheat();
    }
}

void Game::OnApplicationPause(bool paused) {
    // Checks on resuming, so a clock set back while the game was in the background is noticed
    // without waiting for the next period.
    if (!paused && PlayerStats::Instance != nullptr) CheckCheat();
}

void Game::SetMusic(float musicValue) {
    if (music) music->SetFloat("volume", musicValue);
}

void Game::QuatilitySet() {
    // Level 0 is what LowQuality tests for; 2 counts as full quality there.
    scene().qualityLevel = Record().lowerSettings ? 0 : 2;
}

int32_t Game::GetActualTime() const {
    const double seconds = std::trunc(scene().clock().NowUtc());
    // Past 2038-01-19 the count no longer fits; hold it at the last second instead of wrapping.
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(seconds);
}

std::string Game::TranslateText(std::string_view textKey) const {
    return LocalizationOf(scene()).Text(textKey);
}

std::string Game::FormatCashNumber(double number, bool nonCash) const {
    return stickguard::FormatCashNumber(number, nonCash, CultureOf(scene()));
}

void Game::Update() {
    PlayerStatsInstance& record = Record();
    if (auto* control = shieldButton.Get()) {
        if (auto* button = control->GetComponent<engine::Button>()) {
            // A shield can be raised once the stickman has landed and no earlier shield remains.
            button->interactable = defenseShield == nullptr && stickmenOnGround;
        }
    }
    if (auto* entry = dailyReward.Get()) {
        const bool offered = record.dailyRewardDay != scene().clock().Today().day &&
                             OtherUpgradeLevel(record, OtherUpgrade::DailyReward) >= 1;
        entry->SetActive(offered);
    }
    // The back key closes the topmost panel first; only with no panel shown does it count towards
    // quitting, and then the toast that says so is drawn above everything.
    const bool panelShown = HandlePanelKeys(scene());
    // A panel that opens (or is open) ends a pending quit: its next press closes the panel, so the
    // toast's "press again to quit" would not be true.
    if (record.guiActivated > 0) exitPush = 0;
    if (!panelShown && scene().input().GetKeyDown(engine::Key::Escape)) {
        ++exitPush;
        // The first press leaves the count at 1 and opens a five-second window; a second press
        // within it quits.
        if (exitPush >= 2) scene().RequestQuit();
        StartCoroutine(ExitWindow());
    }
    // Runs after HandlePanelKeys, which consumes Enter when a panel is shown; the same press
    // therefore cannot also start a series.
    HandleShortcuts();
}

// Keyboard and touch shortcuts of a desktop build: Space or a touch on the free right half of the
// screen raises the shield, Enter starts a series. Each goes through the control itself, so the
// control's own rules (usable, shown) still decide.
void Game::HandleShortcuts() {
    engine::Input& input = scene().input();
    auto click = [](const engine::Ref<engine::GameObject>& control) {
        engine::GameObject* object = control.Get();
        if (object == nullptr || !object->activeInHierarchy()) return;
        if (auto* button = object->GetComponent<engine::Button>()) button->Click();
    };
    // Space and touches merge into one flag, so several in the same frame click the button once.
    bool shieldWanted = input.GetKeyDown(engine::Key::Space);
    if (const auto* ui = scene().GetSystem<engine::UiSystem>()) {
        for (const auto& down : ui->pointerDowns()) {
            if (!down.overUi && down.position.x > 0.0f) shieldWanted = true;
        }
    }
    if (shieldWanted) click(shieldButton);
    if (input.GetKeyDown(engine::Key::Enter)) click(startButton);
}

engine::Routine Game::ExitWindow() {
    co_await engine::Wait{5.0f};
    exitPush = 0;
}

// Counts open panels instead of setting a flag, as they can overlap: closing one of two leaves 1,
// and StartGame stays blocked.
void GuiHandle::OnEnable() {
    if (PlayerStats::Instance != nullptr)
        PlayerStats::Instance->guiActivated =
            engine::SaturatingAdd(PlayerStats::Instance->guiActivated, int32_t{1});
}

void GuiHandle::OnDisable() {
    // The test against 0 covers a panel enabled before PlayerStats existed, whose closing has no
    // matching increment. A negative count would block StartGame, which asks for exactly 0.
    if (PlayerStats::Instance != nullptr && PlayerStats::Instance->guiActivated > 0) {
        PlayerStats::Instance->guiActivated -= 1;
    }
}

namespace {

bool Usable(const engine::Button* button) {
    return button != nullptr && button->interactable && button->gameObject().activeInHierarchy() &&
           !button->gameObject().IsDestroyed();
}

// Case matters: "shopCloseButton" fits the ending, while plain "closeButton" does not and needs
// its own test.
bool NamedAsClose(std::string_view name) {
    return name == "closeButton" || name.ends_with("CloseButton");
}

// Lists a parent before its children and siblings in order, so a later entry is drawn over an
// earlier one. An inactive or destroyed object hides its whole subtree.
void CollectPanels(const engine::GameObject& object, std::vector<GuiHandle*>& out) {
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if (auto* panel = object.GetComponent<GuiHandle>()) out.push_back(panel);
    for (const auto& child : object.children()) CollectPanels(*child, out);
}

}  // namespace

// Finds the button Escape presses. A declared button settles the matter even when it is unusable,
// and so does the first one found by name; the search does not go on to another, and the result is
// then null.
engine::Button* GuiHandle::CloseControl() const {
    if (engine::Button* declared = closeButton.Get()) return Usable(declared) ? declared : nullptr;
    for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(false)) {
        if (NamedAsClose(button->gameObject().name)) return Usable(button) ? button : nullptr;
    }
    return nullptr;
}

// Finds the button Enter presses: with two or more usable ones the choice would be ambiguous, so
// the result is null.
engine::Button* GuiHandle::OnlyButton() const {
    engine::Button* only = nullptr;
    for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>(false)) {
        if (!Usable(button)) continue;
        if (only != nullptr) return nullptr;
        only = button;
    }
    return only;
}

GuiHandle* TopmostModalPanel(const engine::Scene& scene) {
    // Roots in their drawing order: canvases by sorting order (a stable sort keeps the scene's order
    // among equals), then everything else, which draws no interface.
    std::vector<const engine::GameObject*> roots;
    for (const auto& root : scene.roots()) {
        if (root->GetComponent<engine::Canvas>() != nullptr) roots.push_back(root.get());
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const engine::GameObject* a, const engine::GameObject* b) {
                         return a->GetComponent<engine::Canvas>()->sortingOrder <
                                b->GetComponent<engine::Canvas>()->sortingOrder;
                     });
    std::vector<GuiHandle*> shown;
    for (const engine::GameObject* root : roots) CollectPanels(*root, shown);
    // The last panel collected is the one drawn on top.
    return shown.empty() ? nullptr : shown.back();
}

// Returns true when a panel took the key press, even if no button was clicked. False does not mean
// that no panel is open: it is also the answer when neither key went down.
bool HandlePanelKeys(engine::Scene& scene) {
    engine::Input& input = scene.input();
    const bool escape = input.GetKeyDown(engine::Key::Escape);
    const bool enter = input.GetKeyDown(engine::Key::Enter);
    if (!escape && !enter) return false;
    GuiHandle* panel = TopmostModalPanel(scene);
    if (panel == nullptr) return false;
    // Both keys are consumed before the click, so neither the click's handlers nor later checks in
    // this frame act on the same press again.
    input.ConsumeKeyDown(engine::Key::Escape);
    input.ConsumeKeyDown(engine::Key::Enter);
    // Escape wins when both keys go down together.
    engine::Button* target = escape ? panel->CloseControl() : panel->OnlyButton();
    if (target != nullptr) target->Click();
    return true;
}

}  // namespace stickguard

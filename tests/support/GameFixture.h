#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/Widgets.h"
#include "game/automation/Driver.h"
#include "game/main/Game.h"
#include "game/main/Weapon.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "support/TempDir.h"

namespace stickguard::testing {

// The fixture's data directory is one of the tests' temporary directories.
using TempDir = testsupport::TempDir;

// The options of a session on `dir` at the fixture's start clock that plays offline: the game service
// never signs in.
inline SessionOptions OfflineSessionOptions(const TempDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path.string();
    options.clockUtc = 1.8e9;
    options.seed = 1;
    options.offline = true;
    return options;
}

// Boots the real main scene headless on a temporary data directory with a manual clock, and offers
// the steps a player takes: press a control by name, tick, raise the shield in time.
class GameFixture : public ::testing::Test {
  protected:
    static constexpr double kStartClock = 1'800'000'000.0;  // 2027-01-15, a Friday

    TempDir dir;
    std::unique_ptr<GameSession> session;
    // A first start greets the player with the welcome panel, which is modal (no series starts behind
    // it). Tests play on as a player who has closed it, without a tick of their own; tests of the
    // welcome panel itself keep it.
    bool closeWelcome = true;

    void SetUp() override { Boot(kStartClock); }
    void TearDown() override { session.reset(); }

    void Boot(double clock) {
        SessionOptions options;
        options.dataDir = dir.path.string();
        options.clockUtc = clock;
        options.seed = 12345;
        session = std::make_unique<GameSession>(options);
        std::string error;
        ASSERT_TRUE(session->Start(error)) << error;
        if (closeWelcome) CloseWelcomePanel();
    }
    void CloseWelcomePanel() {
        engine::GameObject* panel = session->scene().Find("welcomePanel");
        engine::GameObject* close = panel != nullptr ? panel->FindChild("closeButton") : nullptr;
        auto* button = close != nullptr ? close->GetComponent<engine::Button>() : nullptr;
        if (panel != nullptr && panel->activeInHierarchy() && button != nullptr) button->Click();
    }
    // Quits the way a player does (the game saves) and starts again on the same data.
    void Restart() {
        const double now = session->manualClock()->NowUtc();
        session->Quit();
        session.reset();
        Boot(now);
    }

    engine::Scene& scene() { return session->scene(); }
    Game& game() { return *Game::Instance; }
    PlayerStatsInstance& record() { return *PlayerStats::Instance; }

    // An object by name or path ("canvas/buttonsPanel/dailyReward"), as the driver finds it.
    engine::GameObject* Find(const std::string& path) { return engine::FindPath(scene(), path); }
    bool Active(const std::string& name) {
        engine::GameObject* object = Find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    bool Usable(const std::string& name) {
        engine::GameObject* object = Find(name);
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && object->activeInHierarchy() && button->interactable;
    }
    // Clicks the control as a player does; false when it is hidden or not usable.
    bool Press(const std::string& name) {
        if (!Usable(name)) return false;
        return Find(name)->GetComponent<engine::Button>()->Click();
    }
    // Presses the control named `name` under the object `parent`; false when it is hidden or not usable.
    bool PressUnder(const std::string& parent, const std::string& name) {
        engine::GameObject* root = Find(parent);
        engine::GameObject* object = root != nullptr ? root->FindChild(name) : nullptr;
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        if (button == nullptr || !object->activeInHierarchy() || !button->interactable) return false;
        return button->Click();
    }
    std::string Label(const std::string& name) {
        engine::GameObject* object = Find(name);
        auto* text = object != nullptr ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text != nullptr ? text->text : std::string("<no label>");
    }

    // Runs driver commands (docs/automation.md) on the session as a script does; returns what they printed,
    // and the number of commands that failed in `failures`.
    std::string Run(const std::string& script, int& failures) {
        std::istringstream in(script);
        std::ostringstream out;
        failures = RunScript(*session, in, out);
        return out.str();
    }
    std::string Run(const std::string& script) {
        int failures = 0;
        return Run(script, failures);
    }

    // The weapon in flight, or none.
    engine::GameObject* FlyingWeapon() {
        for (const auto& root : scene().roots()) {
            if (root->name == "weapon" && !root->IsDestroyed()) return root.get();
        }
        return nullptr;
    }
    Weapon* FlyingWeaponComponent() {
        engine::GameObject* weapon = FlyingWeapon();
        return weapon != nullptr ? weapon->GetComponent<Weapon>() : nullptr;
    }

    bool TickUntil(const std::function<bool()>& done, int maxTicks) {
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            session->Tick();
        }
        return done();
    }

    // Starts a series with no wall (the wall's draw is scripted) and waits for the landing.
    void StartSeries() {
        session->random().Push(0);
        ASSERT_TRUE(Press("startButton"));
        ASSERT_TRUE(TickUntil([&] { return game().stickmenOnGround; }, 240));
    }

    // Waits until the weapon in flight is close to the stickman, raises the shield, and waits for the
    // block. Returns false when the weapon was not blocked.
    bool BlockNextWeapon() {
        engine::GameObject* stickman = game().spawnedStickmen.Get();
        if (stickman == nullptr) return false;
        engine::Ref<engine::GameObject> weapon(FlyingWeapon());
        if (!weapon) return false;
        const bool near = TickUntil(
            [&] {
                if (!weapon) return true;
                const engine::Vec3 a = weapon->transform.position;
                const engine::Vec3 b = stickman->transform.position;
                return std::hypot(a.x - b.x, a.y - b.y) < 2.0f && game().defenseShield == nullptr;
            },
            2000);
        if (!near || !weapon) return false;
        if (!Press("shieldButton")) return false;
        return TickUntil([&] { return !weapon; }, 120) && game().spawnedStickmen;
    }
};

}  // namespace stickguard::testing

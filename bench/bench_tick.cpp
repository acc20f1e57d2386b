// One tick of the real main scene, idle at the menu, in the middle of a throw series and of a fight, with the
// number of heap allocations per tick. Run: ./bench/bench_tick --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "BenchSession.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/main/Game.h"
#include "game/scene/GameSession.h"
#include "game/state/PlayerStats.h"
#include "platform/gameservices/LocalGameServices.h"

namespace {

// A first start opens the welcome panel, which holds series back while it is shown.
void CloseWelcome(stickguard::GameSession& session) {
    if (engine::GameObject* panel = session.scene().Find("welcomePanel")) panel->SetActive(false);
}

// One session tick per iteration, without a warm-up; reports the heap allocations of the ticks alone,
// per tick.
void CountTickAllocations(benchmark::State& state, stickguard::GameSession& session) {
    uint64_t ticks = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = testsupport::CountedAllocations();
        session.Tick();
        allocated += testsupport::CountedAllocations() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocated) / static_cast<double>(ticks);
}

void BM_TickIdleMenu(benchmark::State& state) {
    auto session = StartBenchSession();
    MeasureTicks(state, *session);
}
BENCHMARK(BM_TickIdleMenu)->Unit(benchmark::kMicrosecond);

// Idle at the menu with every medal reached while signed in: the rules report all nine medals on every
// frame, and the service keeps each once, so a tick writes nothing and allocates nothing for them.
void BM_TickEveryMedalReached(benchmark::State& state) {
    auto session = StartBenchSession();
    auto* services = dynamic_cast<platform::LocalGameServices*>(&session->gameServices());
    if (services == nullptr || !services->IsAuthenticated()) {
        state.SkipWithError("the game service is not signed in");
        return;
    }
    stickguard::PlayerStatsInstance& record = *stickguard::PlayerStats::Instance;
    record.playerCash = 2e9;
    record.playerLevel = 80;
    record.actualEnemy = 17;
    record.chosedClass = {1, 1};  // no chooser in the way
    session->Tick(120);
    // The scores of this record are posted once, as a save does, so that only the medals are left.
    stickguard::PlayerStats::Instance2->GooglePlayRank();
    if (services->UnlockedAchievements().size() != 9) {
        state.SkipWithError("not every medal was reached");
        return;
    }
    const uint64_t writes = services->writes();
    CountTickAllocations(state, *session);
    state.counters["service_writes"] = static_cast<double>(services->writes() - writes);
}
BENCHMARK(BM_TickEveryMedalReached)->Unit(benchmark::kMicrosecond);

// Idle with the statistics panel open, then with the training list open and a mission counting down:
// the panels rewrite their labels every frame, which costs no allocation while the texts stay short.
void BM_TickCharacterPanelOpen(benchmark::State& state) {
    auto session = StartBenchSession();
    CloseWelcome(*session);
    stickguard::PlayerStatsInstance& record = *stickguard::PlayerStats::Instance;
    record.playerLevel = 20;
    record.skillPoints = 5;
    record.chosedClass = {1, 1};
    record.showedInformations = 1;
    const bool training = state.range(0) == 1;
    if (training) {
        record.trainingInProgress = true;
        record.trainingIndexInProgress = 3;
        record.leftTrainingTime = stickguard::Game::Instance->GetActualTime() + 5 * 3600;
    }
    engine::GameObject* panel = session->scene().Find(training ? "trainingListPanel" : "statisticPanel");
    panel->SetActive(true);
    session->Tick(120);
    CountTickAllocations(state, *session);
}
BENCHMARK(BM_TickCharacterPanelOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A series that never ends: the shield is held up by pressing its control whenever it is usable, so
// every weapon is blocked and a new one follows. Weapons, shields and effects come and go, which is
// the steady state of play; what it allocates is that churn, reported per tick.
void BM_TickInSeries(benchmark::State& state) {
    auto session = StartBenchSession();
    stickguard::Game& game = *stickguard::Game::Instance;
    CloseWelcome(*session);
    // Keep the weapons flying straight so the measurement repeats.
    stickguard::PlayerStats::Instance->otherUpgradesUnlock[1] = 0;
    // The shield control is pressed as a player presses it, through its button and its listeners.
    engine::GameObject* control = game.shieldButton.Get();
    auto* shield = control != nullptr ? control->GetComponent<engine::Button>() : nullptr;
    if (shield == nullptr) {
        state.SkipWithError("no shield control");
        return;
    }
    auto guard = [&] {
        if (shield->interactable && control->activeInHierarchy()) shield->Click();
    };
    game.StartGame();
    for (int i = 0; i < 600; ++i) {
        guard();
        session->Tick();
    }
    if (!game.spawnedStickmen) {
        state.SkipWithError("the series ended during the warm-up");
        return;
    }
    // Weapons keep the speed they have now: faster ones would in time outrun a press that, as a
    // player's, reaches the shield a tick after the control comes back.
    const float speed = game.throwSpeed;
    uint64_t ticks = 0;
    uint64_t allocatingTicks = 0;
    const uint64_t before = testsupport::CountedAllocations();
    for (auto _ : state) {
        game.throwSpeed = speed;
        const uint64_t start = testsupport::CountedAllocations();
        guard();
        session->Tick();
        if (testsupport::CountedAllocations() != start) ++allocatingTicks;
        ++ticks;
    }
    if (!game.spawnedStickmen) state.SkipWithError("the series ended during the measurement");
    state.counters["allocs_per_tick"] =
        static_cast<double>(testsupport::CountedAllocations() - before) / static_cast<double>(ticks);
    // Only the autosave, once a minute (every 3,600th tick), should allocate.
    state.counters["allocating_ticks"] = static_cast<double>(allocatingTicks);
    state.counters["minutes"] = static_cast<double>(ticks) / 3600.0;
}
BENCHMARK(BM_TickInSeries)->Unit(benchmark::kMicrosecond);

// A series in flight between two blocks: the weapon moves and nothing is created or destroyed.
void BM_TickWeaponInFlight(benchmark::State& state) {
    auto session = StartBenchSession();
    CloseWelcome(*session);
    stickguard::Game& game = *stickguard::Game::Instance;
    game.StartGame();
    session->Tick(60);
    uint64_t ticks = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Put the weapon back at the right edge so that it never arrives.
        for (const auto& root : session->scene().roots()) {
            if (root->name == "weapon") root->transform.position.x = 10.7f;
        }
        state.ResumeTiming();
        const uint64_t before = testsupport::CountedAllocations();
        session->Tick();
        allocated += testsupport::CountedAllocations() - before;
        ++ticks;
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocated) / static_cast<double>(ticks);
}
BENCHMARK(BM_TickWeaponInFlight)->Unit(benchmark::kMicrosecond);

// A fight that never ends (EndlessFight): effects, sounds, routines and the hit point labels come and
// go as in a real fight.
void BM_TickInFight(benchmark::State& state) {
    auto session = StartBenchSession();
    CloseWelcome(*session);
    const auto fight = StartEndlessFight(state, *session);
    if (!fight) return;
    auto endless = [&] { fight->Keep(); };
    for (int i = 0; i < 1200; ++i) {
        endless();
        session->Tick();
    }
    uint64_t ticks = 0;
    uint64_t allocated = 0;
    uint64_t allocatingTicks = 0;
    for (auto _ : state) {
        endless();
        const uint64_t before = testsupport::CountedAllocations();
        session->Tick();
        const uint64_t made = testsupport::CountedAllocations() - before;
        allocated += made;
        allocatingTicks += made != 0;
        ++ticks;
    }
    if (!fight->Running()) state.SkipWithError("the fight ended during the measurement");
    state.counters["allocs_per_tick"] = static_cast<double>(allocated) / static_cast<double>(ticks);
    state.counters["allocating_ticks_pct"] =
        100.0 * static_cast<double>(allocatingTicks) / static_cast<double>(ticks);
}
BENCHMARK(BM_TickInFight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksCountingAllocations(argc, argv);
}

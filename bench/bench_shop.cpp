// The shop's per-frame cost: a tick of the real scene with the shop open (fresh and with every item
// owned, an upgrade panel open over it), and the refresh of every item and entry of all six pages,
// with the heap allocations they make. Run: ./bench/bench_shop --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSession.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/scene/GameSession.h"
#include "game/shop/ItemShops.h"
#include "game/shop/OtherShop.h"
#include "game/state/PlayerStats.h"
#include "support/AllocationCounter.h"

namespace {

void Press(stickguard::GameSession& session, const std::string& name) {
    engine::GameObject* object = session.scene().Find(name);
    if (object == nullptr) return;
    if (auto* button = object->GetComponent<engine::Button>()) button->Click();
    session.Tick();
}

void OwnEverything() {
    stickguard::PlayerStatsInstance& r = *stickguard::PlayerStats::Instance;
    for (auto* levels : {&r.throwItemUnlock, &r.stikcmanUnlock, &r.shieldUnlock, &r.charHelmetUnlock,
                         &r.charWeaponUnlock, &r.otherUpgradesUnlock}) {
        for (int32_t& level : *levels) level = 5;
    }
    r.playerCash = 1e12;
}

void OpenShop(stickguard::GameSession& session) {
    if (engine::GameObject* panel = session.scene().Find("welcomePanel")) panel->SetActive(false);
    Press(session, "shopButton");
}

void BM_TickShopOpen(benchmark::State& state) {
    auto session = StartBenchSession();
    OpenShop(*session);
    MeasureTicks(state, *session);
}
BENCHMARK(BM_TickShopOpen)->Unit(benchmark::kMicrosecond);

void BM_TickShopOpenEverythingOwnedPanelOpen(benchmark::State& state) {
    auto session = StartBenchSession();
    OwnEverything();
    OpenShop(*session);
    Press(*session, "WeaponBuy3");  // owned: opens the throw weapons' upgrade panel
    MeasureTicks(state, *session);
}
BENCHMARK(BM_TickShopOpenEverythingOwnedPanelOpen)->Unit(benchmark::kMicrosecond);

// The per-frame refresh of all 48 item buttons and 15 entries at once (in a tick only the shown page
// refreshes), with every item owned and every panel's buttons cached.
void BM_RefreshEveryItemAndEntry(benchmark::State& state) {
    auto session = StartBenchSession();
    OwnEverything();
    OpenShop(*session);
    std::vector<engine::Component*> entries;
    for (int page = 0; page < 6; ++page) {
        Press(*session, "shopTab" + std::to_string(page));  // each page starts its items once
        engine::GameObject* shown = session->scene().Find("shopPage" + std::to_string(page));
        for (const auto* type : {&typeid(stickguard::WeaponBuy), &typeid(stickguard::StickmanBuy),
                                 &typeid(stickguard::ShieldBuy), &typeid(stickguard::HelmetBuy),
                                 &typeid(stickguard::CharWeaponBuy), &typeid(stickguard::OtherShop)}) {
            for (engine::Component* c : shown->GetComponentsInChildren<engine::Component>(true)) {
                if (typeid(*c) == *type) entries.push_back(c);
            }
        }
    }
    if (entries.size() != 63) {
        state.SkipWithError(
            ("expected 63 items and entries, found " + std::to_string(entries.size())).c_str());
        return;
    }
    const uint64_t before = testsupport::CountedAllocations();
    for (auto _ : state) {
        for (engine::Component* entry : entries) entry->Update();
    }
    state.counters["allocs_per_refresh"] = static_cast<double>(testsupport::CountedAllocations() - before) /
                                           static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshEveryItemAndEntry)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksCountingAllocations(argc, argv);
}

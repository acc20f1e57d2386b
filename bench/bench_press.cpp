// A press of a button whose listeners were bound from data, as the main screen's are, with the number
// of heap allocations per press.
// Run: ./bench/bench_press --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <string>

#include "BenchSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/Widgets.h"

namespace {

class Counter final : public engine::Component {
  public:
    int64_t hits = 0;
    void Hit() { ++hits; }
    void Add(int32_t value) { hits += value; }
};

// Presses a button carrying `listeners` bindings loaded from data (a method without an argument and
// one with a fixed argument, alternately).
void BM_PressBoundButton(benchmark::State& state) {
    engine::ComponentRegistry registry;
    engine::RegisterUiComponents(registry);
    registry.Add<Counter>("Counter").Method("Hit", &Counter::Hit).Method("Add", &Counter::Add);
    engine::Scene scene;
    engine::ScreenLoader loader(scene, registry, ".");
    std::string calls;
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (!calls.empty()) calls += ",";
        calls += i % 2 == 0 ? R"({"component": "Counter", "method": "Hit"})"
                            : R"({"component": "Counter", "method": "Add", "argument": 2})";
    }
    loader.AddSource("press.json", R"({"nodes": [{"name": "button", "size": [10, 10], "components":
        {"Counter": {}, "Button": {"onClick": [)" +
                                       calls + "]}}}]}");
    loader.Build();
    engine::GameObject* object = engine::FindPath(scene, "button");
    scene.Awaken(object);
    auto* button = object->GetComponent<engine::Button>();
    uint64_t presses = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        const uint64_t before = testsupport::CountedAllocations();
        button->Click();
        allocated += testsupport::CountedAllocations() - before;
        ++presses;
    }
    benchmark::DoNotOptimize(object->GetComponent<Counter>()->hits);
    state.counters["allocs_per_press"] = static_cast<double>(allocated) / static_cast<double>(presses);
}
BENCHMARK(BM_PressBoundButton)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksCountingAllocations(argc, argv);
}

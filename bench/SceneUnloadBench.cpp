// Unloading a scene of many top-level objects, each with a component: the time of the load of an
// empty scene that replaces it. It must grow in step with the number of objects.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace {

struct Marker : engine::Component {};

void BM_UnloadSceneOfTopLevelObjects(benchmark::State& state) {
    const auto count = state.range(0);
    engine::World world;
    world.scenes().SetBuildScenes({
        {"Crowd", [count](engine::World& w) {
             for (int64_t i = 0; i < count; ++i) w.CreateGameObject("Object" + std::to_string(i)).AddComponent<Marker>();
         }},
        {"Empty", {}},
    });
    for (auto _ : state) {
        state.PauseTiming();
        world.scenes().LoadSceneNow("Crowd");
        state.ResumeTiming();
        world.scenes().LoadSceneNow("Empty");
        benchmark::DoNotOptimize(world.objects().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_UnloadSceneOfTopLevelObjects)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Unloading a scene of many top-level objects, each with a component: the time of the load of an
// empty scene that replaces it; and the end of a frame in which many objects (top-level, or the
// children of one parent) or components were destroyed one by one. Each must grow in step with
// the number destroyed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// What is destroyed: top-level objects, children of one parent, or components of objects that stay.
enum class Doomed { TopLevel, Children, Components };

void BM_DestroyOneByOneInAFrame(benchmark::State& state, Doomed doomed) {
    const auto count = state.range(0);
    engine::World world;
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject& parent = world.CreateGameObject("Parent");
        std::vector<engine::GameObject*> crowd;
        for (int64_t i = 0; i < count; ++i) {
            crowd.push_back(&world.CreateGameObject("Object" + std::to_string(i), doomed == Doomed::Children ? &parent.transform() : nullptr));
            crowd.back()->AddComponent<Marker>();
        }
        for (engine::GameObject* o : crowd) {
            if (doomed == Doomed::Components)
                world.Destroy(*o->GetComponent<Marker>());
            else
                world.Destroy(*o);
        }
        state.ResumeTiming();
        world.Frame(1.0f / 60);
        state.PauseTiming();
        for (engine::GameObject* o : crowd)
            if (doomed == Doomed::Components) world.Destroy(*o);
        world.Destroy(parent);
        world.Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_UnloadSceneOfTopLevelObjects)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DestroyOneByOneInAFrame, TopLevel, Doomed::TopLevel)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DestroyOneByOneInAFrame, Children, Doomed::Children)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DestroyOneByOneInAFrame, Components, Doomed::Components)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

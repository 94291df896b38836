// An emitter's share of a frame: simulating its particles (every frame, drawn or not) and building
// their corners (only in frames drawn with pictures), for as many particles as a scene may hold.
#include <benchmark/benchmark.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"

namespace {
engine::ParticleSystem& Spray(engine::World& world, int count) {
    auto& p = world.CreateGameObject("Spray").AddComponent<engine::ParticleSystem>();
    p.simulationSpace = engine::SimulationSpace::World;
    p.maxParticles = count;
    p.rateOverTime = static_cast<float>(count);  // as many born as die: a steady count
    p.startLifetime = {1, 1};
    p.startSpeed = {2, 5};
    p.gravity = {0, -9};
    p.sizeOverLifetime.keys = {{0, 0.5f}, {1, 1.0f}};
    p.colorOverLifetime.keys = {{0, engine::Color{1, 1, 1, 1}}, {1, engine::Color{1, 1, 1, 0}}};
    for (int i = 0; i < 90; ++i) p.Simulate(1 / 60.0f);
    return p;
}

void BM_ParticleSimulate(benchmark::State& state) {
    engine::World world;
    auto& p = Spray(world, static_cast<int>(state.range(0)));
    for (auto _ : state) p.Simulate(1 / 60.0f);
    state.counters["particles"] = static_cast<double>(p.particleCount());
}

void BM_ParticleCorners(benchmark::State& state) {
    engine::World world;
    auto& p = Spray(world, static_cast<int>(state.range(0)));
    std::vector<engine::Vertex> corners;
    for (auto _ : state) {
        corners.clear();
        p.AppendQuads(corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["particles"] = static_cast<double>(p.particleCount());
}
}  // namespace

BENCHMARK(BM_ParticleSimulate)->Arg(200)->Arg(1000)->Arg(5000);
BENCHMARK(BM_ParticleCorners)->Arg(200)->Arg(1000)->Arg(5000);
BENCHMARK_MAIN();

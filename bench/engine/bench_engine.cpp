// Cost of one frame update of a scene of N nodes, each running
// repeatForever(sequence(moveBy, scaleTo, delay, call)). Per-node cost = time / N.
#include <benchmark/benchmark.h>
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Scene.h"

namespace {

void populate(int n, long& calls) {
    eng::Director::reset();
    eng::Director& d = eng::Director::get();
    d.runWithScene(eng::Scene::create());
    eng::Scene* scene = d.getRunningScene();
    for (int i = 0; i < n; ++i) {
        eng::Node* node = scene->addChild(eng::Node::create());
        // Staggered durations so the nodes are spread over the phases of their sequence.
        const float k = 0.2f + 0.001f * float(i % 97);
        node->runAction(eng::act::repeatForever(eng::act::sequence(
            eng::act::moveBy(k, {10, 5}), eng::act::scaleTo(k, 1.5f), eng::act::delay(k),
            eng::act::call([&calls] { ++calls; }))));
    }
}

void BM_FrameUpdate(benchmark::State& state) {
    const int n = int(state.range(0));
    long calls = 0;
    populate(n, calls);
    eng::Director& d = eng::Director::get();
    for (auto _ : state) d.tick(1.0f / 60);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_node"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Director::reset();
}
BENCHMARK(BM_FrameUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same scene drawn into a DrawList, for comparison with the update.
void BM_FrameDraw(benchmark::State& state) {
    const int n = int(state.range(0));
    long calls = 0;
    populate(n, calls);
    eng::Director& d = eng::Director::get();
    eng::DrawList dl;
    for (auto _ : state) {
        d.buildDrawList(dl);
        benchmark::DoNotOptimize(dl.commands.data());
    }
    eng::Director::reset();
}
BENCHMARK(BM_FrameDraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building and tearing down such a scene: leaving must stay linear in the node count.
void BM_SceneBuildAndTeardown(benchmark::State& state) {
    const int n = int(state.range(0));
    long calls = 0;
    for (auto _ : state) {
        populate(n, calls);
        eng::Director::reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SceneBuildAndTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

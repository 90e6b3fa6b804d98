// Cost of a weighted random pick (one draw and one table read) and of building the table.
#include "game/foundation/ORandom.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void PickIndex(benchmark::State& state) {
    Pellix::Util::ORandom random(std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f});
    for (auto _ : state) benchmark::DoNotOptimize(random.PickIndex());
}
BENCHMARK(PickIndex);

void BuildTable(benchmark::State& state) {
    for (auto _ : state) {
        Pellix::Util::ORandom random(30.0f);
        benchmark::DoNotOptimize(random.Indexes().data());
    }
}
BENCHMARK(BuildTable)->Unit(benchmark::kMicrosecond);

}  // namespace

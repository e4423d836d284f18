// The main window fingerprints the scenario four times a second to keep its
// title's modified marker current, and again before New, Load and closing.
// These measure the fingerprint with every list at capacity and with a new
// scenario, beside one whole copy of the model: what keeping a second model
// to compare with would cost at every load and save, on top of its megabytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/ScenarioDigest.h"
#include "model/StartUpModel.h"

namespace zarnith {
namespace {

std::unique_ptr<ScenarioModel> FullModel() {
    auto m = StartUpModel();
    for (std::size_t i = 0; i < UnitList::Capacity; ++i) {
        const auto n = static_cast<std::uint16_t>(i);
        const auto cell = static_cast<std::uint16_t>(n % CellCount);
        m->SpiceFields.Append({cell});
        m->Blooms.Append({cell});
        m->Units.Append({static_cast<std::uint16_t>(n % 6), static_cast<std::uint16_t>(n % 27), 256,
                         cell, 64, static_cast<std::uint16_t>(n % 14)});
        m->GenericStructures.Append({cell, 1, 0});
        m->Structures.Append({2, static_cast<std::uint16_t>(n % 19), 256, cell});
    }
    while (!m->Choam.Full())
        m->Choam.Append({1, 5});
    while (!m->Teams.Full())
        m->Teams.Append({1, 0, 1, 2, 5});
    while (!m->Reinforcements.Full())
        m->Reinforcements.Append({2, 15, 6, 12, 1});
    return m;
}

void BM_DigestFull(benchmark::State& state) {
    const auto model = FullModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScenarioDigest(*model, "1"));
}

void BM_DigestNewScenario(benchmark::State& state) {
    const auto model = StartUpModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScenarioDigest(*model, "1"));
}

void BM_CopyWholeModel(benchmark::State& state) {
    const auto model = FullModel();
    auto copy = ScenarioModel::Create();
    for (auto _ : state) {
        copy->CopyFrom(*model);
        benchmark::DoNotOptimize(copy->Units.Count());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DigestFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigestNewScenario)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeModel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarnith

BENCHMARK_MAIN();

// The game forecast as the Problems window refreshes it and the tool's check
// runs it: the simulated load of a PC text and its findings, for a
// campaign-sized scenario and for one with every list at capacity, against
// the editor's own PC reader on the same text (the forecast should cost at
// most twice that) and the write the editor's view makes first.
#include <benchmark/benchmark.h>

#include "bench/FullModel.h"
#include "forecast/GameForecast.h"
#include "formats/PcScenario.h"

namespace {

using namespace zarnith;

// About what a large campaign mission holds.
std::unique_ptr<ScenarioModel> CampaignModel() {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    for (int i = 0; i < 90; ++i)
        model->Units.Append({std::uint16_t(i % 3), std::uint16_t(2 + i % 16), 256,
                             std::uint16_t(CellIndex(2 + i % 60, 2 + 2 * (i / 60))), 64, 3});
    for (int i = 0; i < 60; ++i)
        model->Structures.Append({std::uint16_t(i % 3), std::uint16_t(2 + i % 16), 256,
                                  std::uint16_t(CellIndex(3 * (i % 20), 10 + 3 * (i / 20)))});
    for (int i = 0; i < 300; ++i)
        model->GenericStructures.Append(
            {std::uint16_t(CellIndex(1 + i % 60, 30 + i / 60)), std::uint16_t(i % 3), 0});
    for (int i = 0; i < 20; ++i)
        model->SpiceFields.Append({std::uint16_t(CellIndex(2 * i + 2, 50))});
    for (int i = 0; i < 12; ++i)
        model->Reinforcements.Append(
            {1, std::uint16_t(9 + i % 5), std::uint16_t(i % 8), std::uint8_t(5 + i), 0});
    for (int i = 0; i < 16; ++i)
        model->Teams.Append({std::uint16_t(1 + i % 2), 0, std::uint16_t(i % 6), 2, 5});
    for (int i = 0; i < 10; ++i)
        model->Choam.Append({std::uint8_t(i), 3});
    return model;
}

const ScenarioModel& Model(std::int64_t which) {
    static const auto campaign = CampaignModel();
    static const auto full = bench::FullModel();
    return which == 0 ? *campaign : *full;
}

const std::string& File(std::int64_t which) {
    static const std::string campaign = WritePcScenario(Model(0), "4");
    static const std::string full = WritePcScenario(Model(1), "4");
    return which == 0 ? campaign : full;
}

// The load alone, and the load with every finding of the file as check lists them.
void BM_SimulatedLoad(benchmark::State& state) {
    const std::string& bytes = File(state.range(0));
    for (auto _ : state) {
        const forecast::GameResult result = forecast::SimulateGameLoad(bytes, 4);
        benchmark::DoNotOptimize(result.Units.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_Forecast(benchmark::State& state) {
    const std::string& bytes = File(state.range(0));
    for (auto _ : state) {
        const Findings findings = forecast::PcForecast(bytes, 4).All("The file");
        benchmark::DoNotOptimize(findings.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The floors: the write the editor's view makes, and the editor's own reader.
void BM_WriteFloor(benchmark::State& state) {
    const ScenarioModel& model = Model(state.range(0));
    for (auto _ : state) {
        std::string bytes = WritePcScenario(model, "4");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_ReadFloor(benchmark::State& state) {
    const std::string& bytes = File(state.range(0));
    auto model = ScenarioModel::Create();
    std::string number;
    for (auto _ : state) {
        const LoadReport report = ReadPcScenario(bytes, *model, &number);
        benchmark::DoNotOptimize(report.Skipped.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Argument 0: a campaign-sized scenario; 1: every list at capacity.
BENCHMARK(BM_WriteFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulatedLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Forecast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

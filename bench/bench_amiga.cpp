// Reading and writing an Amiga scenario with every list at capacity, beside a
// plain copy of the same bytes as the floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formats/AmigaScenario.h"
#include "model/ScenarioModel.h"

namespace zarnith {
namespace {

// Builds the same model at each run, from counters and remainders instead of random numbers, so
// that timings can be compared.
std::unique_ptr<ScenarioModel> FullModel() {
    auto m = ScenarioModel::Create();
    m->ResetScenario();
    m->Seed = 4711;
    // The spice field capacity is the bound for all five lists filled here; a list with another
    // capacity would need a loop of its own.
    for (std::size_t i = 0; i < SpiceFieldList::Capacity; ++i) {
        const auto n = static_cast<std::uint16_t>(i);
        m->SpiceFields.Append({static_cast<std::uint16_t>(n % CellCount)});
        // The product is computed as int, so it does not wrap at 16 bits before the remainder is
        // taken. For n = 3 the bloom lies on cell 21, the spice field on cell 3.
        m->Blooms.Append({static_cast<std::uint16_t>((n * 7) % CellCount)});
        // The remainders run through owners, types and behaviours at different rates: n = 30 gives
        // owner 0, type 3 and behaviour 2.
        m->Units.Append({static_cast<std::uint16_t>(n % 6), static_cast<std::uint16_t>(n % 27), 256,
                         static_cast<std::uint16_t>(n % CellCount), 64,
                         static_cast<std::uint16_t>(n % 14)});
        m->GenericStructures.Append({static_cast<std::uint16_t>(n % CellCount), 1, 0});
        m->Structures.Append({2, static_cast<std::uint16_t>(n % 19), 256,
                              static_cast<std::uint16_t>(n % CellCount)});
    }
    for (std::size_t i = 0; i < ChoamList::Capacity; ++i)
        m->Choam.Append({static_cast<std::uint8_t>(i % 27), static_cast<std::int16_t>(i)});
    for (std::size_t i = 0; i < TeamList::Capacity; ++i)
        m->Teams.Append({static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i % 4),
                         static_cast<std::uint16_t>(i % 6), 1, 5});
    for (std::size_t i = 0; i < ReinforcementList::Capacity; ++i)
        m->Reinforcements.Append({static_cast<std::uint16_t>(i % 6),
                                  static_cast<std::uint16_t>(i % 27),
                                  static_cast<std::uint16_t>(i % 8), static_cast<std::uint8_t>(i),
                                  static_cast<std::uint8_t>(i % 2)});
    return m;
}

const ScenarioModel& Full() {
    // Built at the first call and then shared as const, so every benchmark works on the same data.
    static const auto model = FullModel();
    return *model;
}

const std::string& FullBytes() {
    // The reader is measured on the writer's own output, so a change in the writer also changes
    // the input of BM_ReadAmiga.
    static const std::string bytes = WriteAmigaScenario(Full());
    return bytes;
}

void BM_CopyAmigaBytes(benchmark::State& state) {
    // Fetched before the loop, which keeps building the model and writing the bytes out of the
    // timing.
    const std::string& bytes = FullBytes();
    for (auto _ : state) {
        std::string copy = bytes;
        // Together these two calls stop the compiler from dropping a copy that nobody reads.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // Total bytes over all iterations, from which the library works out the rate: 10 iterations of
    // 3000 bytes count as 30000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteAmiga(benchmark::State& state) {
    const ScenarioModel& model = Full();
    for (auto _ : state) {
        std::string bytes = WriteAmigaScenario(model);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FullBytes().size()));
}

void BM_ReadAmiga(benchmark::State& state) {
    const std::string& bytes = FullBytes();
    // One model serves all iterations, so creating it is not part of the measured time.
    auto model = ScenarioModel::Create();
    for (auto _ : state) {
        const LoadReport report = ReadAmigaScenario(bytes, *model);
        // A read that fails or leaves entries out does less work, and its time would look better
        // than it is.
        if (!report.Ok() || !report.Skipped.empty())
            state.SkipWithError("the full file did not read cleanly");
        benchmark::DoNotOptimize(model->Units.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// All three report in the same unit, so reading and writing can be held directly against the plain
// copy.
BENCHMARK(BM_CopyAmigaBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAmiga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAmiga)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarnith

BENCHMARK_MAIN();

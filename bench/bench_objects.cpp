// The cell hint's tick walks all five map lists in full every 50 ms. These
// measure that walk with every list at its 65535-entry capacity, against the
// floor of merely reading each list's position column once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "editing/Objects.h"
#include "model/ScenarioModel.h"

namespace zarnith {
namespace {

// Fills every map list to capacity with positions from `first` to 4095, spread
// by a fixed pseudo-random sequence so that each run sees the same map.
std::unique_ptr<ScenarioModel> FullModel(int first) {
    auto model = ScenarioModel::Create();
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    const int span = CellCount - first;
    auto position = [&] { return static_cast<std::uint16_t>(first + next() % span); };
    while (!model->Units.Full())
        model->Units.Append({static_cast<std::uint16_t>(next() % 6),
                             static_cast<std::uint16_t>(next() % 27), 256, position(), 64, 3});
    while (!model->GenericStructures.Full())
        model->GenericStructures.Append({position(), static_cast<std::uint16_t>(next() % 6),
                                         static_cast<std::uint16_t>(next() % 2 ? 0 : 14)});
    while (!model->Structures.Full())
        model->Structures.Append({static_cast<std::uint16_t>(next() % 6),
                                  static_cast<std::uint16_t>(next() % 19), 256, position()});
    while (!model->SpiceFields.Full())
        model->SpiceFields.Append({position()});
    while (!model->Blooms.Full())
        model->Blooms.Append({position()});
    return model;
}

void BM_Floor_ReadEveryPosition(benchmark::State& state) {
    const auto model = FullModel(0);
    const std::uint16_t* columns[] = {
        model->Blooms.Column(&CellEntry::Position), model->SpiceFields.Column(&CellEntry::Position),
        model->Units.Column(&UnitEntry::Position),
        model->GenericStructures.Column(&GenericStructureEntry::Position),
        model->Structures.Column(&StructureEntry::Position)};
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const std::uint16_t* column : columns)
            for (std::size_t i = 0; i < GenericStructureList::Capacity; ++i)
                sum += column[i];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Floor_ReadEveryPosition)->Unit(benchmark::kMicrosecond);

// A busy cell: about 16 entries of each list stand on or cover it.
void BM_HintTick_OccupiedCell(benchmark::State& state) {
    const auto model = FullModel(0);
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::string text = CellHintText(*model, CellIndex(32, 32));
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_HintTick_OccupiedCell)->Unit(benchmark::kMicrosecond);

// Nothing covers the cell: the pure walk over the lists.
void BM_HintTick_EmptyCell(benchmark::State& state) {
    const auto model = FullModel(2048);
    for (auto _ : state) {
        const std::string text = CellHintText(*model, CellIndex(5, 5));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_HintTick_EmptyCell)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zarnith

BENCHMARK_MAIN();

// A full map redraw, empty and with every map list full, against the floor of
// copying an image of the map's size once.

#include <benchmark/benchmark.h>

#include <QImage>

#include "mapview/MapRenderer.h"

namespace {

using namespace zarnith;

std::unique_ptr<ScenarioModel> EmptyScenario() {
    auto model = ScenarioModel::Create();
    model->Terrain.FillDefault();
    model->ResetScenario();
    return model;
}

// Every map list at its capacity, spread over all cells, houses and types, so
// that every kind of object is drawn and every house layer has work.
std::unique_ptr<ScenarioModel> FullScenario() {
    auto model = EmptyScenario();
    std::vector<std::uint8_t> terrain(CellCount);
    for (int cell = 0; cell < CellCount; ++cell)
        terrain[cell] = static_cast<std::uint8_t>(cell % 4);
    model->Terrain.Assign(terrain.data());
    const std::uint16_t genericTypes[] = {StructureConcrete, StructureConcrete4, StructureWall};
    for (std::size_t i = 0; !model->Units.Full(); ++i) {
        const auto n = static_cast<std::uint16_t>(i);
        const auto cell = static_cast<std::uint16_t>(i % CellCount);
        const auto house = static_cast<std::uint16_t>(i % HouseCount);
        model->Units.Append({house, static_cast<std::uint16_t>(n % 27), 256, cell, 64, 3});
        model->GenericStructures.Append({cell, house, genericTypes[i % 3]});
        model->Structures.Append({house, static_cast<std::uint16_t>(n % 19), 256, cell});
        model->SpiceFields.Append({cell});
        model->Blooms.Append({cell});
    }
    return model;
}

void CopyImageFloor(benchmark::State& state) {
    const QImage source = MakeMapImage();
    for (auto _ : state) {
        QImage copy = source.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(CopyImageFloor)->Unit(benchmark::kMicrosecond);

void RedrawEmptyScenario(benchmark::State& state) {
    const auto model = EmptyScenario();
    QImage image = MakeMapImage();
    for (auto _ : state) {
        MapRenderer(image).RedrawMap(*model, MapLayers{});
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RedrawEmptyScenario)->Unit(benchmark::kMicrosecond);

void RedrawFullScenario(benchmark::State& state) {
    const auto model = FullScenario();
    QImage image = MakeMapImage();
    for (auto _ : state) {
        MapRenderer(image).RedrawMap(*model, MapLayers{});
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RedrawFullScenario)->Unit(benchmark::kMillisecond);

// The preview's step: one block of cells again, then every object and frame.
void RedrawCellsFullScenario(benchmark::State& state) {
    const auto model = FullScenario();
    QImage image = MakeMapImage();
    for (auto _ : state) {
        MapRenderer(image).RedrawCells(*model, MapLayers{}, 200, 200, 3, 3);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RedrawCellsFullScenario)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Reading and writing a PC scenario file with every list at its capacity,
// against the floor of counting the same file's lines with memchr.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/FullModel.h"
#include "formats/PcMerge.h"
#include "formats/PcScenario.h"

namespace {

using namespace zarnith;

std::unique_ptr<ScenarioModel> FullModel() {
    auto model = bench::FullModel();
    model->Seed = -4711;
    return model;
}

const ScenarioModel& Full() {
    static const auto model = FullModel();
    return *model;
}

const std::string& FullFile() {
    static const std::string bytes = WritePcScenario(Full(), "1");
    return bytes;
}

void BM_WritePc(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes = WritePcScenario(Full(), "1");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FullFile().size()));
}

void BM_ReadPc(benchmark::State& state) {
    const std::string& bytes = FullFile();
    auto model = ScenarioModel::Create();
    std::string number;
    for (auto _ : state) {
        const LoadReport report = ReadPcScenario(bytes, *model, &number);
        if (!report.Ok() || !report.Skipped.empty())
            state.SkipWithError("the full file did not read back whole");
        benchmark::DoNotOptimize(model->Units.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The save of the loaded full file after one edit: the loaded text with one
// unit's line rewritten, against the writer above.
void BM_SaveEditedPc(benchmark::State& state) {
    const std::string& bytes = FullFile();
    auto loaded = ScenarioModel::Create();
    std::string number;
    if (!ReadPcScenario(bytes, *loaded, &number).Ok())
        state.SkipWithError("the full file did not read");
    auto edited = loaded->Clone();
    UnitEntry unit = edited->Units[100];
    unit.Health = static_cast<std::uint16_t>(unit.Health == 128 ? 129 : 128);
    edited->Units.Set(100, unit);
    for (auto _ : state) {
        // With the record of where everything stands, as the editor's save keeps it.
        SavedPlaces places;
        std::string saved = MergePcScenario(bytes, *loaded, number, *edited, number, &places);
        benchmark::DoNotOptimize(saved.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The floor: finding every line end of the same bytes and nothing else.
void BM_NewlineFloor(benchmark::State& state) {
    const std::string& bytes = FullFile();
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(lf) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_NewlineFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEditedPc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

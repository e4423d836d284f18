#include "formats/ScenarioLoad.h"

namespace zarnith {

LoadReport LoadScenario(const FileFormat& format, std::string_view bytes, ScenarioModel& model,
                        std::string& scenarioNumber, const TerrainMaker& makeTerrain,
                        const ReadOptions& options) {
    if (auto notOne = format.NotAScenario(bytes)) {
        LoadReport refused;
        refused.Result = LoadReport::Outcome::Refused;
        refused.Error = std::move(*notOne);
        return refused;
    }
    auto staged = model.Clone();
    std::string number = scenarioNumber;
    LoadReport report = format.Read(bytes, *staged, number, options);
    if (!report.Ok())
        return report;
    if (makeTerrain) {
        const Result<> terrain = makeTerrain(staged->Seed, staged->Terrain);
        if (!terrain) {
            report.Result = LoadReport::Outcome::Failed;
            report.Error = terrain.Error();
            report.Skipped.clear();
            return report;
        }
    }
    staged->ScenarioOpen = 1;
    model.CopyFrom(*staged);
    scenarioNumber = std::move(number);
    return report;
}

}  // namespace zarnith

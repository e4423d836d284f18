#include "formats/ScenarioLoad.h"

#include "model/StartUpModel.h"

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
    // A load starts from nothing: what the file does not set comes from the
    // start-up model, never from the scenario before it. The editing state
    // (tool, layers, the undo record) is the window's and stays.
    auto staged = StartUpModel();
    staged->Terrain = model.Terrain;
    staged->Undo = model.Undo;
    staged->EditTool = model.EditTool;
    staged->PreviewWidth = model.PreviewWidth;
    staged->PreviewHeight = model.PreviewHeight;
    staged->PreviewX = model.PreviewX;
    staged->PreviewY = model.PreviewY;
    staged->MouseDownOnMap = model.MouseDownOnMap;
    staged->UnitLayer = model.UnitLayer;
    staged->BuildingLayer = model.BuildingLayer;
    staged->CanPlaceAnywhere = model.CanPlaceAnywhere;
    staged->ScenarioOpen = model.ScenarioOpen;
    std::string number(StartUpScenarioNumber);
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

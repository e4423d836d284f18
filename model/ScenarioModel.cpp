#include "model/ScenarioModel.h"

namespace zarnith {

std::unique_ptr<ScenarioModel> ScenarioModel::Create() {
    return std::make_unique<ScenarioModel>();
}

void ScenarioModel::CopyFrom(const ScenarioModel& other) {
    if (this != &other)
        static_cast<ScenarioData&>(*this) = static_cast<const ScenarioData&>(other);
}

std::unique_ptr<ScenarioModel> ScenarioModel::Clone() const {
    auto copy = Create();
    copy->CopyFrom(*this);
    return copy;
}

void ScenarioModel::ResetHouseSettings() {
    for (auto& house : Houses)
        house = HouseSettings{0, 0, 1000, 25};
}

void ScenarioModel::ClearLists() {
    SpiceFields.Clear();
    Blooms.Clear();
    Choam.Clear();
    Teams.Clear();
    Units.Clear();
    GenericStructures.Clear();
    Structures.Clear();
    Reinforcements.Clear();
}

void ScenarioModel::ResetScenario() {
    SpiceFields.Clear();
    Blooms.Clear();
    Units.Clear();
    GenericStructures.Clear();
    Structures.Clear();
    Basic.MapScale = 0;
    Basic.TacticalPos = StartCell;
    Basic.CursorPos = StartCell;
    UnitLayer.fill(1);
    BuildingLayer.fill(1);
    Basic.LosePicture = 0;
    Basic.WinPicture = 0;
    Basic.BriefPicture = 0;
    Basic.TimeOut = 0;
    ResetHouseSettings();
    Houses[0].Brain = 1;
    Teams.Clear();
    Reinforcements.Clear();
    Choam.Clear();
    Basic.WinFlags = 3;
    Basic.LoseFlags = 1;
}

}  // namespace zarnith

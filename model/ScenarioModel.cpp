/*
 * Creates, copies, empties and resets scenarios, and gives access to basic and house settings
 * through a field enum, with the values passed as int. The two NotInFile functions build on the
 * getters: they compare a setting with the loaded copy kept in Origin to tell whether it still
 * stands as it was loaded. ResetScenario drops that record along with the old contents, but does
 * not touch seed or terrain.
 */
#include "model/ScenarioModel.h"

namespace zarnith {

std::unique_ptr<ScenarioModel> ScenarioModel::Create() {
    return std::make_unique<ScenarioModel>();
}

void ScenarioModel::CopyFrom(const ScenarioModel& other) {
    // Only the ScenarioData part is assigned; whatever ScenarioModel holds beyond it keeps its own
    // value.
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
    // Each Clear sets the count to zero and leaves the old entries in storage, so nothing beyond a
    // list's count may be read as data.
    SpiceFields.Clear();
    Blooms.Clear();
    Choam.Clear();
    Teams.Clear();
    Units.Clear();
    GenericStructures.Clear();
    Structures.Clear();
    Reinforcements.Clear();
}

int BasicValue(const BasicSettings& basic, BasicField field) {
    switch (field) {
        case BasicField::LosePicture:
            return basic.LosePicture;
        case BasicField::WinPicture:
            return basic.WinPicture;
        case BasicField::BriefPicture:
            return basic.BriefPicture;
        case BasicField::TimeOut:
            return basic.TimeOut;
        case BasicField::MapScale:
            return basic.MapScale;
        case BasicField::CursorPos:
            return basic.CursorPos;
        case BasicField::TacticalPos:
            return basic.TacticalPos;
        case BasicField::LoseFlags:
            return basic.LoseFlags;
        case BasicField::WinFlags:
            return basic.WinFlags;
    }
    // Reached only by a value that matches none of the cases; SetBasicValue ignores such a value.
    return 0;
}

void SetBasicValue(BasicSettings& basic, BasicField field, int value) {
    // Values are cut to the field's width, not refused: 300 stored as a picture becomes 44, and -1
    // in a 16-bit field reads back as 65535. A caller that needs a range must check it first.
    const auto word = static_cast<std::uint16_t>(value);
    const auto byte = static_cast<std::uint8_t>(value);
    switch (field) {
        case BasicField::LosePicture:
            basic.LosePicture = byte;
            break;
        case BasicField::WinPicture:
            basic.WinPicture = byte;
            break;
        case BasicField::BriefPicture:
            basic.BriefPicture = byte;
            break;
        case BasicField::TimeOut:
            basic.TimeOut = word;
            break;
        case BasicField::MapScale:
            basic.MapScale = word;
            break;
        case BasicField::CursorPos:
            basic.CursorPos = word;
            break;
        case BasicField::TacticalPos:
            basic.TacticalPos = word;
            break;
        case BasicField::LoseFlags:
            basic.LoseFlags = word;
            break;
        case BasicField::WinFlags:
            basic.WinFlags = word;
            break;
    }
}

int HouseValue(const HouseSettings& house, HouseField field) {
    switch (field) {
        case HouseField::Quota:
            return house.Quota;
        case HouseField::Credits:
            return house.Credits;
        case HouseField::Brain:
            return house.Brain;
        case HouseField::MaxUnit:
            return house.MaxUnit;
    }
    return 0;
}

void SetHouseValue(HouseSettings& house, HouseField field, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    switch (field) {
        case HouseField::Quota:
            house.Quota = word;
            break;
        case HouseField::Credits:
            house.Credits = word;
            break;
        case HouseField::Brain:
            house.Brain = static_cast<std::uint8_t>(value);
            break;
        case HouseField::MaxUnit:
            house.MaxUnit = word;
            break;
    }
}

bool NotInFile(const ScenarioData& model, BasicField field) {
    const FileOrigin& origin = model.Origin;
    const auto f = static_cast<std::size_t>(field);
    return origin.FromPcFile && origin.BasicLines[f] == 0 &&
           BasicValue(model.Basic, field) == BasicValue(origin.LoadedBasic, field);
}

bool NotInFile(const ScenarioData& model, std::size_t house, HouseField field) {
    const FileOrigin& origin = model.Origin;
    // Checked before house is used as an index into HouseLines, Houses and LoadedHouses.
    if (house >= HouseCount)
        return false;
    const auto f = static_cast<std::size_t>(field);
    return origin.FromPcFile && origin.HouseLines[house][f] == 0 &&
           HouseValue(model.Houses[house], field) == HouseValue(origin.LoadedHouses[house], field);
}

void ScenarioModel::ResetScenario() {
    Origin = FileOrigin{};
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
    // Has to follow ResetHouseSettings, which overwrites the settings of every house and would
    // undo it.
    Houses[0].Brain = 1;
    Teams.Clear();
    Reinforcements.Clear();
    Choam.Clear();
    Basic.WinFlags = 3;
    Basic.LoseFlags = 1;
}

}  // namespace zarnith

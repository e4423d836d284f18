#pragma once

// The one scenario the editor holds, with the editing state the map needs.
// Windows read and write its fields directly; there is no change notification.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Lists.h"
#include "model/TerrainValue.h"

namespace zarnith {

constexpr int MapColumns = 64;
constexpr int MapRows = 64;
constexpr int CellCount = MapColumns * MapRows;
constexpr int HouseCount = 6;

constexpr int CellIndex(int column, int row) {
    return row * MapColumns + column;
}
constexpr int CellColumn(int cell) {
    return cell % MapColumns;
}
constexpr int CellRow(int cell) {
    return cell / MapColumns;
}
constexpr bool OnMap(int cell) {
    return cell >= 0 && cell < CellCount;
}

// The health of a unit or building placed by the editor, and the most a dialog accepts.
constexpr std::uint16_t FullHealth = 256;
// Where a new scenario puts the cursor and the tactical view: column 1, row 1.
constexpr std::uint16_t StartCell = CellIndex(1, 1);
// A placed unit faces east.
constexpr std::uint16_t DefaultBearing = 64;
// A starport amount is a signed 16-bit number.
constexpr int MinAmount = -32768;
constexpr int MaxAmount = 32767;

struct UnitEntry {
    std::uint16_t Owner = 0;  // HouseIndex
    std::uint16_t Type = 0;   // unit type
    std::uint16_t Health = 0;
    std::uint16_t Position = 0;
    std::uint16_t Bearing = 0;
    std::uint16_t Behaviour = 0;
};

struct GenericStructureEntry {
    std::uint16_t Position = 0;
    std::uint16_t Owner = 0;
    std::uint16_t Type = 0;  // structure type: 0 Concrete, 1 Concrete4, 14 Wall
};

struct StructureEntry {
    std::uint16_t Owner = 0;
    std::uint16_t Type = 0;
    std::uint16_t Health = 0;
    std::uint16_t Position = 0;  // top-left cell of the footprint
};

struct CellEntry {
    std::uint16_t Position = 0;
};

template <>
struct ColumnLayout<UnitEntry> {
    static constexpr std::uint16_t UnitEntry::*Fields[] = {
        &UnitEntry::Owner,    &UnitEntry::Type,    &UnitEntry::Health,
        &UnitEntry::Position, &UnitEntry::Bearing, &UnitEntry::Behaviour};
};
template <>
struct ColumnLayout<GenericStructureEntry> {
    static constexpr std::uint16_t GenericStructureEntry::*Fields[] = {
        &GenericStructureEntry::Position, &GenericStructureEntry::Owner,
        &GenericStructureEntry::Type};
};
template <>
struct ColumnLayout<StructureEntry> {
    static constexpr std::uint16_t StructureEntry::*Fields[] = {
        &StructureEntry::Owner, &StructureEntry::Type, &StructureEntry::Health,
        &StructureEntry::Position};
};
template <>
struct ColumnLayout<CellEntry> {
    static constexpr std::uint16_t CellEntry::*Fields[] = {&CellEntry::Position};
};

constexpr std::size_t MapListRoom = 65536;
using UnitList = ColumnList<UnitEntry, MapListRoom>;
using GenericStructureList = ColumnList<GenericStructureEntry, MapListRoom>;
using StructureList = ColumnList<StructureEntry, MapListRoom>;
using SpiceFieldList = ColumnList<CellEntry, MapListRoom>;
using BloomList = ColumnList<CellEntry, MapListRoom>;

struct ChoamEntry {
    std::uint8_t UnitType = 0;
    std::int16_t Amount = 0;
};

struct TeamEntry {
    std::uint16_t House = 0;      // HouseIndex
    std::uint16_t Behaviour = 0;  // team behaviour
    std::uint16_t Kind = 0;       // team kind
    std::uint16_t Min = 0;
    std::uint16_t Max = 0;
};

struct ReinforcementEntry {
    std::uint16_t House = 0;  // HouseIndex
    std::uint16_t UnitType = 0;
    std::uint16_t Location = 0;
    std::uint8_t Time = 0;
    std::uint8_t Repeat = 0;  // 1: the arrival repeats
};

using ChoamList = RecordList<ChoamEntry, 32768, std::int16_t>;
using TeamList = RecordList<TeamEntry, 256, std::uint16_t>;
using ReinforcementList = RecordList<ReinforcementEntry, 256, std::uint16_t>;

struct BasicSettings {
    std::uint8_t LosePicture = 0;
    std::uint8_t WinPicture = 0;
    std::uint8_t BriefPicture = 0;
    std::uint16_t TimeOut = 0;
    std::uint16_t MapScale = 0;  // 0 Large, 1 Small
    std::uint16_t CursorPos = 0;
    std::uint16_t TacticalPos = 0;
    std::uint16_t WinFlags = 0;
    std::uint16_t LoseFlags = 0;
};

// A house's Brain. A house out of play has no section in a PC file: the game
// leaves it out, though its units and buildings are still made.
constexpr std::uint8_t BrainCpu = 0;
constexpr std::uint8_t BrainHuman = 1;
constexpr std::uint8_t BrainOutOfPlay = 2;

// Indexed by HouseSettingsIndex (Harkonnen, Atreides, Ordos, Sardaukar, Fremen, Mercenary).
struct HouseSettings {
    std::uint8_t Brain = 0;  // BrainCpu, BrainHuman or BrainOutOfPlay
    std::uint16_t Quota = 0;
    std::uint16_t Credits = 0;
    std::uint16_t MaxUnit = 0;
};

enum UndoAction : std::uint8_t {
    ActionNone = 0,
    ActionSpicePlaced = 1,
    ActionBloomPlaced = 2,
    ActionUnitPlaced = 3,
    ActionGenericPlaced = 4,
    ActionConcrete4Placed = 5,
    ActionStructurePlaced = 6,
    ActionSpiceDeleted = 7,
    ActionBloomDeleted = 8,
    ActionUnitDeleted = 9,
    ActionGenericDeleted = 10,
    ActionStructureDeleted = 11,
};

struct UndoRecord {
    std::uint16_t Position = 0;
    std::uint16_t Type = 0;
    std::uint16_t Owner = 0;
    std::uint16_t Health = 0;
    std::uint16_t Behaviour = 0;
    std::uint16_t Bearing = 0;
    std::uint8_t Action = ActionNone;
};

// The placement tool values.
enum EditToolValue : std::int32_t {
    ToolCursorPos = -1,
    ToolTacticalPos = 0,
    ToolSpiceField = 1,
    ToolBloom = 2,
    ToolUnit = 3,
    ToolStructure = 4,
};

// 4096 terrain bytes, byte n for cell n. Only ever written whole.
class TerrainMap {
public:
    static constexpr std::uint8_t DefaultValue = TerrainMountain;

    void FillDefault() { bytes_.assign(CellCount, DefaultValue); }
    void Assign(const std::uint8_t* data) { bytes_.assign(data, data + CellCount); }
    void Clear() { bytes_.clear(); }
    std::size_t Size() const { return bytes_.size(); }
    const std::uint8_t* Data() const { return bytes_.data(); }

    // The terrain of a cell; a cell with no terrain byte reads as the default fill.
    std::uint8_t At(int cell) const {
        return cell >= 0 && static_cast<std::size_t>(cell) < bytes_.size() ? bytes_[cell]
                                                                           : DefaultValue;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// The settings of [BASIC] and of a house section, one by one, for what is
// said of each setting on its own: where a file set it, whether it holds it.
enum class BasicField : std::uint8_t {
    LosePicture,
    WinPicture,
    BriefPicture,
    TimeOut,
    MapScale,
    CursorPos,
    TacticalPos,
    LoseFlags,
    WinFlags,
};
constexpr std::size_t BasicFieldCount = 9;
enum class HouseField : std::uint8_t { Quota, Credits, Brain, MaxUnit };
constexpr std::size_t HouseFieldCount = 4;

int BasicValue(const BasicSettings& basic, BasicField field);
void SetBasicValue(BasicSettings& basic, BasicField field, int value);
int HouseValue(const HouseSettings& house, HouseField field);
void SetHouseValue(HouseSettings& house, HouseField field, int value);

// Where the settings of a loaded PC file came from: the line (from 1) of the
// key that set each one, 0 when the file holds none; and the values the load
// left, so that a setting the file does not hold is known for one until the
// designer changes it. Empty (FromPcFile false) after New and after a load of
// another format.
struct FileOrigin {
    bool FromPcFile = false;
    std::array<std::uint32_t, BasicFieldCount> BasicLines{};
    std::uint32_t SeedLine = 0;
    std::array<std::uint32_t, HouseCount> SectionLines{};  // HouseSettingsIndex
    std::array<std::array<std::uint32_t, HouseFieldCount>, HouseCount> HouseLines{};
    std::uint32_t NumberLine = 0;  // the "; Scenario N ..." comment
    BasicSettings LoadedBasic;
    std::array<HouseSettings, HouseCount> LoadedHouses{};
    std::int16_t LoadedSeed = 0;
};

// Every field of the scenario and of the editing state. Kept separate from
// ScenarioModel so that the one deliberate copy (CopyFrom) copies all of it.
struct ScenarioData {
    TerrainMap Terrain;
    std::int16_t Seed = 0;
    BasicSettings Basic;
    std::array<HouseSettings, HouseCount> Houses{};

    UnitList Units;
    GenericStructureList GenericStructures;
    StructureList Structures;
    SpiceFieldList SpiceFields;
    BloomList Blooms;
    ChoamList Choam;
    TeamList Teams;
    ReinforcementList Reinforcements;

    UndoRecord Undo;
    FileOrigin Origin;

    // Editing state, not saved.
    std::int32_t EditTool = 0;
    std::int32_t PreviewWidth = 0;
    std::int32_t PreviewHeight = 0;
    std::int32_t PreviewX = 0;
    std::int32_t PreviewY = 0;
    std::uint8_t MouseDownOnMap = 0;
    std::array<std::uint8_t, HouseCount> UnitLayer{};
    std::array<std::uint8_t, HouseCount> BuildingLayer{};
    std::uint8_t CanPlaceAnywhere = 0;
    std::uint8_t ScenarioOpen = 0;
};

class ScenarioModel : public ScenarioData {
public:
    ScenarioModel() = default;
    ScenarioModel(const ScenarioModel&) = delete;
    ScenarioModel& operator=(const ScenarioModel&) = delete;

    // The model is a few megabytes; keep it on the heap.
    static std::unique_ptr<ScenarioModel> Create();

    // A deliberate whole copy, used to stage a load so that a failed one changes nothing.
    void CopyFrom(const ScenarioModel& other);
    std::unique_ptr<ScenarioModel> Clone() const;

    // The model half of the reset run by start-up and New; the main window
    // selects its list items and checks its layer boxes itself.
    void ResetScenario();
    // The start values of the house records, as the Houses dialog sets them when created.
    void ResetHouseSettings();
    // What a reader does before it applies a file: the eight lists emptied.
    void ClearLists();
};

// Whether a setting shows the value the game takes because the loaded file
// does not hold it, and nobody has changed it since.
bool NotInFile(const ScenarioData& model, BasicField field);
bool NotInFile(const ScenarioData& model, std::size_t house, HouseField field);

// Moves on with every change of the map's object lists (units, slabs and
// walls, buildings, spice fields, blooms).
inline std::uint64_t MapListsVersion(const ScenarioData& model) {
    return model.Units.Version() + model.GenericStructures.Version() + model.Structures.Version() +
           model.SpiceFields.Version() + model.Blooms.Version();
}

}  // namespace zarnith

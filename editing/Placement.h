#pragma once

// The placement tools: which cell the mouse is on, the rules that say whether
// a unit, structure, spice field or bloom may go there, and what a placement
// appends to the lists. Plain C++ over the model; the main window only routes
// the mouse here and shows the message that comes back.

#include <optional>
#include <string_view>
#include <vector>

#include "editing/Footprint.h"
#include "editing/Objects.h"
#include "model/ScenarioModel.h"

namespace zarnith {

inline constexpr std::string_view MessageCannotSpice = "Cannot spice unit here.";
inline constexpr std::string_view MessageCannotBloom = "Cannot place bloom here.";
inline constexpr std::string_view MessageCannotUnit = "Cannot place unit here.";
inline constexpr std::string_view MessageCannotBuilding = "Cannot place building here.";
inline constexpr std::string_view MessageCaption = "Error.";
inline constexpr std::string_view MessageUnitListFull =
    "Cannot place unit: the unit list is full (65535 entries).";
inline constexpr std::string_view MessageStructureListFull =
    "Cannot place building: the building list is full (65535 entries).";
inline constexpr std::string_view MessageGenericListFull =
    "Cannot place building: the list of slabs and walls is full (65535 entries).";
inline constexpr std::string_view MessageSpiceListFull =
    "Cannot place spice field: the spice field list is full (65535 entries).";
inline constexpr std::string_view MessageBloomListFull =
    "Cannot place bloom: the bloom list is full (65535 entries).";

// The terrain value the rules see: bytes outside 0 to 3 count as 3.
int RuleTerrain(const ScenarioModel& model, int cell);

// Why a rule refuses a placement, so that the editor's message and the
// scenario check's sentence come from the same test.
struct PlacementRefusal {
    enum class Reason {
        OffMap,    // the block runs past an edge of the map; Cell is its top-left
        Terrain,   // Cell has terrain the object may not stand on
        Occupied,  // Cell holds Blocker, which keeps the object off it
    };
    Reason Why = Reason::OffMap;
    int Cell = 0;
    std::optional<ObjectTag> Blocker;
};
using PlacementVerdict = std::optional<PlacementRefusal>;  // nothing: allowed

// The rules themselves, without the "Can place anywhere" switch; the cell must
// be on the map. Each answers nothing when the placement is allowed.
// A unit of this type on this cell.
PlacementVerdict UnitVerdict(const ScenarioModel& model, int unitType, int cell);
// A spice field (field true, tested on its 2 x 2 block) or a bloom at this cell.
PlacementVerdict SpiceVerdict(const ScenarioModel& model, int cell, bool field);
// A structure of a type from the table with its top-left at this cell: every
// cell of its footprint must be rock and free of what keeps a vehicle off it.
PlacementVerdict StructureVerdict(const ScenarioModel& model, int structureType, int cell);

// Where the objects of a model stand, cell by cell: the first unit, sandworm,
// building and wall on each cell. A check that judges every entry of full
// lists against the entries before it keeps one of these in step with the
// model it appends them to, so that each judgement looks at one cell instead
// of walking every list. The verdicts below are those of the model alone.
class CellOccupancy {
public:
    CellOccupancy();
    // The entry just appended to the model's list at `index`.
    void AddUnit(int index, const UnitEntry& unit);
    void AddStructure(int index, const StructureEntry& structure);
    void AddGenericStructure(int index, const GenericStructureEntry& slab);

    static constexpr int None = -1;
    int FirstGroundUnit(int cell) const { return ground_[cell]; }
    int FirstSandworm(int cell) const { return sandworm_[cell]; }
    int FirstStructure(int cell) const { return structure_[cell]; }
    int FirstWall(int cell) const { return wall_[cell]; }

private:
    std::vector<int> ground_, sandworm_, structure_, wall_;
};

// UnitVerdict and StructureVerdict of `model`, whose objects `occupancy` holds.
PlacementVerdict UnitVerdict(const ScenarioModel& model, const CellOccupancy& occupancy,
                             int unitType, int cell);
PlacementVerdict StructureVerdict(const ScenarioModel& model, const CellOccupancy& occupancy,
                                  int structureType, int cell);

// The placement tests of the tools: the rules, or yes when "Can place
// anywhere" is checked; all three answer false for a cell off the map.
// May a unit of this type stand on this cell?
bool CanPlaceUnit(const ScenarioModel& model, int unitType, int cell);
// May a spice field (EditTool is ToolSpiceField) or a bloom (any other tool)
// have its top-left at this cell?
bool CanPlaceSpice(const ScenarioModel& model, int cell);
// May a structure of this type have its top-left at this cell?
bool CanPlaceStructure(const ScenarioModel& model, int structureType, int cell);

// What the palette has selected when the tool is applied: list rows, -1 for none.
struct PaletteChoice {
    int UnitType = 0;
    int StructureType = 0;
    int Owner = 0;
};

struct PlacementResult {
    enum class Outcome {
        Placed,       // appended to a list; Action set
        PositionSet,  // CursorPos or TacticalPos written
        Refused,      // a rule said no; Message says which
        ListFull,     // the list has no room; Message says which
        Nothing,      // off the map or nothing selected: no change, no message
    };
    Outcome Result = Outcome::Nothing;
    std::string_view Message;
};

// Applies the armed tool (model.EditTool) to the cell, or to nothing when the
// mouse was off the map.
PlacementResult ApplyTool(ScenarioModel& model, const PaletteChoice& choice,
                          std::optional<int> cell);

}  // namespace zarnith

/*
 * Judges whether a unit, structure, spice field or bloom may stand on a cell, and appends what the
 * armed tool places. ApplyTool checks the cell and the selection, asks a CanPlace function,
 * appends the entry and sets the undo action. Behind the CanPlace functions are the verdicts,
 * which give the first reason for a refusal. The unit and structure verdicts find blockers either
 * by walking the model's lists or from a CellOccupancy, and both ways must name the same blocker.
 * For that, the record has to be filled in list order and kept in step with the model.
 */
#include "editing/Placement.h"

#include <algorithm>

#include "model/Vocabulary.h"

namespace zarnith {

namespace {

// The name tables set the valid type numbers: a selected row must lie from 0 to one below these
// counts.
constexpr int UnitTypeCount = static_cast<int>(std::size(UnitNames));
constexpr int StructureTypeCount = static_cast<int>(std::size(StructureNames));
// The structure rule checks each footprint cell as if a vehicle of this type stood there.
constexpr int FootprintProbeUnit = 8;

PlacementVerdict Refusal(PlacementRefusal::Reason why, int cell,
                         std::optional<ObjectTag> blocker = std::nullopt) {
    return PlacementRefusal{why, cell, blocker};
}

ObjectTag Tag(ObjectKind kind, int index) {
    return {kind, static_cast<std::uint16_t>(index)};
}

// The result holds only a view of the message, so the text must outlive it, as the constants in
// the header do.
PlacementResult Refused(std::string_view message) {
    return {PlacementResult::Outcome::Refused, message};
}
PlacementResult Full(std::string_view message) {
    return {PlacementResult::Outcome::ListFull, message};
}
// Called only after the append has succeeded, so a refused placement or a full list leaves the
// earlier undo action in place.
PlacementResult Placed(ScenarioModel& model, UndoAction action) {
    model.Undo.Action = action;
    return {PlacementResult::Outcome::Placed, {}};
}

// The owner must already be checked, as ApplyTool does. CanPlaceStructure checks the type's range,
// so it has to run before the type is narrowed to 16 bits and stored.
PlacementResult PlaceStructure(ScenarioModel& model, const PaletteChoice& choice, int cell) {
    const int s = choice.StructureType;
    const auto owner = static_cast<std::uint16_t>(choice.Owner);
    const auto position = static_cast<std::uint16_t>(cell);
    if (!CanPlaceStructure(model, s, cell))
        return Refused(MessageCannotBuilding);
    // Single slabs and walls go into the generic list, whose entry starts with the position; a
    // building's entry ends with it. The values in braces must follow each entry's own order.
    if (s == StructureConcrete || s == StructureWall) {
        if (!model.GenericStructures.Append({position, owner, static_cast<std::uint16_t>(s)}))
            return Full(MessageGenericListFull);
        return Placed(model, ActionGenericPlaced);
    }
    if (s == StructureConcrete4) {
        // Each of the four slabs is an entry of its own, so all four must lie
        // on the map even when the rules are switched off.
        if (!BlockOnMap(cell, StructureFootprint(StructureConcrete4)))
            return Refused(MessageCannotBuilding);
        // Undo takes all four back together, so either all four fit or none goes in.
        if (std::size_t{model.GenericStructures.Count()} + 4 > GenericStructureList::Capacity)
            return Full(MessageGenericListFull);
        // Top-left, top-right, bottom-left, bottom-right. The results of Append can be ignored
        // because the test above made sure of room for four.
        for (const int d : {cell, cell + 1, cell + MapColumns, cell + MapColumns + 1})
            model.GenericStructures.Append(
                {static_cast<std::uint16_t>(d), owner, StructureConcrete});
        return Placed(model, ActionConcrete4Placed);
    }
    if (!model.Structures.Append({owner, static_cast<std::uint16_t>(s), FullHealth, position}))
        return Full(MessageStructureListFull);
    return Placed(model, ActionStructurePlaced);
}

}  // namespace

// Lowers values above TerrainMountain to it, so the rules can compare terrain by size and still
// treat an unknown byte as mountain.
int RuleTerrain(const ScenarioModel& model, int cell) {
    const int value = model.Terrain.At(cell);
    return value > TerrainMountain ? TerrainMountain : value;
}

namespace {

// The unit rule, with the first blocker of each kind on the cell found by `where`.
template <typename Where>
PlacementVerdict JudgeUnit(const ScenarioModel& model, int unitType, int cell, const Where& where) {
    using Reason = PlacementRefusal::Reason;
    const int terrain = RuleTerrain(model, cell);
    const bool sandworm = unitType == UnitSandworm;
    // This relies on the numeric order of the terrain values: whatever lies above
    // TerrainSpiceField is closed to a sandworm.
    if (sandworm && terrain > TerrainSpiceField)
        return Refusal(Reason::Terrain, cell);
    // Only vehicles are kept off mountain here; a ground unit that is not a vehicle passes on to
    // the occupancy tests.
    if (IsVehicle(unitType) && terrain == TerrainMountain)
        return Refusal(Reason::Terrain, cell);

    // Sandworms block sandworms and ground units block ground units. A type that is neither asks
    // with both flags false and finds no blocker.
    if (const int i = where.Unit(sandworm, IsGroundUnit(unitType)); i != CellOccupancy::None)
        return Refusal(Reason::Occupied, cell, Tag(ObjectKind::Unit, i));

    // Such a unit may also stand over buildings and walls, so the remaining tests are skipped.
    if (!IsGroundUnit(unitType) && !sandworm)
        return std::nullopt;
    if (const int i = where.Structure(); i != CellOccupancy::None)
        return Refusal(Reason::Occupied, cell, Tag(ObjectKind::Structure, i));
    // Only walls count here. Concrete slabs share the list but block nothing, which lets a
    // building go on top of them.
    if (const int i = where.Wall(); i != CellOccupancy::None)
        return Refusal(Reason::Occupied, cell, Tag(ObjectKind::GenericStructure, i));
    return std::nullopt;
}

// The first blockers by walking the model's lists.
struct ListsWalked {
    const ScenarioModel& model;
    int cell;

    // Returns the lowest index that matches either flag, which the lookup from the record has to
    // reproduce.
    int Unit(bool sandworm, bool ground) const {
        const std::uint16_t* position = model.Units.Column(&UnitEntry::Position);
        const std::uint16_t* type = model.Units.Column(&UnitEntry::Type);
        for (int i = 0; i < model.Units.Count(); ++i) {
            if (position[i] != cell)
                continue;
            if ((sandworm && type[i] == UnitSandworm) || (ground && IsGroundUnit(type[i])))
                return i;
        }
        return CellOccupancy::None;
    }
    int Structure() const {
        const std::uint16_t* position = model.Structures.Column(&StructureEntry::Position);
        const std::uint16_t* type = model.Structures.Column(&StructureEntry::Type);
        for (int i = 0; i < model.Structures.Count(); ++i)
            if (FootprintCovers(type[i], position[i], cell))
                return i;
        return CellOccupancy::None;
    }
    // A wall fills just its own cell, so comparing positions is enough, while buildings need the
    // footprint test.
    int Wall() const {
        const std::uint16_t* position =
            model.GenericStructures.Column(&GenericStructureEntry::Position);
        const std::uint16_t* type = model.GenericStructures.Column(&GenericStructureEntry::Type);
        for (int i = 0; i < model.GenericStructures.Count(); ++i)
            if (position[i] == cell && type[i] == StructureWall)
                return i;
        return CellOccupancy::None;
    }
};

// The same from the cells' record.
struct CellsLookedUp {
    const CellOccupancy& occupancy;
    int cell;

    // None is -1, so when one side is missing the larger value is the real index: sandworm 5 and
    // no ground unit give 5. When both exist the smaller is the earlier entry, as in the list
    // walk: 5 and 2 give 2.
    int Unit(bool sandworm, bool ground) const {
        const int worm = sandworm ? occupancy.FirstSandworm(cell) : CellOccupancy::None;
        const int other = ground ? occupancy.FirstGroundUnit(cell) : CellOccupancy::None;
        if (worm == CellOccupancy::None || other == CellOccupancy::None)
            return std::max(worm, other);
        return std::min(worm, other);
    }
    int Structure() const { return occupancy.FirstStructure(cell); }
    int Wall() const { return occupancy.FirstWall(cell); }
};

// The unit verdict is passed in so that the list walk and the cell record share this one rule.
// Cells are tried row by row from the top-left, and the first bad one is reported.
template <typename Judge>
PlacementVerdict JudgeStructure(int structureType, int cell, const ScenarioModel& model,
                                const Judge& unitVerdict) {
    using Reason = PlacementRefusal::Reason;
    const Footprint size = StructureFootprint(structureType);
    // Must come before the loops: it keeps every computed cell on the map and stops a block at the
    // right edge from running on into the next row.
    if (!BlockOnMap(cell, size))
        return Refusal(Reason::OffMap, cell);
    for (int r = 0; r < size.Height; ++r) {
        for (int c = 0; c < size.Width; ++c) {
            const int d = cell + r * MapColumns + c;
            // Structures need exactly rock, a stricter test than the probe unit's own, so the
            // probe is left to find units, buildings and walls.
            if (RuleTerrain(model, d) != TerrainRock)
                return Refusal(Reason::Terrain, d);
            if (auto refusal = unitVerdict(FootprintProbeUnit, d))
                return refusal;
        }
    }
    return std::nullopt;
}

// Keeps the earliest index given for a cell, so entries must be added from index 0 upward.
// Positions are 16-bit values from the model and may lie past the map; those are ignored.
void SetFirst(std::vector<int>& firsts, int cell, int index) {
    if (cell >= 0 && cell < CellCount && firsts[cell] == CellOccupancy::None)
        firsts[cell] = index;
}

}  // namespace

PlacementVerdict UnitVerdict(const ScenarioModel& model, int unitType, int cell) {
    return JudgeUnit(model, unitType, cell, ListsWalked{model, cell});
}

CellOccupancy::CellOccupancy()
    : ground_(CellCount, None),
      sandworm_(CellCount, None),
      structure_(CellCount, None),
      wall_(CellCount, None) {}

// Two separate tests, since each map answers its own question. A unit that is neither sandworm nor
// ground unit is not recorded, because it blocks nobody.
void CellOccupancy::AddUnit(int index, const UnitEntry& unit) {
    if (unit.Type == UnitSandworm)
        SetFirst(sandworm_, unit.Position, index);
    if (IsGroundUnit(unit.Type))
        SetFirst(ground_, unit.Position, index);
}

void CellOccupancy::AddStructure(int index, const StructureEntry& structure) {
    // Every cell the footprint test says it covers, whatever its type holds.
    const int last = std::min<int>(structure.Position + FarthestCovered, CellCount - 1);
    for (int cell = structure.Position; cell <= last; ++cell)
        if (FootprintCovers(structure.Type, structure.Position, cell))
            SetFirst(structure_, cell, index);
}

void CellOccupancy::AddGenericStructure(int index, const GenericStructureEntry& slab) {
    if (slab.Type == StructureWall)
        SetFirst(wall_, slab.Position, index);
}

PlacementVerdict UnitVerdict(const ScenarioModel& model, const CellOccupancy& occupancy,
                             int unitType, int cell) {
    // The record's accessors index their vectors unchecked, so a cell outside the map is judged
    // from the lists instead.
    if (cell < 0 || cell >= CellCount)
        return UnitVerdict(model, unitType, cell);
    return JudgeUnit(model, unitType, cell, CellsLookedUp{occupancy, cell});
}

PlacementVerdict StructureVerdict(const ScenarioModel& model, const CellOccupancy& occupancy,
                                  int structureType, int cell) {
    // JudgeStructure has already rejected blocks that leave the map, so each cell d can be looked
    // up. Terrain still comes from the model, since the record holds only objects.
    return JudgeStructure(structureType, cell, model, [&](int unitType, int d) {
        return UnitVerdict(model, occupancy, unitType, d);
    });
}

// Looks at terrain alone: units, buildings and other spice on the cells do not matter. A field is
// refused if even one of its four cells is above TerrainSpiceField.
PlacementVerdict SpiceVerdict(const ScenarioModel& model, int cell, bool field) {
    using Reason = PlacementRefusal::Reason;
    const Footprint size = field ? SpiceFieldFootprint : SingleCell;
    if (!BlockOnMap(cell, size))
        return Refusal(Reason::OffMap, cell);
    for (int r = 0; r < size.Height; ++r)
        for (int c = 0; c < size.Width; ++c)
            if (const int d = cell + r * MapColumns + c; RuleTerrain(model, d) > TerrainSpiceField)
                return Refusal(Reason::Terrain, d);
    return std::nullopt;
}

PlacementVerdict StructureVerdict(const ScenarioModel& model, int structureType, int cell) {
    return JudgeStructure(structureType, cell, model,
                          [&](int unitType, int d) { return UnitVerdict(model, unitType, d); });
}

// The map test comes before the switch, so "Can place anywhere" lifts the rules but never the edge
// of the map. The unit type is not range-checked here; ApplyTool does that.
bool CanPlaceUnit(const ScenarioModel& model, int unitType, int cell) {
    if (!OnMap(cell))
        return false;
    return model.CanPlaceAnywhere || !UnitVerdict(model, unitType, cell);
}

bool CanPlaceSpice(const ScenarioModel& model, int cell) {
    if (!OnMap(cell))
        return false;
    return model.CanPlaceAnywhere || !SpiceVerdict(model, cell, model.EditTool == ToolSpiceField);
}

// The type is checked first because the footprint is looked up by it. With the switch on, only the
// top-left cell is known to be on the map, so the rest of the block may hang over an edge.
bool CanPlaceStructure(const ScenarioModel& model, int structureType, int cell) {
    if (!OnMap(cell) || structureType < 0 || structureType >= StructureTypeCount)
        return false;
    return model.CanPlaceAnywhere || !StructureVerdict(model, structureType, cell);
}

PlacementResult ApplyTool(ScenarioModel& model, const PaletteChoice& choice,
                          std::optional<int> cell) {
    // The default result is Nothing, so this and the other empty returns change nothing and show
    // no message.
    if (!cell || !OnMap(*cell))
        return {};
    const auto position = static_cast<std::uint16_t>(*cell);
    const bool ownerChosen = choice.Owner >= 0 && choice.Owner < HouseCount;
    switch (model.EditTool) {
        // The two position tools write straight into the basic settings: no rule is asked, and the
        // undo action stays as it was.
        case ToolCursorPos:
            model.Basic.CursorPos = position;
            return {PlacementResult::Outcome::PositionSet, {}};
        case ToolTacticalPos:
            model.Basic.TacticalPos = position;
            return {PlacementResult::Outcome::PositionSet, {}};
        case ToolSpiceField:
            if (!CanPlaceSpice(model, *cell))
                return Refused(MessageCannotSpice);
            // Append is tried only after the rule has agreed, so a forbidden cell is reported as
            // such even when the list is full.
            if (!model.SpiceFields.Append({position}))
                return Full(MessageSpiceListFull);
            return Placed(model, ActionSpicePlaced);
        case ToolBloom:
            if (!CanPlaceSpice(model, *cell))
                return Refused(MessageCannotBloom);
            if (!model.Blooms.Append({position}))
                return Full(MessageBloomListFull);
            return Placed(model, ActionBloomPlaced);
        case ToolUnit:
            // A palette without a selection gives -1, which must be caught before the casts below
            // would turn it into 65535.
            if (!ownerChosen || choice.UnitType < 0 || choice.UnitType >= UnitTypeCount)
                return {};
            if (!CanPlaceUnit(model, choice.UnitType, *cell))
                return Refused(MessageCannotUnit);
            if (!model.Units.Append({static_cast<std::uint16_t>(choice.Owner),
                                     static_cast<std::uint16_t>(choice.UnitType), FullHealth,
                                     position, DefaultBearing, DefaultUnitBehaviour}))
                return Full(MessageUnitListFull);
            return Placed(model, ActionUnitPlaced);
        case ToolStructure:
            if (!ownerChosen || choice.StructureType < 0 ||
                choice.StructureType >= StructureTypeCount)
                return {};
            return PlaceStructure(model, choice, *cell);
        default:
            return {};
    }
}

}  // namespace zarnith

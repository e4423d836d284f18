#include "Placement.h"

#include "Vocabulary.h"

namespace zarnith {

namespace {

constexpr int UnitTypeCount = static_cast<int>(std::size(UnitNames));
constexpr int StructureTypeCount = static_cast<int>(std::size(StructureNames));
// The structure rule checks each footprint cell as if a vehicle of this type stood there.
constexpr int FootprintProbeUnit = 8;

// A block of cells that would run past the right or bottom edge is off the
// map: it does not continue on the next row.
bool BlockOnMap(int cell, Footprint size) {
    return OnMap(cell) && CellColumn(cell) + size.Width <= MapColumns &&
           CellRow(cell) + size.Height <= MapRows;
}

// The unit rule without the "Can place anywhere" switch.
bool UnitRulesAllow(const ScenarioModel& model, int unitType, int cell) {
    const int terrain = RuleTerrain(model, cell);
    const bool sandworm = unitType == UnitSandworm;
    if (sandworm && terrain > 1)
        return false;
    if (IsVehicle(unitType) && terrain == 3)
        return false;

    const std::uint16_t* unitPosition = model.Units.Column(&UnitEntry::Position);
    const std::uint16_t* placedType = model.Units.Column(&UnitEntry::Type);
    for (int i = 0; i < model.Units.Count(); ++i) {
        if (unitPosition[i] != cell)
            continue;
        if (sandworm && placedType[i] == UnitSandworm)
            return false;
        if (IsGroundUnit(unitType) && IsGroundUnit(placedType[i]))
            return false;
    }

    if (!IsGroundUnit(unitType) && !sandworm)
        return true;
    const std::uint16_t* position = model.Structures.Column(&StructureEntry::Position);
    const std::uint16_t* type = model.Structures.Column(&StructureEntry::Type);
    for (int i = 0; i < model.Structures.Count(); ++i)
        if (FootprintCovers(type[i], position[i], cell))
            return false;
    const std::uint16_t* genericPosition =
        model.GenericStructures.Column(&GenericStructureEntry::Position);
    const std::uint16_t* genericType = model.GenericStructures.Column(&GenericStructureEntry::Type);
    for (int i = 0; i < model.GenericStructures.Count(); ++i)
        if (genericPosition[i] == cell && genericType[i] == StructureWall)
            return false;
    return true;
}

bool SpiceRulesAllow(const ScenarioModel& model, int cell) {
    if (model.EditTool == ToolSpiceField) {
        if (!BlockOnMap(cell, {2, 2}))
            return false;
        for (const int d : {cell, cell + 1, cell + MapColumns, cell + MapColumns + 1})
            if (RuleTerrain(model, d) > 1)
                return false;
        return true;
    }
    return RuleTerrain(model, cell) <= 1;
}

bool StructureRulesAllow(const ScenarioModel& model, int structureType, int cell) {
    const Footprint size = PlacementFootprint(structureType);
    if (!BlockOnMap(cell, size))
        return false;
    for (int r = 0; r < size.Height; ++r) {
        for (int c = 0; c < size.Width; ++c) {
            const int d = cell + r * MapColumns + c;
            if (!UnitRulesAllow(model, FootprintProbeUnit, d))
                return false;
            if (RuleTerrain(model, d) != 2)
                return false;
        }
    }
    return true;
}

PlacementResult Refused(std::string_view message) {
    return {PlacementResult::Outcome::Refused, message};
}
PlacementResult Full(std::string_view message) {
    return {PlacementResult::Outcome::ListFull, message};
}
PlacementResult Placed(ScenarioModel& model, UndoAction action) {
    model.Undo.Action = action;
    return {PlacementResult::Outcome::Placed, {}};
}

PlacementResult PlaceStructure(ScenarioModel& model, const PaletteChoice& choice, int cell) {
    const int s = choice.StructureType;
    const auto owner = static_cast<std::uint16_t>(choice.Owner);
    const auto position = static_cast<std::uint16_t>(cell);
    if (!CanPlaceStructure(model, s, cell))
        return Refused(MessageCannotBuilding);
    if (s == StructureConcrete || s == StructureWall) {
        if (!model.GenericStructures.Append({position, owner, static_cast<std::uint16_t>(s)}))
            return Full(MessageGenericListFull);
        return Placed(model, ActionGenericPlaced);
    }
    if (s == StructureConcrete4) {
        // Each of the four slabs is an entry of its own, so all four must lie
        // on the map even when the rules are switched off.
        if (!BlockOnMap(cell, PlacementFootprint(StructureConcrete4)))
            return Refused(MessageCannotBuilding);
        // Undo takes all four back together, so either all four fit or none goes in.
        if (std::size_t{model.GenericStructures.Count()} + 4 > GenericStructureList::Capacity)
            return Full(MessageGenericListFull);
        for (const int d : {cell, cell + 1, cell + MapColumns, cell + MapColumns + 1})
            model.GenericStructures.Append(
                {static_cast<std::uint16_t>(d), owner, StructureConcrete});
        return Placed(model, ActionConcrete4Placed);
    }
    if (!model.Structures.Append({owner, static_cast<std::uint16_t>(s), 256, position}))
        return Full(MessageStructureListFull);
    return Placed(model, ActionStructurePlaced);
}

}  // namespace

Footprint PlacementFootprint(int structureType) {
    if (structureType == StructureConcrete4)
        return {2, 2};
    return StructureFootprint(structureType);
}

int RuleTerrain(const ScenarioModel& model, int cell) {
    const int value = model.Terrain.At(cell);
    return value > 3 ? 3 : value;
}

bool CanPlaceUnit(const ScenarioModel& model, int unitType, int cell) {
    if (!OnMap(cell))
        return false;
    return UnitRulesAllow(model, unitType, cell) || model.CanPlaceAnywhere;
}

bool CanPlaceSpice(const ScenarioModel& model, int cell) {
    if (!OnMap(cell))
        return false;
    return SpiceRulesAllow(model, cell) || model.CanPlaceAnywhere;
}

bool CanPlaceStructure(const ScenarioModel& model, int structureType, int cell) {
    if (!OnMap(cell) || structureType < 0 || structureType >= StructureTypeCount)
        return false;
    return StructureRulesAllow(model, structureType, cell) || model.CanPlaceAnywhere;
}

PlacementResult ApplyTool(ScenarioModel& model, const PaletteChoice& choice,
                          std::optional<int> cell) {
    if (!cell || !OnMap(*cell))
        return {};
    const auto position = static_cast<std::uint16_t>(*cell);
    const bool ownerChosen = choice.Owner >= 0 && choice.Owner < HouseCount;
    switch (model.EditTool) {
        case ToolCursorPos:
            model.Basic.CursorPos = position;
            return {PlacementResult::Outcome::PositionSet, {}};
        case ToolTacticalPos:
            model.Basic.TacticalPos = position;
            return {PlacementResult::Outcome::PositionSet, {}};
        case ToolSpiceField:
            if (!CanPlaceSpice(model, *cell))
                return Refused(MessageCannotSpice);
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
            if (!ownerChosen || choice.UnitType < 0 || choice.UnitType >= UnitTypeCount)
                return {};
            if (!CanPlaceUnit(model, choice.UnitType, *cell))
                return Refused(MessageCannotUnit);
            if (!model.Units.Append({static_cast<std::uint16_t>(choice.Owner),
                                     static_cast<std::uint16_t>(choice.UnitType), 256, position, 64,
                                     DefaultUnitBehaviour}))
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

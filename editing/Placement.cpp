#include "editing/Placement.h"

#include "model/Vocabulary.h"

namespace zarnith {

namespace {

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
        if (!BlockOnMap(cell, StructureFootprint(StructureConcrete4)))
            return Refused(MessageCannotBuilding);
        // Undo takes all four back together, so either all four fit or none goes in.
        if (std::size_t{model.GenericStructures.Count()} + 4 > GenericStructureList::Capacity)
            return Full(MessageGenericListFull);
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

int RuleTerrain(const ScenarioModel& model, int cell) {
    const int value = model.Terrain.At(cell);
    return value > TerrainMountain ? TerrainMountain : value;
}

PlacementVerdict UnitVerdict(const ScenarioModel& model, int unitType, int cell) {
    using Reason = PlacementRefusal::Reason;
    const int terrain = RuleTerrain(model, cell);
    const bool sandworm = unitType == UnitSandworm;
    if (sandworm && terrain > TerrainSpiceField)
        return Refusal(Reason::Terrain, cell);
    if (IsVehicle(unitType) && terrain == TerrainMountain)
        return Refusal(Reason::Terrain, cell);

    const std::uint16_t* unitPosition = model.Units.Column(&UnitEntry::Position);
    const std::uint16_t* placedType = model.Units.Column(&UnitEntry::Type);
    for (int i = 0; i < model.Units.Count(); ++i) {
        if (unitPosition[i] != cell)
            continue;
        if ((sandworm && placedType[i] == UnitSandworm) ||
            (IsGroundUnit(unitType) && IsGroundUnit(placedType[i])))
            return Refusal(Reason::Occupied, cell, Tag(ObjectKind::Unit, i));
    }

    if (!IsGroundUnit(unitType) && !sandworm)
        return std::nullopt;
    const std::uint16_t* position = model.Structures.Column(&StructureEntry::Position);
    const std::uint16_t* type = model.Structures.Column(&StructureEntry::Type);
    for (int i = 0; i < model.Structures.Count(); ++i)
        if (FootprintCovers(type[i], position[i], cell))
            return Refusal(Reason::Occupied, cell, Tag(ObjectKind::Structure, i));
    const std::uint16_t* genericPosition =
        model.GenericStructures.Column(&GenericStructureEntry::Position);
    const std::uint16_t* genericType = model.GenericStructures.Column(&GenericStructureEntry::Type);
    for (int i = 0; i < model.GenericStructures.Count(); ++i)
        if (genericPosition[i] == cell && genericType[i] == StructureWall)
            return Refusal(Reason::Occupied, cell, Tag(ObjectKind::GenericStructure, i));
    return std::nullopt;
}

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
    using Reason = PlacementRefusal::Reason;
    const Footprint size = StructureFootprint(structureType);
    if (!BlockOnMap(cell, size))
        return Refusal(Reason::OffMap, cell);
    for (int r = 0; r < size.Height; ++r) {
        for (int c = 0; c < size.Width; ++c) {
            const int d = cell + r * MapColumns + c;
            if (RuleTerrain(model, d) != TerrainRock)
                return Refusal(Reason::Terrain, d);
            if (auto refusal = UnitVerdict(model, FootprintProbeUnit, d))
                return refusal;
        }
    }
    return std::nullopt;
}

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

bool CanPlaceStructure(const ScenarioModel& model, int structureType, int cell) {
    if (!OnMap(cell) || structureType < 0 || structureType >= StructureTypeCount)
        return false;
    return model.CanPlaceAnywhere || !StructureVerdict(model, structureType, cell);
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

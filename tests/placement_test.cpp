/*
 * Checks the rules for placing things on the map by running ApplyTool on small in-memory scenarios
 * and looking at the outcome, the message, the object lists and the undo record. One table of
 * cases covers which placements are accepted or refused. Separate tests cover what a successful
 * placement stores and what happens when a list is full. The last test fills the model's lists and
 * a CellOccupancy in step, then compares the verdicts reached through each. ApplyTool reads the
 * tool and the place-anywhere switch from the model, so a test sets both there before the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editing/Placement.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"
#include "tests/VocabularyIndex.h"

namespace zarnith {
namespace {

// Unit and structure types by their palette rows.
constexpr int Carryall = test::IndexIn(UnitNames, "Carryall"),
              Infantry = test::IndexIn(UnitNames, "Infantry"),
              Tank = test::IndexIn(UnitNames, "Tank"), Trike = test::IndexIn(UnitNames, "Trike"),
              Sandworm = test::IndexIn(UnitNames, "Sandworm");
// Concrete, Concrete4 and Wall sit in the same name table as the buildings and use the same tool,
// but a placement puts them in GenericStructures instead of Structures.
constexpr int Concrete = test::IndexIn(StructureNames, "Concrete"),
              Concrete4 = test::IndexIn(StructureNames, "Concrete4"),
              Palace = test::IndexIn(StructureNames, "Palace"),
              Windtrap = test::IndexIn(StructureNames, "Windtrap"),
              Wall = test::IndexIn(StructureNames, "Wall"),
              Turret = test::IndexIn(StructureNames, "Turret");
// The rule cases place as Harkonnen while the objects already on the map belong to Ordos, so a
// refusal there comes from an object of another house.
constexpr int Harkonnen = test::IndexIn(HouseNames, "Harkonnen"),
              Ordos = test::IndexIn(HouseNames, "Ordos");

using Outcome = PlacementResult::Outcome;

// A map of terrain 2 (buildable) with a few cells set by the case.
std::unique_ptr<ScenarioModel> BuildableMap() {
    // The terrain is set before the scenario is reset, and the cases need it to still be 2
    // afterwards: a Windtrap row that sets no terrain of its own expects to be placed.
    auto model = ScenarioModel::Create();
    std::vector<std::uint8_t> terrain(CellCount, 2);
    model->Terrain.Assign(terrain.data());
    model->ResetScenario();
    return model;
}

// Changes only the listed cells and keeps the rest as they were, so calls add up. If a cell is
// listed twice, the later value wins. Cells are not range-checked and must lie in 0 to CellCount -
// 1.
void SetTerrain(ScenarioModel& model, std::initializer_list<std::pair<int, std::uint8_t>> cells) {
    // Works on a full copy because Assign is handed a whole map of CellCount bytes, not single
    // cells.
    std::vector<std::uint8_t> terrain(model.Terrain.Data(), model.Terrain.Data() + CellCount);
    for (const auto& [cell, value] : cells)
        terrain[cell] = value;
    model.Terrain.Assign(terrain.data());
}

// Appends straight to the list without going through ApplyTool, so a case can set up positions the
// rules would refuse. The casts are needed because brace initialisation does not allow an int
// variable to narrow to 16 bits.
void AddUnit(ScenarioModel& model, int type, int cell) {
    model.Units.Append(
        {Ordos, static_cast<std::uint16_t>(type), 256, static_cast<std::uint16_t>(cell), 0, 0});
}
void AddStructure(ScenarioModel& model, int type, int cell) {
    model.Structures.Append(
        {Ordos, static_cast<std::uint16_t>(type), 256, static_cast<std::uint16_t>(cell)});
}
// The field order differs from units and structures: here the position comes first, then owner and
// type. Swapped values would still compile, since the fields are plain numbers.
void AddGeneric(ScenarioModel& model, int type, int cell) {
    model.GenericStructures.Append(
        {static_cast<std::uint16_t>(cell), Ordos, static_cast<std::uint16_t>(type)});
}

// One row of the table: the map to prepare, the placement to try and the result to expect.
struct RuleCase {
    // Also becomes the last part of the GoogleTest name, so it must be unique in the table and
    // made of letters and digits.
    const char* Name;
    // Runs on a fresh buildable map before the placement. It is nullptr when the plain map is
    // enough.
    std::function<void(ScenarioModel&)> Setup;
    int Tool;
    // -1 stands for nothing selected. The spice and bloom rows pass 0.
    int Type;  // unit or structure type, by tool
    // For things larger than one cell this is the top left cell. CellCount itself, one past the
    // last cell, is used to try a placement off the map.
    int Cell;
    bool Anywhere;
    Outcome Expected;
    // Empty for Placed and for Nothing; only a refusal carries a text.
    std::string_view Message;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.Name;
}

class PlacementRules : public ::testing::TestWithParam<RuleCase> {};

// Each case gets its own model, so the rows do not depend on their order.
TEST_P(PlacementRules, AcceptOrRefuseWithTheirMessage) {
    const RuleCase& c = GetParam();
    auto model = BuildableMap();
    // A nullptr Setup makes an empty std::function, and calling that would throw.
    if (c.Setup)
        c.Setup(*model);
    model->EditTool = c.Tool;
    model->CanPlaceAnywhere = c.Anywhere ? 1 : 0;
    // A placement never leaves this code behind, so finding it afterwards shows that a refusal did
    // not touch the undo action.
    model->Undo.Action = ActionBloomDeleted;
    // The counts are taken after Setup has run, so objects the case put on the map are part of the
    // starting state.
    const auto units = model->Units.Count();
    const auto structures = model->Structures.Count();
    const auto generic = model->GenericStructures.Count();
    const auto spice = model->SpiceFields.Count();
    const auto blooms = model->Blooms.Count();

    // The selection holds unit type, structure type and owner, in that order. The type goes into
    // both slots, and the tool set above decides which one counts.
    const PlacementResult result = ApplyTool(*model, {c.Type, c.Type, Harkonnen}, c.Cell);

    EXPECT_EQ(result.Result, c.Expected);
    EXPECT_EQ(result.Message, c.Message);
    // This branch also covers Outcome::Nothing, where the cell is off the map or no type is
    // selected.
    if (c.Expected != Outcome::Placed) {
        // A refusal changes nothing at all.
        EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
        EXPECT_EQ(model->Units.Count(), units);
        EXPECT_EQ(model->Structures.Count(), structures);
        EXPECT_EQ(model->GenericStructures.Count(), generic);
        EXPECT_EQ(model->SpiceFields.Count(), spice);
        EXPECT_EQ(model->Blooms.Count(), blooms);
    }
}

// Short names for the table rows. The edge rows rely on a map 64 cells wide: a Palace is 3 by 3,
// so at column 62 of row 3 (cell 254) plain addition would give 254, 255 and 256, and 256 is
// already column 0 of row 4. That cell must stay free for the tank.
const auto Placed = Outcome::Placed;
const auto Refused = Outcome::Refused;

// Cell 200 is column 8, row 3: well inside the map.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementRules,
    ::testing::Values(
        RuleCase{"TankOnTerrain3", [](auto& m) { SetTerrain(m, {{200, 3}}); }, ToolUnit, Tank, 200,
                 false, Refused, MessageCannotUnit},
        RuleCase{"InfantryOnTerrain3", [](auto& m) { SetTerrain(m, {{200, 3}}); }, ToolUnit,
                 Infantry, 200, false, Placed, {}},
        RuleCase{"UnknownTerrainCountsAs3ForTank", [](auto& m) { SetTerrain(m, {{200, 7}}); },
                 ToolUnit, Tank, 200, false, Refused, MessageCannotUnit},
        RuleCase{"UnknownTerrainCountsAs3ForInfantry", [](auto& m) { SetTerrain(m, {{200, 7}}); },
                 ToolUnit, Infantry, 200, false, Placed, {}},
        RuleCase{"TankOnTrike", [](auto& m) { AddUnit(m, Trike, 200); }, ToolUnit, Tank, 200,
                 false, Refused, MessageCannotUnit},
        RuleCase{"CarryallOnTrike", [](auto& m) { AddUnit(m, Trike, 200); }, ToolUnit, Carryall,
                 200, false, Placed, {}},
        RuleCase{"SandwormOnTankOnSand",
                 [](auto& m) {
                     // The worm needs sand; the SandwormOnRock row shows it refused on the default
                     // terrain.
                     SetTerrain(m, {{200, 0}});
                     AddUnit(m, Tank, 200);
                 },
                 ToolUnit, Sandworm, 200, false, Placed, {}},
        RuleCase{"SandwormOnSandworm",
                 [](auto& m) {
                     // With sand in place the terrain allows a worm, which leaves the other worm
                     // as the reason for the refusal.
                     SetTerrain(m, {{200, 0}});
                     AddUnit(m, Sandworm, 200);
                 },
                 ToolUnit, Sandworm, 200, false, Refused, MessageCannotUnit},
        RuleCase{"SandwormOnRock", nullptr, ToolUnit, Sandworm, 200, false, Refused,
                 MessageCannotUnit},
        RuleCase{"TankOnLastCellOfPalace", [](auto& m) { AddStructure(m, Palace, 200); }, ToolUnit,
                 Tank, 200 + 2 * 64 + 2, false, Refused, MessageCannotUnit},
        RuleCase{"TankBesidePalace", [](auto& m) { AddStructure(m, Palace, 200); }, ToolUnit, Tank,
                 203, false, Placed, {}},
        RuleCase{"CarryallOnPalace", [](auto& m) { AddStructure(m, Palace, 200); }, ToolUnit,
                 Carryall, 201, false, Placed, {}},
        RuleCase{"TankOnConcrete", [](auto& m) { AddGeneric(m, Concrete, 200); }, ToolUnit, Tank,
                 200, false, Placed, {}},
        RuleCase{"TankOnWall", [](auto& m) { AddGeneric(m, Wall, 200); }, ToolUnit, Tank, 200,
                 false, Refused, MessageCannotUnit},
        // A building hanging over the right edge does not reach into the next row.
        RuleCase{"TankBelowAWrappedPalace",
                 [](auto& m) { AddStructure(m, Palace, CellIndex(62, 3)); }, ToolUnit, Tank,
                 CellIndex(0, 4), false, Placed, {}},
        RuleCase{"WindtrapWithOneSandCell", [](auto& m) { SetTerrain(m, {{265, 0}}); },
                 ToolStructure, Windtrap, 200, false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapOverConcrete",
                 [](auto& m) {
                     // These are the four cells a 2 by 2 Windtrap at 200 covers: 200 and 201, then
                     // 264 and 265 one row of 64 further down.
                     for (int d : {200, 201, 264, 265})
                         AddGeneric(m, Concrete, d);
                 },
                 ToolStructure, Windtrap, 200, false, Placed, {}},
        RuleCase{"WindtrapOverWall", [](auto& m) { AddGeneric(m, Wall, 264); }, ToolStructure,
                 Windtrap, 200, false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapOverCarryall", [](auto& m) { AddUnit(m, Carryall, 201); },
                 ToolStructure, Windtrap, 200, false, Placed, {}},
        RuleCase{"WindtrapOverInfantry", [](auto& m) { AddUnit(m, Infantry, 201); },
                 ToolStructure, Windtrap, 200, false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapOverTurret", [](auto& m) { AddStructure(m, Turret, 265); },
                 ToolStructure, Windtrap, 200, false, Refused, MessageCannotBuilding},
        RuleCase{"WallOnTerrain3", [](auto& m) { SetTerrain(m, {{200, 3}}); }, ToolStructure, Wall,
                 200, false, Refused, MessageCannotBuilding},
        RuleCase{"Concrete4WithOneSandCell", [](auto& m) { SetTerrain(m, {{265, 1}}); },
                 ToolStructure, Concrete4, 200, false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapAtTheRightEdge", nullptr, ToolStructure, Windtrap, CellIndex(63, 3),
                 false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapAtTheBottomEdge", nullptr, ToolStructure, Windtrap, CellIndex(5, 63),
                 false, Refused, MessageCannotBuilding},
        RuleCase{"WindtrapAtTheRightEdgeAnywhere", nullptr, ToolStructure, Windtrap,
                 CellIndex(63, 3), true, Placed, {}},
        // Four separate slabs: none may be stored off the map, switch or not.
        RuleCase{"Concrete4AtTheRightEdgeAnywhere", nullptr, ToolStructure, Concrete4,
                 CellIndex(63, 3), true, Refused, MessageCannotBuilding},
        RuleCase{"Concrete4AtTheBottomEdgeAnywhere", nullptr, ToolStructure, Concrete4,
                 CellIndex(3, 63), true, Refused, MessageCannotBuilding},
        RuleCase{"PalaceOnSandAnywhere", [](auto& m) { SetTerrain(m, {{200, 0}}); },
                 ToolStructure, Palace, 200, true, Placed, {}},
        RuleCase{"TankOnTankAnywhere", [](auto& m) { AddUnit(m, Tank, 200); }, ToolUnit, Tank, 200,
                 true, Placed, {}},
        RuleCase{"SpiceOnSandAndSpiceSand",
                 [](auto& m) { SetTerrain(m, {{200, 0}, {201, 1}, {264, 0}, {265, 1}}); },
                 ToolSpiceField, 0, 200, false, Placed, {}},
        RuleCase{"SpiceWithOneRockCell",
                 [](auto& m) { SetTerrain(m, {{200, 0}, {201, 1}, {264, 0}}); }, ToolSpiceField,
                 0, 200, false, Refused, MessageCannotSpice},
        RuleCase{"SpiceOverAUnitAndAPalace",
                 [](auto& m) {
                     // Spice covers the same 2 by 2 block, so all four cells get sand and the
                     // terrain cannot be what decides this case.
                     SetTerrain(m, {{200, 0}, {201, 0}, {264, 0}, {265, 0}});
                     AddUnit(m, Tank, 200);
                     // The Palace reaches from 201 into the spice block at 201 and 265. Neither it
                     // nor the tank stops the spice.
                     AddStructure(m, Palace, 201);
                 },
                 ToolSpiceField, 0, 200, false, Placed, {}},
        RuleCase{"SpiceAtTheRightEdge",
                 [](auto& m) { SetTerrain(m, {{255, 0}, {256, 0}, {319, 0}, {320, 0}}); },
                 ToolSpiceField, 0, 255, false, Refused, MessageCannotSpice},
        RuleCase{"SpiceOnRockAnywhere", nullptr, ToolSpiceField, 0, 200, true, Placed, {}},
        RuleCase{"BloomOnSpiceSand", [](auto& m) { SetTerrain(m, {{200, 1}}); }, ToolBloom, 0, 200,
                 false, Placed, {}},
        RuleCase{"BloomOnABloom",
                 [](auto& m) {
                     // Terrain 1 accepts a bloom on its own, so this row tests only the bloom
                     // already there.
                     SetTerrain(m, {{200, 1}});
                     m.Blooms.Append({200});
                 },
                 ToolBloom, 0, 200, false, Placed, {}},
        RuleCase{"BloomOnRock", nullptr, ToolBloom, 0, 200, false, Refused, MessageCannotBloom},
        RuleCase{"OffTheMap", nullptr, ToolUnit, Carryall, CellCount, true, Outcome::Nothing, {}},
        RuleCase{"NoUnitSelected", nullptr, ToolUnit, -1, 200, true, Outcome::Nothing, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Places one thing after another on a single model, so the later steps depend on the counts and
// the undo state left by the earlier ones.
TEST(Placement, AppendsWithDefaultsAndSetsTheActionCode) {
    auto model = BuildableMap();
    // Distinct numbers in the saved fields make an overwritten one visible at the end of the test,
    // where the first and the last are checked.
    model->Undo = {11, 12, 13, 14, 15, 16, ActionNone};
    // Sets the tool on the model and passes the type in both selection slots, so a call need only
    // name tool, type and cell.
    const auto place = [&](int tool, int type, int cell) {
        model->EditTool = tool;
        return ApplyTool(*model, {type, type, Ordos}, cell).Result;
    };

    // ASSERT rather than EXPECT, because the reads below need entry 0 to exist.
    ASSERT_EQ(place(ToolUnit, Tank, 300), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);
    const UnitEntry unit = model->Units[0];
    EXPECT_EQ(unit.Owner, Ordos);
    EXPECT_EQ(unit.Type, Tank);
    EXPECT_EQ(unit.Health, 256);
    EXPECT_EQ(unit.Position, 300);
    // Bearing 64 and behaviour 3 are defaults given by the placement; the selection passes only
    // type and owner.
    EXPECT_EQ(unit.Bearing, 64);
    EXPECT_EQ(unit.Behaviour, 3);

    ASSERT_EQ(place(ToolStructure, Palace, 400), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionStructurePlaced);
    const StructureEntry palace = model->Structures[0];
    EXPECT_EQ(palace.Owner, Ordos);
    EXPECT_EQ(palace.Type, Palace);
    EXPECT_EQ(palace.Health, 256);
    EXPECT_EQ(palace.Position, 400);

    // Walls and slabs share one list but not one action code: a single entry records
    // ActionGenericPlaced, while Concrete4 has its own code because it adds four entries at once.
    ASSERT_EQ(place(ToolStructure, Wall, 10), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionGenericPlaced);
    ASSERT_EQ(place(ToolStructure, Concrete, 11), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionGenericPlaced);
    ASSERT_EQ(place(ToolStructure, Concrete4, 100), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionConcrete4Placed);
    // One Wall, one Concrete and four slabs from Concrete4 make six.
    ASSERT_EQ(model->GenericStructures.Count(), 6);
    // Concrete4 at 100 is stored as separate entries row by row: 100, 101, then 164 and 165. Their
    // type is Concrete, so the type Concrete4 does not appear in the list.
    const int slabCells[] = {10, 11, 100, 101, 164, 165};
    const int slabTypes[] = {Wall, Concrete, Concrete, Concrete, Concrete, Concrete};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model->GenericStructures[i].Position, slabCells[i]) << i;
        EXPECT_EQ(model->GenericStructures[i].Type, slabTypes[i]) << i;
        EXPECT_EQ(model->GenericStructures[i].Owner, Ordos) << i;
    }

    // The map is still terrain 2, which refuses spice and blooms, so the switch must be on for the
    // next two placements.
    model->CanPlaceAnywhere = 1;
    ASSERT_EQ(place(ToolSpiceField, 0, 500), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionSpicePlaced);
    EXPECT_EQ(model->SpiceFields[0].Position, 500);
    ASSERT_EQ(place(ToolBloom, 0, 501), Outcome::Placed);
    EXPECT_EQ(model->Undo.Action, ActionBloomPlaced);
    EXPECT_EQ(model->Blooms[0].Position, 501);

    // The two position tools write their field, test nothing and record nothing.
    SetTerrain(*model, {{4095, 3}});
    // The last cell of the map is accepted even with terrain 3 on it.
    EXPECT_EQ(place(ToolCursorPos, 0, 4095), Outcome::PositionSet);
    EXPECT_EQ(place(ToolTacticalPos, 0, 130), Outcome::PositionSet);
    EXPECT_EQ(model->Basic.CursorPos, 4095);
    EXPECT_EQ(model->Basic.TacticalPos, 130);
    // Still the code of the bloom placed before, although two position tools have run since.
    EXPECT_EQ(model->Undo.Action, ActionBloomPlaced);

    // A placement writes the action code alone; the saved fields stay.
    EXPECT_EQ(model->Undo.Position, 11);
    // Bearing is the last saved field, set to 16 at the start.
    EXPECT_EQ(model->Undo.Bearing, 16);
}

// The lists stop at 65535 entries, the largest 16-bit number; one more would turn a 16-bit count
// into 0. The lists are filled directly, and ApplyTool is then asked for one more.
TEST(Placement, AFullListRefusesAndItsCountDoesNotWrap) {
    auto model = BuildableMap();
    // Without the switch the terrain would refuse a bloom on cell 5 first, and the full list would
    // not be what is tested.
    model->CanPlaceAnywhere = 1;
    while (!model->Units.Full())
        model->Units.Append({0, Carryall, 256, 0, 64, 3});
    while (!model->Blooms.Full())
        model->Blooms.Append({0});
    // Gives the later check a known value: neither refusal may change it.
    model->Undo.Action = ActionNone;

    model->EditTool = ToolUnit;
    PlacementResult result = ApplyTool(*model, {Carryall, 0, 0}, 5);
    EXPECT_EQ(result.Result, Outcome::ListFull);
    EXPECT_EQ(result.Message, MessageUnitListFull);
    // The count must stay at the limit, neither growing nor starting again from 0.
    EXPECT_EQ(model->Units.Count(), 65535);

    model->EditTool = ToolBloom;
    result = ApplyTool(*model, {0, 0, 0}, 5);
    EXPECT_EQ(result.Result, Outcome::ListFull);
    EXPECT_EQ(result.Message, MessageBloomListFull);
    EXPECT_EQ(model->Blooms.Count(), 65535);
    EXPECT_EQ(model->Undo.Action, ActionNone);

    // "Concrete4" needs room for all four slabs, which undo takes back together.
    model->EditTool = ToolStructure;
    // Leaves room for exactly three entries, one fewer than Concrete4 needs.
    while (model->GenericStructures.Count() < 65532)
        model->GenericStructures.Append({0, 0, Concrete});
    result = ApplyTool(*model, {0, Concrete4, 0}, 5);
    EXPECT_EQ(result.Result, Outcome::ListFull);
    EXPECT_EQ(result.Message, MessageGenericListFull);
    // The count has not moved, so no part of the block was stored before the refusal.
    EXPECT_EQ(model->GenericStructures.Count(), 65532);
    // A single slab still fits and brings the count to 65533.
    ASSERT_EQ(ApplyTool(*model, {0, Concrete, 0}, 5).Result, Outcome::Placed);
    EXPECT_EQ(ApplyTool(*model, {0, Concrete4, 0}, 5).Result, Outcome::ListFull);
    // Removing two entries gives 65531, which leaves exactly the four places needed, and the next
    // Concrete4 fills the list to 65535.
    model->GenericStructures.DropLast(2);
    ASSERT_EQ(ApplyTool(*model, {0, Concrete4, 0}, 5).Result, Outcome::Placed);
    EXPECT_EQ(model->GenericStructures.Count(), 65535);
    // With the list full, even a single wall is refused.
    EXPECT_EQ(ApplyTool(*model, {0, Wall, 0}, 5).Result, Outcome::ListFull);
    EXPECT_EQ(model->GenericStructures.Count(), 65535);
}

// The check's record of where objects stand gives the rules' own verdicts,
// blocker included, for every unit and structure type on every cell of a
// crowded map: objects in every kind, stacked, overlapping, at the edges,
// of types outside the tables and off the map.
TEST(CellOccupancy, GivesTheVerdictsOfTheListsThemselves) {
    auto model = BuildableMap();
    SetTerrain(*model, {{0, 0}, {70, 1}, {300, 3}, {301, 7}, {4095, 0}});
    CellOccupancy occupancy;
    // The record is given the entry's index in the list, which is Count() - 1 only after the
    // append, so the order of the two calls matters. ASSERT_TRUE in a lambda leaves only the
    // lambda, not the test, but it does keep a failed append out of the record.
    const auto unit = [&](int type, int cell) {
        const UnitEntry entry{
            0, static_cast<std::uint16_t>(type), 256, static_cast<std::uint16_t>(cell), 0, 0};
        ASSERT_TRUE(model->Units.Append(entry));
        occupancy.AddUnit(model->Units.Count() - 1, entry);
    };
    const auto structure = [&](int type, int cell) {
        const StructureEntry entry{0, static_cast<std::uint16_t>(type), 256,
                                   static_cast<std::uint16_t>(cell)};
        ASSERT_TRUE(model->Structures.Append(entry));
        occupancy.AddStructure(model->Structures.Count() - 1, entry);
    };
    const auto slab = [&](int type, int cell) {
        const GenericStructureEntry entry{static_cast<std::uint16_t>(cell), 0,
                                          static_cast<std::uint16_t>(type)};
        ASSERT_TRUE(model->GenericStructures.Append(entry));
        occupancy.AddGenericStructure(model->GenericStructures.Count() - 1, entry);
    };
    // Makes 36 units. Cell 5 comes twice, so it holds two of each type; 64 is the start of a row,
    // 4095 the last cell and 5000 lies off the map.
    for (const int cell : {5, 5, 64, 130, 4095, 5000})
        for (const int type : {Carryall, Infantry, Tank, Trike, Sandworm, 40})
            unit(type, cell);
    // Only the two worms stand on cell 900, so no other kind of unit can influence the verdicts
    // there.
    unit(Sandworm, 900);
    unit(Sandworm, 900);
    // The Palaces at 200 and 201 overlap. The Windtrap at 62 just fits against the right edge, the
    // one at 4031 (column 63, row 62) hangs over it, and the Palace at 4094 (column 62, row 63)
    // hangs over both the right and the bottom edge.
    for (const auto& [type, cell] : std::vector<std::pair<int, int>>{{Palace, 200},
                                                                     {Palace, 201},
                                                                     {Windtrap, 62},
                                                                     {Windtrap, 4031},
                                                                     {Turret, 5},
                                                                     {Palace, 4094},
                                                                     {60, 777},
                                                                     {Concrete4, 1000},
                                                                     {Palace, 6000}})
        structure(type, cell);
    // Two walls share cell 130 with units, so several objects could block the same placement.
    for (const auto& [type, cell] : std::vector<std::pair<int, int>>{
             {Wall, 130}, {Wall, 130}, {Concrete, 131}, {Wall, 4095}, {Wall, 7000}, {30, 132}})
        slab(type, cell);

    // Two verdicts match when both are empty, or when reason, cell and blocker all agree. A
    // different blocker counts as a failure even if both refuse.
    const auto same = [](const PlacementVerdict& a, const PlacementVerdict& b) {
        // An empty verdict must not be dereferenced, so that case is settled first.
        if (!a || !b)
            return !a && !b;
        return a->Why == b->Why && a->Cell == b->Cell && a->Blocker == b->Blocker;
    };
    // Tries each cell with the types of both name tables. ASSERT stops at the first difference, so
    // a broken rule reports one type and cell instead of thousands.
    for (int cell = 0; cell < CellCount; ++cell) {
        for (int type = 0; type < static_cast<int>(std::size(UnitNames)); ++type)
            ASSERT_TRUE(
                same(UnitVerdict(*model, occupancy, type, cell), UnitVerdict(*model, type, cell)))
                << "unit type " << type << " on cell " << cell;
        for (int type = 0; type < static_cast<int>(std::size(StructureNames)); ++type)
            ASSERT_TRUE(same(StructureVerdict(*model, occupancy, type, cell),
                             StructureVerdict(*model, type, cell)))
                << "structure type " << type << " on cell " << cell;
    }
}

}  // namespace
}  // namespace zarnith

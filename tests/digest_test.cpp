/*
 * Checks that ScenarioDigest changes with the parts of a scenario and stays the same for the rest
 * of the model. A filled model is digested, altered in one respect by an entry of a table, and
 * digested again, and the parameterized test expects two different values. Two further tests cover
 * the scenario number, passed as the second argument, and the state that must leave the digest
 * alone: editing tools, the undo record and values left behind in the lists. The tests build their
 * own models, so no case sees the change of another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/ScenarioDigest.h"
#include "model/StartUpModel.h"

namespace zarnith {
namespace {

// A scenario with something in every list, so that a change to any entry is
// a change to a used part.
std::unique_ptr<ScenarioModel> Busy() {
    auto model = StartUpModel();
    std::uint8_t terrain[CellCount] = {};
    model->Terrain.Assign(terrain);
    // The values here have to differ from those the changes below write. The Choam amount is -2
    // and becomes 2, the repeat of the reinforcement is 1 and becomes 0; a change that wrote what
    // is already there would fail its case.
    model->Seed = 4711;
    model->Units.Append({1, 2, 256, 100, 64, 3});
    model->Units.Append({2, 3, 128, 101, 32, 4});
    model->GenericStructures.Append({200, 0, 14});
    model->Structures.Append({0, 8, 256, 300});
    model->SpiceFields.Append({400});
    model->Blooms.Append({500});
    model->Choam.Append({13, -2});
    model->Teams.Append({1, 0, 1, 2, 5});
    model->Reinforcements.Append({2, 15, 6, 12, 1});
    return model;
}

// The name becomes the last part of the test's name, so it must be unique in the table and made of
// letters and digits.
struct Change {
    const char* name;
    std::function<void(ScenarioModel&)> apply;
};

class EveryScenarioChange : public ::testing::TestWithParam<Change> {};

TEST_P(EveryScenarioChange, GivesAnotherDigest) {
    auto model = Busy();
    // Both digests get the same scenario number, so a difference can come from the model alone.
    const std::uint64_t before = ScenarioDigest(*model, "1");
    GetParam().apply(*model);
    EXPECT_NE(ScenarioDigest(*model, "1"), before);
}

const Change Changes[] = {
    {"Seed", [](ScenarioModel& m) { m.Seed = -4711; }},
    {"Terrain",
     [](ScenarioModel& m) {
         std::uint8_t terrain[CellCount] = {};
         // Just the last cell changes, which catches a digest that stops short of the end of the
         // map.
         terrain[CellCount - 1] = 2;
         m.Terrain.Assign(terrain);
     }},
    {"LosePicture", [](ScenarioModel& m) { m.Basic.LosePicture = 5; }},
    {"WinPicture", [](ScenarioModel& m) { m.Basic.WinPicture = 5; }},
    {"BriefPicture", [](ScenarioModel& m) { m.Basic.BriefPicture = 5; }},
    {"TimeOut", [](ScenarioModel& m) { m.Basic.TimeOut = 1; }},
    {"MapScale", [](ScenarioModel& m) { m.Basic.MapScale = 1; }},
    {"CursorPos", [](ScenarioModel& m) { m.Basic.CursorPos = 66; }},
    {"TacticalPos", [](ScenarioModel& m) { m.Basic.TacticalPos = 66; }},
    {"WinFlags", [](ScenarioModel& m) { m.Basic.WinFlags = 7; }},
    {"LoseFlags", [](ScenarioModel& m) { m.Basic.LoseFlags = 7; }},
    {"Brain", [](ScenarioModel& m) { m.Houses[5].Brain = 1; }},
    {"Quota", [](ScenarioModel& m) { m.Houses[5].Quota = 1; }},
    {"Credits", [](ScenarioModel& m) { m.Houses[5].Credits = 1; }},
    {"MaxUnit", [](ScenarioModel& m) { m.Houses[5].MaxUnit = 1; }},
    {"UnitAdded",
     [](ScenarioModel& m) {
         m.Units.Append({0, 0, 256, 7, 64, 3});
     }},
    {"UnitRemoved", [](ScenarioModel& m) { m.Units.Remove(0); }},
    {"UnitBehaviour",
     [](ScenarioModel& m) {
         UnitEntry e = m.Units[1];
         e.Behaviour = 9;
         m.Units.Set(1, e);
     }},
    {"UnitsSwapped",
     [](ScenarioModel& m) {
         // The first unit is copied before its place is overwritten. The list then holds the same
         // two units in the other order, so the order has to count.
         const UnitEntry first = m.Units[0];
         m.Units.Set(0, m.Units[1]);
         m.Units.Set(1, first);
     }},
    {"SlabOwner",
     [](ScenarioModel& m) {
         GenericStructureEntry e = m.GenericStructures[0];
         e.Owner = 3;
         m.GenericStructures.Set(0, e);
     }},
    {"BuildingHealth",
     [](ScenarioModel& m) {
         StructureEntry e = m.Structures[0];
         e.Health = 1;
         m.Structures.Set(0, e);
     }},
    {"SpiceFieldRemoved", [](ScenarioModel& m) { m.SpiceFields.Remove(0); }},
    {"BloomMoved", [](ScenarioModel& m) { m.Blooms.Set(0, {501}); }},
    {"ChoamAmount", [](ScenarioModel& m) { m.Choam[0].Amount = 2; }},
    {"ChoamUnit", [](ScenarioModel& m) { m.Choam[0].UnitType = 12; }},
    {"TeamMax", [](ScenarioModel& m) { m.Teams[0].Max = 6; }},
    {"TeamAdded",
     [](ScenarioModel& m) {
         // Equal in all fields to the team Busy() adds, so a duplicate has to count too.
         m.Teams.Append({1, 0, 1, 2, 5});
     }},
    {"ReinforcementRepeat", [](ScenarioModel& m) { m.Reinforcements[0].Repeat = 0; }},
    {"ReinforcementTime", [](ScenarioModel& m) { m.Reinforcements[0].Time = 13; }},
    {"ReinforcementRemoved", [](ScenarioModel& m) { m.Reinforcements.Remove(0); }},
    // The same cell number, now in the next list.
    {"SpiceFieldBecomesBloom",
     [](ScenarioModel& m) {
         // The spice list ends up empty and the blooms hold 500 and 400: still two cells over both
         // lists, but split differently.
         m.SpiceFields.Remove(0);
         m.Blooms.Append({400});
     }},
};

INSTANTIATE_TEST_SUITE_P(ScenarioDigest, EveryScenarioChange, ::testing::ValuesIn(Changes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioDigest, TheScenarioNumberCounts) {
    const auto model = Busy();
    // "1" is the beginning of "12", so the whole text has to count and not just its first
    // character.
    EXPECT_NE(ScenarioDigest(*model, "1"), ScenarioDigest(*model, "12"));
    EXPECT_NE(ScenarioDigest(*model, "1"), ScenarioDigest(*model, ""));
}

TEST(ScenarioDigest, EditingStateAndUnusedRoomDoNotCount) {
    const auto model = Busy();
    const std::uint64_t digest = ScenarioDigest(*model, "1");

    // The same scenario built separately.
    EXPECT_EQ(ScenarioDigest(*Busy(), "1"), digest);

    // Tools, preview, layer switches and the undo record are not in any file.
    auto edited = Busy();
    edited->EditTool = ToolStructure;
    edited->PreviewX = 100;
    edited->PreviewWidth = 3;
    edited->MouseDownOnMap = 1;
    edited->UnitLayer[2] = 0;
    edited->BuildingLayer[0] = 0;
    edited->CanPlaceAnywhere = 1;
    edited->Undo = {7, 1, 2, 3, 4, 5, ActionUnitDeleted};
    EXPECT_EQ(ScenarioDigest(*edited, "1"), digest);

    // A placement taken back leaves its values in the list's spare room;
    // the scenario is the one it was.
    auto undone = Busy();
    // The lists grow to three units and two teams, then shrink again in two ways: from the end,
    // and by index, where 1 is the team just added.
    undone->Units.Append({5, 5, 5, 5, 5, 5});
    undone->Teams.Append({5, 5, 5, 5, 5});
    undone->Units.DropLast(1);
    undone->Teams.Remove(1);
    EXPECT_EQ(ScenarioDigest(*undone, "1"), digest);
}

}  // namespace
}  // namespace zarnith

// What the game's own reader makes of a scenario and of a PC file: one small
// scenario per rule family with the exact sentence the designer reads, and the
// shapes of real campaign files rebuilt as fixtures of our own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRules.h"
#include "PcScenario.h"
#include "ScenarioSamples.h"
#include "Vocabulary.h"

namespace zarnith {
namespace {

// Strips the findings down to their sentences so that a test can compare the whole vector. One
// equality then pins the wording, the number and the order of the findings together, and an
// unexpected extra sentence fails a test just as a missing one does.
std::vector<std::string> Texts(const Findings& findings) {
    std::vector<std::string> texts;
    for (const Finding& f : findings)
        texts.push_back(f.Text);
    return texts;
}

// Returns the raw bytes of a fixture. Binary mode matters because the rules look at line breaks
// and byte counts, which a text-mode read on Windows would change by turning CR LF into LF. A file
// that does not open is reported by name, but a function that returns a value can use EXPECT and
// not ASSERT, so the test goes on with an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(FIXTURES_DIR) + "/game/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A scenario as New leaves it: Harkonnen Human, the other houses CPU. Its
// end conditions ask for buildings on both sides, which most tests leave out,
// so they are off but where a test asks for them.
std::unique_ptr<ScenarioModel> NewScenario() {
    auto m = ScenarioModel::Create();
    m->ResetScenario();
    // Has to follow the reset, which is what puts the end conditions in.
    m->Basic.WinFlags = 0;
    return m;
}

// Judges a model as file "1". The default mission lies below the fourth, so units outside the
// playable area draw no finding unless a test passes another number, or nullopt for a mission that
// cannot be told.
Findings ScenarioFindings(const ScenarioModel& m, std::optional<int> mission = 1) {
    return GameFindingsForScenario(m, {"1", mission});
}

// A file loaded as the editor loads it, then judged as the editor would save it.
Findings LoadedFindings(const std::string& bytes) {
    // Goes through the editor's reader, so what that reader skips, such as a line it takes for a
    // comment, never reaches the rules. GameFindingsForPcFile, by contrast, judges the text
    // itself; the campaign tests use both to show which side sees what.
    auto m = NewScenario();
    std::string number;
    EXPECT_TRUE(ReadPcScenario(bytes, *m, &number).Ok());
    // The reader fills in number, so this call depends on the read above it. MissionNumber turns
    // the same string into the mission the rules work with.
    return GameFindingsForScenario(*m, {number, MissionNumber(number)});
}

// House numbers as units, buildings, reinforcements and teams store them. The index into Houses
// follows another order: Fremen is house 3 here but Houses[4], and Sardaukar is house 4 but
// Houses[3]. Mixing the two sets the wrong house without an error.
constexpr int Harkonnen = 0, Atreides = 1, Ordos = 2, Fremen = 3;
// Unit type numbers. Being constexpr, these constants fit into the brace lists below without a
// cast, because narrowing a constant whose value fits is allowed; values computed in a loop need
// the explicit std::uint16_t.
constexpr int Trike = 13, Tank = 9, Sandworm = 25, Carryall = 0, Thopter = 1, Frigate = 26,
              Saboteur = 6, Rocket = 19, Quad = 15;
constexpr int Guard = 3;
// Building types are numbered apart from units and houses, so equal values mean different things:
// 9 is a Windtrap in Structures and a Tank in Units.
constexpr int ConstYard = 8, Windtrap = 9, Palace = 2, Refinery = 12, Silo = 17;

// The counterpart to the tests that expect sentences: an ordinary scenario has to stay silent, or
// designers would be warned about nothing.
TEST(GameRulesScenario, CleanScenarioHasNoFindings) {
    auto m = NewScenario();
    test::AddExampleObjects(*m);
    // The fields are house, unit, direction, time and repeat. Direction 0 is North, and repeat
    // stays 0 because a repeating reinforcement is a finding of its own.
    m->Reinforcements.Append({Atreides, Tank, 0, 10, 0});
    m->Houses[1].Credits = 0;  // a CPU house with a building keeps what it can store
    m->Structures.Append({Atreides, Refinery, 256, 2000});
    EXPECT_EQ(Texts(ScenarioFindings(*m)), std::vector<std::string>{});
    // Writes the same scenario out and judges the text, so the writer is held to the rule too:
    // what it produces must read the same way in the game and in the editor.
    EXPECT_EQ(Texts(GameFindingsForPcFile(WritePcScenario(*m, "1"))), std::vector<std::string>{});
}

// --- Slot limits -------------------------------------------------------------

struct SlotCase {
    // Becomes the end of the test's name, so it must be unique in the list and made of characters
    // googletest accepts there: letters, digits and underscores.
    const char* Name;
    int Type;
    // The number of units of this range that the game creates; the test places one more than that.
    int Limit;
    const char* Sentence;  // the finding on the first unit past the limit
};

class GameRulesSlots : public testing::TestWithParam<SlotCase> {};

// Fills one range to its limit and adds a single unit. The loop runs from 0 to Limit inclusive, so
// the last unit has the number Limit + 1. Sixty units go on a row, starting at column 1, row 1,
// which keeps them inside the area of map scale 0.
TEST_P(GameRulesSlots, TheFirstUnitPastItsRangeWillNotAppear) {
    const SlotCase& c = GetParam();
    auto m = NewScenario();
    // Every unit on a cell of its own inside the playable area.
    for (int i = 0; i <= c.Limit; ++i)
        m->Units.Append({Fremen, std::uint16_t(c.Type), 256,
                         std::uint16_t(CellIndex(1 + i % 60, 1 + i / 60)), 0, Guard});
    // Worked through for the ground units: the last i is 80, which gives column 1 + 80 % 60 = 21
    // and row 1 + 80 / 60 = 2, so the cell is 2 * 64 + 21 = 149 and the unit is number 81. A
    // single expected sentence also shows that the units up to the limit draw none.
    EXPECT_EQ(Texts(ScenarioFindings(*m)), std::vector<std::string>{c.Sentence});
}

// One row for each slot range. A range can hold several kinds of unit, and one kind stands for it
// here: Rocket for the projectiles, Carryall for the aircraft, Quad for the remaining ground
// units. That kinds share a range is tested further down.
INSTANTIATE_TEST_SUITE_P(
    Ranges, GameRulesSlots,
    testing::Values(
        SlotCase{"Sandworms", Sandworm, 2,
                 "The game creates only 2 sandworms: unit 3 (Fremen Sandworm at cell 67, column 3, "
                 "row 1) will not appear."},
        SlotCase{"Saboteurs", Saboteur, 2,
                 "The game creates only 2 saboteurs: unit 3 (Fremen Saboteur at cell 67, column 3, "
                 "row 1) will not appear."},
        SlotCase{
            "Frigate", Frigate, 1,
            "The game creates only 1 frigate: unit 2 (Fremen Frigate at cell 66, column 2, row "
            "1) will not appear."},
        SlotCase{"Projectiles", Rocket, 4,
                 "The game creates only 4 projectiles (Death Hand, rockets, bullets and sonic "
                 "blasts): unit 5 (Fremen Rocket at cell 69, column 5, row 1) will not appear."},
        SlotCase{
            "Carryalls", Carryall, 11,
            "The game creates only 11 carryalls and 'thopters: unit 12 (Fremen Carryall at cell "
            "76, column 12, row 1) will not appear."},
        SlotCase{"GroundUnits", Quad, 80,
                 "The game creates only 80 other ground units: unit 81 (Fremen Quad at cell 149, "
                 "column 21, row 2) will not appear."}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.Name); });

// Shows that a slot range is counted across unit kinds, across houses and across both lists, with
// the units on the map taking their slots before the reinforcements.
TEST(GameRulesScenario, RangesAreSharedByKindsAndHousesAndReinforcementsComeLast) {
    auto m = NewScenario();
    // Three Ordos 'thopters on the even turns and three Harkonnen carryalls on the odd ones take 6
    // of the 11 aircraft slots.
    for (int i = 0; i < 6; ++i)
        m->Units.Append({std::uint16_t(i % 2 ? Harkonnen : Ordos),
                         std::uint16_t(i % 2 ? Carryall : Thopter), 256,
                         std::uint16_t(CellIndex(10 + i, 10)), 0, Guard});
    // Five more 'thopters bring the aircraft to exactly 11, still without a finding. Direction 4
    // is Air.
    for (int i = 0; i < 5; ++i)
        m->Reinforcements.Append({Atreides, Thopter, 4, 5, 0});
    // The twelfth aircraft, and so the first one past the range, although it is only the fourth
    // carryall.
    m->Reinforcements.Append({Fremen, Carryall, 4, 5, 0});
    // Appended after the aircraft reinforcements but counted before the sandworm reinforcements,
    // since units come first. The worm on the map and reinforcement 7 fill the 2 slots, and
    // reinforcement 8 is the one left over.
    m->Units.Append({Fremen, Sandworm, 256, CellIndex(20, 20), 0, Guard});
    m->Reinforcements.Append({Fremen, Sandworm, 0, 5, 0});
    m->Reinforcements.Append({Fremen, Sandworm, 0, 7, 0});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              (std::vector<std::string>{
                  "The game creates only 11 carryalls and 'thopters: reinforcement 6 (Fremen "
                  "Carryall, Air, time 5) will not arrive.",
                  "The game creates only 2 sandworms: reinforcement 8 (Fremen Sandworm, North, "
                  "time 7) will not arrive."}));
}

// --- Buildings ---------------------------------------------------------------

TEST(GameRulesScenario, BuildingSlotsPastTheTableAreNamed) {
    // The human house owns these buildings, so the rule that cuts a CPU house's credits to its
    // storage adds nothing to the expected list.
    auto m = NewScenario();
    // Lays the windtraps two cells apart, 30 to a row, so that no top-left cell lies under a
    // neighbour and the drop rule stays quiet. Building 79 has i = 78: column 2 * 18 = 36, row 2 *
    // 2 + 2 = 6, cell 6 * 64 + 36 = 420.
    for (int i = 0; i < 82; ++i)
        m->Structures.Append(
            {Harkonnen, Windtrap, 256, std::uint16_t(CellIndex(2 * (i % 30), 2 * (i / 30) + 2))});
    // The number in the saved ID decides the outcome. Up to ID078 there is no finding, ID079 to
    // ID081 fall on the slots kept for walls and concrete, and ID082 lies past the table, which is
    // worded as the graver case.
    const auto texts = Texts(ScenarioFindings(*m));
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "The game keeps the slots 79 to 81 for walls and concrete: building 79 "
                  "(Harkonnen Windtrap at cell 420, column 36, row 6), saved as ID079, will not "
                  "appear.",
                  "The game keeps the slots 79 to 81 for walls and concrete: building 80 "
                  "(Harkonnen Windtrap at cell 422, column 38, row 6), saved as ID080, will not "
                  "appear.",
                  "The game keeps the slots 79 to 81 for walls and concrete: building 81 "
                  "(Harkonnen Windtrap at cell 424, column 40, row 6), saved as ID081, will not "
                  "appear.",
                  "The game has 79 building slots: building 82 (Harkonnen Windtrap at cell 426, "
                  "column 42, row 6), saved as ID082, lies outside its table (a crash or memory "
                  "corruption)."}));
}

TEST(GameRulesScenario, BuildingsTheGameDropsOrBuildsItsOwnWay) {
    auto m = NewScenario();
    // Must stay the first building: it covers the cells that the next two are tested against, and
    // the expected text calls it building 1.
    m->Structures.Append({Harkonnen, ConstYard, 256, CellIndex(10, 10)});
    // Its top-left cell under the yard: dropped, and so covers nothing.
    m->Structures.Append({Harkonnen, Windtrap, 256, CellIndex(11, 11)});
    // Only another part under the yard: the game lets it pass.
    m->Structures.Append({Harkonnen, Windtrap, 256, CellIndex(9, 9)});
    // Three cells from column 62 reach column 64, one past the last column of the map, 63.
    m->Structures.Append({Harkonnen, Palace, 256, CellIndex(62, 20)});
    // The same overhang downwards: rows 62 to 64 leave the map at the bottom, where there is no
    // next row to wrap into.
    m->Structures.Append({Harkonnen, Palace, 256, CellIndex(30, 62)});
    // Health is counted in 256ths, so 128 is the 50% that the sentence quotes for enhanced
    // engines. The value 300 below lies above full health, and its sentence leaves that part out.
    m->Structures.Append({Atreides, Windtrap, 128, CellIndex(40, 40)});
    m->Structures.Append({Atreides, Windtrap, 300, CellIndex(44, 40)});
    // Atreides is a CPU house whose windtraps store no credits. Any it held would add the sentence
    // about credits being cut.
    m->Houses[1].Credits = 0;
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              (std::vector<std::string>{
                  "The game drops building 2 (Harkonnen Windtrap at cell 715, column 11, row 11): "
                  "its top-left cell lies under building 1 (Harkonnen Const Yard at cell 650, "
                  "column 10, row 10).",
                  "Building 4 (Harkonnen Palace at cell 1342, column 62, row 20) is 3 cells wide: "
                  "past column 63 the game wraps it into the next row.",
                  "Building 5 (Harkonnen Palace at cell 3998, column 30, row 62) is 3 cells high: "
                  "the game puts the part past row 63 off the map.",
                  "The game builds building 6 (Atreides Windtrap at cell 2600, column 40, row 40) "
                  "with full hit points: it ignores the health 128. Enhanced engines give it 50% "
                  "of them.",
                  "The game builds building 7 (Atreides Windtrap at cell 2604, column 44, row 40) "
                  "with full hit points: it ignores the health 300."}));
}

// --- Playable area -------------------------------------------------------------

TEST(GameRulesScenario, SlabsAndWallsOutsideThePlayableAreaAreNotBuilt) {
    auto m = NewScenario();
    // Scale 1 narrows the playable area to columns and rows 16 to 47. The slabs and the wall below
    // are placed on and just past that edge.
    m->Basic.MapScale = 1;
    // The first column outside. These entries hold cell, house and type, where 0 is a single
    // concrete slab, 1 is Concrete4 and 14 a wall.
    m->GenericStructures.Append({CellIndex(48, 20), Harkonnen, 0});
    // The last column inside, so this wall draws no finding; it fixes the edge from the other
    // side.
    m->GenericStructures.Append({CellIndex(47, 20), Harkonnen, 14});
    // Covers two by two cells from 3055. The one at column 47, row 47 is inside, while 3056 to its
    // right and 3119 and 3120 in the row below are outside, which makes this the partly built
    // case.
    m->GenericStructures.Append({CellIndex(47, 47), Ordos, 1});  // Concrete4 over the corner
    // Breaks two rules at once and gets a sentence for each: its second column would be 64, so it
    // wraps, and the whole slab lies outside the area.
    m->GenericStructures.Append({CellIndex(63, 30), Ordos, 1});
    EXPECT_EQ(
        Texts(ScenarioFindings(*m)),
        (std::vector<std::string>{
            "The game does not build slab/wall 1 (Harkonnen Concrete at cell 1328, column 48, "
            "row 20): it lies outside the playable area of map scale 1 (columns and rows 16 "
            "to 47).",
            "The game builds only part of slab/wall 3 (Ordos Concrete4 at cell 3055, column "
            "47, row 47): cells 3056, 3119 and 3120 lie outside the playable area of map "
            "scale 1 (columns and rows 16 to 47).",
            "Slab/wall 4 (Ordos Concrete4 at cell 1983, column 63, row 30) is 2 cells wide: "
            "past column 63 the game wraps it into the next row.",
            "The game does not build slab/wall 4 (Ordos Concrete4 at cell 1983, column 63, "
            "row 30): it lies outside the playable area of map scale 1 (columns and rows 16 "
            "to 47)."}));
}

struct MissionCase {
    const char* Name;
    // Empty when the file's name does not tell the mission. The rule then states the condition
    // instead of a definite removal.
    std::optional<int> Mission;
    std::vector<std::string> Sentences;
};

class GameRulesUnitsOutside : public testing::TestWithParam<MissionCase> {};

// The unit at column 0 stands just outside map scale 0, whose area starts at column 1, and the
// unit at column 1 stands just inside. Only unit 1 may be named, whatever the mission.
TEST_P(GameRulesUnitsOutside, AreRemovedFromTheFourthMissionOn) {
    auto m = NewScenario();
    m->Units.Append({Harkonnen, Trike, 256, CellIndex(0, 5), 64, Guard});
    m->Units.Append({Harkonnen, Trike, 256, CellIndex(1, 5), 64, Guard});
    EXPECT_EQ(Texts(ScenarioFindings(*m, GetParam().Mission)), GetParam().Sentences);
}

// Missions 3 and 4 sit on either side of the point where removal begins. The third row has no
// mission number and expects the conditional wording.
INSTANTIATE_TEST_SUITE_P(
    Missions, GameRulesUnitsOutside,
    testing::Values(
        MissionCase{"Third", 3, {}},
        MissionCase{"Fourth",
                    4,
                    {"The game removes unit 1 (Harkonnen Trike at cell 320, column 0, row 5): it "
                     "stands outside the playable area of map scale 0 (columns and rows 1 to "
                     "62)."}},
        MissionCase{"Unknown",
                    std::nullopt,
                    {"Unit 1 (Harkonnen Trike at cell 320, column 0, row 5) stands outside the "
                     "playable area of map scale 0 (columns and rows 1 to 62): from the fourth "
                     "campaign mission on, the game removes it."}}),
    [](const testing::TestParamInfo<MissionCase>& info) { return std::string(info.param.Name); });

TEST(GameRulesScenario, AUnitCellPastTheMapIsTakenModulo4096) {
    auto m = NewScenario();
    // 5000 - 4096 = 904, and 904 = 14 * 64 + 8, hence column 8, row 14 in the sentence.
    m->Units.Append({Harkonnen, Trike, 256, 5000, 64, Guard});
    const Findings findings = ScenarioFindings(*m);
    EXPECT_EQ(Texts(findings),
              std::vector<std::string>{"The game takes the cell of unit 1 (Harkonnen Trike at cell "
                                       "5000) modulo 4096: it puts the unit at cell 904, column 8, "
                                       "row 14."});
    // The finding carries the cell where the game puts the unit, not the 5000 that the model
    // stores.
    EXPECT_EQ(findings.at(0).Cell, 904);
    EXPECT_EQ(findings.at(0).Source, Finding::Group::Game);
}

// --- Reinforcements and teams --------------------------------------------------

TEST(GameRulesScenario, ReinforcementsPastTheSlotsAndRepeatsAreNamed) {
    auto m = NewScenario();
    // Sixteen entries are saved with the keys 1 to 16, while the game's slots run from 0 to 15, so
    // the last entry already lies outside although the counts are equal. The entry with i = 2 is
    // the one marked to repeat.
    for (int i = 0; i < 16; ++i)
        m->Reinforcements.Append({Atreides, Tank, 0, std::uint8_t(i + 1), std::uint8_t(i == 2)});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              (std::vector<std::string>{
                  "The game sends reinforcement 3 (Atreides Tank, North, time 3) only once: it "
                  "never repeats a reinforcement. Enhanced engines repeat it for ever, with a new "
                  "unit each time.",
                  "The game has 16 reinforcement slots (0 to 15): reinforcement 16 (Atreides Tank, "
                  "North, time 16), saved as 16=, lies outside its table (a crash or worse)."}));
}

TEST(GameRulesScenario, TeamsPastSixteenDoNotExist) {
    auto m = NewScenario();
    // The loop index goes in as the team's maximum and so marks the team in the text: the
    // seventeenth has i = 16 and reads "2 to 16".
    for (int i = 0; i < 17; ++i)
        m->Teams.Append({Ordos, 1, 3, 2, std::uint16_t(i)});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{"The game creates only 16 teams: team 17 (Ordos Staging "
                                       "Wheeled, 2 to 16) will not exist."});
}

// --- House settings and the mission ---------------------------------------------

TEST(GameRulesScenario, HouseSettingsTheGameReadsItsOwnWay) {
    // Gathers the settings of the mission, the houses and the starport in one scenario. The
    // expected list runs from the mission's settings through the houses to the starport, so a
    // change in the order of the rules shows up here as well.
    auto m = NewScenario();
    // Brain 0 is CPU and 1 is Human. Harkonnen has to give up Human so that exactly two houses
    // claim it, and it then counts among the CPU houses.
    m->Houses[0].Brain = 0;
    m->Houses[4].Brain = 1;  // Fremen, in the Houses dialog's order
    m->Houses[2].Brain = 1;  // Ordos
    // Harkonnen, Atreides, Sardaukar and Mercenary remain CPU with 25 units each. 80 - 100 = -20,
    // which in 8 bits becomes 256 - 20 = 236.
    m->Houses[4].MaxUnit = 0;
    m->Houses[4].Quota = 0;
    // 4 is the quota flag, met from the start by the Quota of 0 above, and 8 is the time-out flag.
    m->Basic.WinFlags = 4 | 8;
    // One past the last scale the game has a playable area for.
    m->Basic.MapScale = 3;
    m->Houses[1].Credits = 5000;  // Atreides, CPU
    m->Structures.Append({Atreides, Refinery, 256, CellIndex(20, 20)});
    m->Structures.Append({Atreides, Silo, 256, CellIndex(24, 20)});
    m->Houses[3].Credits = 1500;  // Sardaukar, CPU, whose only building stores nothing
    // House number 4 is Sardaukar, the same house as Houses[3] above.
    m->Structures.Append({4, Palace, 256, CellIndex(30, 30)});
    // The game looks an entry up by its unit's name and finds the first one. The third entry
    // therefore gets the 5 of the first, and its own -1 is never used. The Quad in between has no
    // twin and is reported for its count of 0.
    m->Choam.Append({Trike, 5});
    m->Choam.Append({Quad, 0});
    m->Choam.Append({Trike, -1});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              (std::vector<std::string>{
                  "The game knows the map scales 0 to 2 only: with MapScale 3 it reads the "
                  "playable area from outside its table.",
                  "The game never ends the mission on time-out (WinFlags 8, Timeout reached): it "
                  "never sets the deadline the flag tests. Enhanced engines end the mission at 2 "
                  "minutes.",
                  "Ordos and Fremen are both Human: the game makes Fremen, the last of them in its "
                  "house order, the player's house.",
                  "The game gives Fremen, the human house, a unit limit of 236 for its MaxUnit 0: "
                  "80 minus the CPU houses' 100, in 8 bits.",
                  "With WinFlags 4 (Quota reached) and Quota 0 for Fremen, the human house, the "
                  "game ends the mission as soon as it may, after 2 minutes.",
                  "The game cuts the 5000 credits of Atreides, a CPU house, to 2005 within 15 "
                  "seconds: 1 refinery and 1 spice silo store no more.",
                  "The game cuts the 1500 credits of Sardaukar, a CPU house, to 0 within 15 "
                  "seconds: it owns no refinery or spice silo to store them.",
                  "The game does not offer Quad at the starport: starport entry 2 (Quad, 0) has "
                  "the count 0.",
                  "Starport entry 3 (Trike, -1) repeats the unit of starport entry 1: the game "
                  "uses that entry's count (5) twice and never this one."}));
}

// Takes one scenario through three states: only the player owns a building that counts, then both
// sides do, then only the other side does.
TEST(GameRulesScenario, EndConditionsWithoutTheBuildingsTheGameCounts) {
    auto m = NewScenario();
    // Flags 1 and 2 together, so both conditions are tested at each step and the expected text
    // shows which of them is met.
    m->Basic.WinFlags = 3;
    // Turrets and walls do not count; a yard does, but only the player's own.
    m->Structures.Append({Harkonnen, ConstYard, 256, CellIndex(10, 10)});
    m->Structures.Append({Ordos, 15, 256, CellIndex(30, 30)});
    m->GenericStructures.Append({CellIndex(31, 30), Ordos, 14});
    // Keeps the rule about credits a CPU house cannot store out of the result, as Ordos owns
    // buildings but no refinery or silo.
    m->Houses[2].Credits = 0;
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{
                  "With WinFlags 1 (AI has no buildings) the game ends the mission as soon as it "
                  "may, after 2 minutes: no house but Harkonnen, the human house, owns a building "
                  "it counts (turrets, rocket turrets, walls and concrete do not count)."});
    // A windtrap counts, so now both sides own a building and neither condition is met at the
    // start.
    m->Structures.Append({Ordos, Windtrap, 256, CellIndex(40, 40)});
    EXPECT_EQ(Texts(ScenarioFindings(*m)), std::vector<std::string>{});
    // Index 0 is the construction yard, the first building appended. Without it the player owns
    // nothing, and the finding moves from flag 1 to flag 2.
    m->Structures.Remove(0);
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{
                  "With WinFlags 2 (Player have no buildings) the game ends the mission as soon as "
                  "it may, after 2 minutes: Harkonnen, the human house, owns no building it counts "
                  "(turrets, rocket turrets, walls and concrete do not count)."});
}

TEST(GameRulesScenario, UnitHealthAndCellsTheGameTakesAsTheyAre) {
    auto m = NewScenario();
    m->Units.Append({Harkonnen, Trike, 0, CellIndex(10, 10), 64, Guard});
    // 512 / 256 = 2, the 200% of the sentence.
    m->Units.Append({Harkonnen, Trike, 512, CellIndex(11, 10), 64, Guard});
    // The same number as in the test of the unit cell past the map, with another outcome: a unit's
    // cell is wrapped back onto the map, a bloom's is not.
    m->Blooms.Append({5000});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              (std::vector<std::string>{
                  "The game gives unit 1 (Harkonnen Trike at cell 650, column 10, row 10) no hit "
                  "points: its health is 0.",
                  "The game gives unit 2 (Harkonnen Trike at cell 651, column 11, row 10) 200% of "
                  "its full hit points: it does not cap the health 512.",
                  "The game writes bloom 1 (cell 5000) outside its map (a crash or worse): it does "
                  "not check the cells of Bloom=."}));
}

TEST(GameRulesScenario, AHumanMaxUnitOfZeroWrapsInEightBits) {
    auto m = NewScenario();
    // 80 - 5 * 25 = -45, and 256 - 45 = 211.
    m->Houses[0].MaxUnit = 0;  // Harkonnen, the five CPU houses at 25 each
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{"The game gives Harkonnen, the human house, a unit limit of "
                                       "211 for its MaxUnit 0: 80 minus the CPU houses' 125, in 8 "
                                       "bits."});
    // Harkonnen keeps its MaxUnit of 0, but the limit is worked out for a human house alone. With
    // none left, that sentence gives way to the one about the missing player.
    m->Houses[0].Brain = 0;
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{"No house is Human: the game fails at start."});
}

// --- What the saved file holds ------------------------------------------------------

TEST(GameRulesScenario, LinesAndFilesTooLargeForTheGamesBuffers) {
    auto m = NewScenario();
    // 25 cells of four digits and their commas fill the game's 124 characters exactly.
    for (int i = 0; i < 25; ++i)
        m->SpiceFields.Append({std::uint16_t(CellIndex(10 + i, 30))});
    // 25 * 4 digits + 24 commas = 124: a line that fills the buffer exactly is still accepted.
    EXPECT_EQ(Texts(ScenarioFindings(*m)), std::vector<std::string>{});
    // A 26th cell, 1960, adds a comma and four digits: 26 * 4 + 25 = 129.
    m->SpiceFields.Append({CellIndex(40, 30)});
    EXPECT_EQ(Texts(ScenarioFindings(*m)),
              std::vector<std::string>{
                  "The Field line of the saved file (26 spice fields) holds 129 characters, more "
                  "than the 124 the game's buffer takes: it overruns the game's memory (a crash or "
                  "worse)."});

    // Starport entries of the same unit make the file long and cost the game nothing
    // but their repeated key.
    m->SpiceFields.Clear();
    // The entries alternate between Quad and Trike, so the first two are new and the other 898
    // repeat one of them. The file size adds one more finding, which makes 899.
    for (int i = 0; i < 900; ++i)
        m->Choam.Append({std::uint8_t(i % 2 ? Trike : Quad), 1});
    std::vector<std::string> texts = Texts(ScenarioFindings(*m));
    // An ASSERT, because back() on an empty vector would be undefined behaviour.
    ASSERT_EQ(texts.size(), 899u);
    // The finding about the whole file comes last. The key list is 450 * 5 + 450 * 6 = 4950 bytes,
    // the letters of Quad and Trike plus one byte per key. Together with the file that makes 13247
    // bytes, past the 11998 available.
    EXPECT_EQ(texts.back(),
              "The saved file of 8297 bytes and its largest key list ([CHOAM], 4950 bytes) need "
              "more than the 11998 bytes of the game's read buffer: the game does not load it "
              "correctly.");
}

// --- The file as it is ------------------------------------------------------------

struct FileCase {
    const char* Name;
    // The exact bytes, line breaks included, since a missing last break is one of the cases.
    std::string Text;
    std::vector<std::string> Sentences;
};

class GameRulesFileText : public testing::TestWithParam<FileCase> {};

// Hands the text over without building a model. The findings can therefore name lines the model
// could not hold, such as a repeated key, a second section or a line the editor takes for a
// comment.
TEST_P(GameRulesFileText, SaysWhatTheGameReadsDifferently) {
    EXPECT_EQ(Texts(GameFindingsForPcFile(GetParam().Text)), GetParam().Sentences);
}

// Ends each line with CR LF, the last one too; the case without a final break adds its last line
// outside this call. The views need to live only as long as the call, because their characters are
// copied into the result.
std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

// Some numbers worked out: Credits -5 is read in 16 bits as 65536 - 5 = 65531, and Seed 65531 is
// the same pair the other way round. The TimeOut value has 14 digits and counts its two line break
// bytes, giving 16 against 15, while the Field value is counted without them, 125 against 124. A
// long line is quoted up to 60 characters, "Field=" and 54 digits, before the dots.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameRulesFileText,
    testing::Values(
        FileCase{"CommentedUnit",
                 Crlf({"[UNITS]", "ID001=Fremen,Sandworm,256,1300,0,Ambush",
                       ";ID016=Fremen,Sandworm,256,2180,64,Guard"}),
                 {"Line 3 (\";ID016=Fremen,Sandworm,256,2180,64,Guard\") starts with \";\", which "
                  "is no comment in [UNITS]: the game reads it and creates a Fremen Sandworm at "
                  "cell 2180, column 4, row 34."}},
        FileCase{
            "EqualKeys",
            Crlf({"[BASIC]", "MapScale=0", "mapscale=1", "[UNITS]",
                  "ID001=Ordos,Quad,256,1300,64,Guard", "ID001=Ordos,Trike,256,1301,64,Guard"}),
            {"Line 3 (\"mapscale=1\") repeats the key MapScale of line 2 in [BASIC]: the game "
             "uses line 2 and ignores this line.",
             "Line 6 (\"ID001=Ordos,Trike,256,1301,64,Guard\") repeats the key ID001 of line "
             "5 in [UNITS]: the game reads line 5 twice and never this line."}},
        FileCase{"LastLineWithoutBreak",
                 Crlf({"[REINFORCEMENTS]"}) + "1=Fremen,Sandworm,Visible,5",
                 {"Line 2 (\"1=Fremen,Sandworm,Visible,5\") has no line break after it: the game "
                  "does not read it."}},
        FileCase{"NamesWithBlanks",
                 Crlf({"[UNITS]", "ID001=Harkonnen, Quad,256,1300,64,Guard"}),
                 {"Line 2 (\"ID001=Harkonnen, Quad,256,1300,64,Guard\"): the game takes names "
                  "whole, so \" Quad\" with its blanks names nothing and the line creates "
                  "nothing."}},
        FileCase{"TrailingBlanksTheGameDrops",
                 Crlf({"[UNITS]", "ID001=Harkonnen,Quad,256,1300,64,Guard  "}),
                 {"Line 2 (\"ID001=Harkonnen,Quad,256,1300,64,Guard  \"): the editor left it out "
                  "(no unit behaviour is called \"Guard  \"), but the game reads it and creates a "
                  "Harkonnen Quad at cell 1300, column 20, row 20."}},
        FileCase{"BlanksAroundAKey",
                 Crlf({"[BASIC]", "MapScale = 1", "[Atreides]", "Brain=CPU", "Credits=-5"}),
                 {"Line 2 (\"MapScale = 1\"): the editor ignores it (blanks before its \"=\"), but "
                  "the game reads it and sets MapScale to 1.",
                  "Line 5 (\"Credits=-5\"): the editor left it out (only the seed and starport "
                  "amounts may be negative), but the game reads it and sets the Credits of "
                  "Atreides to 65531."}},
        FileCase{"TextAfterTheLastField",
                 Crlf({"[UNITS]", "ID001=Ordos,Quad,256,1300,64,Guard,fast", "[STRUCTURES]",
                       "GEN1300=Ordos,Wall,new"}),
                 {"Line 2 (\"ID001=Ordos,Quad,256,1300,64,Guard,fast\"): the game makes nothing of "
                  "it, but the editor reads it as a unit.",
                  "Line 4 (\"GEN1300=Ordos,Wall,new\"): the game makes nothing of it, but the "
                  "editor reads it as a slab or wall."}},
        FileCase{"SecondSection",
                 Crlf({"[UNITS]", "ID001=Ordos,Quad,256,1300,64,Guard", "[UNITS]",
                       "ID002=Ordos,Quad,256,1302,64,Guard"}),
                 {"Line 3 (\"[UNITS]\") starts a second [UNITS] section: the game reads only the "
                  "first one (line 1) and ignores every line of this one."}},
        FileCase{"Brains",
                 Crlf({"[Atreides]", "Brain=Hum", "[Ordos]", "Brain=Computer", "[Fremen]",
                       "Brain=CPU", "[Mercenary]", "Credits=5"}),
                 {"Line 2 (\"Brain=Hum\"): the game makes Atreides Human, while the editor reads "
                  "CPU.",
                  "Line 4 (\"Brain=Computer\"): the game makes Ordos out of play (no credits, "
                  "MaxUnit 0), while the editor reads CPU.",
                  "Line 7 (\"[Mercenary]\") starts a house section without a Brain line: the game "
                  "leaves Mercenary out of play, with no credits and MaxUnit 0."}},
        FileCase{"SeedsAndNumbers",
                 Crlf({"[BASIC]", "TimeOut=0x10", "CursorPos=12x", "BriefPicture=HARVST.WSA",
                       "[MAP]", "Seed=65531"}),
                 {"Line 2 (\"TimeOut=0x10\"): the game reads TimeOut as 0, the editor as 16.",
                  "Line 3 (\"CursorPos=12x\"): the game reads CursorPos as 12, but the editor "
                  "cannot read the number.",
                  "Line 4 (\"BriefPicture=HARVST.WSA\"): the game has no animation file "
                  "\"HARVST.WSA\" and stops with \"Unable to open file\" when it shows it.",
                  "Line 6 (\"Seed=65531\"): the game builds its map from seed 65531, the editor "
                  "from -5, so the game shows a different map."}},
        FileCase{"KeysOutsideTheirSection",
                 Crlf({"Seed=5", "[BASIC]", "Quota=100", "[CHOAM]", "Trike=5",
                       "1=Ordos,Normal,Foot,1,2", "[CHOAM]", "Quad=2"}),
                 {"Line 1 (\"Seed=5\") lies before any section: the game does not read it, but the "
                  "editor reads it as a setting of [MAP].",
                  "Line 3 (\"Quota=100\") lies in [BASIC], where the game makes nothing of it, but "
                  "the editor reads it as a house setting.",
                  "Line 6 (\"1=Ordos,Normal,Foot,1,2\") lies in [CHOAM], where the game makes "
                  "nothing of it, but the editor reads it as a team.",
                  "Line 7 (\"[CHOAM]\") starts a second [CHOAM] section: the game reads only the "
                  "first one (line 4) and ignores every line of this one."}},
        FileCase{
            "LongValues",
            Crlf({"[BASIC]", "TimeOut=00000000000012", "[MAP]", "Field=" + std::string(125, '1')}),
            {"Line 2 (\"TimeOut=00000000000012\") has a value of 16 bytes with its line "
             "break, more than the 15 the game's buffer takes: it overruns the game's memory "
             "(a crash or worse).",
             "Line 4 (\"Field=" + std::string(54, '1') +
                 "...\") has a value of 125 characters, more than the 124 the game's buffer "
                 "takes: it overruns the game's memory (a crash or worse)."}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

// --- Campaign shapes ------------------------------------------------------------------

TEST(GameRulesCampaignShapes, SlabsOutsideMapScaleOneAreNotBuilt) {
    const auto texts = Texts(LoadedFindings(Fixture("slabs-outside-scale1.ini")));
    // Stops the test before the indexing below if the count is off. The four slabs lie side by
    // side at cells 1840 to 1843, and checking the first and the last covers the row.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0],
              "The game does not build slab/wall 1 (Harkonnen Concrete at cell 1840, column 48, "
              "row 28): it lies outside the playable area of map scale 1 (columns and rows 16 to "
              "47).");
    EXPECT_EQ(texts[3],
              "The game does not build slab/wall 4 (Harkonnen Concrete at cell 1843, column 51, "
              "row 28): it lies outside the playable area of map scale 1 (columns and rows 16 to "
              "47).");
    // The same bytes judged as text give nothing: the game and the editor read these lines alike,
    // and the playable area is a matter for the scenario rules.
    EXPECT_EQ(Texts(GameFindingsForPcFile(Fixture("slabs-outside-scale1.ini"))),
              std::vector<std::string>{});
}

TEST(GameRulesCampaignShapes, CommentedReinforcementsAllLoadIntoSlotZero) {
    const Findings findings = GameFindingsForPcFile(Fixture("commented-reinforcements.ini"));
    ASSERT_EQ(findings.size(), 10u);
    EXPECT_EQ(findings[0].Text,
              "Line 37 (\";1=Harkonnen,Tank,North,3\") starts with \";\", which is no comment in "
              "[REINFORCEMENTS]: the game reads it and makes a Harkonnen Tank for reinforcement "
              "slot 0, which line 38 takes after it: the unit waits off the map for ever.");
    EXPECT_EQ(findings[0].Line, 37);
    EXPECT_EQ(findings[8].Text,
              "Line 45 (\";9=Harkonnen,Quad,North,11\") starts with \";\", which is no comment "
              "in [REINFORCEMENTS]: the game reads it and makes a Harkonnen Quad for "
              "reinforcement slot 0, which line 46 takes after it: the unit waits off the map for "
              "ever.");
    // No later line takes the slot from this one, so its unit is the one that arrives and the
    // sentence ends differently.
    EXPECT_EQ(findings[9].Text,
              "Line 46 (\";10=Harkonnen,Launcher,North,12\") starts with \";\", which is no "
              "comment in [REINFORCEMENTS]: the game reads it and makes a Harkonnen Launcher for "
              "reinforcement slot 0, to arrive (North) after about 12 minutes.");
    // The editor reads them as comments: as saved, the scenario has no reinforcement.
    EXPECT_EQ(Texts(LoadedFindings(Fixture("commented-reinforcements.ini"))),
              std::vector<std::string>{});
}

TEST(GameRulesCampaignShapes, TheThirdSandwormIsDropped) {
    const Findings findings = LoadedFindings(Fixture("three-sandworms.ini"));
    // The limit counts sandworms, while the name counts units of every kind, which is how the
    // third worm comes to be unit 4.
    EXPECT_EQ(Texts(findings),
              std::vector<std::string>{"The game creates only 2 sandworms: unit 4 (Fremen Sandworm "
                                       "at cell 2180, column 4, row 34) will not appear."});
    EXPECT_EQ(findings.at(0).Cell, 2180);
}

TEST(GameRulesCampaignShapes, ALastLineWithoutLineBreakDoesNotExist) {
    // Judged from the bytes, because the missing line break is a property of the text that a
    // loaded model does not show.
    const Findings findings = GameFindingsForPcFile(Fixture("last-line-no-break.ini"));
    EXPECT_EQ(Texts(findings), std::vector<std::string>{
                                   "Line 37 (\"1=Fremen,Sandworm,Visible,5\") has no line break "
                                   "after it: the game does not read it."});
    EXPECT_EQ(findings.at(0).Line, 37);
}

// Three rule families meet in one file, and their findings come in a fixed order: units, then
// slabs and walls, then teams.
TEST(GameRulesCampaignShapes, SandwormsTeamsAndASlabOutsideAreAllNamed) {
    EXPECT_EQ(
        Texts(LoadedFindings(Fixture("worms-teams-slab.ini"))),
        (std::vector<std::string>{
            "The game creates only 2 sandworms: unit 3 (Fremen Sandworm at cell 2090, column "
            "42, row 32) will not appear.",
            "The game does not build slab/wall 1 (Harkonnen Concrete at cell 1843, column 51, "
            "row 28): it lies outside the playable area of map scale 1 (columns and rows 16 "
            "to 47).",
            "The game creates only 16 teams: team 17 (Fremen Normal Foot, 2 to 4) will not "
            "exist."}));
}

// Accepts a bare number, a scenario file name in either case, and a name with its path; leading
// zeros are dropped, so 004 gives 4. A name that holds no mission number gives nullopt rather than
// 0, which is what leads to the conditional wording for units outside the area.
TEST(GameRules, MissionNumbers) {
    EXPECT_EQ(MissionNumber("4"), 4);
    EXPECT_EQ(MissionNumber("SCENA004.INI"), 4);
    EXPECT_EQ(MissionNumber("/tmp/missions/scenh022.ini"), 22);
    EXPECT_EQ(MissionNumber(""), std::nullopt);
    EXPECT_EQ(MissionNumber("my mission.ini"), std::nullopt);
}

}  // namespace
}  // namespace zarnith

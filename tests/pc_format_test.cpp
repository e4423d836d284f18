/*
 * Tests the PC text format without any windows: what the writer puts out, which values it refuses,
 * and how the reader treats good, odd and broken text. ExampleModel() supplies a small scenario
 * that tests alter and pass to CheckPcValues and WritePcScenario, while Read() runs ReadPcScenario
 * over a model that is already filled and returns model, report and number together. Most checks
 * are tables feeding parameterised tests. Two kinds of trouble are kept apart throughout: an
 * unknown name costs one line and is reported as skipped, but a malformed number fails the whole
 * reading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "formats/PcScenario.h"
#include "model/Vocabulary.h"
#include "tests/NamedCases.h"
#include "tests/ScenarioSamples.h"

namespace zarnith {
namespace {

using test::AddExampleObjects;

// Text with LF line ends turned into the file's CR LF.
std::string Crlf(std::string_view text) {
    // Expects bare LF in the input; text that already had CR LF would come out with two CRs.
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Quota 0 and MaxUnit 25 are fixed because ResetScenario leaves them so for each house; the tests
// using this vary just the credits and the brain.
std::string HouseSection(std::string_view name, int credits, std::string_view brain) {
    return "[" + std::string(name) + "]\nQuota=0\nCredits=" + std::to_string(credits) +
           "\nBrain=" + std::string(brain) + "\nMaxUnit=25\n\n";
}

// The newly created scenario with one entry of each kind that the format's
// own example shows.
std::unique_ptr<ScenarioModel> ExampleModel() {
    // The example fills the starport, team, unit, slab and building lists with one entry each and
    // leaves reinforcements empty. A test that appends to a filled list therefore gets entry 2,
    // which the expected messages count on.
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    AddExampleObjects(*model);
    return model;
}

TEST(PcWriter, WritesTheFormatsExampleByteForByte) {
    // The opening line names the human house. GEN lines carry the position in the key and come
    // before the numbered buildings, and the last section ends without a blank line.
    std::string expected =
        "; Scenario 1 control for house Harkonnen.\n"
        "\n"
        "[BASIC]\n"
        "LosePicture=4SLAB.WSA\n"
        "WinPicture=4SLAB.WSA\n"
        "BriefPicture=4SLAB.WSA\n"
        "TimeOut=0\n"
        "MapScale=0\n"
        "CursorPos=65\n"
        "TacticalPos=65\n"
        "LoseFlags=1\n"
        "WinFlags=3\n"
        "\n"
        "[MAP]\n"
        "Seed=4711\n"
        "\n";
    expected += HouseSection("Harkonnen", 1000, "Human");
    for (const char* house : {"Atreides", "Ordos", "Sardaukar", "Fremen", "Mercenary"})
        expected += HouseSection(house, 1000, "CPU");
    expected +=
        "[CHOAM]\n"
        "Trike=5\n"
        "\n"
        "[TEAMS]\n"
        "1=Atreides,Normal,Tracked,2,5\n"
        "\n"
        "[UNITS]\n"
        "ID001=Harkonnen,Quad,256,1300,64,Guard\n"
        "\n"
        "[STRUCTURES]\n"
        "GEN1234=Harkonnen,Concrete\n"
        "ID001=Harkonnen,Const Yard,256,1170\n"
        "\n"
        "[REINFORCEMENTS]\n";
    EXPECT_EQ(WritePcScenario(*ExampleModel(), "1"), Crlf(expected));
}

TEST(PcWriter, EmptyScenarioKeepsEverySectionAndAnEmptyNumber) {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    // The reset scenario has Harkonnen as its human, so that is undone to leave Fremen as the sole
    // one.
    model->Houses[0].Brain = 0;
    model->Houses[4].Brain = 1;  // a human Fremen: the fifth section, named in the comment
    // The empty number leaves two blanks in a row after "Scenario", and the file keeps them.
    std::string expected =
        "; Scenario  control for house Fremen.\n\n[BASIC]\nLosePicture=4SLAB.WSA\n"
        "WinPicture=4SLAB.WSA\nBriefPicture=4SLAB.WSA\nTimeOut=0\nMapScale=0\nCursorPos=65\n"
        "TacticalPos=65\nLoseFlags=1\nWinFlags=3\n\n[MAP]\nSeed=0\n\n";
    // These four come before Fremen in the file and Mercenary after it: the sections follow the
    // order of Houses, whichever house is human.
    for (const char* house : {"Harkonnen", "Atreides", "Ordos", "Sardaukar"})
        expected += HouseSection(house, 1000, "CPU");
    expected += HouseSection("Fremen", 1000, "Human");
    expected += HouseSection("Mercenary", 1000, "CPU");
    expected += "[CHOAM]\n\n[TEAMS]\n\n[UNITS]\n\n[STRUCTURES]\n\n[REINFORCEMENTS]\n";
    EXPECT_EQ(WritePcScenario(*model, ""), Crlf(expected));
}

// Walks the count through one, two and none. The editor saves in PC format only at one.
TEST(PcWriter, HumanCount) {
    auto model = ExampleModel();
    EXPECT_EQ(PcHumanCount(*model), 1);
    model->Houses[4].Brain = 1;
    EXPECT_EQ(PcHumanCount(*model), 2);
    model->Houses[0].Brain = 0;
    model->Houses[4].Brain = 0;
    EXPECT_EQ(PcHumanCount(*model), 0);
}

// "change" is applied to the example scenario, and "message" is the complete refusal expected; an
// empty message means that the values are accepted.
struct PcUnnamedValueCase {
    const char* name;
    std::function<void(ScenarioModel&)> change;
    const char* message;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const PcUnnamedValueCase& c, std::ostream* out) {
    *out << c.name;
}

class PcUnnamedValue : public ::testing::TestWithParam<PcUnnamedValueCase> {};

TEST_P(PcUnnamedValue, IsNamedInTheRefusal) {
    const PcUnnamedValueCase& c = GetParam();
    auto m = ExampleModel();
    c.change(*m);
    // The whole text is compared, so the kind of value, the entry's number, the bad value and the
    // name of the list are all checked at once.
    EXPECT_EQ(CheckPcValues(*m).Error(), c.message);
}

// Most bad values sit just past the end of their list: unit types run to 26, so 27 is tried;
// behaviours run to 13, so 14; structure types to 18, so 19; locations to 7, so 8; owners to 5, so
// 6.
INSTANTIATE_TEST_SUITE_P(
    PcWriter, PcUnnamedValue,
    ::testing::ValuesIn(std::vector<PcUnnamedValueCase>{
        {"all named", [](ScenarioModel&) {}, ""},
        {"briefing picture", [](ScenarioModel& m) { m.Basic.BriefPicture = 48; },
         "Cannot save in PC format: the briefing picture is 48, which is not in the list of "
         "pictures."},
        {"starport unit type",
         [](ScenarioModel& m) {
             m.Choam.Append({27, 1});
         },
         "Cannot save in PC format: the unit type of starport entry 2 is 27, which is not in the "
         "list of unit types."},
        {"team kind",
         [](ScenarioModel& m) {
             // The kind is the third field, after owner and behaviour.
             m.Teams.Append({0, 0, 6, 1, 1});
         },
         "Cannot save in PC format: the kind of team 2 is 6, which is not in the list of team "
         "kinds."},
        {"unit owner",
         [](ScenarioModel& m) {
             m.Units.Append({0, 1, 256, 5, 0, 3});
             // Both the owner 9 and the type 40 are out of range, yet the message speaks of the
             // owner alone: a refusal names one fault, and the owner is looked at before the type.
             // With the example's unit and the valid one above, this is unit 3.
             m.Units.Append({9, 40, 256, 5, 0, 3});
         },
         "Cannot save in PC format: the owner of unit 3 is 9, which is not in the list of "
         "houses."},
        {"unit behaviour",
         [](ScenarioModel& m) {
             m.Units.Append({0, 1, 256, 5, 0, 14});
         },
         "Cannot save in PC format: the behaviour of unit 2 is 14, which is not in the list of "
         "unit behaviours."},
        {"slab type",
         [](ScenarioModel& m) {
             m.GenericStructures.Append({7, 0, 19});
         },
         "Cannot save in PC format: the type of slab or wall 2 is 19, which is not in the list "
         "of structure types."},
        {"building owner",
         [](ScenarioModel& m) {
             m.Structures.Append({6, 2, 256, 7});
         },
         "Cannot save in PC format: the owner of building 2 is 6, which is not in the list of "
         "houses."},
        {"reinforcement location",
         [](ScenarioModel& m) {
             // The example has no reinforcements, so this one is number 1 where the other lists
             // start at 2.
             m.Reinforcements.Append({0, 0, 8, 1, 0});
         },
         "Cannot save in PC format: the location of reinforcement 1 is 8, which is not in the "
         "list of locations."},
        {"brain", [](ScenarioModel& m) { m.Houses[3].Brain = 3; },
         "Cannot save in PC format: the brain of Sardaukar is 3, which is not in the list of "
         "brains."},
    }),
    test::ByCaseName());

// Models that together use every field, sign and name form of the format.
struct RoundTripModel {
    const char* name;
    std::function<void(ScenarioModel&)> change;
};

// Each entry changes the example scenario, and the values have to be ones CheckPcValues accepts,
// since the test asserts that before writing.
std::vector<RoundTripModel> RoundTripModels() {
    return {
        {"example", [](ScenarioModel&) {}},
        {"signed values",
         [](ScenarioModel& m) {
             m.Seed = -5;
             // The three amounts cover a small negative number and both ends of the signed 16-bit
             // range, with the first and last unit types, 0 and 26, beside the extremes.
             m.Choam.Append({15, -1});
             m.Choam.Append({0, -32768});
             m.Choam.Append({26, 32767});
             // The highest owner, type and location together with a repeat; the next entry has
             // zeros in those places except for the owner, and no repeat.
             m.Reinforcements.Append({5, 26, 7, 255, 1});
             m.Reinforcements.Append({3, 0, 0, 0, 0});
         }},
        {"every setting at its top",
         [](ScenarioModel& m) {
             m.Seed = -32768;
             // Neighbouring values differ (47, 46, 45, then 4095, 4094, then 31, 30), so two
             // fields mixed up between writing and reading would change the bytes.
             m.Basic = {47, 46, 45, 65535, 1, 4095, 4094, 31, 30};
             for (HouseSettings& h : m.Houses)
                 h = {0, 65535, 65535, 65535};
             // The loop above has cleared each house's brain, so this makes Fremen the one human.
             m.Houses[4].Brain = 1;
             m.Houses[0].Brain = 0;
             // Positions are kept as plain 16-bit numbers: 65535 has to come back just as 0 and
             // 4095 do.
             for (std::uint16_t c : {0, 4095, 65535})
                 m.Blooms.Append({c});
             for (std::uint16_t c : {1, 2, 3})
                 m.SpiceFields.Append({c});
         }},
        {"names with blanks and apostrophes",
         [](ScenarioModel& m) {
             m.Units.Append({4, 1, 0, 0, 255, 4});      // 'Thopter, Area Guard
             m.Units.Append({5, 14, 65535, 0, 0, 13});  // Raider Trike, Destruct
             m.Structures.Append({3, 3, 1, 2});         // Light Fctry
             m.Structures.Append({4, 16, 1, 2});        // R-Turret
             m.GenericStructures.Append({0, 5, 1});     // Concrete4
             m.Teams.Append({5, 3, 5, 0, 65535});
             m.Choam.Append({10, 3});  // Siege Tank
         }},
        {"more than a thousand units and buildings",
         [](ScenarioModel& m) {
             // With the example's own unit and building the keys reach ID1004, past three digits.
             // The remainders walk through all six owners, 27 unit types, 19 structure types and
             // 14 behaviours without leaving a list.
             for (int i = 0; i < 1003; ++i) {
                 // Braces do not allow a silent narrowing from int to a 16-bit field, so the loop
                 // counter is converted first.
                 const auto n = static_cast<std::uint16_t>(i);
                 m.Units.Append({std::uint16_t(i % 6), std::uint16_t(i % 27), n, n,
                                 std::uint16_t(i % 256), std::uint16_t(i % 14)});
                 m.Structures.Append({std::uint16_t(i % 6), std::uint16_t(i % 19), n, n});
             }
         }},
    };
}

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const RoundTripModel& c, std::ostream* out) {
    *out << c.name;
}

class PcRoundTrip : public ::testing::TestWithParam<RoundTripModel> {};

TEST_P(PcRoundTrip, WriteReadWriteGivesTheSameBytes) {
    const auto& change = GetParam().change;
    auto original = ExampleModel();
    change(*original);
    // A value without a name is caught here, where the message explains it, instead of later as a
    // puzzling difference in bytes.
    ASSERT_EQ(CheckPcValues(*original).Error(), "");
    const std::string bytes = WritePcScenario(*original, "42");

    // The reader starts from a different scenario: the file must set everything.
    auto loaded = ScenarioModel::Create();
    loaded->Basic = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Units that survived the read would show up as additional ID lines when the model is written
    // again.
    for (int i = 0; i < 3; ++i)
        loaded->Units.Append({1, 1, 1, 1, 1, 1});
    // The number must be replaced by the file's "42"; "old" would remain if the reader did not set
    // it.
    std::string readNumber = "old";
    const LoadReport report = ReadPcScenario(bytes, *loaded, &readNumber);
    ASSERT_TRUE(report.Ok()) << report.Error;
    EXPECT_TRUE(report.Skipped.empty());
    EXPECT_EQ(readNumber, "42");
    // Comparing the rewritten text covers each field the format stores, without listing them here.
    EXPECT_EQ(WritePcScenario(*loaded, readNumber), bytes);
    EXPECT_EQ(loaded->Seed, original->Seed);
}

INSTANTIATE_TEST_SUITE_P(PcFormat, PcRoundTrip, ::testing::ValuesIn(RoundTripModels()),
                         test::ByCaseName());

TEST(PcFormat, IdKeysGrowPastThreeDigits) {
    auto model = ExampleModel();
    // The example has one unit already, so 999 more make 1000 and the last key is ID1000.
    for (int i = 1; i < 1000; ++i)
        model->Units.Append({0, 0, 256, 0, 0, 3});
    const std::string bytes = WritePcScenario(*model, "1");
    // The leading line end ties each match to the start of a line, and ID010 shows that short
    // numbers are padded to three digits.
    EXPECT_NE(bytes.find("\r\nID010=Harkonnen,Carryall"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nID999=Harkonnen,Carryall"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nID1000=Harkonnen,Carryall"), std::string::npos);
    // Buildings count from 001 again.
    EXPECT_NE(bytes.find("\r\nID001=Harkonnen,Const Yard"), std::string::npos);
}

struct ReadResult {
    std::unique_ptr<ScenarioModel> model;
    LoadReport report;
    std::string number;
};

// Reads into a model that already holds a scenario, as a load does.
ReadResult Read(std::string_view text) {
    // The number starts as "9", so a case can tell a number that was read from one that was left
    // alone.
    ReadResult r{ExampleModel(), {}, "9"};
    // The example has TimeOut 0 and no blooms or reinforcements. These entries give the reader
    // something to clear there; without them a field it forgot would pass unnoticed.
    r.model->Basic.TimeOut = 77;
    r.model->Blooms.Append({5});
    r.model->Reinforcements.Append({1, 1, 1, 1, 1});
    r.report = ReadPcScenario(text, *r.model, &r.number);
    return r;
}

using Check = std::function<void(const ReadResult&)>;

// "skipped" is the exact number of lines the report must list, so a case that leaves it out
// demands that none be reported.
struct PcReadingCase {
    const char* text;
    Check check;
    std::size_t skipped = 0;
};

// Returns a check that holds the number by value, as the check runs long after this call has
// ended.
const auto seedIs = [](int seed) {
    return [seed](const ReadResult& r) { EXPECT_EQ(r.model->Seed, seed); };
};
const auto timeOutIs = [](int value) {
    return [value](const ReadResult& r) { EXPECT_EQ(r.model->Basic.TimeOut, value); };
};
const auto unit = [](const ReadResult& r, std::size_t i) { return r.model->Units[i]; };

// Tests and CTest show a case by its text, not by its bytes.
void PrintTo(const PcReadingCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text));
}

class PcReading : public ::testing::TestWithParam<PcReadingCase> {};

TEST_P(PcReading, KeepsToTheFormat) {
    const PcReadingCase& c = GetParam();
    const ReadResult r = Read(c.text);
    // Has to stop the test on failure: a reading that broke off leaves a half-filled model, on
    // which the check would give misleading errors.
    ASSERT_TRUE(r.report.Ok()) << r.report.Error;
    c.check(r);
    EXPECT_EQ(r.report.Skipped.size(), c.skipped);
    for (const SkippedRecord& s : r.report.Skipped)
        EXPECT_FALSE(s.Reason.empty());
}

// Many keys are understood wherever they stand: Seed, TimeOut, Bloom, Field, GEN and the unit
// names of the starport need no section. Numbered keys depend on it: ahead of any header an ID
// line is a unit and "1=" a team, while [STRUCTURES] and [REINFORCEMENTS] change that meaning.
INSTANTIATE_TEST_SUITE_P(
    PcReader, PcReading,
    ::testing::ValuesIn(std::vector<PcReadingCase>{
        // Lists are emptied; what the file does not set is what the game
        // takes without it, whatever the model held, and a house without a
        // section is out of play.
        {"",
         [](const ReadResult& r) {
             EXPECT_EQ(r.model->Units.Count(), 0);
             EXPECT_EQ(r.model->Blooms.Count(), 0);
             EXPECT_EQ(r.model->Choam.Count(), 0);
             EXPECT_EQ(r.model->Reinforcements.Count(), 0);
             EXPECT_EQ(r.model->Basic.TimeOut, 0);
             // Without a section a house gets credits 0 and MaxUnit 39, and not the 1000 and 25
             // that the example model held before the read.
             EXPECT_EQ(r.model->Houses[1].Credits, 0);
             EXPECT_EQ(r.model->Houses[1].MaxUnit, 39);
             EXPECT_EQ(r.model->Houses[1].Brain, BrainOutOfPlay);
             EXPECT_EQ(r.model->Seed, 0);  // no Seed line
             EXPECT_EQ(r.number, "9");     // no comment line
         }},
        {"seed=100", seedIs(100)},
        {"SEED=100\r\n", seedIs(100)},
        // The first line of a setting is read, as the game reads it.
        {"Seed=5\nSeed=-5", seedIs(5), 1},
        {"Seed=65537", seedIs(1)},
        {"Seed=$FFFF", seedIs(-1)},
        {"Seed = 5", seedIs(0)},  // blanks around "=" make an unknown key
        {"Seed=5\n\x1aSeed=6", seedIs(5)},
        // A byte 26 inside a line ends the text there, past the first eight
        // bytes too and after a CR.
        {"Seed=5\nSeed=6\x1a"
         "7\nSeed=8",
         seedIs(5), 1},
        {"Seed=5\r\x1a\r\nSeed=8", seedIs(5)},
        {"Seed\t=5\nSeed=6", seedIs(6)},  // a tab is no CR and no end
        {"ID0000001=Ordos,Quad,1,7,0,Hunt\nID0000002=Ordos,Quad,1,8,0,Hunt\x1a\nSeed=3",
         [](const ReadResult& r) {
             // The byte 26 closes the second line, which still counts, and ends the text. Seed=3
             // after it is never reached, so the seed is 0 as in a file without one.
             EXPECT_EQ(r.model->Units.Count(), 2);
             EXPECT_EQ(r.model->Seed, 0);
         }},
        {"Se\red=5", seedIs(5)},
        {"TimeOut=65536", timeOutIs(0)},
        {"TimeOut=65537", timeOutIs(1)},
        {"TimeOut=0x10", timeOutIs(16)},
        {"TimeOut= 12", timeOutIs(12)},
        {"TimeOut=-3", timeOutIs(0), 1},
        {"Unknown=-3", timeOutIs(0)},
        {"[harkonnen]\nquota=5",
         [](const ReadResult& r) { EXPECT_EQ(r.model->Houses[0].Quota, 5); }},
        {"Quota=5\n[FREMEN]\nQuota=6\n[MERCENARY]\n[CHOAM]\nQuota=7\nBrain=human\n[ORDOS] "
         "\nQuota=8",
         [](const ReadResult& r) {
             // A house setting ahead of any header goes to the first house.
             EXPECT_EQ(r.model->Houses[0].Quota, 5);
             EXPECT_EQ(r.model->Houses[4].Quota, 6);
             // "[ORDOS] " with its blank is no header, and a house's first
             // Quota line is the one read.
             EXPECT_EQ(r.model->Houses[5].Quota, 7);
             // [CHOAM] is a known section that names no house, so the house before it stays
             // current: the Quota and Brain lines below it still belong to Mercenary.
             EXPECT_EQ(r.model->Houses[5].Brain, 1);
         },
         1},
        {"[Harkonnen]\nBrain=Human\n[Rebels]\nBrain=CPU\nCredits=5",
         [](const ReadResult& r) {
             // [Rebels] is no known section, so the two settings below it are skipped. Letting
             // them fall to the house before would turn Harkonnen's Human into CPU and give it 5
             // credits.
             EXPECT_EQ(r.model->Houses[0].Brain, 1);
             EXPECT_EQ(r.model->Houses[0].Credits, 0);
         },
         2},
        {"LosePicture=win1.wsa\nWinPicture=nothing.wsa",
         [](const ReadResult& r) {
             // Names match in any case, and win1.wsa is picture 43. The unknown win picture also
             // ends as 43, but by default, and that line is the one reported.
             EXPECT_EQ(r.model->Basic.LosePicture, 43);
             // The game's own win picture, as the file names none it has.
             EXPECT_EQ(r.model->Basic.WinPicture, 43);
         },
         1},
        {"Trike=-1\n[UNITS]\nraider trike=5\n'THOPTER=2",
         [](const ReadResult& r) {
             // A starport line is recognised by its key, a unit type's name in any case, even
             // under [UNITS].
             ASSERT_EQ(r.model->Choam.Count(), 3);
             EXPECT_EQ(r.model->Choam[0].UnitType, 13);
             EXPECT_EQ(r.model->Choam[0].Amount, -1);
             EXPECT_EQ(r.model->Choam[1].UnitType, 14);
             EXPECT_EQ(r.model->Choam[2].UnitType, 1);
         }},
        {"[CHOAM]\nTrike=70000\nTrikes=1\nTrikes=-1",
         [](const ReadResult& r) {
             // 70000 does not fit 16 bits and wraps to 4464. "Trikes" is no unit type, and under
             // [CHOAM] such a key is reported, whereas the unknown key in an earlier case outside
             // any section is passed over in silence.
             ASSERT_EQ(r.model->Choam.Count(), 1);
             EXPECT_EQ(r.model->Choam[0].Amount, 70000 - 65536);
         },
         2},
        {"ID005=Ordos,Quad,200,300,64,Guard\n[STRUCTURES]\nID005=Ordos,Quad,200,300,64,Guard",
         [](const ReadResult& r) {
             // The same line stands twice. Ahead of any header it is a unit; under [STRUCTURES]
             // the name Quad is looked up among the structure types, where there is none, and the
             // line is skipped.
             ASSERT_EQ(r.model->Units.Count(), 1);
             EXPECT_EQ(r.model->Units[0].Owner, 2);
             EXPECT_EQ(r.model->Units[0].Health, 200);
             EXPECT_EQ(r.model->Structures.Count(), 0);
         },
         1},
        {"ID007=Ordos,Quad,1,7,0,Hunt\nID002=Ordos,Quad,1,2,0,Hunt\nID001=Ordos,Quad,1,1,0,Hunt\n"
         "ID001=Ordos,Quad,1,11,0,Hunt",
         [](const ReadResult& r) {
             // Entries keep the order of the file. Their keys are neither sorted nor required to
             // differ, as the two ID001 lines show.
             ASSERT_EQ(r.model->Units.Count(), 4);
             EXPECT_EQ(unit(r, 0).Position, 7);
             EXPECT_EQ(unit(r, 1).Position, 2);
             EXPECT_EQ(unit(r, 2).Position, 1);
             EXPECT_EQ(unit(r, 3).Position, 11);
         }},
        // Long lines, which the reader takes eight bytes at a time: small
        // letters, long names, a CR and a second "=" past the first eight
        // bytes, a name that differs only after them, letters beyond ASCII.
        {"id0000001=mercenary,siege tank,1,7,0,area guard\nID0000002=Ordos,Quad,1,\r8,0,Hunt\n"
         "ID0000003=Ordos,Quad,1,9,0,Hunt=\nID0000004=Mercenaryx,Quad,1,9,0,Hunt\n"
         "ID0000005=Ordos,Qu\xe1\x64,1,9,0,Hunt\nID0000006=Ordos,QUAD,1,9,0,Hunt\xe1",
         [](const ReadResult& r) {
             // Of the six lines two become units and three are reported; the one remaining is
             // dropped without a report.
             ASSERT_EQ(r.model->Units.Count(), 2);
             EXPECT_EQ(unit(r, 0).Owner, 5);
             EXPECT_EQ(unit(r, 0).Type, 10);
             EXPECT_EQ(unit(r, 0).Behaviour, 4);
             // The CR inside the value is taken out before the number is read, so "\r8" gives 8.
             EXPECT_EQ(unit(r, 1).Position, 8);
         },
         3},
        // A misspelt type leaves the entry out instead of giving it another type.
        {"ID001=Harkonnen,Devistator,256,1,64,Guard\nID002=Harkonnen,Tank,256,2,64,Gaurd\n"
         "ID003=Harkonnen,Tank,256,3,64",
         [](const ReadResult& r) { EXPECT_EQ(r.model->Units.Count(), 0); }, 3},
        {"1=Atreides,Normal,Tracked,2,5\n[REINFORCEMENTS]\n1=Ordos,Quad,Air,12+\n2=Ordos,Quad,Air,"
         "12\n3=Ordos,Quad,Air,12x\n[TEAMS]\n2=Atreides,Flee,Track,1,1",
         [](const ReadResult& r) {
             ASSERT_EQ(r.model->Teams.Count(), 1);
             EXPECT_EQ(r.model->Teams[0].Kind, 1);
             ASSERT_EQ(r.model->Reinforcements.Count(), 3);
             for (int i = 0; i < 3; ++i) {
                 // A last character that is no digit is taken off the time as the repeat mark,
                 // whatever it is: "12+" and "12x" both give 12 with a repeat, and "12" gives 12
                 // without.
                 EXPECT_EQ(r.model->Reinforcements[i].Time, 12);
                 EXPECT_EQ(r.model->Reinforcements[i].Repeat, i == 1 ? 0 : 1);
                 EXPECT_EQ(r.model->Reinforcements[i].Location, 4);
             }
         },
         1},
        // Names of two and three letters, names sharing their first letters,
        // and parts beyond those an entry reads.
        {"[STRUCTURES]\nID1=Ordos,IX,256,1\nID2=Ordos,WOR,256,4\nID3=Ordos,I,256,8\n"
         "ID4=Ordos,IXX,256,12\nID5=Ordos,Concrete4,256,16,more,parts,than,read",
         [](const ReadResult& r) {
             // A name has to match as a whole: "I" and "IXX" are not taken for IX and make up the
             // two skipped lines. In the last line the parts after the position are ignored.
             ASSERT_EQ(r.model->Structures.Count(), 3);
             EXPECT_EQ(r.model->Structures[0].Type, 6);
             EXPECT_EQ(r.model->Structures[1].Type, 7);
             EXPECT_EQ(r.model->Structures[2].Type, 1);
             EXPECT_EQ(r.model->Structures[2].Position, 16);
         },
         2},
        {"ID1=Ordos,MCV,256,1,0,Hunt,Guard,,\nID2=Ordos,Rocket,256,2,0,Guard\n"
         "ID3=Ordos,ARocket,256,3,0,Guard\nID4=Ordos,Rock,256,4,0,Guard",
         [](const ReadResult& r) {
             // "Rock" is only the start of Rocket and is skipped. The first line shows that the
             // parts after the behaviour, empty ones included, do no harm.
             ASSERT_EQ(r.model->Units.Count(), 3);
             EXPECT_EQ(unit(r, 0).Type, 17);
             EXPECT_EQ(unit(r, 0).Behaviour, 11);
             EXPECT_EQ(unit(r, 1).Type, 19);
             EXPECT_EQ(unit(r, 2).Type, 20);
         },
         1},
        {"GEN100=Fremen,Wall\nGEN101=Fremen,Tank",
         [](const ReadResult& r) {
             ASSERT_EQ(r.model->GenericStructures.Count(), 1);
             EXPECT_EQ(r.model->GenericStructures[0].Position, 100);
             // Owner numbers do not follow the order of Houses: Fremen is owner 3 here, but its
             // settings are in Houses[4]. Never use one number as the other.
             EXPECT_EQ(r.model->GenericStructures[0].Owner, 3);
             EXPECT_EQ(r.model->GenericStructures[0].Type, 14);
         },
         1},
        {"Bloom=1,2\nField=3",
         [](const ReadResult& r) {
             // One Bloom line may list several cells, and each becomes an entry of its own.
             ASSERT_EQ(r.model->Blooms.Count(), 2);
             EXPECT_EQ(r.model->Blooms[1].Position, 2);
             EXPECT_EQ(r.model->SpiceFields[0].Position, 3);
         }},
        {"; Scenario 7 control for house Ordos.",
         [](const ReadResult& r) {
             // The line has no line end and still counts. It sets the number and nothing else; the
             // house it mentions is not applied.
             EXPECT_EQ(r.number, "7");
             EXPECT_EQ(r.model->Units.Count(), 0);
             EXPECT_EQ(r.model->Seed, 0);
         }},
        {"; Scenario 123 control\n", [](const ReadResult& r) { EXPECT_EQ(r.number, "123"); }},
        // The first comment of the form "; Scenario N" gives the number; later
        // comments quote other numbers.
        {"; Scenario 12\n;ID004=Harkonnen,Palace\n; Scenario quota=2500 control",
         [](const ReadResult& r) { EXPECT_EQ(r.number, "12"); }},
        {"; Notes\n; by hand", [](const ReadResult& r) { EXPECT_EQ(r.number, "9"); }},
    }),
    test::ByPositionAndText());

struct PcBadNumberCase {
    const char* text;
    const char* message;
};

// Tests and CTest show a case by its text, not by its bytes.
void PrintTo(const PcBadNumberCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text));
}

class PcBadNumber : public ::testing::TestWithParam<PcBadNumberCase> {};

TEST_P(PcBadNumber, StopsTheReading) {
    const PcBadNumberCase& c = GetParam();
    const ReadResult r = Read(c.text);
    // A bad number ends the reading as failed, where an unknown name would merely add a skipped
    // line.
    EXPECT_EQ(r.report.Result, LoadReport::Outcome::Failed);
    EXPECT_EQ(r.report.Error, c.message);
}

// The message quotes the text in capitals, so 12a appears as '12A'. Numbers are read as signed
// 32-bit values before they are cut to 16 bits: 65537 is accepted elsewhere and wraps, but
// 2147483648 is one too many. A missing part counts as an empty number, as does a "+" with no
// digits before it, and even an unknown key must have a number after it.
INSTANTIATE_TEST_SUITE_P(
    PcReader, PcBadNumber,
    ::testing::ValuesIn(std::vector<PcBadNumberCase>{
        {"TimeOut=12a", "'12A' is not a valid integer value"},
        {"TimeOut=", "'' is not a valid integer value"},
        {"Seed=-", "'-' is not a valid integer value"},
        {"Seed=2147483648", "'2147483648' is not a valid integer value"},
        {"Bloom=1,,3", "'' is not a valid integer value"},
        {"GEN=Harkonnen,Concrete", "'' is not a valid integer value"},
        {"GENeral=Harkonnen,Concrete", "'ERAL' is not a valid integer value"},
        {"ID001=Harkonnen,Quad,256,1300", "'' is not a valid integer value"},
        {"[REINFORCEMENTS]\n1=Ordos,Quad,Air,+", "'' is not a valid integer value"},
        {"1=Atreides,Normal,Tracked,two,5", "'TWO' is not a valid integer value"},
        {"Unknown=", "'' is not a valid integer value"},
    }),
    test::ByPositionAndText());

TEST(PcReader, EntriesPastAListsCapacityAreDroppedAndReported) {
    std::string text = "[TEAMS]\n";
    // The list holds 255 teams, so two of these 257 are left over.
    for (int i = 0; i < 257; ++i)
        text += "1=Ordos,Normal,Foot,1,1\n";
    for (int i = 0; i < 32768; ++i)
        text += "Quad=1\n";
    text += "Bloom=";
    // With the 7 added after the loop the line has 65538 cells, 3 more than the list takes.
    for (int i = 0; i < 65537; ++i)
        text += std::to_string(i % 4096) + ",";
    text += "7\n[UNITS]\n";
    for (int i = 0; i < 65536; ++i)
        text += "ID001=Ordos,Quad,256,7,0,Guard\n";
    const ReadResult r = Read(text);
    ASSERT_TRUE(r.report.Ok());
    EXPECT_EQ(r.model->Teams.Count(), 255);
    EXPECT_EQ(r.model->Choam.Count(), 32767);
    EXPECT_EQ(r.model->Blooms.Count(), 65535);
    EXPECT_EQ(r.model->Units.Count(), 65535);
    // Two teams, one starport line, the bloom line once, one unit.
    ASSERT_EQ(r.report.Skipped.size(), 5u);
    EXPECT_EQ(r.report.Skipped[0].Where, 257);
    EXPECT_EQ(r.report.Skipped[0].Reason, "the team list is full (255 entries)");
    // Index 3 follows the two teams and the starport line. The bloom line is reported once with a
    // count, not once per cell.
    EXPECT_EQ(r.report.Skipped[3].Reason,
              "the bloom list is full (65535 entries); 3 of the line's cells were left out");
    // The line itself is some 300,000 characters long, so the report has to hold a shortened copy.
    EXPECT_LE(r.report.Skipped[3].Text.size(), 103u);
}

TEST(PcReader, LoadsAHandWrittenGameStyleFile) {
    // Binary mode hands the reader the line ends exactly as they are in the file.
    std::ifstream file(FIXTURES_DIR "/pc-handwritten.ini", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const ReadResult r = Read(text.str());
    ASSERT_TRUE(r.report.Ok()) << r.report.Error;
    // Refers into the model that r owns, so it is valid only as long as r is.
    const ScenarioModel& m = *r.model;

    EXPECT_EQ(m.Basic.LosePicture, 20);
    EXPECT_EQ(m.Basic.WinPicture, 44);
    EXPECT_EQ(m.Basic.BriefPicture, 12);
    EXPECT_EQ(m.Basic.MapScale, 1);
    EXPECT_EQ(m.Basic.CursorPos, 1830);
    EXPECT_EQ(m.Basic.TacticalPos, 1573);
    EXPECT_EQ(m.Seed, -12345);
    ASSERT_EQ(m.SpiceFields.Count(), 2);
    EXPECT_EQ(m.SpiceFields[1].Position, 2000);
    ASSERT_EQ(m.Blooms.Count(), 1);
    EXPECT_EQ(m.Houses[0].Brain, 0);
    EXPECT_EQ(m.Houses[0].Quota, 0);  // the "[Rebels]" section left Harkonnen alone
    EXPECT_EQ(m.Houses[0].MaxUnit, 30);
    EXPECT_EQ(m.Houses[1].Brain, 1);
    EXPECT_EQ(m.Houses[1].Quota, 1500);
    EXPECT_EQ(m.Houses[1].Credits, 1200);

    ASSERT_EQ(m.Choam.Count(), 2);
    EXPECT_EQ(m.Choam[0].UnitType, 15);
    EXPECT_EQ(m.Choam[0].Amount, -1);
    EXPECT_EQ(m.Choam[1].UnitType, 13);
    ASSERT_EQ(m.Teams.Count(), 1);
    EXPECT_EQ(m.Teams[0].Behaviour, 3);
    EXPECT_EQ(m.Teams[0].Kind, 3);
    ASSERT_EQ(m.Units.Count(), 2);
    const UnitEntry quad = m.Units[0];
    EXPECT_EQ(quad.Owner, 1);
    EXPECT_EQ(quad.Type, 15);
    EXPECT_EQ(quad.Position, 1300);
    const UnitEntry siege = m.Units[1];
    EXPECT_EQ(siege.Type, 10);
    EXPECT_EQ(siege.Health, 200);
    EXPECT_EQ(siege.Bearing, 32);
    EXPECT_EQ(siege.Behaviour, 4);
    ASSERT_EQ(m.GenericStructures.Count(), 2);
    EXPECT_EQ(m.GenericStructures[1].Type, 14);
    ASSERT_EQ(m.Structures.Count(), 2);
    EXPECT_EQ(m.Structures[0].Type, 8);
    EXPECT_EQ(m.Structures[1].Type, 3);
    ASSERT_EQ(m.Reinforcements.Count(), 2);
    EXPECT_EQ(m.Reinforcements[0].UnitType, 5);
    EXPECT_EQ(m.Reinforcements[0].Location, 6);
    EXPECT_EQ(m.Reinforcements[0].Time, 15);
    EXPECT_EQ(m.Reinforcements[0].Repeat, 1);
    EXPECT_EQ(m.Reinforcements[1].Repeat, 0);

    // The expected numbers are positions in the fixture file, so adding or removing a line there
    // shifts them. Comparing the whole list catches a report too many as well as one missing.
    std::vector<long> lines;
    for (const SkippedRecord& s : r.report.Skipped)
        lines.push_back(s.Where);
    EXPECT_EQ(lines, (std::vector<long>{33, 34, 35, 36, 41, 44, 46, 50, 52, 66}));
    // The report keeps the line in the file's own spelling, unlike the message for a bad number,
    // which shows capitals.
    EXPECT_EQ(r.report.Skipped[5].Text, "1=Harkonnen,Normal,Track,2,5");
    EXPECT_EQ(r.report.Skipped[5].Reason, "no team kind is called \"Track\"");
    EXPECT_EQ(r.report.Skipped[4].Reason, "no unit type is called \"Devistator\"");
    // Here Rebels is the owner within an entry; as a section header, below, the same name gives a
    // different reason.
    EXPECT_EQ(r.report.Skipped[8].Reason, "no house is called \"Rebels\"");
    EXPECT_EQ(r.report.Skipped[0].Reason, "the section [Rebels] names no house");
    // The number of the first "; Scenario N" comment, not of the last
    // comment line (a commented-out building).
    EXPECT_EQ(r.number, "12");

    // What was read saves, and reads back to the same bytes.
    ASSERT_EQ(CheckPcValues(m).Error(), "");
    // The comparison starts from this saved text and not from the hand-written file, since the
    // skipped lines are no longer in the model and cannot be written back.
    const std::string saved = WritePcScenario(m, "12");
    auto again = ScenarioModel::Create();
    std::string number;
    ASSERT_TRUE(ReadPcScenario(saved, *again, &number).Ok());
    EXPECT_EQ(WritePcScenario(*again, number), saved);
}

}  // namespace
}  // namespace zarnith

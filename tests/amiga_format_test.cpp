/*
 * Checks the Amiga scenario writer, its value check and its reader directly on models, without a
 * window. The writer is pinned to bytes spelled out by hand. Tables of named cases feed the reader
 * damaged, reordered and unusual files. Round trips tie the two directions together: write a
 * model, read the bytes into a model that already holds other data, compare, and write again. The
 * example scenario is also the base of the model that the reader cases load over, so leftovers can
 * be told from values the file set.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

#include "formats/AmigaScenario.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"
#include "tests/NamedCases.h"
#include "tests/ScenarioSamples.h"

namespace zarnith {
namespace {

using test::AddExampleObjects;
using test::Words;

// Bytes from hex text; blanks and line breaks are ignored.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    // Holds the first digit of a pair until its partner arrives; -1 means no digit is waiting. For
    // "2E" it keeps 2, then 2 * 16 + 14 gives the byte 46.
    int high = -1;
    for (const char c : hex) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Whatever is not 0-9 or A-F is passed over, and that includes lower-case letters, so hex
        // text must be written in capitals.
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    // A single digit left over at the end is dropped without a sign, which is why the example's
    // length is checked where it is used.
    return bytes;
}

// Reads a big-endian word: 12 67 gives 18 * 256 + 103 = 4711. The casts to an unsigned byte keep
// values from 80 up from turning negative where char is signed, and at() throws when the offset
// lies past the end.
std::uint16_t WordAt(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(offset)) * 256 +
                                      static_cast<std::uint8_t>(bytes.at(offset + 1)));
}

const std::string End = Words({0xFFFF});

// The scenario the format's documentation shows as its example.
void FillExample(ScenarioModel& m) {
    // The reset must come first: AddExampleObjects sets the seed and appends to the lists, so
    // entries already there would stay in front of the example's own.
    m.ResetScenario();
    AddExampleObjects(m);
}

// Three picture records of 13 bytes and six settings of 4 come to 63 bytes; empty spice and bloom
// records, the seed and four houses of 16 bytes bring it to 139. The objects add 4 + 12 + 14 + 8 +
// 12 = 50 and the end marker 2, in all 191. In a house tag the high byte picks the house, 02 to
// 05, and the low byte is a letter, such as 42 for B.
const std::string ExampleBytes = FromHex(R"(
    00 00 00 09 34 53 4C 41 42 2E 57 53 41
    00 01 00 09 34 53 4C 41 42 2E 57 53 41
    00 02 00 09 34 53 4C 41 42 2E 57 53 41
    00 03 00 00
    00 04 00 00
    00 05 00 41
    00 06 00 41
    00 07 00 01
    00 08 00 03
    01 46 00 00
    01 42 00 00
    01 53 12 67
    02 51 00 00 02 43 03 E8 02 42 00 48 02 4D 00 19
    03 51 00 00 03 43 03 E8 03 42 00 43 03 4D 00 19
    04 51 00 00 04 43 03 E8 04 42 00 43 04 4D 00 19
    05 51 00 00 05 43 03 E8 05 42 00 43 05 4D 00 19
    06 0D 00 05
    07 01 00 01 00 4E 00 54 00 02 00 05
    08 00 00 00 00 0F 01 00 05 14 00 40 00 03
    09 47 04 D2 00 00 00 00
    09 49 00 00 00 00 00 08 01 00 04 92
    FF FF)");

TEST(AmigaWriter, WritesTheExampleByteForByte) {
    auto model = ScenarioModel::Create();
    FillExample(*model);
    const std::string bytes = WriteAmigaScenario(*model);
    // Guards the hex text itself: a digit lost while editing it would otherwise look like a
    // mistake of the writer.
    ASSERT_EQ(ExampleBytes.size(), 191u);
    EXPECT_EQ(bytes, ExampleBytes);
}

TEST(AmigaWriter, TheExampleFixtureHoldsTheExampleBytes) {
    // Binary mode keeps the bytes as they are on platforms that translate line endings. The window
    // tests compare against this same file, so both sets of tests rest on one example.
    std::ifstream file(FIXTURES_DIR "/amiga_example.ini", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(fixture, ExampleBytes);
}

TEST(AmigaWriter, AnEmptyScenarioIs141Bytes) {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    const std::string bytes = WriteAmigaScenario(*model);
    // 139 bytes of pictures, settings, empty cell lists, seed and houses, plus the end marker. The
    // settings and the four houses are written even when there are no objects.
    EXPECT_EQ(bytes.size(), 141u);
    EXPECT_EQ(WordAt(bytes, 139), 0xFFFF);
    // Offset 3F is 63, just behind the pictures and settings. An empty cell list still gets its
    // record, with a count of 0.
    EXPECT_EQ(bytes.substr(0x3F, 8), Words({0x0146, 0, 0x0142, 0}));
}

TEST(AmigaWriter, EncodesSignedValuesLettersRepeatsAndEntryNumbers) {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    model->Seed = -5;
    model->Choam.Append({13, -1});
    // Wheeled here and Winged in the next team are both written as W, so the file cannot tell the
    // two kinds apart.
    model->Teams.Append({2, 3, 3, 1, 2});  // Kamikaze, Wheeled
    model->Teams.Append({2, 1, 4, 1, 2});  // Staging, Winged
    // Two entries that differ only in the repeat flag, so that the byte the flag changes can be
    // seen next to the same time, 12.
    model->Reinforcements.Append({0, 9, 4, 12, 1});
    model->Reinforcements.Append({0, 9, 4, 12, 0});
    for (int i = 0; i < 300; ++i)
        model->Units.Append({0, 2, 256, static_cast<std::uint16_t>(i), 0, 3});
    const std::string bytes = WriteAmigaScenario(*model);

    EXPECT_EQ(WordAt(bytes, 0x47), 0x0153);
    // -5 as a 16-bit word is 65536 - 5 = 65531, or FFFB.
    EXPECT_EQ(WordAt(bytes, 0x49), 0xFFFB);
    // 8B is 139, the first byte after the houses. From here on the offset moves by the size of
    // what was just checked: 4 for a starport entry, 12 for a team, 14 for a unit, 10 for a
    // reinforcement.
    std::size_t at = 0x8B;
    EXPECT_EQ(bytes.substr(at, 4), Words({0x060D, 0xFFFF}));
    at += 4;
    EXPECT_EQ(bytes.substr(at, 24), Words({0x0701, 2, 'K', 'W', 1, 2, 0x0702, 2, 'S', 'W', 1, 2}));
    at += 24;
    EXPECT_EQ(WordAt(bytes, at), 0x0800);
    // The entry number has just the low byte of the tag. Units count from 0, so index 256 wraps to
    // 0800 again, and index 299 gives 299 - 256 = 43, or 2B.
    EXPECT_EQ(WordAt(bytes, at + 14 * 256), 0x0800);  // the 257th unit
    EXPECT_EQ(WordAt(bytes, at + 14 * 299), 0x082B);  // the 300th unit
    at += 14 * 300;
    // Reinforcements, like teams, are numbered from 1. The last word holds the time in its high
    // byte, 12 = 0C; a low byte of 2B marks the repeating one and 00 the other.
    EXPECT_EQ(bytes.substr(at, 20), Words({0x0A01, 0, 9, 4, 0x0C2B, 0x0A02, 0, 9, 4, 0x0C00}));
    EXPECT_EQ(bytes.size(), at + 20 + 2);
}

struct HumanCountCase {
    const char* name;
    std::array<std::uint8_t, 6> brains;  // HouseSettingsIndex order
    int humans;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const HumanCountCase& c, std::ostream* out) {
    *out << c.name;
}

class AmigaHumans : public ::testing::TestWithParam<HumanCountCase> {};

TEST_P(AmigaHumans, AreCountedOverTheFourStoredHousesOnly) {
    const HumanCountCase& c = GetParam();
    auto model = ScenarioModel::Create();
    // All six brains are set, the two uncounted ones included, so nothing from the model's start
    // values can add a human.
    for (int h = 0; h < HouseCount; ++h)
        model->Houses[h].Brain = c.brains[h];
    EXPECT_EQ(AmigaHumanCount(*model), c.humans);
}

// Fremen and Mercenary alone give 0, and Fremen beside Harkonnen gives 1: a human in the last two
// places must neither raise the count nor lower it.
INSTANTIATE_TEST_SUITE_P(
    AmigaWriter, AmigaHumans,
    ::testing::Values(HumanCountCase{"Harkonnen", {1, 0, 0, 0, 0, 0}, 1},
                      HumanCountCase{"Sardaukar", {0, 0, 0, 1, 0, 0}, 1},
                      HumanCountCase{"Fremen alone", {0, 0, 0, 0, 1, 0}, 0},
                      HumanCountCase{"Mercenary alone", {0, 0, 0, 0, 0, 1}, 0},
                      HumanCountCase{"Harkonnen and Fremen", {1, 0, 0, 0, 1, 0}, 1},
                      HumanCountCase{"Harkonnen and Atreides", {1, 1, 0, 0, 0, 0}, 2},
                      HumanCountCase{"nobody", {0, 0, 0, 0, 0, 0}, 0}),
    test::ByCaseName());

// Numbers outside their lists have no name or letter to write: the save is
// refused, and the writer on its own still writes a file that reads back
// without those values.
struct OutOfListCase {
    const char* name;
    // Applied to a freshly reset model and expected to bring in a single bad number, because the
    // check names the first one it meets.
    std::function<void(ScenarioModel&)> spoil;
    const char* problem;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const OutOfListCase& c, std::ostream* out) {
    *out << c.name;
}

class AmigaOutOfList : public ::testing::TestWithParam<OutOfListCase> {};

TEST_P(AmigaOutOfList, TheFirstNumberOutsideItsListIsNamed) {
    const OutOfListCase& c = GetParam();
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    // The reset model has to pass first, so that the message afterwards can come from nothing but
    // the spoiled value.
    EXPECT_EQ(CheckAmigaValues(*model).Error(), "");
    c.spoil(*model);
    EXPECT_EQ(CheckAmigaValues(*model).Error(), c.problem);

    const std::string bytes = WriteAmigaScenario(*model);
    auto back = ScenarioModel::Create();
    // 7 is a marker: it stays when the reader finds no picture it knows, and is replaced when it
    // does.
    back->Basic.WinPicture = 7;
    const LoadReport report = ReadAmigaScenario(bytes, *back);
    ASSERT_EQ(report.Result, LoadReport::Outcome::Read) << c.problem;
    // Pictures are numbered 0 to 47. Where the win picture was left at its reset value, its name
    // is written and reads back as 0; picture 48 has no name to write, so the marker 7 remains.
    EXPECT_EQ(back->Basic.WinPicture, model->Basic.WinPicture < 48 ? 0 : 7);
    // A team or picture the file cannot name is left out, and the load says so.
    const std::size_t unnamedPictures = model->Basic.WinPicture < 48 ? 0 : 1;
    // What was written must either arrive or be reported. With two teams of which one is bad, that
    // is 1 kept + 1 skipped = 2 + 0; with the bad picture it is 0 + 1 = 0 + 1.
    EXPECT_EQ(back->Teams.Count() + report.Skipped.size(), model->Teams.Count() + unnamedPictures);
}

INSTANTIATE_TEST_SUITE_P(
    AmigaWriter, AmigaOutOfList,
    ::testing::Values(
        OutOfListCase{"win picture", [](ScenarioModel& m) { m.Basic.WinPicture = 48; },
                      "Cannot save in AMIGA format: the win picture is 48, which is not in the "
                      "list of pictures."},
        OutOfListCase{"team behaviour",
                      [](ScenarioModel& m) {
                          // The first team is in order, so the message has to count on to the
                          // second one and call it team 2.
                          m.Teams.Append({0, 0, 1, 1, 1});
                          m.Teams.Append({0, 4, 1, 1, 1});
                      },
                      "Cannot save in AMIGA format: the behaviour of team 2 is 4, which is not "
                      "in the list of team behaviours."},
        OutOfListCase{"team kind",
                      [](ScenarioModel& m) {
                          // Kind 6 is one past the last kind, 5, while the behaviour is valid, so
                          // the message must be about the kind.
                          m.Teams.Append({0, 0, 6, 1, 1});
                      },
                      "Cannot save in AMIGA format: the kind of team 1 is 6, which is not in the "
                      "list of team kinds."}),
    test::ByCaseName());

// Scenarios for the round trips, each filling a reset model.
void FillVaried(ScenarioModel& m) {
    m.ResetScenario();
    // The settings reach for the edges: 47 is the last picture, 4095 the last cell and 65535 the
    // largest word.
    m.Basic = {18, 47, 33, 65535, 1, 4095, 3000, 31, 0};
    // The lowest 16-bit number, stored as 8000, shows that the sign survives both directions.
    m.Seed = -32768;
    for (std::uint16_t cell : {0, 1, 4095, 2000})
        m.SpiceFields.Append({cell});
    for (std::uint16_t cell : {7, 4032})
        m.Blooms.Append({cell});
    m.Houses[0] = {0, 1, 2, 3};
    m.Houses[1] = {0, 65535, 0, 65535};
    m.Houses[2] = {0, 500, 600, 70};
    // The human is put in the last of the four stored houses, so a loop that ends one house early
    // would lose it.
    m.Houses[3] = {1, 9, 8, 7};
    // Lowest and highest amount, paired with unit types 0 and 26, whose numbers travel in the low
    // byte of the tag.
    m.Choam.Append({0, -32768});
    m.Choam.Append({26, 32767});
    // 4 behaviours by 6 kinds make 24 teams, so each pair of letters is written once. Among them
    // is Wheeled, which changes to Winged on the way back.
    for (std::uint16_t b = 0; b < 4; ++b)
        for (std::uint16_t k = 0; k < 6; ++k)
            m.Teams.Append({static_cast<std::uint16_t>(k % 6), b, k, k, 65535});
    // 300 units push the entry number past one byte, while the different divisors mix owners,
    // types and behaviours. The highest cell is 299 * 13 = 3887, still on the map.
    for (std::uint16_t i = 0; i < 300; ++i)
        m.Units.Append({static_cast<std::uint16_t>(i % 6), static_cast<std::uint16_t>(i % 27),
                        static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i * 13), 224,
                        static_cast<std::uint16_t>(i % 14)});
    m.GenericStructures.Append({100, 1, 0});
    m.GenericStructures.Append({101, 2, 1});
    m.GenericStructures.Append({102, 5, 14});
    m.Structures.Append({4, 18, 1, 4000});
    m.Structures.Append({3, 2, 0, 10});
    // A time of 255 is the most that its single byte can hold; the next entry, all zeros, covers
    // the other end.
    m.Reinforcements.Append({5, 26, 7, 255, 1});
    m.Reinforcements.Append({0, 0, 0, 0, 0});
}

void FillOutOfListWords(ScenarioModel& m) {
    // These numbers are stored as plain words or bytes, not as names, so the format can carry them
    // although no list contains them. Behaviour and kind of the team stay valid, because those two
    // are written as letters.
    m.ResetScenario();
    m.Units.Append({9, 40, 999, 5000, 300, 20});
    m.GenericStructures.Append({65535, 9, 40});
    m.Structures.Append({9, 40, 0, 5000});
    m.Reinforcements.Append({9, 40, 9, 1, 1});
    m.Teams.Append({9, 0, 0, 0, 0});
    // The type goes into the low byte of the tag, so 200 becomes 06C8 and still fits.
    m.Choam.Append({200, 1});
}

void FillFremenAlsoHuman(ScenarioModel& m) {
    FillExample(m);
    // These two houses have no record in the file. Their numbers differ from the ones the round
    // trip puts into the receiving model, so a value that leaked through would be noticed.
    m.Houses[4] = {1, 11, 12, 13};
    m.Houses[5] = {0, 21, 22, 23};
}

// Compares what the format carries; a Wheeled team comes back Winged.
void ExpectSameScenario(const ScenarioModel& a, const ScenarioModel& b) {
    EXPECT_EQ(a.Seed, b.Seed);
    EXPECT_EQ(a.Basic.LosePicture, b.Basic.LosePicture);
    EXPECT_EQ(a.Basic.WinPicture, b.Basic.WinPicture);
    EXPECT_EQ(a.Basic.BriefPicture, b.Basic.BriefPicture);
    EXPECT_EQ(a.Basic.TimeOut, b.Basic.TimeOut);
    EXPECT_EQ(a.Basic.MapScale, b.Basic.MapScale);
    EXPECT_EQ(a.Basic.CursorPos, b.Basic.CursorPos);
    EXPECT_EQ(a.Basic.TacticalPos, b.Basic.TacticalPos);
    EXPECT_EQ(a.Basic.WinFlags, b.Basic.WinFlags);
    EXPECT_EQ(a.Basic.LoseFlags, b.Basic.LoseFlags);
    // The loop ends with the stored houses; the round trip checks Fremen and Mercenary apart,
    // because they are meant to differ.
    for (int h = 0; h < AmigaHouseCount; ++h) {
        EXPECT_EQ(a.Houses[h].Brain, b.Houses[h].Brain) << h;
        EXPECT_EQ(a.Houses[h].Quota, b.Houses[h].Quota) << h;
        EXPECT_EQ(a.Houses[h].Credits, b.Houses[h].Credits) << h;
        EXPECT_EQ(a.Houses[h].MaxUnit, b.Houses[h].MaxUnit) << h;
    }
    // Each list's count is asserted before its entries are indexed, since unequal counts would
    // lead past the end of the shorter list. A failed assertion leaves this function only; the
    // calling test carries on.
    ASSERT_EQ(a.SpiceFields.Count(), b.SpiceFields.Count());
    for (int i = 0; i < a.SpiceFields.Count(); ++i)
        EXPECT_EQ(a.SpiceFields[i].Position, b.SpiceFields[i].Position);
    ASSERT_EQ(a.Blooms.Count(), b.Blooms.Count());
    for (int i = 0; i < a.Blooms.Count(); ++i)
        EXPECT_EQ(a.Blooms[i].Position, b.Blooms[i].Position);
    ASSERT_EQ(a.Choam.Count(), b.Choam.Count());
    for (int i = 0; i < a.Choam.Count(); ++i) {
        EXPECT_EQ(a.Choam[i].UnitType, b.Choam[i].UnitType);
        EXPECT_EQ(a.Choam[i].Amount, b.Choam[i].Amount);
    }
    ASSERT_EQ(a.Teams.Count(), b.Teams.Count());
    // Both kinds share the letter W in the file, and the reader settles on Winged. The comparison
    // therefore turns a Wheeled on the written side into Winged before it looks at the one read
    // back.
    constexpr std::uint16_t Wheeled = 3, Winged = 4;
    for (int i = 0; i < a.Teams.Count(); ++i) {
        const TeamEntry &x = a.Teams[i], &y = b.Teams[i];
        EXPECT_EQ(x.House, y.House);
        EXPECT_EQ(x.Behaviour, y.Behaviour);
        EXPECT_EQ(x.Kind == Wheeled ? Winged : x.Kind, y.Kind) << i;
        EXPECT_EQ(x.Min, y.Min);
        EXPECT_EQ(x.Max, y.Max);
    }
    ASSERT_EQ(a.Units.Count(), b.Units.Count());
    for (int i = 0; i < a.Units.Count(); ++i) {
        const UnitEntry x = a.Units[i], y = b.Units[i];
        // std::tie compares all six fields in one go; the index in the message tells which of up
        // to 300 units differs.
        EXPECT_EQ(std::tie(x.Owner, x.Type, x.Health, x.Position, x.Bearing, x.Behaviour),
                  std::tie(y.Owner, y.Type, y.Health, y.Position, y.Bearing, y.Behaviour))
            << i;
    }
    ASSERT_EQ(a.GenericStructures.Count(), b.GenericStructures.Count());
    for (int i = 0; i < a.GenericStructures.Count(); ++i) {
        const GenericStructureEntry x = a.GenericStructures[i], y = b.GenericStructures[i];
        EXPECT_EQ(std::tie(x.Position, x.Owner, x.Type), std::tie(y.Position, y.Owner, y.Type));
    }
    ASSERT_EQ(a.Structures.Count(), b.Structures.Count());
    for (int i = 0; i < a.Structures.Count(); ++i) {
        const StructureEntry x = a.Structures[i], y = b.Structures[i];
        EXPECT_EQ(std::tie(x.Owner, x.Type, x.Health, x.Position),
                  std::tie(y.Owner, y.Type, y.Health, y.Position));
    }
    ASSERT_EQ(a.Reinforcements.Count(), b.Reinforcements.Count());
    for (int i = 0; i < a.Reinforcements.Count(); ++i) {
        const ReinforcementEntry &x = a.Reinforcements[i], &y = b.Reinforcements[i];
        EXPECT_EQ(std::tie(x.House, x.UnitType, x.Location, x.Time, x.Repeat),
                  std::tie(y.House, y.UnitType, y.Location, y.Time, y.Repeat));
    }
}

struct WriteReadWriteCase {
    const char* name;
    // A plain function pointer is enough, as neither the fill functions nor the lambda for the
    // empty scenario carry any state.
    void (*fill)(ScenarioModel&);
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const WriteReadWriteCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteReadWrite : public ::testing::TestWithParam<WriteReadWriteCase> {};

TEST_P(WriteReadWrite, RoundTrips) {
    const WriteReadWriteCase& c = GetParam();
    auto model = ScenarioModel::Create();
    c.fill(*model);
    const std::string first = WriteAmigaScenario(*model);

    // The reader starts from whatever the editor held: what the file
    // has no record for keeps its value.
    auto back = ScenarioModel::Create();
    back->ResetScenario();
    // The seed and the unit below are leftovers that the load must get rid of: the first is
    // replaced by the file's seed, the second would make the unit counts differ.
    back->Seed = 99;
    back->Units.Append({1, 1, 1, 1, 1, 1});
    back->Houses[4] = {0, 41, 42, 43};
    back->Houses[5] = {1, 51, 52, 53};
    const LoadReport report = ReadAmigaScenario(first, *back);
    ASSERT_EQ(report.Result, LoadReport::Outcome::Read);
    // Numbers outside the lists are not a reason to leave a record out here, so the report stays
    // empty for the out-of-list case as well.
    EXPECT_TRUE(report.Skipped.empty());
    ExpectSameScenario(*model, *back);
    // The values put in before the load, 42 credits and a human Mercenary, must still be there,
    // since the file has nothing to say about them.
    EXPECT_EQ(back->Houses[4].Credits, 42);
    EXPECT_EQ(back->Houses[5].Brain, 1);
    // Writing again gives the same bytes even where a team changed from Wheeled to Winged, because
    // either one is written as W.
    EXPECT_EQ(WriteAmigaScenario(*back), first);
}

INSTANTIATE_TEST_SUITE_P(AmigaFormat, WriteReadWrite,
                         ::testing::ValuesIn(std::vector<WriteReadWriteCase>{
                             {"example", FillExample},
                             {"empty", [](ScenarioModel& m) { m.ResetScenario(); }},
                             {"varied", FillVaried},
                             {"out-of-list words", FillOutOfListWords},
                             {"Fremen also human", FillFremenAlsoHuman},
                         }),
                         test::ByCaseName());

// A scenario the reader tests start from, so that changes and leftovers show.
void FillBefore(ScenarioModel& m) {
    FillExample(m);
    // From here on the example gets values of its own, unlike those the cases write, so a check
    // can tell whether the file set something, the load reset it or it was left alone.
    m.Seed = 77;
    m.Basic.TimeOut = 5;
    m.Basic.BriefPicture = 9;
    m.Houses[1].Quota = 123;
    m.Houses[4] = {1, 44, 45, 46};
}

// A whole record of 4 bytes that sets the time-out to 10. Put first, it moves the next record to
// byte 4; put last, it proves that the reader found its way to the next tag, because a reader out
// of step would not see the 10.
const std::string Header = Words({0x0003, 10});

using Outcome = LoadReport::Outcome;

// One file and how its load should end. The check looks closer at the model and the report and may
// be null when the outcome says enough.
struct AmigaReadingCase {
    const char* name;
    std::string bytes;
    Outcome outcome;
    std::function<void(const ScenarioModel&, const LoadReport&)> check;
};

// A record of 2 + 2 + 6 = 10 bytes: the tag, the length and a name of six letters that fills its
// field with no 0 byte behind it.
const std::string sevenBytePicture = Words({0x0002, 6}) + "IX.WSA";

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const AmigaReadingCase& c, std::ostream* out) {
    *out << c.name;
}

class AmigaReading : public ::testing::TestWithParam<AmigaReadingCase> {};

TEST_P(AmigaReading, EndsAsExpected) {
    const AmigaReadingCase& c = GetParam();
    auto model = ScenarioModel::Create();
    FillBefore(*model);
    // The writer's output stands for the whole model, apart from the Fremen and Mercenary
    // settings, which it does not write.
    const std::string before = WriteAmigaScenario(*model);
    const LoadReport report = ReadAmigaScenario(c.bytes, *model);
    EXPECT_EQ(report.Result, c.outcome);
    if (c.outcome == Outcome::Refused) {
        EXPECT_EQ(WriteAmigaScenario(*model), before);
        // The Fremen credits are looked at separately, because the comparison of written bytes
        // cannot show a change in them.
        EXPECT_EQ(model->Houses[4].Credits, 45);
        // Refused means that the file is not of this format at all, and the report then carries no
        // error text. Failed means that it ends like one but its records do not work out.
        EXPECT_TRUE(report.Error.empty());
    }
    // For a damaged file just the message is checked here; that the editor keeps its scenario is
    // covered by the window tests.
    if (c.outcome == Outcome::Failed) {
        EXPECT_NE(report.Error.find("damaged"), std::string::npos);
    }
    if (c.check)
        c.check(*model, report);
}

// The cases fall into three groups by outcome. Files that do not end in FFFF are refused; files
// that do, but have a record needing more bytes than remain, fail with the byte where that record
// starts; the rest are read, whatever their order or unknown words.
INSTANTIATE_TEST_SUITE_P(AmigaReader, AmigaReading,
                         ::
                             testing::
                                 ValuesIn(
                                     std::vector<AmigaReadingCase>{
                                         {"records in another order",
                                          Words({0x0153, 4711, 0x0551, 9, 0x0542, 'H', 0x0242, 'C',
                                                 0x0803, 2, 3, 4, 5, 6, 7}) +
                                              Words({0x0000, 9}) + "WORM.WSA" +
                                              std::string(1, '\0') + Words({0x0008, 2}) + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              EXPECT_EQ(m.Seed, 4711);
                                              // Tag 0551 names the house in its high byte, counted
                                              // from 02, so 05 is index 3, Sardaukar. The low byte
                                              // 51 is the letter Q for the quota.
                                              EXPECT_EQ(m.Houses[3].Quota, 9);
                                              EXPECT_EQ(m.Houses[3].Brain, 1);
                                              EXPECT_EQ(m.Houses[0].Brain, 0);
                                              EXPECT_EQ(m.Units.Count(), 1);
                                              // The entry number 3 in the tag 0803 does not place
                                              // the unit: it is the first in the file and becomes
                                              // index 0. Its six words follow in order, so the
                                              // last one, 7, is the behaviour.
                                              EXPECT_EQ(m.Units[0].Behaviour, 7);
                                              // A 9-byte field holding "WORM.WSA" and a 0 byte:
                                              // nothing is left to skip.
                                              EXPECT_EQ(m.Basic.LosePicture, 47);
                                              EXPECT_EQ(m.Basic.WinFlags, 2);
                                          }},
                                         {"what the file does not set keeps its value",
                                          Header + End, Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport& r) {
                                              // The seed is the exception among the settings: it
                                              // goes to 0 and does not keep the 77 from before,
                                              // whereas the brief picture 9 below stays.
                                              EXPECT_EQ(m.Seed, 0);  // no 0153 record
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                              EXPECT_EQ(m.Basic.BriefPicture, 9);
                                              EXPECT_EQ(m.Basic.CursorPos, 65);
                                              EXPECT_EQ(m.Houses[1].Quota, 123);
                                              EXPECT_EQ(m.Houses[4].Credits, 45);
                                              // The model held one entry in each of these five
                                              // lists. Counts cannot be negative, so a sum of 0
                                              // means that each list was emptied, although the
                                              // file names none of them.
                                              EXPECT_EQ(m.Units.Count() + m.Structures.Count() +
                                                            m.Choam.Count() + m.Teams.Count() +
                                                            m.GenericStructures.Count(),
                                                        0);
                                              EXPECT_TRUE(r.Skipped.empty());
                                          }},
                                         {"two 0003 records: the second wins",
                                          Words({0x0003, 1, 0x0003, 2}) + End, Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              EXPECT_EQ(m.Basic.TimeOut, 2);
                                          }},
                                         {"two 0146 records append both",
                                          Words({0x0146, 2, 10, 11, 0x0146, 1, 12, 0x0142, 0}) +
                                              End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // Cells 10 and 11 come from the first record and 12
                                              // from the second: a repeated list record adds to
                                              // the list, whereas a repeated setting replaces its
                                              // value.
                                              ASSERT_EQ(m.SpiceFields.Count(), 3);
                                              EXPECT_EQ(m.SpiceFields[2].Position, 12);
                                              EXPECT_EQ(m.Blooms.Count(), 0);
                                          }},
                                         {"a 12-byte field holding IX.WSA",
                                          Words({0x0001, 12}) + "IX.WSA" + std::string(6, '\0') +
                                              Header + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // The name ends at the first 0 byte, but the field
                                              // is 12 bytes long, so the reader must still step
                                              // over the rest of the padding. The time-out in the
                                              // next line shows that it did.
                                              EXPECT_EQ(m.Basic.WinPicture, 18);
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                          }},
                                         {"a name that fills its field has no terminator",
                                          sevenBytePicture + Header + End, Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // The length of 6 ends the name. Without that limit
                                              // the reader would look for a 0 byte and take in the
                                              // start of the next record.
                                              EXPECT_EQ(m.Basic.BriefPicture, 18);
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                          }},
                                         {"a length of 0 reads up to the 0 byte",
                                          Words({0x0002, 0}) + "WOR.WSA" + std::string(1, '\0') +
                                              Header + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // With no length to go by, the 0 byte alone ends the
                                              // name. "WOR.WSA" and its 0 byte take 8 bytes, and
                                              // the next tag follows directly.
                                              EXPECT_EQ(m.Basic.BriefPicture, 46);
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                          }},
                                         {"names compare exactly",
                                          Words({0x0002, 6}) + "ix.wsa" + Header + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport& r) {
                                              // Lower case matches no picture, so the 9 from
                                              // before the load stays.
                                              EXPECT_EQ(m.Basic.BriefPicture, 9);
                                              // A name in no list is reported, as by the PC reader.
                                              ASSERT_EQ(r.Skipped.size(), 1u);
                                              EXPECT_EQ(r.Skipped[0].Where, 0);
                                              EXPECT_EQ(r.Skipped[0].Text,
                                                        "briefing picture (tag 0002)");
                                              EXPECT_EQ(r.Skipped[0].Reason,
                                                        "no picture is called \"ix.wsa\"");
                                          }},
                                         {"only 0048 is a human brain",
                                          Words({0x0242, 0x0148, 0x0342, 0x0048}) + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // The whole word is compared: 0148 ends in the
                                              // letter H, but its high byte is not 0, so the house
                                              // that was human before becomes a computer player.
                                              EXPECT_EQ(m.Houses[0].Brain, 0);
                                              EXPECT_EQ(m.Houses[1].Brain, 1);
                                          }},
                                         {"house tag 0258 carries no value",
                                          Words({0x0258, 0x0003, 10}) + End, Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // 0258 must not take the next word. If it did, it
                                              // would swallow the tag 0003, and the 10 would be
                                              // read as a tag instead of a time-out.
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                              EXPECT_EQ(m.Houses[0].Quota, 0);
                                          }},
                                         {"unknown tags stand alone",
                                          Words({0x0100, 0x0948, 0x0B00, 0x0003, 10}) + End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport& r) {
                                              // An unknown tag takes up its own 2 bytes and no
                                              // value, so the reader tries the next word as a tag
                                              // and reaches 0003 after three of them.
                                              EXPECT_EQ(m.Basic.TimeOut, 10);
                                              EXPECT_TRUE(r.Skipped.empty());
                                          }},
                                         {"structures take file order, not their index words",
                                          Words({0x0949, 7, 1, 2, 3, 4, 0x0949, 0, 5, 6, 7, 8,
                                                 0x0947, 9, 1, 14}) +
                                              End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              // The index words say 7 and then 0, yet the
                                              // structures stay in the order in which they stand
                                              // in the file.
                                              ASSERT_EQ(m.Structures.Count(), 2);
                                              EXPECT_EQ(m.Structures[0].Owner, 1);
                                              EXPECT_EQ(m.Structures[0].Position, 4);
                                              EXPECT_EQ(m.Structures[1].Owner, 5);
                                              ASSERT_EQ(m.GenericStructures.Count(), 1);
                                              // In a 0947 record the cell comes first, then the
                                              // owner and the type: 9, 1, 14. There is no index
                                              // word, unlike in 0949.
                                              EXPECT_EQ(m.GenericStructures[0].Position, 9);
                                              EXPECT_EQ(m.GenericStructures[0].Type, 14);
                                          }},
                                         {"starport, team letters and reinforcements",
                                          Words({0x061A, 0x8000, 0x0733, 4, 0x014B, 'W', 1, 2,
                                                 0x0700, 0, 'S', 'S', 0, 0}) +
                                              Words({0x0A05, 5, 26, 7, 0xFF01, 0x0A06, 0, 0, 0,
                                                     0x0C00}) +
                                              End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport&) {
                                              ASSERT_EQ(m.Choam.Count(), 1);
                                              // The type is the low byte of the tag 061A, and 1A
                                              // is 26. The amount 8000 is read with its sign and
                                              // gives -32768.
                                              EXPECT_EQ(m.Choam[0].UnitType, 26);
                                              EXPECT_EQ(m.Choam[0].Amount, -32768);
                                              ASSERT_EQ(m.Teams.Count(), 2);
                                              EXPECT_EQ(
                                                  m.Teams[0].Behaviour,
                                                  3);  // Kamikaze: the high byte is not compared
                                              EXPECT_EQ(m.Teams[0].Kind,
                                                        4);  // Winged: the last name with "W"
                                              // The same letter S means different things in the
                                              // two places: behaviour 1 in the first, kind 5 in
                                              // the second.
                                              EXPECT_EQ(m.Teams[1].Behaviour, 1);
                                              EXPECT_EQ(m.Teams[1].Kind, 5);
                                              ASSERT_EQ(m.Reinforcements.Count(), 2);
                                              // FF01 splits into the time FF = 255 and a low byte
                                              // of 01. The low byte need not be the 2B that the
                                              // writer uses; 01 counts as repeating too.
                                              EXPECT_EQ(m.Reinforcements[0].Time, 255);
                                              EXPECT_EQ(m.Reinforcements[0].Repeat, 1);
                                              EXPECT_EQ(m.Reinforcements[1].Time, 12);
                                              EXPECT_EQ(m.Reinforcements[1].Repeat, 0);
                                          }},
                                         {"a team letter that starts no name leaves the team out",
                                          Words({0x0701, 1, 'X', 'F', 1, 1, 0x0702, 1, 'N', 'Z', 1,
                                                 1, 0x0703, 2, 'F', 'H', 3, 4}) +
                                              End,
                                          Outcome::Read,
                                          [](const ScenarioModel& m, const LoadReport& r) {
                                              // Of three teams the first fails on its behaviour
                                              // letter and the second on its kind letter. The
                                              // reader goes on after each, so the third, with F
                                              // and H, becomes the only entry.
                                              ASSERT_EQ(m.Teams.Count(), 1);
                                              EXPECT_EQ(m.Teams[0].House, 2);
                                              EXPECT_EQ(m.Teams[0].Behaviour, 2);
                                              EXPECT_EQ(m.Teams[0].Kind, 2);
                                              ASSERT_EQ(r.Skipped.size(), 2u);
                                              EXPECT_EQ(r.Skipped[0].Where, 0);
                                              EXPECT_EQ(r.Skipped[0].Text, "team (tag 0701)");
                                              EXPECT_EQ(r.Skipped[0].Reason,
                                                        "its behaviour letter \"X\" starts no team "
                                                        "behaviour name");
                                              // Positions are bytes from the start of the file:
                                              // one team record is 6 words, so the second begins
                                              // at 12.
                                              EXPECT_EQ(r.Skipped[1].Where, 12);
                                              EXPECT_EQ(
                                                  r.Skipped[1].Reason,
                                                  "its kind letter \"Z\" starts no team kind name");
                                          }},
                                         {"a PC file is refused", "[BASIC]\r\nTimeOut=3\r\n",
                                          Outcome::Refused, nullptr},
                                         {"one byte is refused", std::string(1, '\xFF'),
                                          Outcome::Refused, nullptr},
                                         {"an empty file is refused", "", Outcome::Refused,
                                          nullptr},
                                         {"a last word of FFFE is refused",
                                          Header + Words({0xFFFE}), Outcome::Refused, nullptr},
                                         {"the end marker read as a count", Words({0x0146, 0xFFFF}),
                                          Outcome::Failed,
                                          [](const ScenarioModel&, const LoadReport& r) {
                                              // The file ends in FFFF and so passes the first
                                              // test, but 0146 takes that word as its count. 65535
                                              // cells would need 131070 more bytes, and none are
                                              // left.
                                              EXPECT_EQ(r.Error,
                                                        "This AMIGA scenario file is damaged: its "
                                                        "record at byte 0 runs past "
                                                        "the end of the file. Nothing was loaded.");
                                          }},
                                         {"the end marker read as a unit",
                                          Header + Words({0x0800, 1, 2, 0xFFFF}), Outcome::Failed,
                                          [](const ScenarioModel&, const LoadReport& r) {
                                              // A unit needs six words after its tag, and here
                                              // only three remain, the end marker among them. The
                                              // header's 4 bytes put the record at byte 4.
                                              EXPECT_NE(r.Error.find("record at byte 4 runs past"),
                                                        std::string::npos);
                                          }},
                                         {"a name that runs into the end marker",
                                          Header + Words({0x0000, 40}) + "IX" + End,
                                          Outcome::Failed, nullptr},
                                         {"a field skip that runs past the end",
                                          Words({0x0000, 40}) + "IX" + std::string(1, '\0') +
                                              std::string(5, 'A') + End,
                                          Outcome::Failed, nullptr},
                                         {"a record ending on an odd byte",
                                          sevenBytePicture + std::string(1, 'A') + End,
                                          Outcome::Failed,
                                          [](const ScenarioModel&, const LoadReport& r) {
                                              // The picture ends at byte 10. The next word pairs
                                              // the stray A with the first FF into 41FF, an
                                              // unknown tag that takes no value. Byte 12 then
                                              // holds a lone FF, half a tag, and is where the
                                              // reader gives up.
                                              EXPECT_NE(r.Error.find("record at byte 12 runs past"),
                                                        std::string::npos);
                                          }},
                                         // The time-out's value swallows the end marker, so
                                         // no tag follows: that record is the damaged one.
                                         {"a value that swallows the end marker",
                                          Words({0x0003, 0xFFFF}), Outcome::Failed,
                                          [](const ScenarioModel&, const LoadReport& r) {
                                              EXPECT_EQ(r.Error,
                                                        "This AMIGA scenario file is damaged: its "
                                                        "record at byte 0 runs past the end of the "
                                                        "file. Nothing was loaded.");
                                          }},
                                         {"a count that swallows the end marker",
                                          Header + Words({0x0146, 0xFFFF}), Outcome::Failed,
                                          [](const ScenarioModel&, const LoadReport& r) {
                                              // The same swallowed marker as in a file without a
                                              // header, but the message must give the start of the
                                              // failing record, byte 4, and not the start of the
                                              // file.
                                              EXPECT_NE(r.Error.find("record at byte 4 runs past"),
                                                        std::string::npos);
                                          }},
                                     }),
                         test::ByCaseName());

TEST(AmigaReader, DropsAndReportsEntriesBeyondCapacity) {
    std::string bytes;
    // 257 teams are two more than the list holds. The entry number is cut to one byte, since index
    // 256 would otherwise turn the tag 0700 into 0800, a unit.
    for (int i = 0; i < 257; ++i)
        bytes += Words({static_cast<std::uint16_t>(0x0700 + (i & 0xFF)), 0, 'N', 'F', 1, 1});
    bytes += Words({0x0146, 40000});
    // 40000 cells of 2 bytes each. The fill byte 01 makes every cell 0101, and the second record
    // uses 0202, so a cell tells which record it came from.
    bytes += std::string(80000, '\x01');
    bytes += Words({0x0146, 30000});
    bytes += std::string(60000, '\x02');
    // The second spice record starts after 257 teams of 12 bytes, a tag and count of 4 bytes and
    // 80000 bytes of cells: 3084 + 4 + 80000 = 83088.
    const std::size_t secondFields = 257 * 12 + 4 + 80000;
    bytes += End;

    auto model = ScenarioModel::Create();
    const LoadReport report = ReadAmigaScenario(bytes, *model);
    ASSERT_EQ(report.Result, LoadReport::Outcome::Read);
    EXPECT_EQ(model->Teams.Count(), TeamList::Capacity);
    EXPECT_EQ(model->SpiceFields.Count(), SpiceFieldList::Capacity);
    // The last place in the list holds a cell of the second record, so that record was used as far
    // as it would fit and not dropped whole.
    EXPECT_EQ(model->SpiceFields[65534].Position, 0x0202);
    // Two teams and one spice record: each team left out is reported by itself, while the lost
    // cells of a record share one entry.
    ASSERT_EQ(report.Skipped.size(), 3u);
    // The first 255 teams, index 0 to 254, fill the list, so the first one left out is index 255,
    // at byte 255 * 12 = 3060.
    EXPECT_EQ(report.Skipped[0].Where, 255 * 12);
    EXPECT_EQ(report.Skipped[0].Reason, "the list of teams is full (255 entries)");
    EXPECT_EQ(report.Skipped[2].Where, static_cast<long>(secondFields));
    EXPECT_EQ(report.Skipped[2].Text, "spice fields (tag 0146)");
    // After 40000 cells there is room for 65535 - 40000 = 25535 more, which leaves 30000 - 25535 =
    // 4465 without a place.
    EXPECT_EQ(report.Skipped[2].Reason,
              "4465 of its 30000 cells: the list of spice fields is full (65535 entries)");
}

}  // namespace
}  // namespace zarnith

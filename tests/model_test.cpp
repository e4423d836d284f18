/*
 * Tests the scenario model and the small helpers around it without any window. The model tests
 * follow its life: created with zeros, reset to the values of a new scenario, filled and emptied
 * through its lists, and cloned. The remaining tests pin down the name tables, the text routines
 * and the number conversions, mostly as tables of input and expected output whose failures print
 * the input.
 */
#include <gtest/gtest.h>

#include "model/Concat.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {
namespace {

TEST(ScenarioModel, StartsAllZeroAndResetGivesTheNewScenarioValues) {
    auto model = ScenarioModel::Create();
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_EQ(model->Basic.CursorPos, 0);
    EXPECT_EQ(model->Houses[0].Credits, 0);
    EXPECT_EQ(model->Undo.Action, 0);

    // The fields set from here on differ from what the reset must give, so a field it left out
    // would keep its old value and fail below.
    model->Houses[4].Brain = 1;  // a human Fremen from an earlier load
    model->Seed = 77;
    model->Undo.Action = ActionUnitPlaced;
    model->Units.Append({1, 2, 3, 4, 5, 6});
    model->Choam.Append({3, -4});
    model->Basic.TimeOut = 12;
    model->UnitLayer[2] = 0;
    model->ResetScenario();

    for (int h = 0; h < HouseCount; ++h) {
        // House 0 becomes the human one, and the Brain set for house 4 above must be gone.
        EXPECT_EQ(model->Houses[h].Brain, h == 0 ? 1 : 0) << h;
        EXPECT_EQ(model->Houses[h].Quota, 0);
        EXPECT_EQ(model->Houses[h].Credits, 1000);
        EXPECT_EQ(model->Houses[h].MaxUnit, 25);
        EXPECT_EQ(model->UnitLayer[h], 1);
        EXPECT_EQ(model->BuildingLayer[h], 1);
    }
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_EQ(model->Choam.Count(), 0);
    EXPECT_EQ(model->Basic.TimeOut, 0);
    EXPECT_EQ(model->Basic.CursorPos, 65);
    EXPECT_EQ(model->Basic.TacticalPos, 65);
    EXPECT_EQ(model->Basic.WinFlags, 3);
    EXPECT_EQ(model->Basic.LoseFlags, 1);
    // Neither the seed nor the undo record belongs to the reset.
    EXPECT_EQ(model->Seed, 77);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);
}

TEST(ScenarioModel, RemovalMovesAllColumnsTogetherInOrder) {
    auto model = ScenarioModel::Create();
    // Owner, type and position are derived from the same i, so a column that shifted differently
    // from the others would break the match.
    for (std::uint16_t i = 0; i < 5; ++i)
        model->Units.Append({i, std::uint16_t(i + 10), 256, std::uint16_t(i * 7), 64, 3});
    model->Units.Remove(2);
    ASSERT_EQ(model->Units.Count(), 4);
    // These are the values of i that stay after entry 2 is gone; entries 3 and 4 move up by one.
    const std::uint16_t expected[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const UnitEntry e = model->Units[i];
        EXPECT_EQ(e.Owner, expected[i]);
        EXPECT_EQ(e.Type, expected[i] + 10);
        EXPECT_EQ(e.Position, expected[i] * 7);
    }
    model->Units.Remove(10);  // past the end: nothing
    EXPECT_EQ(model->Units.Count(), 4);

    model->Teams.Append({1, 0, 1, 2, 5});
    model->Teams.Append({2, 1, 2, 3, 6});
    model->Teams.Append({3, 2, 3, 4, 7});
    model->Teams.Remove(0);
    ASSERT_EQ(model->Teams.Count(), 2);
    // The second and third team have moved to the front, each with its own values.
    EXPECT_EQ(model->Teams[0].House, 2);
    EXPECT_EQ(model->Teams[1].Max, 7);
}

TEST(ScenarioModel, ListsStopAtTheirCapacityWithoutWrapping) {
    auto model = ScenarioModel::Create();
    for (int i = 0; i < 65535; ++i)
        ASSERT_TRUE(model->Blooms.Append({std::uint16_t(i)}));
    // 65535 is the largest 16-bit number. A further Append must return false and leave the count
    // as it is.
    EXPECT_TRUE(model->Blooms.Full());
    EXPECT_FALSE(model->Blooms.Append({1}));
    EXPECT_EQ(model->Blooms.Count(), 65535);
    // Dropping more than there are empties the list. The number is chosen past 16 bits: cut to 16
    // bits, 70000 would be 4464 and leave 61071 entries.
    model->Blooms.DropLast(70000);
    EXPECT_EQ(model->Blooms.Count(), 0);
    // On an empty list the count stays at 0 and does not go below.
    model->Blooms.DropLast(4);
    EXPECT_EQ(model->Blooms.Count(), 0);

    // The capacity differs from list to list: 32767 entries here and 255 for the reinforcements.
    for (int i = 0; i < 32767; ++i)
        ASSERT_TRUE(model->Choam.Append({1, 1}));
    EXPECT_FALSE(model->Choam.Append({1, 1}));
    EXPECT_EQ(model->Choam.Count(), 32767);
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(model->Reinforcements.Append({}));
    EXPECT_FALSE(model->Reinforcements.Append({}));
    EXPECT_EQ(model->Reinforcements.Count(), 255);
}

TEST(ScenarioModel, CopyIsWholeAndIndependent) {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    model->Units.Append({1, 9, 256, 100, 64, 3});
    model->Seed = -5;
    model->Terrain.FillDefault();
    auto copy = model->Clone();
    // Both objects are changed or compared after the cloning: an entry added to the copy and its
    // new credits must not show up in the original.
    copy->Units.Append({2, 9, 256, 101, 64, 3});
    copy->Houses[0].Credits = 5;
    EXPECT_EQ(model->Units.Count(), 1);
    EXPECT_EQ(copy->Units.Count(), 2);
    EXPECT_EQ(copy->Seed, -5);
    EXPECT_EQ(model->Houses[0].Credits, 1000);
    EXPECT_EQ(copy->Terrain.Size(), 4096u);
}

TEST(Vocabulary, NamesAndTablesAreExact) {
    EXPECT_EQ(std::size(UnitNames), 27u);
    // The structure tables are indexed by the same type number, so their lengths must agree.
    EXPECT_EQ(std::size(StructureNames), 19u);
    EXPECT_EQ(std::size(StructureWidth), 19u);
    EXPECT_EQ(std::size(StructureHeight), 19u);
    EXPECT_EQ(std::size(StructurePower), 19u);
    EXPECT_EQ(std::size(PictureNames), 48u);
    EXPECT_EQ(std::size(UnitBehaviourNames), 14u);
    EXPECT_EQ(UnitNames[1], "'Thopter");
    EXPECT_EQ(StructureNames[3], "Light Fctry");
    EXPECT_EQ(StructureNames[8], "Const Yard");
    EXPECT_EQ(StructureNames[16], "R-Turret");
    // The spelling of the names is part of the test, odd as some look; correcting one in the table
    // breaks it.
    EXPECT_EQ(PictureNames[33], "SABOTURE.WSA");
    EXPECT_EQ(ConditionNames[1], "Player have no buildings");
    EXPECT_EQ(HouseNames[3], "Fremen");
    // The two house lists are ordered differently: index 3 is Fremen in one and Sardaukar in the
    // other, so an index from one must not be used with the other.
    EXPECT_EQ(HouseSettingsNames[3], "Sardaukar");
    // This entry holds a mark instead of a need, which sets the producer apart from the structures
    // that use power.
    EXPECT_EQ(StructurePower[9], PowerProducerMark);
    // An index past the list gives the number itself as text.
    EXPECT_EQ(NameOrNumber(Names(HouseNames), 9), "9");
    // The upper-case text finds the mixed-case name; text that matches no name gives nullopt.
    EXPECT_EQ(IndexOfUpper(Names(UnitNames), "'THOPTER"), 1);
    EXPECT_EQ(IndexOfUpper(Names(TeamKindNames), "TRACK"), std::nullopt);
}

TEST(Misc, TextRoutines) {
    struct Case {
        const char* text;
        bool emptyAsZero, allowMinus;
        const char* expected;
    };
    // A minus counts only at the front and only if allowed, so "1-2" becomes "12" either way. With
    // emptyAsZero a lone minus becomes "-0".
    const Case cases[] = {
        {"-12a3", false, true, "-123"}, {"-12a3", false, false, "123"}, {"", true, false, "0"},
        {"", false, false, ""},         {"-", true, true, "-0"},        {"1-2", true, true, "12"},
        {"1-2", true, false, "12"},     {" 7 ", false, false, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigitsOnly(c.text, c.emptyAsZero, c.allowMinus), c.expected) << c.text;

    // Called with 2, the result has at least three digits; longer numbers are not cut.
    EXPECT_EQ(ZeroPadded(1, 2), "001");
    EXPECT_EQ(ZeroPadded(7, 2), "007");
    EXPECT_EQ(ZeroPadded(12, 2), "012");
    EXPECT_EQ(ZeroPadded(123, 2), "123");
    EXPECT_EQ(ZeroPadded(1000, 2), "1000");

    // The first argument is the high byte: 2 * 256 + 81 = 593. WithLowByte replaces the 81 with 67
    // and keeps the 2.
    EXPECT_EQ(MakeWord(2, 'Q'), 2 * 256 + 81);
    EXPECT_EQ(WithLowByte('C', MakeWord(2, 'Q')), 2 * 256 + 67);
    EXPECT_EQ(HighByte(MakeWord(2, 'Q')), 2);
    EXPECT_EQ(LowByte(WithLowByte('C', MakeWord(2, 'Q'))), 'C');
    EXPECT_TRUE(InRange(5, 5, 6));
    EXPECT_FALSE(InRange(7, 5, 6));
    EXPECT_EQ(BoolToByte(true), 1);
}

// Sentences put together piece by piece read as std::to_string would write
// their numbers, whatever the width and sign of the number's type; a char is
// a character, not its code.
TEST(Misc, ConcatWritesNumbersAsToStringDoes) {
    // The values sit at the edges of their types. The 200 must come out as a number although its
    // type is a character type, while ' ' and '.' stay characters.
    const std::int16_t negative = -32768;
    const std::uint16_t word = 65535;
    const std::uint8_t byte = 200;
    const long line = -7;
    const std::size_t size = 18446744073709551615ull;
    EXPECT_EQ(Concat("a", negative, ' ', word, std::string_view(" b "), byte, std::string(" c"),
                     line, '.', size),
              "a" + std::to_string(negative) + " " + std::to_string(word) + " b " +
                  std::to_string(byte) + " c" + std::to_string(line) + "." + std::to_string(size));
    EXPECT_EQ(Concat(), "");

    // Appending keeps what was there and grows the text once for all parts.
    std::string text = "Line 4";
    text.shrink_to_fit();
    Append(text, " (\"", std::string(100, 'x'), "\")");
    EXPECT_EQ(text, "Line 4 (\"" + std::string(100, 'x') + "\")");
}

TEST(Misc, NumericBoxRule) {
    // Each bound holds whether a minus is allowed, the lowest value and the highest. Boxes without
    // a minus have no lowest value, since what is left of the input cannot be negative.
    const NumericBoxBounds houses{false, std::nullopt, 65535};
    const NumericBoxBounds starport{true, -32768, 32767};
    const NumericBoxBounds health{false, std::nullopt, 256};
    struct Case {
        const NumericBoxBounds* bounds;
        const char* typed;
        const char* shown;
    };
    // Stray characters go first and the limits apply to what remains: "-40000" keeps its minus and
    // stops at -32768, while "-5" in a box without minus becomes "5".
    const Case cases[] = {
        {&houses, "1a2", "12"},          {&houses, "", "0"},
        {&houses, "99999", "65535"},     {&houses, "-5", "5"},
        {&starport, "-", "-0"},          {&starport, "40000", "32767"},
        {&starport, "-40000", "-32768"}, {&health, "3a0", "30"},
        {&health, "999", "256"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumericBoxText(c.typed, *c.bounds), c.shown) << c.typed;
}

TEST(Misc, TextToIntFollowsThePlatformConversion) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Leading spaces, a sign and the hexadecimal forms $ and 0x are accepted: $10 is 16 and 0x1F
    // is 31. A trailing space or letter spoils the whole text, and a number one past the 32-bit
    // range gives nullopt and does not wrap.
    const Case cases[] = {
        {"4711", 4711},
        {"-5", -5},
        {"  12", 12},
        {"+3", 3},
        {"$10", 16},
        {"0x1F", 31},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"12 ", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zarnith

/*
 * Tests the power figures: what a structure produces at a given health, how production and need
 * add up per house, and how the totals read as text. The sums run as a value-parameterized suite
 * in which a table row is turned into entries of a fresh scenario model and the computed arrays
 * are compared with the expected ones. Those arrays are indexed by house number, and the text test
 * fills its totals by hand, so it doesn't depend on the summing.
 */
#include <gtest/gtest.h>

#include "editing/PowerStats.h"
#include "model/Vocabulary.h"
#include "tests/VocabularyIndex.h"

namespace zarnith {
namespace {

// Structure numbers are looked up by name at compile time, so the cases below keep their meaning
// if the vocabulary is reordered.
constexpr int Windtrap = test::IndexIn(StructureNames, "Windtrap"),
              Palace = test::IndexIn(StructureNames, "Palace"),
              ConstYard = test::IndexIn(StructureNames, "Const Yard"),
              Turret = test::IndexIn(StructureNames, "Turret"),
              RTurret = test::IndexIn(StructureNames, "R-Turret"),
              Wall = test::IndexIn(StructureNames, "Wall");
constexpr int Concrete = test::IndexIn(StructureNames, "Concrete");
// The expected arrays are positional: Harkonnen's figure stands in slot 0 and Ordos's in slot 2. A
// new house order would need those rows rewritten.
constexpr int Harkonnen = test::IndexIn(HouseNames, "Harkonnen"),
              Ordos = test::IndexIn(HouseNames, "Ordos"),
              Mercenary = test::IndexIn(HouseNames, "Mercenary");

TEST(PowerStats, ProductionRoundsHalvesToEven) {
    // The figure is health * 100 / 256. Exact halves go to the even neighbour: 32 gives 12.5 and
    // becomes 12, while 96 gives 37.5 and becomes 38. The last row shows that health above 256
    // isn't capped.
    const std::pair<std::uint16_t, std::int32_t> cases[] = {
        {256, 100}, {128, 50}, {32, 12}, {96, 38}, {0, 0},
        {160, 62},  {224, 88}, {1, 0},   {2, 1},   {65535, 25600},
    };
    for (const auto& [health, power] : cases)
        EXPECT_EQ(ProducedPower(health), power) << health;
}

// SumsByOwner narrows these to 16 bits; for entries in Slabs it ignores Health.
struct Building {
    int Owner, Type, Health;
};

// An array left as {} in a row expects 0 for every house.
struct TotalsCase {
    const char* Name;
    std::vector<Building> Buildings;
    std::vector<Building> Slabs;
    std::array<std::int32_t, HouseCount> Production;
    std::array<std::int32_t, HouseCount> Need;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const TotalsCase& c, std::ostream* out) {
    *out << c.Name;
}

class PowerTotalsTable : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(PowerTotalsTable, SumsByOwner) {
    const TotalsCase& c = GetParam();
    auto model = ScenarioModel::Create();
    for (const Building& b : c.Buildings)
        model->Structures.Append({static_cast<std::uint16_t>(b.Owner),
                                  static_cast<std::uint16_t>(b.Type),
                                  static_cast<std::uint16_t>(b.Health), 0});
    for (const Building& b : c.Slabs)
        model->GenericStructures.Append(
            {0, static_cast<std::uint16_t>(b.Owner), static_cast<std::uint16_t>(b.Type)});
    const PowerTotals totals = ComputePowerTotals(*model);
    EXPECT_EQ(totals.Production, c.Production);
    EXPECT_EQ(totals.Need, c.Need);
}

// The lambda makes Name part of the test's name, so it must be unique and hold only letters,
// digits or underscores. In the last case owners 6 and 9 lie past the last house, 5, and type 40
// adds nothing even for a valid owner.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerTotalsTable,
    ::testing::Values(
        TotalsCase{"Nothing", {}, {}, {}, {}},
        TotalsCase{"WindtrapAndPalace",
                   {{Harkonnen, Windtrap, 256}, {Harkonnen, Palace, 256}},
                   {},
                   {100, 0, 0, 0, 0, 0},
                   {80, 0, 0, 0, 0, 0}},
        TotalsCase{"TwoWindtrapsAndOneOfOrdos",
                   {{Harkonnen, Windtrap, 256}, {Harkonnen, Windtrap, 256}, {Ordos, Windtrap, 32}},
                   {},
                   {200, 0, 12, 0, 0, 0},
                   {}},
        // Slabs and walls as generic entries are not counted at all; held as
        // buildings (only a file does that) they need 0.
        TotalsCase{"ZeroNeedTypes",
                   {{Mercenary, ConstYard, 256}, {Mercenary, Wall, 256}, {Mercenary, Concrete, 9}},
                   {{Mercenary, Wall, 0}, {Mercenary, Concrete, 0}},
                   {},
                   {}},
        TotalsCase{"Turrets",
                   {{Ordos, Turret, 256}, {Ordos, RTurret, 1}, {Ordos, Turret, 0}},
                   {},
                   {},
                   {0, 0, 45, 0, 0, 0}},
        TotalsCase{"OutOfListOwnerAndTypeCountForNobody",
                   {{9, Palace, 256}, {Harkonnen, 40, 256}, {6, Windtrap, 256}},
                   {},
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PowerStats, TextListsEveryHouseInMainOrder) {
    PowerTotals totals;
    totals.Production = {100, 0, 12, 0, 0, 0};
    totals.Need = {80, 0, 0, 0, 45, 0};
    // The whole text is compared, so spacing counts, as do the houses with zeros and the blank
    // line after the last one.
    EXPECT_EQ(PowerStatsText(totals),
              "Harkonnen - Power:  100         Need:  80\r\n\r\n"
              "Atreides - Power:  0         Need:  0\r\n\r\n"
              "Ordos - Power:  12         Need:  0\r\n\r\n"
              "Fremen - Power:  0         Need:  0\r\n\r\n"
              "Sardaukar - Power:  0         Need:  45\r\n\r\n"
              "Mercenary - Power:  0         Need:  0\r\n\r\n");
}

}  // namespace
}  // namespace zarnith

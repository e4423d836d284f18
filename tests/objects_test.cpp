/*
 * Checks the functions that find, name, delete and restore the objects on a map cell, with no
 * window involved. A cell lookup yields rows, each with a tag (a kind letter and an index into
 * that kind's list) and a text. DeleteObject takes such a tag, removes the entry and fills the
 * model's one undo record; Undo reads that record, reverts the change and resets the action to
 * ActionNone. Tests that use a model create their own, so neither lists nor record carry over
 * between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "editing/Objects.h"
#include "editing/Undo.h"
#include "model/ScenarioModel.h"
#include "tests/NamedCases.h"
#include "tests/VocabularyIndex.h"

namespace zarnith {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;  // tag, text

// Flattens the found objects into tag and text pairs, so that one comparison checks order, index
// and wording together. An empty cell gives an empty vector.
Rows RowsOf(const ScenarioModel& model, int cell) {
    Rows rows;
    for (const CellObject& object : ObjectsOnCell(model, cell))
        rows.emplace_back(object.Tag.Text(), object.Text);
    return rows;
}

// The indices are looked up in the name lists at compile time, so the tests follow the lists if an
// entry moves.
constexpr int Atreides = test::IndexIn(HouseNames, "Atreides");
constexpr int Ordos = test::IndexIn(HouseNames, "Ordos");
constexpr int Tank = test::IndexIn(UnitNames, "Tank");
constexpr int Palace = test::IndexIn(StructureNames, "Palace");
constexpr int Windtrap = test::IndexIn(StructureNames, "Windtrap");

TEST(ObjectsOnCell, MixedCellListsEachListInOrderWithItsTexts) {
    auto model = ScenarioModel::Create();
    // Column 20, row 10 gives 10 * 64 + 20 = 660.
    const int cell = CellIndex(20, 10);
    // Entries elsewhere come first, so that the tags carry real indices.
    model->Blooms.Append({0});
    model->Blooms.Append({static_cast<std::uint16_t>(cell)});
    // 660 - 65 = 595, so the field covers 595, 596, 659 and 660, and the tested cell is its last
    // one.
    model->SpiceFields.Append({static_cast<std::uint16_t>(cell - 65)});  // covers cell as p + 65
    model->Units.Append({0, 0, 256, 5, 64, 3});
    model->Units.Append({Atreides, Tank, 256, static_cast<std::uint16_t>(cell), 64, 3});
    model->Structures.Append({Ordos, Windtrap, 256, static_cast<std::uint16_t>(cell)});
    // Appended last, yet expected straight after the other bloom: rows are grouped by kind, and
    // within a kind they follow the list.
    model->Blooms.Append({static_cast<std::uint16_t>(cell)});

    // The bloom at index 0 lies elsewhere, so the tags begin at b1. Blooms and spice have no
    // owner, so their text is the kind alone.
    const Rows expected = {{"b1", "Bloom"},
                           {"b2", "Bloom"},
                           {"s0", "Spice"},
                           {"u1", "Atreides Tank"},
                           {"i0", "Ordos Windtrap"}};
    EXPECT_EQ(RowsOf(*model, cell), expected);
    // The hint joins the same row texts with line breaks and has none at the end; a cell without
    // rows gives an empty string.
    EXPECT_EQ(CellHintText(*model, cell), "Bloom\nBloom\nSpice\nAtreides Tank\nOrdos Windtrap");
    EXPECT_EQ(CellHintText(*model, cell + 5), "");
}

// Three footprint sizes are checked: the Palace with 3 x 3 cells, a spice field with 2 x 2 and a
// single slab with one.
TEST(ObjectsOnCell, FootprintsCoverExactlyTheirCells) {
    auto model = ScenarioModel::Create();
    const int palace = CellIndex(10, 10);
    const int concrete4 = CellIndex(30, 30);
    const int field = CellIndex(40, 40);
    model->Structures.Append({0, Palace, 256, static_cast<std::uint16_t>(palace)});
    // A placed "Concrete4" is four single slabs.
    for (const int offset : {0, 1, 64, 65})
        model->GenericStructures.Append({static_cast<std::uint16_t>(concrete4 + offset), 0, 0});
    model->SpiceFields.Append({static_cast<std::uint16_t>(field)});

    // Walks the 5 x 5 square that leaves a border of one cell around the Palace, so 9 cells must
    // name it and 16 must be empty.
    for (int row = -1; row <= 3; ++row)
        for (int column = -1; column <= 3; ++column) {
            const bool inside = row >= 0 && row < 3 && column >= 0 && column < 3;
            const Rows expected = inside ? Rows{{"i0", "Harkonnen Palace"}} : Rows{};
            EXPECT_EQ(RowsOf(*model, palace + row * 64 + column), expected) << row << "," << column;
        }
    for (const int offset : {0, 1, 64, 65}) {
        // The slabs were appended in offset order, so offsets 0 and 1 are indices 0 and 1, while
        // 64 - 62 = 2 and 65 - 62 = 3.
        const Rows slab = {
            {"g" + std::to_string(offset < 64 ? offset : offset - 62), "Harkonnen Concrete"}};
        EXPECT_EQ(RowsOf(*model, concrete4 + offset), slab) << offset;
        EXPECT_EQ(RowsOf(*model, field + offset), (Rows{{"s0", "Spice"}})) << offset;
    }
    // These cells touch the field's block: 2 and 66 on the right, 128 and 129 below, -1 on the
    // left and -64 above.
    for (const int offset : {2, 66, 128, 129, -1, -64})
        EXPECT_TRUE(RowsOf(*model, field + offset).empty()) << offset;
}

// A footprint at the right edge ends there, as the map draws it: the first
// cells of the next rows stay empty.
TEST(ObjectsOnCell, AFootprintAtTheRightEdgeDoesNotRunIntoTheNextRow) {
    auto model = ScenarioModel::Create();
    // The position is 5 * 64 + 62 = 382. The Palace's third column would be 384, which is column 0
    // of row 6, so plain addition without an edge check would spill over.
    model->Structures.Append({2, Palace, 256, static_cast<std::uint16_t>(CellIndex(62, 5))});
    for (const int row : {5, 6, 7}) {
        EXPECT_EQ(RowsOf(*model, CellIndex(63, row)), (Rows{{"i0", "Ordos Palace"}})) << row;
        EXPECT_TRUE(RowsOf(*model, CellIndex(0, row + 1)).empty()) << row;
    }
}

TEST(ObjectsOnCell, ValuesOutsideTheListsReadAsNumbers) {
    auto model = ScenarioModel::Create();
    // Neither owner 9 nor type 40 has a name, so both read as numbers. Each half is looked up
    // separately, as the wall two lines below shows with a number for its owner and a name for its
    // type.
    model->Units.Append({9, 40, 256, 100, 64, 3});
    model->Structures.Append({6, 77, 256, 100});
    model->GenericStructures.Append({100, 65535, 14});
    // A field near the top of the position range must not wrap onto small cells.
    model->SpiceFields.Append({65535});
    model->Blooms.Append({5000});

    // Slabs and walls come between units and buildings. With the mixed cell above, this fixes the
    // whole order as b, s, u, g, i.
    const Rows expected = {{"u0", "9 40"}, {"g0", "65535 Wall"}, {"i0", "6 77"}};
    EXPECT_EQ(RowsOf(*model, 100), expected);
    // A type without a footprint covers only its own cell.
    EXPECT_TRUE(RowsOf(*model, 101).empty());
    for (int cell = 0; cell < CellCount; ++cell) {
        if (cell == 100)
            continue;
        // Stops at the first stray cell instead of reporting a failure for thousands of them.
        ASSERT_TRUE(RowsOf(*model, cell).empty()) << cell;
    }
}

// A tag is one known letter followed by a decimal index from 0 to 65535, with nothing before,
// between or after them.
TEST(ObjectTag, ReadsBackOnlyWellFormedTags) {
    EXPECT_EQ(ParseObjectTag("u0"), (ObjectTag{ObjectKind::Unit, 0}));
    EXPECT_EQ(ParseObjectTag("g12"), (ObjectTag{ObjectKind::GenericStructure, 12}));
    EXPECT_EQ(ParseObjectTag("i65535"), (ObjectTag{ObjectKind::Structure, 65535}));
    for (const char* bad : {"", "u", "x1", "u-1", "u1a", "u65536", "b 1"})
        EXPECT_EQ(ParseObjectTag(bad), std::nullopt) << bad;
    // Text is the inverse of the parser, so a tag can be shown in a list and read back from it.
    EXPECT_EQ((ObjectTag{ObjectKind::SpiceField, 7}).Text(), "s7");
}

TEST(DeleteObject, RemovesOneEntryKeepingTheOrderAndRecordsIt) {
    auto model = ScenarioModel::Create();
    // The fields are derived from i, so the entry at index 2 is owner 2, type 4, health 20,
    // position 102, bearing 64 and behaviour 2. The record is compared with these values below.
    for (std::uint16_t i = 0; i < 5; ++i)
        model->Units.Append(
            {i, static_cast<std::uint16_t>(i + 2), static_cast<std::uint16_t>(i * 10),
             static_cast<std::uint16_t>(100 + i), static_cast<std::uint16_t>(i * 32), i});
    ASSERT_TRUE(DeleteObject(*model, {ObjectKind::Unit, 2}));

    ASSERT_EQ(model->Units.Count(), 4);
    // Positions 100, 101, 103 and 104 remain: from index 2 on, the entries have moved up by one,
    // hence 101 + i.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(model->Units[i].Position, i < 2 ? 100 + i : 101 + i) << i;
    EXPECT_EQ(model->Units[2].Owner, 3);
    const UndoRecord& undo = model->Undo;
    EXPECT_EQ(undo.Action, ActionUnitDeleted);
    EXPECT_EQ((std::array{undo.Owner, undo.Type, undo.Health, undo.Position, undo.Bearing,
                          undo.Behaviour}),
              (std::array<std::uint16_t, 6>{2, 4, 20, 102, 64, 2}));

    // A tag beyond the list changes nothing, not even the record.
    EXPECT_FALSE(DeleteObject(*model, {ObjectKind::Unit, 4}));
    // The unit tag above is one past the last of the four units left, and this one points into an
    // empty list.
    EXPECT_FALSE(DeleteObject(*model, {ObjectKind::Bloom, 0}));
    EXPECT_EQ(model->Units.Count(), 4);
    EXPECT_EQ(model->Undo.Action, ActionUnitDeleted);
}

// The first row is the first in listing order, not the oldest entry: the unit was added before the
// blooms, but a bloom goes. Only one of the two equal blooms is taken, and an empty cell returns
// false.
TEST(QuickDelete, TakesTheFirstRowOfTheCell) {
    auto model = ScenarioModel::Create();
    model->Units.Append({Atreides, Tank, 256, 300, 64, 3});
    model->Blooms.Append({300});
    model->Blooms.Append({300});
    EXPECT_FALSE(QuickDelete(*model, 301));
    ASSERT_TRUE(QuickDelete(*model, 300));
    EXPECT_EQ(model->Blooms.Count(), 1);
    EXPECT_EQ(model->Units.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
    EXPECT_EQ(model->Undo.Position, 300);
}

// Counts of the spice field, bloom, unit, slab and building lists.
using Counts = std::array<int, 5>;

// The order of the five counts must match the afterChange values in the case table.
Counts CountsOf(const ScenarioModel& m) {
    return {m.SpiceFields.Count(), m.Blooms.Count(), m.Units.Count(), m.GenericStructures.Count(),
            m.Structures.Count()};
}

// The position field belongs to a different entry type in each list, so it is passed as a member
// pointer. The result is sorted because undoing a delete appends the entry, which changes the
// order but not the set.
template <typename List, typename Entry>
std::vector<int> SortedPositions(const List& list, std::uint16_t Entry::*position) {
    std::vector<int> positions;
    for (std::size_t i = 0; i < list.Count(); ++i)
        positions.push_back(list[i].*position);
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::array<std::vector<int>, 5> SortedPositions(const ScenarioModel& m) {
    return {SortedPositions(m.SpiceFields, &CellEntry::Position),
            SortedPositions(m.Blooms, &CellEntry::Position),
            SortedPositions(m.Units, &UnitEntry::Position),
            SortedPositions(m.GenericStructures, &GenericStructureEntry::Position),
            SortedPositions(m.Structures, &StructureEntry::Position)};
}

// One user action to be undone. The change must leave the model as the editor would, undo action
// included; afterChange proves that it took effect before Undo is tried.
struct UndoActionCase {
    const char* name;
    std::function<void(ScenarioModel&)> change;
    Counts afterChange;
};

// As placement records them: append, then the action alone.
const auto placed = [](auto append, std::uint8_t action) {
    // Captures by value, because the returned function is stored in the case table and runs long
    // after this call has ended.
    return [append, action](ScenarioModel& m) {
        append(m);
        m.Undo.Action = action;
    };
};
const auto deleted = [](ObjectKind kind) {
    // Deletes entry 0 of two, so the restored entry lands behind the other one. A failed ASSERT
    // leaves only this lambda; the count check in the test then stops the case.
    return [kind](ScenarioModel& m) { ASSERT_TRUE(DeleteObject(m, {kind, 0})); };
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const UndoActionCase& c, std::ostream* out) {
    *out << c.name;
}

class UndoAction : public ::testing::TestWithParam<UndoActionCase> {};

TEST_P(UndoAction, IsTakenBackOnceAndOnlyOnce) {
    const UndoActionCase& c = GetParam();
    auto m = ScenarioModel::Create();
    // Two entries per list, alike except for the positions 200 and 201.
    for (std::uint16_t i = 0; i < 2; ++i) {
        const auto p = static_cast<std::uint16_t>(200 + i);
        m->SpiceFields.Append({p});
        m->Blooms.Append({p});
        m->Units.Append({3, 13, 100, p, 160, 5});
        m->GenericStructures.Append({p, 4, 14});
        m->Structures.Append({5, 17, 128, p});
    }
    const auto before = m->Clone();
    c.change(*m);
    ASSERT_EQ(CountsOf(*m), c.afterChange);

    EXPECT_EQ(Undo(*m), UndoResult::Done);
    EXPECT_EQ(CountsOf(*m), CountsOf(*before));
    EXPECT_EQ(m->Undo.Action, ActionNone);
    // The same entries again, a deleted one back (at the end) with every saved field.
    EXPECT_EQ(SortedPositions(*m), SortedPositions(*before));
    // A restored entry sits at index 1, the end of the list. In the other cases this is the
    // untouched second entry, which holds the same values, so one check serves both.
    const UnitEntry lastUnit = m->Units[1];
    EXPECT_EQ((std::array{lastUnit.Owner, lastUnit.Type, lastUnit.Health, lastUnit.Bearing,
                          lastUnit.Behaviour}),
              (std::array<std::uint16_t, 5>{3, 13, 100, 160, 5}));
    EXPECT_EQ(m->Structures[1].Health, 128);
    EXPECT_EQ(m->Structures[1].Type, 17);
    EXPECT_EQ(m->GenericStructures[1].Owner, 4);
    EXPECT_EQ(m->GenericStructures[1].Type, 14);

    // A second undo has nothing left to take back.
    EXPECT_EQ(Undo(*m), UndoResult::Done);
    EXPECT_EQ(CountsOf(*m), CountsOf(*before));
}

// Every case starts from two entries per list, so the one count that is not 2 marks the list
// touched.
INSTANTIATE_TEST_SUITE_P(
    Undo, UndoAction,
    ::testing::ValuesIn(std::vector<UndoActionCase>{
        {"spice placed",
         placed([](ScenarioModel& m) { m.SpiceFields.Append({7}); }, 1),
         {3, 2, 2, 2, 2}},
        {"bloom placed",
         placed([](ScenarioModel& m) { m.Blooms.Append({7}); }, 2),
         {2, 3, 2, 2, 2}},
        {"unit placed",
         placed(
             [](ScenarioModel& m) {
                 m.Units.Append({0, 9, 256, 7, 64, 3});
             },
             3),
         {2, 2, 3, 2, 2}},
        {"wall placed",
         placed(
             [](ScenarioModel& m) {
                 m.GenericStructures.Append({7, 0, 14});
             },
             4),
         {2, 2, 2, 3, 2}},
        {"concrete4 placed",
         placed(
             [](ScenarioModel& m) {
                 // Four single entries at 7 + 0, 1, 64 and 65, so the count goes from 2 to 6 and
                 // one undo has to drop four.
                 for (const std::uint16_t p : {7, 8, 71, 72})
                     m.GenericStructures.Append({p, 0, 0});
             },
             5),
         {2, 2, 2, 6, 2}},
        {"building placed",
         placed(
             [](ScenarioModel& m) {
                 m.Structures.Append({0, 9, 256, 7});
             },
             6),
         {2, 2, 2, 2, 3}},
        {"spice deleted", deleted(ObjectKind::SpiceField), {1, 2, 2, 2, 2}},
        {"bloom deleted", deleted(ObjectKind::Bloom), {2, 1, 2, 2, 2}},
        {"unit deleted", deleted(ObjectKind::Unit), {2, 2, 1, 2, 2}},
        {"slab deleted", deleted(ObjectKind::GenericStructure), {2, 2, 2, 1, 2}},
        {"building deleted", deleted(ObjectKind::Structure), {2, 2, 2, 2, 1}},
    }),
    test::ByCaseName());

TEST(Undo, RestoredEntriesComeBackLastWithTheirValues) {
    auto m = ScenarioModel::Create();
    m->Units.Append({0, 2, 10, 100, 0, 0});
    m->Units.Append({1, 9, 20, 101, 96, 7});
    m->Units.Append({2, 13, 30, 102, 224, 11});
    // The other two units move up to indices 0 and 1, which leaves index 2 for the restored one.
    ASSERT_TRUE(DeleteObject(*m, {ObjectKind::Unit, 0}));
    ASSERT_EQ(Undo(*m), UndoResult::Done);
    ASSERT_EQ(m->Units.Count(), 3);
    EXPECT_EQ(m->Units[0].Position, 101);
    EXPECT_EQ(m->Units[1].Position, 102);
    const UnitEntry back = m->Units[2];
    EXPECT_EQ((std::array{back.Owner, back.Type, back.Health, back.Position, back.Bearing,
                          back.Behaviour}),
              (std::array<std::uint16_t, 6>{0, 2, 10, 100, 0, 0}));
}

TEST(Undo, APlacementRecordFromAnEarlierScenarioNeverUnderflows) {
    auto m = ScenarioModel::Create();
    for (const std::uint16_t p : {1, 2, 65, 66})
        m->GenericStructures.Append({p, 0, 0});
    // Undoing this action drops four entries, but only two will be there. Removal has to stop at
    // zero, as a count going below it would wrap or reach outside the list.
    m->Undo.Action = ActionConcrete4Placed;
    // A load brought a smaller list since.
    m->ClearLists();
    m->GenericStructures.Append({500, 0, 0});
    m->GenericStructures.Append({501, 0, 0});
    EXPECT_EQ(Undo(*m), UndoResult::Done);
    EXPECT_EQ(m->GenericStructures.Count(), 0);

    // The same with an empty list: there is nothing to drop, yet the undo reports Done and clears
    // the record.
    m->Undo.Action = ActionUnitPlaced;
    EXPECT_EQ(Undo(*m), UndoResult::Done);
    EXPECT_EQ(m->Units.Count(), 0);
    EXPECT_EQ(m->Undo.Action, ActionNone);
}

TEST(Undo, RestoringIntoAFullListIsRefusedAndKeepsTheRecord) {
    auto m = ScenarioModel::Create();
    m->Blooms.Append({42});
    ASSERT_TRUE(DeleteObject(*m, {ObjectKind::Bloom, 0}));
    // Append returns false once the list holds 65535 entries, which ends the loop.
    while (m->Blooms.Append({1})) {
    }
    ASSERT_EQ(m->Blooms.Count(), 65535);
    EXPECT_EQ(Undo(*m), UndoResult::ListFull);
    EXPECT_EQ(m->Blooms.Count(), 65535);
    // A refused undo must keep the record, or the deleted bloom would be lost for good. Once a
    // place is free, the same undo succeeds.
    EXPECT_EQ(m->Undo.Action, ActionBloomDeleted);
    EXPECT_EQ(m->Undo.Position, 42);

    m->Blooms.Remove(0);
    EXPECT_EQ(Undo(*m), UndoResult::Done);
    EXPECT_EQ(m->Blooms.Count(), 65535);
    EXPECT_EQ(m->Blooms[65534].Position, 42);
}

}  // namespace
}  // namespace zarnith

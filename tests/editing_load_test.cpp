/*
 * Drives ApplyTool, DeleteObject, QuickDelete and Undo on a ScenarioModel with random input and
 * repeats each accepted change on a Shadow held by the fixture. A step calls the model first,
 * judges its answer by sizes, tags or the remembered undo action, then changes the shadow and
 * returns the index from which entries should be compared. The test body runs rounds of many steps
 * on short lists, then fills one list to or near its capacity, steps on there, compares everything
 * and shrinks the lists again. One random engine feeds the terrain, the steps, the fills and even
 * the spot checks, so adding or removing a single draw changes the whole walk after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "editing/Objects.h"
#include "editing/Placement.h"
#include "editing/Undo.h"
#include "model/Vocabulary.h"

// A long random run of editing steps through the pure editing layer, checked
// against a plain std::vector copy of every map list that the test keeps
// itself: each placement, deletion and undo must change exactly the entries
// it names, all columns of a list together, and no count may pass its
// capacity or wrap.

namespace zarnith {
namespace {

constexpr int UnitTypes = static_cast<int>(std::size(UnitNames));
constexpr int StructureTypes = static_cast<int>(std::size(StructureNames));
// Taken from UnitList but used as the limit of all five lists, so the full-list expectations hold
// only while the lists share one capacity.
constexpr std::size_t MapCapacity = UnitList::Capacity;

// Walks the member pointers in the layout's Fields, so an entry member that is not listed there is
// not compared.
template <typename Entry>
bool Same(const Entry& a, const Entry& b) {
    for (const auto field : ColumnLayout<Entry>::Fields)
        if (a.*field != b.*field)
            return false;
    return true;
}

// Returns an AssertionResult rather than a bool so that a failure names the entry index.
template <typename Entry, std::size_t Room>
::testing::AssertionResult SameAt(const ColumnList<Entry, Room>& list,
                                  const std::vector<Entry>& shadow, std::size_t i) {
    // An index past the shadow's end counts as a match, because a difference in length is reported
    // by the count checks and not here.
    if (i >= shadow.size())
        return ::testing::AssertionSuccess();
    if (Same(list[i], shadow[i]))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "entry " << i << " differs";
}

// The model's five map lists as the test expects them.
struct Shadow {
    std::vector<UnitEntry> Units;
    std::vector<GenericStructureEntry> Generic;
    std::vector<StructureEntry> Structures;
    std::vector<CellEntry> Spice;
    std::vector<CellEntry> Blooms;

    // What the last change that undo can take back was, as the test saw it.
    UndoAction Action = ActionNone;
    // Holds meaning only while Action is one of the deletions. A placement changes Action and
    // leaves the old record here unread.
    UndoRecord Taken;
};

class EditingUnderLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The shadow starts with empty lists and ActionNone, so a created model has to start the
        // same way or the first steps already fail.
        model = ScenarioModel::Create();
        // Every terrain value, those past 3 included, so that every rule says yes and no.
        std::vector<std::uint8_t> terrain(CellCount);
        for (auto& t : terrain)
            t = static_cast<std::uint8_t>(random() % 6);
        model->Terrain.Assign(terrain.data());
    }

    // The result is unsigned, so callers that want a range starting below zero cast to int before
    // subtracting: 0u - 1 would give 4294967295, while static_cast<int>(0u) - 1 gives -1.
    std::uint32_t random() { return engine(); }
    int randomCell() { return static_cast<int>(random() % CellCount); }

    // Counts match and the entries a step may have touched are as expected.
    void checkCounts() {
        ASSERT_EQ(model->Units.Count(), shadow.Units.size());
        ASSERT_EQ(model->GenericStructures.Count(), shadow.Generic.size());
        ASSERT_EQ(model->Structures.Count(), shadow.Structures.size());
        ASSERT_EQ(model->SpiceFields.Count(), shadow.Spice.size());
        ASSERT_EQ(model->Blooms.Count(), shadow.Blooms.size());
    }

    template <typename Entry, std::size_t Room>
    void checkAround(const ColumnList<Entry, Room>& list, const std::vector<Entry>& expected,
                     std::size_t from) {
        // Four entries from the touched index cover the largest single change, a Concrete4
        // placement that appends four. After a deletion at index i they are the entries that moved
        // down into the gap. With from = 10 and 12 expected entries, indexes 10 and 11 are
        // compared.
        for (std::size_t i = from; i < std::min(from + 4, expected.size()); ++i)
            ASSERT_TRUE(SameAt(list, expected, i));
        if (!expected.empty()) {
            // A deletion shifts the whole tail, so the last entry shows whether the shift reached
            // the end. The random pick below samples the part in front of the touched index too.
            ASSERT_TRUE(SameAt(list, expected, expected.size() - 1));
            ASSERT_TRUE(SameAt(list, expected, random() % expected.size()));
        }
    }

    // Runs after each step, so it costs a handful of comparisons per list whatever the length. The
    // same index is applied to all five lists, which also catches a step that disturbed a list it
    // had no business with.
    void checkCheap(std::size_t touched) {
        checkCounts();
        checkAround(model->Units, shadow.Units, touched);
        checkAround(model->GenericStructures, shadow.Generic, touched);
        checkAround(model->Structures, shadow.Structures, touched);
        checkAround(model->SpiceFields, shadow.Spice, touched);
        checkAround(model->Blooms, shadow.Blooms, touched);
    }

    template <typename Entry, std::size_t Room>
    void checkWhole(const ColumnList<Entry, Room>& list, const std::vector<Entry>& expected) {
        // The count comes first because ASSERT_EQ leaves the function on a mismatch, so the loop
        // below does not index the list past its own count.
        ASSERT_EQ(list.Count(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(SameAt(list, expected, i));
    }

    void checkAll() {
        checkWhole(model->Units, shadow.Units);
        checkWhole(model->GenericStructures, shadow.Generic);
        checkWhole(model->Structures, shadow.Structures);
        checkWhole(model->SpiceFields, shadow.Spice);
        checkWhole(model->Blooms, shadow.Blooms);
    }

    // Fills one list straight to a few entries short of (or at) its capacity.
    void fillNearCapacity(int list) { fillTo(list, MapCapacity - random() % 6); }

    // Fills a list to exactly its capacity with an entry taken out just
    // before, so that an undo finds no room for it.
    void fillAfterDeletion(int list) {
        // Same order as the case numbers in fillTo, 0 for units up to 4 for blooms. The two must
        // change together, or the deletion would hit a different list from the one being filled.
        static constexpr ObjectKind kinds[] = {ObjectKind::Unit, ObjectKind::GenericStructure,
                                               ObjectKind::Structure, ObjectKind::SpiceField,
                                               ObjectKind::Bloom};
        fillTo(list, MapCapacity);
        // Any index below MapCapacity names an existing entry here, because the list has just been
        // filled to that size.
        const ObjectTag tag{kinds[list], static_cast<std::uint16_t>(random() % MapCapacity)};
        ASSERT_TRUE(DeleteObject(*model, tag));
        shadowDelete(tag);
        fillTo(list, MapCapacity);
        // With a deletion pending, undo() returns the list's size before the attempt, so
        // MapCapacity confirms that the list was full. Its restore branch then expects ListFull
        // and keeps the deletion pending, so later steps can meet the refusal again.
        ASSERT_EQ(undo(), MapCapacity);
    }

    // Appends straight to the model, past the placement rules and without touching shadow.Action.
    // An undo that was pending before the fill is still pending after it. A list already at or
    // above the target is left as it is.
    void fillTo(int list, std::size_t target) {
        const auto position = [this] { return static_cast<std::uint16_t>(randomCell()); };
        switch (list) {
            case 0:
                while (shadow.Units.size() < target) {
                    // The columns vary far more than in units made by place(), which all get the
                    // same health, bearing and behaviour. A column that fails to move along with
                    // the others in a deletion therefore shows up as a difference.
                    const UnitEntry unit{static_cast<std::uint16_t>(random() % 8),
                                         static_cast<std::uint16_t>(random() % 30),
                                         static_cast<std::uint16_t>(random()),
                                         position(),
                                         static_cast<std::uint16_t>(random() % 300),
                                         static_cast<std::uint16_t>(random() % 16)};
                    ASSERT_TRUE(model->Units.Append(unit));
                    shadow.Units.push_back(unit);
                }
                break;
            case 1:
                while (shadow.Generic.size() < target) {
                    const GenericStructureEntry slab{
                        position(), static_cast<std::uint16_t>(random() % 6),
                        random() % 2 ? std::uint16_t{0} : std::uint16_t{14}};
                    ASSERT_TRUE(model->GenericStructures.Append(slab));
                    shadow.Generic.push_back(slab);
                }
                break;
            case 2:
                while (shadow.Structures.size() < target) {
                    const StructureEntry building{static_cast<std::uint16_t>(random() % 6),
                                                  static_cast<std::uint16_t>(random() % 22), 256,
                                                  position()};
                    ASSERT_TRUE(model->Structures.Append(building));
                    shadow.Structures.push_back(building);
                }
                break;
            case 3:
                while (shadow.Spice.size() < target) {
                    const CellEntry field{position()};
                    ASSERT_TRUE(model->SpiceFields.Append(field));
                    shadow.Spice.push_back(field);
                }
                break;
            default:
                while (shadow.Blooms.size() < target) {
                    const CellEntry bloom{position()};
                    ASSERT_TRUE(model->Blooms.Append(bloom));
                    shadow.Blooms.push_back(bloom);
                }
                break;
        }
    }

    // Drops a full list back to a size at which the placement rules are cheap.
    void shrink() {
        // One random length from 0 to 399 serves all lists, and shorter lists are left alone. The
        // pending undo is not reset, so undoing a placement afterwards takes off whatever entry is
        // now last, or nothing if the list is empty.
        const std::size_t keep = random() % 400;
        if (shadow.Units.size() > keep) {
            model->Units.DropLast(shadow.Units.size() - keep);
            shadow.Units.resize(keep);
        }
        if (shadow.Generic.size() > keep) {
            model->GenericStructures.DropLast(shadow.Generic.size() - keep);
            shadow.Generic.resize(keep);
        }
        if (shadow.Structures.size() > keep) {
            model->Structures.DropLast(shadow.Structures.size() - keep);
            shadow.Structures.resize(keep);
        }
        if (shadow.Spice.size() > keep) {
            model->SpiceFields.DropLast(shadow.Spice.size() - keep);
            shadow.Spice.resize(keep);
        }
        if (shadow.Blooms.size() > keep) {
            model->Blooms.DropLast(shadow.Blooms.size() - keep);
            shadow.Blooms.resize(keep);
        }
    }

    // One placement with a random tool, owner and type (some outside their lists).
    std::size_t place() {
        // Gives -1 to 4, so a value below the tool numbers is tried as well. The choices below run
        // in the same way from -1 to one past the last valid index.
        const int tool = static_cast<int>(random() % 6) - 1;
        model->EditTool = tool;
        model->CanPlaceAnywhere = random() % 3 == 0;
        const PaletteChoice choice{static_cast<int>(random() % (UnitTypes + 2)) - 1,
                                   static_cast<int>(random() % (StructureTypes + 2)) - 1,
                                   static_cast<int>(random() % (HouseCount + 2)) - 1};
        // About one call in fifty passes no cell at all. The others range from -32 to CellCount +
        // 31, which crosses both ends of the map.
        std::optional<int> cell;
        if (random() % 50 != 0)
            cell = static_cast<int>(random() % (CellCount + 64)) - 32;
        // The settings and list sizes are copied before ApplyTool because the checks after it need
        // the state the tool started from.
        const BasicSettings basic = model->Basic;
        const std::size_t units = shadow.Units.size(), generic = shadow.Generic.size(),
                          structures = shadow.Structures.size(), spice = shadow.Spice.size(),
                          blooms = shadow.Blooms.size();

        const PlacementResult result = ApplyTool(*model, choice, cell);
        using Outcome = PlacementResult::Outcome;
        const bool onMap = cell && OnMap(*cell);
        const auto position = static_cast<std::uint16_t>(onMap ? *cell : 0);
        // An owner of -1 becomes 65535 here. The value is used only once the model has reported
        // Placed.
        const auto owner = static_cast<std::uint16_t>(choice.Owner);

        // Setting a position leaves shadow.Action alone, so an earlier placement or deletion stays
        // the one that the next undo takes back.
        if (result.Result == Outcome::PositionSet) {
            EXPECT_TRUE(onMap);
            EXPECT_EQ(tool == ToolCursorPos ? model->Basic.CursorPos : model->Basic.TacticalPos,
                      position);
            return 0;
        }
        // From here on the result is not PositionSet, so neither stored position may have moved,
        // whatever the tool was.
        EXPECT_EQ(model->Basic.CursorPos, basic.CursorPos);
        EXPECT_EQ(model->Basic.TacticalPos, basic.TacticalPos);
        if (!onMap) {
            EXPECT_EQ(result.Result, Outcome::Nothing);
        }
        if (result.Result == Outcome::ListFull) {
            // The size that counts as full depends on what was being placed. Concrete4 needs four
            // free entries: at MapCapacity - 4 it still fits, at MapCapacity - 3 it must be
            // refused although a single slab would go in. The near-capacity fill stops 0 to 5
            // entries short, so it can land on either side of that limit.
            const bool full =
                tool == ToolUnit                             ? units == MapCapacity
                : tool == ToolSpiceField                     ? spice == MapCapacity
                : tool == ToolBloom                          ? blooms == MapCapacity
                : choice.StructureType == StructureConcrete4 ? generic + 4 > MapCapacity
                : choice.StructureType == StructureConcrete || choice.StructureType == StructureWall
                    ? generic == MapCapacity
                    : structures == MapCapacity;
            EXPECT_TRUE(full) << "a list with room said it was full";
            ++fullPlacements;
        }
        // A refused placement returns before the shadow changes. If the model had altered its list
        // or its undo state all the same, the count check or a later undo would show it.
        if (result.Result != Outcome::Placed)
            return 0;

        switch (tool) {
            case ToolSpiceField:
                EXPECT_LT(spice, MapCapacity);
                shadow.Spice.push_back({position});
                shadow.Action = ActionSpicePlaced;
                return spice;
            case ToolBloom:
                EXPECT_LT(blooms, MapCapacity);
                shadow.Blooms.push_back({position});
                shadow.Action = ActionBloomPlaced;
                return blooms;
            case ToolUnit:
                EXPECT_LT(units, MapCapacity);
                // Braced in column order: owner, type, health, position, bearing, behaviour. The
                // constants are the values a newly placed unit is expected to carry.
                shadow.Units.push_back({owner, static_cast<std::uint16_t>(choice.UnitType), 256,
                                        position, 64, DefaultUnitBehaviour});
                shadow.Action = ActionUnitPlaced;
                return units;
            case ToolStructure:
                if (choice.StructureType == StructureConcrete4) {
                    EXPECT_LE(generic + 4, MapCapacity);
                    // One Concrete4 becomes four separate StructureConcrete entries for a two by
                    // two block: the cell, its right neighbour, and the two cells one row down.
                    // The order matters, since entries are compared by index.
                    for (const int d : {0, 1, MapColumns, MapColumns + 1})
                        shadow.Generic.push_back(
                            {static_cast<std::uint16_t>(position + d), owner, StructureConcrete});
                    shadow.Action = ActionConcrete4Placed;
                    return generic;
                }
                if (choice.StructureType == StructureConcrete ||
                    choice.StructureType == StructureWall) {
                    EXPECT_LT(generic, MapCapacity);
                    shadow.Generic.push_back(
                        {position, owner, static_cast<std::uint16_t>(choice.StructureType)});
                    shadow.Action = ActionGenericPlaced;
                    return generic;
                }
                EXPECT_LT(structures, MapCapacity);
                shadow.Structures.push_back(
                    {owner, static_cast<std::uint16_t>(choice.StructureType), 256, position});
                shadow.Action = ActionStructurePlaced;
                return structures;
            default:
                ADD_FAILURE() << "tool " << tool << " placed something";
                return 0;
        }
    }

    // Removes the entry the tag names from the shadow and remembers it for undo.
    void shadowDelete(const ObjectTag& tag) {
        // The index must already be known to exist, because vector::erase on a position past the
        // end is undefined.
        const std::size_t i = tag.Index;
        UndoRecord& taken = shadow.Taken;
        switch (tag.Kind) {
            case ObjectKind::Unit: {
                const UnitEntry u = shadow.Units[i];
                // UndoRecord starts position, type, owner, which differs from the column order of
                // the entries. Most members are plain 16-bit numbers, so a swapped pair would
                // compile without complaint and restore the wrong values.
                taken = {u.Position, u.Type, u.Owner, u.Health, u.Behaviour, u.Bearing};
                shadow.Units.erase(shadow.Units.begin() + static_cast<std::ptrdiff_t>(i));
                shadow.Action = ActionUnitDeleted;
                break;
            }
            case ObjectKind::GenericStructure: {
                const GenericStructureEntry g = shadow.Generic[i];
                taken = {g.Position, g.Type, g.Owner, 0, 0, 0};
                shadow.Generic.erase(shadow.Generic.begin() + static_cast<std::ptrdiff_t>(i));
                shadow.Action = ActionGenericDeleted;
                break;
            }
            case ObjectKind::Structure: {
                const StructureEntry s = shadow.Structures[i];
                taken = {s.Position, s.Type, s.Owner, s.Health, 0, 0};
                shadow.Structures.erase(shadow.Structures.begin() + static_cast<std::ptrdiff_t>(i));
                shadow.Action = ActionStructureDeleted;
                break;
            }
            case ObjectKind::SpiceField:
                // Copied out before the erase, which moves the following entry into this slot. The
                // members not named in the braces fall back to their defaults.
                taken = {shadow.Spice[i].Position};
                shadow.Spice.erase(shadow.Spice.begin() + static_cast<std::ptrdiff_t>(i));
                shadow.Action = ActionSpiceDeleted;
                break;
            case ObjectKind::Bloom:
                taken = {shadow.Blooms[i].Position};
                shadow.Blooms.erase(shadow.Blooms.begin() + static_cast<std::ptrdiff_t>(i));
                shadow.Action = ActionBloomDeleted;
                break;
        }
    }

    std::size_t sizeOf(ObjectKind kind) const {
        switch (kind) {
            case ObjectKind::Unit:
                return shadow.Units.size();
            case ObjectKind::GenericStructure:
                return shadow.Generic.size();
            case ObjectKind::Structure:
                return shadow.Structures.size();
            case ObjectKind::SpiceField:
                return shadow.Spice.size();
            case ObjectKind::Bloom:
                return shadow.Blooms.size();
        }
        return 0;
    }

    std::size_t deleteByTag() {
        static constexpr ObjectKind kinds[] = {ObjectKind::Unit, ObjectKind::GenericStructure,
                                               ObjectKind::Structure, ObjectKind::SpiceField,
                                               ObjectKind::Bloom};
        const ObjectKind kind = kinds[random() % 5];
        const std::size_t size = sizeOf(kind);
        // Now and then an index one past the end, or far past it.
        const std::size_t index = random() % 10 == 0 ? size + random() % 3 * 1000
                                  : size == 0        ? 0
                                                     : random() % size;
        // Clamped before the cast so that a large index cannot wrap round to an existing entry:
        // 67000 cast to 16 bits would be 1464. Whether the entry exists is then judged from the
        // index that the tag really carries.
        const ObjectTag tag{kind, static_cast<std::uint16_t>(std::min<std::size_t>(index, 65535))};
        const bool exists = tag.Index < size;
        EXPECT_EQ(DeleteObject(*model, tag), exists);
        if (exists)
            shadowDelete(tag);
        return exists ? tag.Index : 0;
    }

    std::size_t quickDelete() {
        const int cell = randomCell();
        // Read before the deletion, since afterwards the cell's first object is gone. QuickDelete
        // is expected to remove the front row of this list and nothing else.
        const std::vector<CellObject> rows = ObjectsOnCell(*model, cell);
        EXPECT_EQ(QuickDelete(*model, cell), !rows.empty());
        if (rows.empty())
            return 0;
        shadowDelete(rows.front().Tag);
        return rows.front().Tag.Index;
    }

    // Undo, checked against what the test itself recorded.
    std::size_t undo() {
        // The model acts first, and the switch below works out from shadow.Action alone what
        // should have happened. The model's own record is not used as a source, only compared.
        const UndoResult result = Undo(*model);
        refusedUndos += result == UndoResult::ListFull;
        const UndoRecord& t = shadow.Taken;
        // Takes entries off the end without asking what they are, because a fill or a shrink may
        // have come since the placement. The length is clamped: undoing a Concrete4 with two
        // entries left removes those two.
        const auto drop = [](auto& list, std::size_t n) {
            list.resize(list.size() - std::min(n, list.size()));
        };
        // A restored entry goes to the end and not back to its old index: deleting B from A, B, C
        // and undoing it gives A, C, B. When the list is full nothing is added, and the action
        // must stay pending so that a later undo can still bring the entry back.
        const auto restore = [&](auto& list, const auto& entry) {
            if (list.size() == MapCapacity) {
                EXPECT_EQ(result, UndoResult::ListFull);
                EXPECT_EQ(model->Undo.Action, shadow.Action);
                return false;
            }
            list.push_back(entry);
            return true;
        };
        bool done = true;
        // Past the end of the list after an undone placement, so the check from the touched index
        // compares nothing and the last and random entries do the work. The deletion cases replace
        // it with the index at which the entry comes back.
        std::size_t touched = MapCapacity;
        switch (shadow.Action) {
            case ActionSpicePlaced:
                drop(shadow.Spice, 1);
                break;
            case ActionBloomPlaced:
                drop(shadow.Blooms, 1);
                break;
            case ActionUnitPlaced:
                drop(shadow.Units, 1);
                break;
            case ActionGenericPlaced:
                drop(shadow.Generic, 1);
                break;
            case ActionConcrete4Placed:
                drop(shadow.Generic, 4);
                break;
            case ActionStructurePlaced:
                drop(shadow.Structures, 1);
                break;
            case ActionSpiceDeleted:
                touched = shadow.Spice.size();
                done = restore(shadow.Spice, CellEntry{t.Position});
                break;
            case ActionBloomDeleted:
                touched = shadow.Blooms.size();
                done = restore(shadow.Blooms, CellEntry{t.Position});
                break;
            case ActionUnitDeleted:
                touched = shadow.Units.size();
                done = restore(shadow.Units, UnitEntry{t.Owner, t.Type, t.Health, t.Position,
                                                       t.Bearing, t.Behaviour});
                break;
            case ActionGenericDeleted:
                touched = shadow.Generic.size();
                done = restore(shadow.Generic, GenericStructureEntry{t.Position, t.Owner, t.Type});
                break;
            case ActionStructureDeleted:
                touched = shadow.Structures.size();
                done = restore(shadow.Structures,
                               StructureEntry{t.Owner, t.Type, t.Health, t.Position});
                break;
            default:
                break;
        }
        // This also covers an undo with nothing pending, which must report Done and change
        // nothing. Undo goes back one step only, so a second call in a row lands here with
        // ActionNone.
        if (done) {
            EXPECT_EQ(result, UndoResult::Done);
            EXPECT_EQ(model->Undo.Action, ActionNone);
            shadow.Action = ActionNone;
        }
        return touched;
    }

    // Weights out of 100: 55 placements, 15 deletions by tag, 10 by cell and 20 undos. The steps
    // return 0 where nothing was touched, which simply makes the following check look at the start
    // of the lists.
    std::size_t step() {
        const std::uint32_t roll = random() % 100;
        if (roll < 55)
            return place();
        if (roll < 70)
            return deleteByTag();
        if (roll < 80)
            return quickDelete();
        return undo();
    }

    std::unique_ptr<ScenarioModel> model;
    Shadow shadow;
    int fullPlacements = 0;
    int refusedUndos = 0;
    // A fixed seed makes a failure repeatable at the same step number. The draws inside braces
    // keep their order too, since a braced list is evaluated from left to right.
    std::mt19937 engine{20240611};
};

TEST_F(EditingUnderLoad, ARandomRunKeepsEveryListWholeAndUndoExact) {
    // 25 rounds of 3800 + 250 steps make 101250, just above the 100000 demanded at the end.
    // Lowering one of these numbers needs another raised.
    constexpr int Rounds = 25;
    constexpr int LightSteps = 3800;
    constexpr int FullSteps = 250;
    constexpr int FullPlacementsFirst = 20;
    int steps = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        for (int s = 0; s < LightSteps; ++s, ++steps) {
            const std::size_t touched = step();
            // ASSERT macros can only return from void functions, so the step functions, which
            // return an index, use EXPECT. This line stops on fatal failures from the checks, and
            // the HasFailure test below stops on failed expectations, before a shadow that no
            // longer agrees with the model causes a flood of further errors.
            ASSERT_NO_FATAL_FAILURE(checkCheap(touched)) << "step " << steps;
            if (::testing::Test::HasFailure())
                return;
            // Step 0 of a round compares everything soon after the previous round's shrink, so a
            // wrong DropLast is found there. The remaining whole checks bound how long a change
            // outside the sampled entries can go unnoticed.
            if (s % 500 == 0) {
                ASSERT_NO_FATAL_FAILURE(checkAll());
            }
        }
        // One list pushed up to its capacity, so that the full-list paths run.
        if (round % 2) {
            // Odd rounds come here and even ones to the other branch, while round % 5 picks the
            // list. Rounds 1, 3, 5, 7, 9 take lists 1, 3, 0, 2, 4 and rounds 0, 2, 4, 6, 8 take 0,
            // 2, 4, 1, 3, so ten rounds give each list both treatments.
            ASSERT_NO_FATAL_FAILURE(fillNearCapacity(round % 5));
        } else {
            ASSERT_NO_FATAL_FAILURE(fillAfterDeletion(round % 5));
        }
        // Placements come first, while the list is still full, so that the
        // full-list paths run whatever turns the walk took before.
        for (int s = 0; s < FullSteps; ++s, ++steps) {
            const std::size_t touched = s < FullPlacementsFirst ? place() : step();
            ASSERT_NO_FATAL_FAILURE(checkCheap(touched)) << "step " << steps;
            if (::testing::Test::HasFailure())
                return;
        }
        // Has to run before shrink(), which cuts off the very entries near the capacity that the
        // last steps worked on.
        ASSERT_NO_FATAL_FAILURE(checkAll());
        shrink();
    }
    EXPECT_GE(steps, 100000);
    // The full-list paths did run.
    EXPECT_GT(fullPlacements, 0);
    // Each even round forces at least one refused undo through fillAfterDeletion, so this does not
    // hang on the luck of the walk.
    EXPECT_GT(refusedUndos, 0);
}

}  // namespace
}  // namespace zarnith

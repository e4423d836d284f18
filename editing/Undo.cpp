/*
 * Deletes an object so that it can come back, and reverses the change last recorded in model.Undo.
 * Both functions go through the UndoKinds table, which ties each object kind to its list, its two
 * actions and the fields to save. There is one record, not a history, so a new deletion overwrites
 * the one before.
 */
#include "editing/Undo.h"

#include <tuple>

namespace zarnith {

namespace {

// One kind of undoable change: its list, its two actions, and which fields
// of a deleted entry the record keeps and how the entry comes back from them.
template <typename List, typename Entry>
struct UndoKind {
    ObjectKind Kind;
    // A pointer to member names the list without a model, so the table can be constexpr and serve
    // whichever model is passed in.
    List ScenarioData::*Where;
    UndoAction Placed;
    UndoAction Deleted;
    // Keep and Back must cover the same fields: one that Keep misses comes back with whatever the
    // record held before.
    void (*Keep)(UndoRecord&, const Entry&);
    Entry (*Back)(const UndoRecord&);
};

constexpr UndoKind<SpiceFieldList, CellEntry> SpiceUndo{
    ObjectKind::SpiceField,
    &ScenarioData::SpiceFields,
    ActionSpicePlaced,
    ActionSpiceDeleted,
    [](UndoRecord& undo, const CellEntry& field) { undo.Position = field.Position; },
    [](const UndoRecord& undo) { return CellEntry{undo.Position}; }};

constexpr UndoKind<BloomList, CellEntry> BloomUndo{
    ObjectKind::Bloom,
    &ScenarioData::Blooms,
    ActionBloomPlaced,
    ActionBloomDeleted,
    [](UndoRecord& undo, const CellEntry& bloom) { undo.Position = bloom.Position; },
    [](const UndoRecord& undo) { return CellEntry{undo.Position}; }};

constexpr UndoKind<UnitList, UnitEntry> UnitUndo{ObjectKind::Unit,
                                                 &ScenarioData::Units,
                                                 ActionUnitPlaced,
                                                 ActionUnitDeleted,
                                                 [](UndoRecord& undo, const UnitEntry& unit) {
                                                     undo.Position = unit.Position;
                                                     undo.Type = unit.Type;
                                                     undo.Owner = unit.Owner;
                                                     undo.Health = unit.Health;
                                                     undo.Behaviour = unit.Behaviour;
                                                     undo.Bearing = unit.Bearing;
                                                 },
                                                 [](const UndoRecord& undo) {
                                                     // The values are matched by position, not by name,
                                                     // and their order differs from that in Keep. A new
                                                     // or moved member of the entry must be followed
                                                     // here.
                                                     return UnitEntry{undo.Owner,   undo.Type,
                                                                      undo.Health,  undo.Position,
                                                                      undo.Bearing, undo.Behaviour};
                                                 }};

constexpr UndoKind<GenericStructureList, GenericStructureEntry> GenericUndo{
    ObjectKind::GenericStructure,
    &ScenarioData::GenericStructures,
    ActionGenericPlaced,
    ActionGenericDeleted,
    [](UndoRecord& undo, const GenericStructureEntry& slab) {
        undo.Position = slab.Position;
        undo.Type = slab.Type;
        undo.Owner = slab.Owner;
    },
    [](const UndoRecord& undo) {
        return GenericStructureEntry{undo.Position, undo.Owner, undo.Type};
    }};

constexpr UndoKind<StructureList, StructureEntry> StructureUndo{
    ObjectKind::Structure,
    &ScenarioData::Structures,
    ActionStructurePlaced,
    ActionStructureDeleted,
    [](UndoRecord& undo, const StructureEntry& building) {
        undo.Position = building.Position;
        undo.Type = building.Type;
        undo.Owner = building.Owner;
        undo.Health = building.Health;
    },
    [](const UndoRecord& undo) {
        return StructureEntry{undo.Owner, undo.Type, undo.Health, undo.Position};
    }};

// A tuple, because each kind has its own list and entry types. A kind left out of it can be
// neither deleted nor undone here.
constexpr auto UndoKinds = std::tuple{SpiceUndo, BloomUndo, UnitUndo, GenericUndo, StructureUndo};

// Runs the step on every kind; true when one of them answered true.
template <typename Step>
bool AnyKind(Step&& step) {
    // The fold stops at the first kind that answers true, so at most one kind acts on a call.
    return std::apply([&](const auto&... kind) { return (step(kind) || ...); }, UndoKinds);
}

}  // namespace

// Returns false and leaves the model and its undo record untouched when the index is past the end
// or the kind is not in the table.
bool RemoveUndoably(ScenarioModel& model, ObjectKind kind, std::size_t index) {
    return AnyKind([&](const auto& undoKind) {
        auto& list = model.*undoKind.Where;
        if (undoKind.Kind != kind || index >= list.Count())
            return false;
        // The entry must be saved before Remove, which takes it out of the list.
        undoKind.Keep(model.Undo, list[index]);
        model.Undo.Action = undoKind.Deleted;
        list.Remove(index);
        return true;
    });
}

UndoResult Undo(ScenarioModel& model) {
    const UndoRecord& undo = model.Undo;
    // A deleted entry comes back at the end of its list; Append refuses a full list.
    bool restored = true;
    // This action stands for four entries placed at once, which go together. It belongs to no
    // UndoKind, so it is handled apart from the table.
    if (undo.Action == ActionConcrete4Placed)
        model.GenericStructures.DropLast(4);
    // The return value is ignored: it tells only that a kind matched, while `restored` tells
    // whether the entry fitted. If nothing matches, as with ActionNone, no list changes and the
    // result is Done.
    AnyKind([&](const auto& undoKind) {
        auto& list = model.*undoKind.Where;
        if (undo.Action == undoKind.Placed)
            list.DropLast(1);
        else if (undo.Action == undoKind.Deleted)
            restored = list.Append(undoKind.Back(undo));
        else
            return false;
        return true;
    });
    // Leaves before the action is cleared, so the deleted entry stays in the record and Undo can
    // be tried again.
    if (!restored)
        return UndoResult::ListFull;
    // Cleared so that a second Undo does not drop or restore another entry.
    model.Undo.Action = ActionNone;
    return UndoResult::Done;
}

}  // namespace zarnith

#include "Undo.h"

namespace zarnith {

UndoResult Undo(ScenarioModel& model) {
    const UndoRecord& undo = model.Undo;
    // A deleted entry comes back at the end of its list; Append refuses a full list.
    bool restored = true;
    switch (undo.Action) {
        case ActionSpicePlaced:
            model.SpiceFields.DropLast(1);
            break;
        case ActionBloomPlaced:
            model.Blooms.DropLast(1);
            break;
        case ActionUnitPlaced:
            model.Units.DropLast(1);
            break;
        case ActionGenericPlaced:
            model.GenericStructures.DropLast(1);
            break;
        case ActionConcrete4Placed:
            model.GenericStructures.DropLast(4);
            break;
        case ActionStructurePlaced:
            model.Structures.DropLast(1);
            break;
        case ActionSpiceDeleted:
            restored = model.SpiceFields.Append(CellEntry{undo.Position});
            break;
        case ActionBloomDeleted:
            restored = model.Blooms.Append(CellEntry{undo.Position});
            break;
        case ActionUnitDeleted:
            restored = model.Units.Append(UnitEntry{undo.Owner, undo.Type, undo.Health,
                                                    undo.Position, undo.Bearing, undo.Behaviour});
            break;
        case ActionGenericDeleted:
            restored = model.GenericStructures.Append(
                GenericStructureEntry{undo.Position, undo.Owner, undo.Type});
            break;
        case ActionStructureDeleted:
            restored = model.Structures.Append(
                StructureEntry{undo.Owner, undo.Type, undo.Health, undo.Position});
            break;
        default:
            break;
    }
    if (!restored)
        return UndoResult::ListFull;
    model.Undo.Action = ActionNone;
    return UndoResult::Done;
}

}  // namespace zarnith

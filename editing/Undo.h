#pragma once

// The single-step undo of the last placement or deletion on the map. Each
// kind of object is recorded and restored by one description in Undo.cpp.

#include <cstddef>

#include "editing/Objects.h"
#include "model/ScenarioModel.h"

namespace zarnith {

enum class UndoResult {
    Done,      // the recorded change was taken back (or there was none)
    ListFull,  // the deleted entry cannot come back: its list holds 65535 entries
};

// Takes back the change the UndoRecord names and clears its action. An undo
// of a placement removes at most what the list still holds (the record may be
// older than the current scenario). A refused restore changes nothing, the
// record included.
UndoResult Undo(ScenarioModel& model);

// Keeps entry `index` of the kind's list in the UndoRecord with its deletion
// action, then removes it. False, changing nothing, when there is no such entry.
bool RemoveUndoably(ScenarioModel& model, ObjectKind kind, std::size_t index);

}  // namespace zarnith

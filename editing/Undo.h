#pragma once

// The single-step undo of the last placement or deletion on the map.

#include "ScenarioModel.h"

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

}  // namespace zarnith

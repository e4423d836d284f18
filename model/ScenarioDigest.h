#pragma once

// A fingerprint of the scenario, so the editor can tell whether it changed
// since it was created, loaded or saved without every editing path having to
// report its changes: placements, deletions, undo, the dialogs and whatever
// comes later are all caught by comparing two fingerprints.

#include <cstdint>
#include <string_view>

#include "model/ScenarioModel.h"

namespace zarnith {

// Covers what a scenario file can hold (seed, terrain, settings, houses, the
// used part of every list) and the scenario number, which the Houses dialog
// keeps outside the model. Editing state (tool, preview, layer switches, the
// undo record) is left out: changing it changes no file. Reads only the used
// entries of the lists, so it stays cheap enough to run on a timer.
std::uint64_t ScenarioDigest(const ScenarioModel& model, std::string_view scenarioNumber);

}  // namespace zarnith

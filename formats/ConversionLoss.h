#pragma once

// What a scenario loses when it is written in a format: everything that would
// come back different if the written file were read into a freshly started
// editor. The tool's convert and the editor's Amiga save both ask this one
// routine, so they name the same losses in the same words.

#include <string>
#include <string_view>
#include <vector>

#include "formats/FileFormat.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// Map lists can hold tens of thousands of entries; past this many differing
// entries of one list the rest are counted in one line.
inline constexpr std::size_t LossesListedPerList = 20;

// One plain sentence per difference, in the model's field order; empty when
// the format holds the scenario whole. Call it only when the format's
// CheckSave succeeds.
std::vector<std::string> ConversionLosses(const ScenarioModel& model,
                                          std::string_view scenarioNumber, const FileFormat& to);

}  // namespace zarnith

#pragma once

// The JSON that "zarnith-tool info" prints: the model's fields in a fixed
// order, each list entry on a line of its own so that a diff of two
// scenarios shows whole entries.

#include <string>
#include <string_view>

#include "FileFormat.h"
#include "ScenarioModel.h"

namespace zarnith {

// Numbers as the model stores them (list positions, not names).
std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber);

}  // namespace zarnith

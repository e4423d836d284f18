#pragma once

// The JSON that "zarnith-tool info" prints: the model's fields in a fixed
// order, each list entry on a line of its own so that a diff of two
// scenarios shows whole entries.

#include <ostream>
#include <string>
#include <string_view>

#include "formats/FileFormat.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// Numbers as the model stores them (list positions, not names), written to
// the stream as they are made.
void WriteScenarioJson(std::ostream& out, const ScenarioModel& model, ScenarioFormat format,
                       std::string_view scenarioNumber);
// The same as one text.
std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber);

}  // namespace zarnith

#pragma once

// The scenario the editor holds once it has started and before any New or
// Load, for programs that load a file the way the editor does but open no
// window.

#include <memory>
#include <string_view>

#include "model/ScenarioModel.h"

namespace zarnith {

// The "Scenario #" box's text when the Houses dialog is created.
inline constexpr std::string_view StartUpScenarioNumber = "1";

// The default terrain fill, the settings as ResetScenario leaves them, and
// then every house "CPU" again with quota 0, credits 1000 and unit limit 25,
// as the Houses dialog's creation sets them after the main window's.
std::unique_ptr<ScenarioModel> StartUpModel();

}  // namespace zarnith

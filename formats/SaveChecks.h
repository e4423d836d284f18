#pragma once

// The checks both scenario writers make before anything is written, shared by
// the editor's Save buttons and the command-line tool.

#include <string>
#include <string_view>

#include "ScenarioModel.h"

namespace zarnith {

enum class ScenarioFormat { Pc, Amiga };

inline constexpr std::string_view HumanCountMessage =
    "Number of human players is not 1! Check Houses panel.";

// Why the model cannot be saved in the format, as the user is told: the
// human-house count first (the Amiga format counts only its four houses),
// then the first value that has no name in the format. Empty when it can be saved.
std::string SaveRefusal(const ScenarioModel& model, ScenarioFormat format);

}  // namespace zarnith

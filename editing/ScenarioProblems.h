#pragma once

// Everything the scenario check has to say about the scenario as it is now:
// the editor's own rules, what the last load left out, and what the game
// itself will make of the scenario and of the file it came from. The Problems
// window and the command-line check both list exactly this. Plain C++.

#include <string>
#include <string_view>
#include <vector>

#include "FileFormat.h"
#include "Finding.h"
#include "LoadReport.h"
#include "ScenarioCheck.h"
#include "ScenarioModel.h"

namespace zarnith {

// What a load brought besides the scenario, kept until the next load or New.
struct LoadedScenarioFile {
    ScenarioFormat Format = ScenarioFormat::Pc;
    std::string Name;    // the file as it was chosen
    std::string PcText;  // the whole text of a PC file, which the game reads its own way
    std::vector<SkippedRecord> Skipped;
};

// Nothing while no scenario is open. The editor's findings come first (what
// the load left out, then the check), then the game's (the scenario as it will
// be saved, then the PC file as it was loaded). `lastLoad` is null after New.
// The game's mission goes by the file's name (SCENA004.INI), else by the
// scenario number. `options` limits only the editor's format rules: the game
// reads whatever the file came from by its own rules.
Findings ScenarioProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                          const LoadedScenarioFile* lastLoad, const CheckOptions& options = {});

}  // namespace zarnith

#pragma once

// The one way a scenario file is loaded, by the editor's Load buttons and by
// the command-line tool alike: read into a copy, make the terrain, commit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/FileFormat.h"
#include "formats/LoadReport.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// Makes a scenario's terrain from its seed (the editor runs the generator program).
using TerrainMaker = std::function<Result<>(std::int16_t seed, TerrainMap& terrain)>;

// Reads the bytes with the format's reader into a fresh start-up model that
// keeps only the editing state of the model (what the file does not set is
// the start-up value, whatever the scenario before it held), makes the
// new terrain from the seed read (unless makeTerrain is empty, when the
// terrain stays as it was), marks the scenario open, and only then replaces
// the model and the scenario number with the copy's. A file the format
// refuses (Refused, with Error saying what the file is not), a reading that fails and a terrain
// that cannot be made change nothing; the report says which, the last as Failed with the maker's
// message.
LoadReport LoadScenario(const FileFormat& format, std::string_view bytes, ScenarioModel& model,
                        std::string& scenarioNumber, const TerrainMaker& makeTerrain,
                        const ReadOptions& options = {});

}  // namespace zarnith

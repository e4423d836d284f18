#pragma once

// Terrain from a seed: the editor runs the separate generator program and
// reads back the 4096 terrain bytes it leaves in the file FAKK.

#include <QString>
#include <cstdint>

#include "formats/ScenarioLoad.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// Empties the terrain and fills it with 4096 bytes of the default value.
void FillDefaultTerrain(TerrainMap& terrain);

struct GeneratorSettings {
    // The generator program; by default "seedgen" beside the editor.
    QString Program;
    // How long the generator may run before it is stopped.
    int TimeLimitMs = 10000;

    static GeneratorSettings Default();
};

struct RunResult {
    enum class Outcome { Finished, NotStarted, Crashed, TimedOut };
    Outcome Outcome = Outcome::Finished;
    QString Detail;  // the system's reason when the program did not start
};

// Starts the program with one argument in the given working folder and waits
// for it to end, at most the time limit (then it is killed). While it waits,
// timers and painting go on but user input is held back, so no other command
// runs meanwhile.
RunResult RunProgram(const QString& program, const QString& argument, const QString& workingFolder,
                     int timeLimitMs);

// Replaces the terrain with the generator's output for the seed. The generator
// runs in a fresh private folder, so an old or foreign FAKK is never read. On
// failure the terrain holds the default fill and the result says why in plain
// words; a FAKK shorter than 4096 bytes keeps the default fill without an error.
Result<> GenerateTerrain(std::int16_t seed, TerrainMap& terrain,
                         const GeneratorSettings& settings = GeneratorSettings::Default());

// GenerateTerrain with these settings, for the staged load.
TerrainMaker GeneratorTerrain(const GeneratorSettings& settings);

}  // namespace zarnith

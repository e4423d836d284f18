#pragma once

// The commands of zarnith-tool. They load, write, paint and check scenarios
// with the editor's own readers, writers, renderer and placement rules, and
// need no display: only QtCore and QtGui's image classes.

#include <QImage>
#include <QStringList>
#include <ostream>
#include <string>
#include <string_view>

#include "FileFormat.h"
#include "ScenarioModel.h"
#include "Terrain.h"

namespace zarnith {

// The exit statuses every command keeps to.
enum ToolExit : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // also: check found a problem
    ExitUsage = 2,
};

// The model as JSON: the keys in a fixed order, numbers as the model stores
// them (list positions, not names).
std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber);

// The map as the editor paints it after a load (every layer on), each pixel
// enlarged to scale x scale.
QImage RenderScenario(const ScenarioModel& model, int scale);

// Runs one command line (without the program name). Results go to out,
// errors and load reports to err; returns a ToolExit value.
int RunTool(const QStringList& arguments, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator = GeneratorSettings::Default());

}  // namespace zarnith

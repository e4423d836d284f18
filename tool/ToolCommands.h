#pragma once

// zarnith-tool: loads, writes, paints and checks scenarios with the editor's
// own readers, writers, renderer and placement rules, and needs no display:
// only QtCore and QtGui's image classes. Each command is a unit of its own
// on the base in ToolCommand.h.

#include <QImage>
#include <QStringList>
#include <istream>
#include <ostream>

#include "mapview/ScenarioPicture.h"
#include "mapview/Terrain.h"
#include "model/ScenarioModel.h"
#include "tool/ScenarioJson.h"
#include "tool/ToolCommand.h"

namespace zarnith {

// Runs one command line (without the program name). "-" as an input file
// reads `in`; results go to out, errors and load reports to err; returns a
// ToolExit value.
int RunTool(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator = GeneratorSettings::Default());
// The same, reading standard input.
int RunTool(const QStringList& arguments, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator = GeneratorSettings::Default());

}  // namespace zarnith

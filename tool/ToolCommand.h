#pragma once

// The shared base of zarnith-tool's commands: what a command is, what it is
// handed, and the few routines every command uses to load a file and to say
// what went wrong. Each command lives in a unit of its own.

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "FileFormat.h"
#include "ScenarioLoad.h"
#include "ScenarioModel.h"
#include "StartUpModel.h"
#include "Terrain.h"

namespace zarnith {

inline constexpr std::string_view ToolProgram = "zarnith-tool";

// The exit statuses every command keeps to.
enum ToolExit : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // also: check found a problem
    ExitUsage = 2,
};

// What a command is handed besides its words.
struct ToolContext {
    std::ostream& Out;
    std::ostream& Err;
    const GeneratorSettings& Generator;
};

class ToolCommand {
public:
    virtual ~ToolCommand() = default;

    virtual std::string_view Name() const = 0;
    // The text "COMMAND --help" prints.
    virtual std::string_view Help() const = 0;
    // The options the command takes besides --help.
    virtual void AddOptions(QCommandLineParser&) const {}
    // Runs once the words have been parsed; returns a ToolExit value.
    virtual int Run(const QCommandLineParser& words, const ToolContext& context) const = 0;

    // A usage error of this command: one line on err, ExitUsage.
    int UsageError(const ToolContext& context, std::string_view message) const;
};

// The commands, each in its own unit.
const ToolCommand& InfoCommand();
const ToolCommand& ConvertCommand();
const ToolCommand& RenderCommand();
const ToolCommand& CheckCommand();

// A usage error of no command in particular, or of the named one.
int ReportUsageError(std::ostream& err, std::string_view command, std::string_view message);

// "zarnith-tool: PATH: message" on err.
void Fail(std::ostream& err, const QString& path, std::string_view message);

std::string Local(const QString& text);

struct LoadedScenario {
    std::unique_ptr<ScenarioModel> Model;
    ScenarioFormat Format = ScenarioFormat::Pc;
    std::string ScenarioNumber{StartUpScenarioNumber};
};

// Loads the file into the start-up model through the editor's load path, with
// the reader of the format its bytes are in; the terrain is made only when a
// maker is given. Lines the reader left out are reported on err with the
// editor's text; they do not make the load fail. Nothing when the file could
// not be loaded, which err then says.
std::optional<LoadedScenario> Load(const QString& path, std::ostream& err,
                                   const TerrainMaker& makeTerrain = {});

}  // namespace zarnith

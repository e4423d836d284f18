#pragma once

// The shared base of zarnith-tool's commands: what a command is, what it is
// handed, and the few routines every command uses to load a file and to say
// what went wrong. Each command lives in a unit of its own.

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/ScenarioDocument.h"
#include "editing/Finding.h"
#include "formats/FileFormat.h"
#include "formats/ScenarioLoad.h"
#include "mapview/Terrain.h"
#include "model/ScenarioModel.h"
#include "model/StartUpModel.h"
#include "tool/CheckWriters.h"

namespace zarnith {

inline constexpr std::string_view ToolProgram = "zarnith-tool";

// The exit statuses every command keeps to. A script tells check's outcomes
// apart: the editor's findings, only the game's findings, or no verdict at all
// because the file could not be read.
enum ToolExit : int {
    ExitSuccess = 0,           // check: nothing found
    ExitFailure = 1,           // the command failed; check: the editor's rules found problems
    ExitUsage = 2,             // wrong words on the command line
    ExitGameFindingsOnly = 3,  // check: only the game's own rules found something
    ExitUnreadable = 4,        // check: the file could not be read, loaded or checked
};

// What a command is handed besides its words.
struct ToolContext {
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    const GeneratorSettings& Generator;
};

// "-" in place of a file name: standard input or standard output.
inline const QString StandardStream = QStringLiteral("-");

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

    // The exit status when the command's output could not be written.
    virtual int WriteFailureExit() const { return ExitFailure; }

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

// "zarnith-tool: PATH: message" on err; "-" is named "standard input".
void Fail(std::ostream& err, const QString& path, std::string_view message);

std::string Local(const QString& text);

// The file as messages name it: "standard input" for "-".
std::string FileName(const QString& path);

// A finding as compilers print theirs: "FILE:LINE: text" for a line of a PC
// file, "FILE: byte N: text" for an Amiga record, "FILE: text" otherwise.
// `lines`: the file's places are lines; the game's findings on an Amiga file
// name lines of the PC file the editor would write, which are not its own.
std::string FindingInFile(const QString& path, const Finding& finding, bool lines = true);

struct LoadedScenario {
    std::unique_ptr<ScenarioModel> Model;
    std::string ScenarioNumber{StartUpScenarioNumber};
    // The record of the load, as the editor's document keeps it.
    LoadedScenarioFile File;
};

// A PC text whose load failed (the reader stopped at a value it could not
// convert): the game loads it all the same, so check still forecasts it.
struct RefusedText {
    std::string Text;
    LoadReport Report;
};

struct LoadOptions {
    // Make the terrain from the seed read (render and check need it).
    bool MakeTerrain = false;
    // List every left-out line and every number kept otherwise than written
    // on err, as check lists them (check lists them among its findings instead).
    bool ReportSkipped = true;
    // Receives the text and the report of a PC text whose load failed; bytes
    // that are no scenario at all are not kept.
    std::optional<RefusedText>* Refused = nullptr;
};

// Loads the file ("-": standard input) into the start-up model through the
// editor's load path, with the reader of the format its bytes are in. Lines
// the reader left out do not make the load fail. Nothing when the file could
// not be loaded, which err then says.
std::optional<LoadedScenario> Load(const QString& path, const ToolContext& context,
                                   const LoadOptions& options = {});

// Writes the bytes to the file atomically (a device or a pipe in place), or
// to standard output for "-"; false after saying on err why it could not.
// Standard output is judged once the command has run, by StandardOutputWritten.
bool WriteOutput(const QString& path, const QByteArray& bytes, const ToolContext& context);

// Flushes standard output; false after saying on err that it could not be written.
bool StandardOutputWritten(const ToolContext& context);

}  // namespace zarnith

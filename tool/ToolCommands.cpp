#include "tool/ToolCommands.h"

#include <iostream>

namespace zarnith {

namespace {

constexpr std::string_view MainHelp =
    R"(Usage: zarnith-tool COMMAND [ARGUMENTS]

Reads, converts, pictures and checks scenario files of both formats with the
same code as Zarnith Editor, without opening a window.

Commands:
  info FILE                            print the scenario as JSON
  convert IN OUT --to pc|amiga [--force] [--allow-loss]
                                       write the scenario in a chosen format
  render FILE -o OUT.png [--scale N]   paint the map into a PNG picture
  check FILE [--rules editor|game|all] [--format pc|amiga]
                                       list what a designer would want fixed
                                       and what the game will make of it

The format of a file is found from its end: an Amiga file ends in the bytes
FF FF, anything else is read as a PC file. A file that is empty, holds a NUL
byte or has none of the PC sections ([BASIC], [MAP], a house's section...)
is refused as no scenario file. "-" as a file reads standard input; "-" as
an output file writes standard output.

Run "zarnith-tool COMMAND --help" for the details of one command.

Exit status:
  0  success; for check: nothing found
  1  failure; for check: the editor's rules found problems
  2  wrong usage
  3  check only: nothing for the editor's rules, only the game's own rules
     found something
  4  check only: the file could not be read, loaded or checked, or the
     findings could not be written
A command whose output cannot be written (a full disk, a closed pipe) says
so on standard error and fails.
)";

const ToolCommand* FindCommand(const QString& name) {
    for (const ToolCommand* command :
         {&InfoCommand(), &ConvertCommand(), &RenderCommand(), &CheckCommand()})
        if (name == QLatin1StringView(command->Name().data(), command->Name().size()))
            return command;
    return nullptr;
}

int RunCommand(const ToolCommand& command, const QStringList& arguments,
               const ToolContext& context) {
    QCommandLineParser words;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    words.addOption(help);
    command.AddOptions(words);
    // The parser takes the program's name first.
    if (!words.parse(QStringList{QString::fromLatin1(ToolProgram.data(), ToolProgram.size())} +
                     arguments.mid(1)))
        return command.UsageError(context, Local(words.errorText()));
    if (words.isSet(help)) {
        context.Out << command.Help();
        return ExitSuccess;
    }
    QStringList seen;
    for (const QString& option : words.optionNames()) {
        if (seen.contains(option) && !words.values(option).isEmpty())
            return command.UsageError(
                context,
                "option " + Local((option.size() > 1 ? "--" : "-") + option) + " given twice");
        seen << option;
    }
    return command.Run(words, context);
}

}  // namespace

int RunTool(const QStringList& arguments, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator) {
    return RunTool(arguments, std::cin, out, err, generator);
}

int RunTool(const QStringList& arguments, std::istream& in, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator) {
    if (arguments.isEmpty()) {
        err << MainHelp;
        return ExitUsage;
    }
    const ToolContext context{in, out, err, generator};
    const QString& name = arguments.front();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help")) {
        out << MainHelp;
        return StandardOutputWritten(context) ? ExitSuccess : ExitFailure;
    }
    const ToolCommand* command = FindCommand(name);
    if (!command)
        return ReportUsageError(err, {}, "unknown command \"" + Local(name) + "\"");
    const int exit = RunCommand(*command, arguments, context);
    // A result that never reached its reader is no result, whatever the command found.
    return StandardOutputWritten(context) ? exit : command->WriteFailureExit();
}

}  // namespace zarnith

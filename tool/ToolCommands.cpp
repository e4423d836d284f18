/*
 * Dispatches one command line of the tool. RunTool answers the version and help requests itself
 * and passes other words to FindCommand and RunCommand, which parses the options before calling
 * the command's Run. The streams and generator settings travel together in one ToolContext. Paths
 * that may have written to standard output end in StandardOutputWritten, so a failed write changes
 * the exit status.
 */
#include "tool/ToolCommands.h"

#include <iostream>

namespace zarnith {

namespace {

// Kept by hand: a new command must be added both here and in FindCommand's list, and the statuses
// described here must agree with ToolExit.
constexpr std::string_view MainHelp =
    R"(Usage: zarnith-tool COMMAND [ARGUMENTS]
       zarnith-tool help [COMMAND]
       zarnith-tool --version

Reads, converts, pictures and checks scenario files of both formats with the
same code as Zarnith Editor, without opening a window.

Commands:
  info FILE                            print the scenario as JSON
  convert IN OUT --to pc|amiga [--force] [--allow-loss]
                                       write the scenario in a chosen format
  render FILE -o OUT.png [--scale N]   paint the map into a picture (PNG,
                                       BMP, JPEG... by OUT's extension)
  check FILE... [--rules editor|game|all] [--format pc|amiga]
        [--output text|json] [-q]      list what a designer would want fixed
                                       and what the game will make of it
  help COMMAND                         print the details of one command

The format of a file is found from its end: an Amiga file ends in the bytes
FF FF, anything else is read as a PC file. A file that is empty, holds a NUL
byte or has none of the PC sections ([BASIC], [MAP], a house's section...)
is refused as no scenario file. "-" as a file reads standard input; "-" as
an output file writes standard output.

Run "zarnith-tool help COMMAND" or "zarnith-tool COMMAND --help" for the
details of one command, "zarnith-tool --version" for the version.

Exit status:
  0  success; for check: nothing found
  1  failure; for check: the editor's rules found problems
  2  wrong usage
  3  check only: nothing for the editor's rules, only the game's own rules
     found something
  4  check only: a file could not be read, loaded or checked, or the
     findings could not be written
check with several files exits with the worst of their statuses: 4, then 1,
then 3, then 0.
A command whose output cannot be written (a full disk, a closed pipe) says
so on standard error and fails.
)";

// "zarnith-tool 1.0.0", as the project declares its version.
constexpr std::string_view VersionLine = "zarnith-tool " ZARNITH_VERSION "\n";

// Matches the whole name with case, so "Info" is not found; the caller turns the null result into
// a usage error.
const ToolCommand* FindCommand(const QString& name) {
    for (const ToolCommand* command :
         {&InfoCommand(), &ConvertCommand(), &RenderCommand(), &CheckCommand()})
        if (name == QLatin1StringView(command->Name().data(), command->Name().size()))
            return command;
    return nullptr;
}

int RunCommand(const ToolCommand& command, const QStringList& arguments,
               const ToolContext& context) {
    // The options have to be registered before parsing, or the parser would reject them as
    // unknown. parse() is used because process() would print its own message and end the program,
    // bypassing the context's streams and exit statuses.
    QCommandLineParser words;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    words.addOption(help);
    command.AddOptions(words);
    // The parser takes the program's name first.
    if (!words.parse(QStringList{QString::fromLatin1(ToolProgram.data(), ToolProgram.size())} +
                     arguments.mid(1)))
        return command.UsageError(context, Local(words.errorText()));
    // Help is answered after a successful parse but before the command checks its operands, so
    // "convert --help" works without file names, while an unknown option beside --help is still a
    // usage error.
    if (words.isSet(help)) {
        context.Out << command.Help();
        return ExitSuccess;
    }
    QStringList seen;
    // optionNames lists an option once for each time it was given. With "--scale 2 --scale 3" the
    // second "scale" is already in seen and has values, so it is refused rather than one value
    // silently winning. An option without a value, such as -q, has an empty list and may be
    // repeated.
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
    // No words at all counts as wrong usage, so the help goes to err and standard output stays
    // empty.
    if (arguments.isEmpty()) {
        err << MainHelp;
        return ExitUsage;
    }
    // The context holds references, so the streams and the generator settings must outlive the
    // command's run.
    const ToolContext context{in, out, err, generator};
    const QString& name = arguments.front();
    if (name == QStringLiteral("--version") || name == QStringLiteral("-v")) {
        if (arguments.size() > 1)
            return ReportUsageError(err, {}, Local(name) + " takes no arguments");
        out << VersionLine;
        return StandardOutputWritten(context) ? ExitSuccess : ExitFailure;
    }
    // This has to come before the general help test below, which also matches "help" and would
    // print the main text for "help convert".
    if (name == QStringLiteral("help") && arguments.size() > 1) {
        if (arguments.size() > 2)
            return ReportUsageError(err, {}, "help takes one COMMAND");
        const ToolCommand* command = FindCommand(arguments[1]);
        if (!command)
            return ReportUsageError(err, {}, "unknown command \"" + Local(arguments[1]) + "\"");
        out << command->Help();
        return StandardOutputWritten(context) ? ExitSuccess : ExitFailure;
    }
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help")) {
        out << MainHelp;
        return StandardOutputWritten(context) ? ExitSuccess : ExitFailure;
    }
    const ToolCommand* command = FindCommand(name);
    if (!command)
        return ReportUsageError(err, {}, "unknown command \"" + Local(name) + "\"");
    // The whole list is passed on, command name included; RunCommand drops that first word before
    // parsing.
    const int exit = RunCommand(*command, arguments, context);
    // A result that never reached its reader is no result, whatever the command found.
    return StandardOutputWritten(context) ? exit : command->WriteFailureExit();
}

}  // namespace zarnith

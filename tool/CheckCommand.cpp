/*
 * Checks each named file against the editor's rules and the game's, and prints what they find as
 * text lines or as one JSON array. Run settles the options before the first load, so a usage error
 * comes before any finding. The files then pass one by one through Load, the rules and a shared
 * write step, while a single exit status is carried along and replaced only by a worse one. A file
 * the editor refuses, but whose text was read, takes a shorter path that still yields findings.
 * Both writers are told where a file starts and ends, whichever form was chosen.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <sstream>
#include <string>

#include "forecast/ScenarioProblems.h"
#include "model/Concat.h"
#include "tool/CheckWriters.h"
#include "tool/ToolCommand.h"

namespace zarnith {

namespace {

// The options live at file scope because AddOptions registers the same objects that Run later
// queries. The empty second argument is the description, as Help is written by hand; the third
// names the value and makes the option take one.
const QCommandLineOption FormatRules(QStringLiteral("format"), QString(),
                                     QStringLiteral("pc|amiga"));
const QCommandLineOption WhichRules(QStringLiteral("rules"), QString(),
                                    QStringLiteral("editor|game|all"));
const QCommandLineOption Mission(QStringLiteral("mission"), QString(), QStringLiteral("N"));

// Splits findings in two: whatever is not the game's counts as the editor's, both for the filter
// and for the exit status.
bool FromTheGame(const Finding& finding) {
    return finding.Source == Finding::Group::Game;
}

// A script's choice of output.
enum class Output { Text, Json };

const QCommandLineOption OutputForm(QStringLiteral("output"), QString(),
                                    QStringLiteral("text|json"));
const QCommandLineOption Quiet(QStringList{QStringLiteral("q"), QStringLiteral("quiet")});

// The file's name as check's JSON gives it: as given, however it is spelt,
// written by Qt.
std::string JsonName(const QString& path) {
    // The array is only a wrapper to get one string through QJsonDocument. For A.INI the compact
    // form is ["A.INI"], 9 bytes; skipping the first and taking 9 - 2 = 7 leaves "A.INI" with its
    // quotes, escaped and in UTF-8.
    const QByteArray name =
        QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact);  // ["..."]
    return std::string(name.constData() + 1, static_cast<std::size_t>(name.size()) - 2);
}

// Nothing found, only the game's findings, or the editor's.
int CheckExit(bool editor, bool game) {
    if (!editor && !game)
        return ExitSuccess;
    // The editor's findings win when both kinds are present, so the game-only status really means
    // that the editor found nothing.
    return editor ? ExitFailure : ExitGameFindingsOnly;
}

// The worse of two files' statuses: no verdict, then the editor's findings,
// then the game's only, then nothing.
int WorseExit(int a, int b) {
    // The statuses' own numbers do not follow their severity, so they cannot be compared directly:
    // of 3 (game only) and 1 (editor), the larger number is the milder result. Ranks 1 and 2 put
    // them right, and WorseExit(3, 1) gives 1.
    const auto rank = [](int exit) {
        switch (exit) {
            case ExitUnreadable:
                return 3;
            case ExitFailure:
                return 2;
            case ExitGameFindingsOnly:
                return 1;
            // Success lands here, and so would any status without a case of its own; a new one
            // that should outweigh success needs a rank above.
            default:
                return 0;
        }
    };
    return rank(b) > rank(a) ? b : a;
}

class Check final : public ToolCommand {
public:
    std::string_view Name() const override { return "check"; }
    // Findings that never reached standard output are no verdict.
    int WriteFailureExit() const override { return ExitUnreadable; }

    // Printed text, kept by hand: the accepted values and the mission range are also spelt out in
    // Run, and a change there has to be repeated here.
    std::string_view Help() const override {
        return R"(Usage: zarnith-tool check FILE... [--rules editor|game|all] [--format pc|amiga]
                            [--mission N] [--output text|json] [-q]

Loads each FILE ("-": standard input), generates its terrain and prints, one
per line, everything the editor's rules find:
  - every line (PC) or record (Amiga) the load left out, and every name that
    matches no list item;
  - every value the load had to cut to fit where the editor keeps it, with
    the value written and the value kept;
  - every object the editor's placement rules would refuse where it stands,
    every value outside its list and every position off the map;
  - for each format, a human-house count that the format's save would refuse.
Then, under the heading "What the game will make of it:", the forecast of
the game's own load of the file as it is: every line whose object the game
does not create, creates elsewhere or creates twice (slot tables, objects
outside the playable area, entries behind ";", lines without "=", equal
keys, a last line without a line break), every house setting the game takes
otherwise, and what the result means for the mission, each naming its line.
For an Amiga file it is the forecast of the PC file the editor would write
from it. The game's mission is taken from a file name such as SCENA004.INI,
else from the scenario number; --mission N overrides both.

Each finding line starts with its file and, where known, its place, as
compilers print them: "FILE:LINE: ..." for a line of a PC file,
"FILE: byte N: ..." for a record of an Amiga file (its byte offset), and
"FILE: ..." for a finding about the scenario as a whole or about a cell, and
for the game's findings on an Amiga file (their lines are those of the PC
file the editor would write from it).
Standard input is named "standard input".

A PC file the editor cannot load, as its reading stops at a value that is no
number (an empty "Brain=", a unit cell "12x", a reinforcement time "-1"), is
still loaded by the game: check prints where the load stopped as the file's
one editor finding ("FILE:LINE: the load stops here: ..."), then the game's
findings on the text as it is, in both output forms; its status stays 4.
Bytes that are no scenario file at all get no findings.

  --rules editor|game|all  report only the editor's findings, only the game's,
                           or both (the default); only those reported count
                           for the exit status
  --format pc|amiga        apply only this format's rules (the human-house
                           count); the game's rules are not limited by it
  --mission N              forecast the game's load as mission N, whatever the
                           file's name says (the way to give it for standard
                           input); it applies to every FILE
  --output text|json       print the findings as lines (the default) or as
                           one JSON array of all files' findings, each an
                           object with "file" (FILE as given), "line" (a PC
                           file's line) or "byte" (an Amiga record's offset),
                           "cell" (the map cell, 0 to 4095), each null where
                           not known, "group" ("editor" or "game"), "kind"
                           (what the Problems window groups it under) and
                           "text"
  -q, --quiet              print nothing, not even why a file could not be
                           read; only the exit status tells

Exit status: 0 nothing found, 1 the editor's rules found problems, 2 wrong
usage, 3 only the game's own rules found something, 4 a file could not be
read, loaded or checked (a PC file the editor could not load still gets the
game's findings), or the findings could not be written (the message is on
standard error). With several files, the worst of their statuses: 4,
then 1, then 3, then 0.
)";
    }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption(FormatRules);
        parser.addOption(WhichRules);
        parser.addOption(Mission);
        parser.addOption(OutputForm);
        parser.addOption(Quiet);
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.isEmpty())
            return UsageError(context, "expects at least one FILE");
        // Reading standard input uses it up, so a second "-" would have nothing left to load.
        if (files.count(StandardStream) > 1)
            return UsageError(context, "standard input (\"-\") can be read once only");
        Output output = Output::Text;
        if (words.isSet(OutputForm)) {
            const QString form = words.value(OutputForm);
            if (form == QStringLiteral("json"))
                output = Output::Json;
            else if (form != QStringLiteral("text"))
                return UsageError(context,
                                  "--output must be text or json, not \"" + Local(form) + "\"");
        }
        const bool quiet = words.isSet(Quiet);
        // Whose findings check reports, and so which count for the exit status.
        FindingGroups rules = FindingGroups::All;
        if (words.isSet(WhichRules)) {
            const QString which = words.value(WhichRules);
            if (which == QStringLiteral("editor"))
                rules = FindingGroups::Editor;
            else if (which == QStringLiteral("game"))
                rules = FindingGroups::Game;
            else if (which != QStringLiteral("all"))
                return UsageError(
                    context, "--rules must be editor, game or all, not \"" + Local(which) + "\"");
        }
        // Without --format no format is set here, and the human-house rule is applied for each
        // format.
        CheckOptions options;
        if (words.isSet(FormatRules)) {
            const QString format = words.value(FormatRules);
            const FileFormat* chosen = FormatNamed(Local(format));
            if (!chosen)
                return UsageError(context, "--format must be " + FormatNames(" or ") + ", not \"" +
                                               Local(format) + "\"");
            options.Format = chosen->Id();
        }
        // Stays empty without --mission, which leaves the mission to be taken from the file name
        // or the scenario number.
        std::optional<int> mission;
        if (words.isSet(Mission)) {
            bool number = false;
            const int n = words.value(Mission).toInt(&number);
            // toInt gives 0 and clears the flag for text that is no number. "004" passes as 4,
            // while "0", "1000" and "4x" are refused.
            if (!number || n < 1 || n > 999)
                return UsageError(context,
                                  "--mission must be a mission number from 1 to 999, not \"" +
                                      Local(words.value(Mission)) + "\"");
            mission = n;
        }
        // Quiet: the messages about a file go nowhere either.
        std::ostringstream silenced;
        // Only the error stream is swapped; the usage errors above have already gone to the real
        // one, quiet or not. The string stream is declared first because this context refers to it
        // for as long as files are loaded.
        const ToolContext checking{context.In, context.Out, quiet ? silenced : context.Err,
                                   context.Generator};
        int exit = ExitSuccess;
        // Both writers outlive the loop, since the JSON array spans all the files.
        FindingsWriter writer(context.Out);
        JsonFindingsWriter json(context.Out);
        // The one place where quiet and the output form decide what is printed. Findings are
        // counted outside it, so -q leaves the exit status as it would be.
        const auto write = [&](const Findings& part) {
            if (quiet)
                return;
            if (output == Output::Json)
                json.Write(part);
            else
                writer.Write(part);
        };
        for (const QString& file : files) {
            std::optional<RefusedText> refused;
            auto loaded = Load(file, checking,
                               {.MakeTerrain = true, .ReportSkipped = false, .Refused = &refused});
            if (!loaded) {
                // Set before anything is filtered, so a refused file counts as no verdict even if
                // --rules leaves none of its findings.
                exit = WorseExit(exit, ExitUnreadable);
                // No refused text means there is nothing to forecast from, and the file gets no
                // findings at all.
                if (!refused)
                    continue;
                // The editor cannot open it, but the game loads it: the
                // refusal and the game's forecast, still no verdict.
                writer.StartFile(FileName(file), true);
                json.StartFile(JsonName(file), true);
                Findings all = RefusedFileProblems(file.toStdString(), refused->Text,
                                                   refused->Report, mission);
                // Drops the group that was not asked for. With --rules editor a game finding
                // yields Editor, equals the choice and is erased, while an editor finding yields
                // Game and stays. All equals neither, so nothing is erased.
                std::erase_if(all, [&](const Finding& finding) {
                    return rules ==
                           (FromTheGame(finding) ? FindingGroups::Editor : FindingGroups::Game);
                });
                write(all);
                writer.EndFile();
                json.EndFile();
                continue;
            }
            const ScenarioFormat format = loaded->File.Format;
            // False for an Amiga file: the lines in its game findings belong to the PC file the
            // editor would write, and would mislead if printed as places in this one.
            const bool lines = FormatOf(format).PlacesAreLines();
            writer.StartFile(FileName(file), lines);
            json.StartFile(JsonName(file), lines);
            // Fresh for each file and added to by each part that arrives. If no part brings a
            // finding, both stay false and the file counts as success.
            bool editor = false;
            bool game = false;
            // The record of the load is the one the Problems window keeps, so
            // that both list the same findings.
            FileProblemsInParts(
                *loaded->Model, loaded->ScenarioNumber, loaded->File, options, mission,
                [&](Findings part) {
                    for (const Finding& finding : part)
                        (FromTheGame(finding) ? game : editor) = true;
                    write(part);
                },
                rules);
            exit = WorseExit(exit, CheckExit(editor, game));
            writer.EndFile();
            json.EndFile();
        }
        // Called once after the last file, even when no file had findings, because the array
        // belongs to the whole run.
        if (output == Output::Json && !quiet)
            json.Finish();
        return exit;
    }
};

}  // namespace

// The command is built on the first call and kept until the program ends, so callers may hold on
// to the reference.
const ToolCommand& CheckCommand() {
    static const Check command;
    return command;
}

}  // namespace zarnith

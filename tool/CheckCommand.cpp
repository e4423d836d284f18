#include <string>

#include "forecast/ScenarioProblems.h"
#include "tool/ToolCommand.h"

namespace zarnith {

namespace {

const QCommandLineOption FormatRules(QStringLiteral("format"), QString(),
                                     QStringLiteral("pc|amiga"));
const QCommandLineOption WhichRules(QStringLiteral("rules"), QString(),
                                    QStringLiteral("editor|game|all"));
const QCommandLineOption Mission(QStringLiteral("mission"), QString(), QStringLiteral("N"));

// Whose findings check reports, and so which count for the exit status.
enum class Rules { Editor, Game, All };

bool FromTheGame(const Finding& finding) {
    return finding.Source == Finding::Group::Game;
}

// The editor's findings one per line, then the game's under a heading of
// their own, so that a script reading the first lines sees the editor's.
// Lines are written as the findings come, gathered into blocks so that a
// few hundred thousand lines cost few writes.
class FindingsWriter {
public:
    FindingsWriter(std::ostream& out, Rules rules) : out_(out), rules_(rules) {}
    ~FindingsWriter() { Flush(); }

    // A part of the findings: first every editor finding in it, then every
    // game finding.
    void Write(const Findings& findings) {
        if (rules_ != Rules::Game)
            for (const Finding& finding : findings)
                if (!FromTheGame(finding)) {
                    Line(finding);
                    editor_ = true;
                }
        if (rules_ != Rules::Editor)
            for (const Finding& finding : findings)
                if (FromTheGame(finding)) {
                    if (!game_)
                        block_ += editor_ ? "\nWhat the game will make of it:\n"
                                          : "What the game will make of it:\n";
                    game_ = true;
                    Line(finding);
                }
    }

    // Nothing found, only the game's findings, or the editor's.
    int Exit() const {
        if (!editor_ && !game_)
            return ExitSuccess;
        return editor_ ? ExitFailure : ExitGameFindingsOnly;
    }

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    void Line(const Finding& finding) {
        // FindingLine's text, without a copy where it is the sentence itself.
        if (finding.Source == Finding::Group::Editor && (finding.Line || finding.Offset))
            block_ += FindingLine(finding);
        else
            block_ += finding.Text;
        block_ += '\n';
        if (block_.size() >= BlockSize)
            Flush();
    }

    void Flush() {
        out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        block_.clear();
    }

    std::ostream& out_;
    const Rules rules_;
    std::string block_;
    bool editor_ = false;  // findings written, of each group
    bool game_ = false;
};

class Check final : public ToolCommand {
public:
    std::string_view Name() const override { return "check"; }
    // Findings that never reached standard output are no verdict.
    int WriteFailureExit() const override { return ExitUnreadable; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool check FILE [--rules editor|game|all] [--format pc|amiga]
                         [--mission N]

Loads FILE ("-": standard input), generates its terrain and prints, one per
line, everything the editor's rules find:
  - every line (PC) or record (Amiga) the load left out, and every name that
    matches no list item, as "line N: ..." or "byte N: ..." (the byte offset
    of the Amiga record);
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

  --rules editor|game|all  report only the editor's findings, only the game's,
                           or both (the default); only those reported count
                           for the exit status
  --format pc|amiga        apply only this format's rules (the human-house
                           count); the game's rules are not limited by it
  --mission N              forecast the game's load as mission N, whatever the
                           file's name says (the way to give it for standard
                           input)

Exit status: 0 nothing found, 1 the editor's rules found problems, 2 wrong
usage, 3 only the game's own rules found something, 4 the file could not be
read, loaded or checked, or its findings could not be written (the message
is on standard error).
)";
    }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption(FormatRules);
        parser.addOption(WhichRules);
        parser.addOption(Mission);
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 1)
            return UsageError(context, "expects one FILE");
        Rules rules = Rules::All;
        if (words.isSet(WhichRules)) {
            const QString which = words.value(WhichRules);
            if (which == QStringLiteral("editor"))
                rules = Rules::Editor;
            else if (which == QStringLiteral("game"))
                rules = Rules::Game;
            else if (which != QStringLiteral("all"))
                return UsageError(
                    context, "--rules must be editor, game or all, not \"" + Local(which) + "\"");
        }
        CheckOptions options;
        if (words.isSet(FormatRules)) {
            const QString format = words.value(FormatRules);
            const FileFormat* chosen = FormatNamed(Local(format));
            if (!chosen)
                return UsageError(context, "--format must be " + FormatNames(" or ") + ", not \"" +
                                               Local(format) + "\"");
            options.Format = chosen->Id();
        }
        std::optional<int> mission;
        if (words.isSet(Mission)) {
            bool number = false;
            const int n = words.value(Mission).toInt(&number);
            if (!number || n < 1 || n > 999)
                return UsageError(context,
                                  "--mission must be a mission number from 1 to 999, not \"" +
                                      Local(words.value(Mission)) + "\"");
            mission = n;
        }
        auto loaded = Load(files[0], context, {.MakeTerrain = true, .ReportSkipped = false});
        if (!loaded)
            return ExitUnreadable;
        // The record of the load is the one the Problems window keeps, so
        // that both list the same findings.
        FindingsWriter writer(context.Out, rules);
        FileProblemsInParts(*loaded->Model, loaded->ScenarioNumber, loaded->File, options, mission,
                            [&writer](Findings part) { writer.Write(part); });
        return writer.Exit();
    }
};

}  // namespace

const ToolCommand& CheckCommand() {
    static const Check command;
    return command;
}

}  // namespace zarnith

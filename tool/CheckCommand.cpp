#include <QJsonArray>
#include <QJsonDocument>
#include <sstream>
#include <string>

#include "forecast/ScenarioProblems.h"
#include "model/Concat.h"
#include "tool/ToolCommand.h"

namespace zarnith {

namespace {

const QCommandLineOption FormatRules(QStringLiteral("format"), QString(),
                                     QStringLiteral("pc|amiga"));
const QCommandLineOption WhichRules(QStringLiteral("rules"), QString(),
                                    QStringLiteral("editor|game|all"));
const QCommandLineOption Mission(QStringLiteral("mission"), QString(), QStringLiteral("N"));

bool FromTheGame(const Finding& finding) {
    return finding.Source == Finding::Group::Game;
}

// A script's choice of output.
enum class Output { Text, Json };

const QCommandLineOption OutputForm(QStringLiteral("output"), QString(),
                                    QStringLiteral("text|json"));
const QCommandLineOption Quiet(QStringList{QStringLiteral("q"), QStringLiteral("quiet")});

// Output written as the findings come, gathered into blocks so that a few
// hundred thousand findings cost few writes.
class BlockWriter {
public:
    // Each file's findings reach a reader as soon as they are all found.
    void EndFile() {
        Flush();
        out_.flush();
    }

protected:
    explicit BlockWriter(std::ostream& out) : out_(out) {}
    ~BlockWriter() { Flush(); }

    void FlushWhenFull() {
        if (block_.size() >= BlockSize)
            Flush();
    }

    std::string block_;

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    void Flush() {
        out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
        block_.clear();
    }

    std::ostream& out_;
};

// The findings of each file, one per line, each starting with the file and
// where known its line: a file's editor findings first, then the game's under
// a heading of their own, so that a script reading the first lines sees the
// editor's; a blank line between files.
class FindingsWriter : public BlockWriter {
public:
    explicit FindingsWriter(std::ostream& out) : BlockWriter(out) {}

    void StartFile(const QString& path, ScenarioFormat format) {
        name_ = FileName(path);
        lines_ = FormatOf(format).PlacesAreLines();
        editor_ = game_ = false;
    }

    // A part of the file's findings: its editor findings, then its game findings.
    void Write(const Findings& findings) {
        for (const Finding& finding : findings)
            if (!FromTheGame(finding)) {
                Line(finding);
                editor_ = true;
            }
        for (const Finding& finding : findings)
            if (FromTheGame(finding)) {
                if (!game_) {
                    Separate(editor_);
                    block_ += "What the game will make of it:\n";
                }
                game_ = true;
                Line(finding);
            }
    }

private:
    // A blank line before a file's first line when an earlier file printed,
    // and before the game's heading when the editor's findings came first.
    void Separate(bool thisFile) {
        if (thisFile || (!editor_ && !game_ && printed_))
            block_ += '\n';
    }

    void Line(const Finding& finding) {
        if (!editor_ && !game_)
            Separate(false);
        printed_ = true;
        AppendFindingInFile(block_, name_, finding, lines_);
        block_ += '\n';
        FlushWhenFull();
    }

    std::string name_;  // as the lines name the file
    bool lines_ = true;
    bool editor_ = false;  // findings written of this file, of each group
    bool game_ = false;
    bool printed_ = false;  // of any file
};

// A single-byte text as a JSON string, as QJsonDocument writes the QString
// of its bytes: quotes, backslashes and control bytes escaped, every byte
// from 128 up as its two bytes of UTF-8.
void AppendJsonString(std::string& to, std::string_view latin1) {
    static constexpr char Hex[] = "0123456789abcdef";
    to += '"';
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            to += static_cast<char>(0xC0 | (byte >> 6));
            to += static_cast<char>(0x80 | (byte & 0x3F));
            continue;
        }
        if (byte >= 0x20 && c != '"' && c != '\\') {
            to += c;
            continue;
        }
        to += '\\';
        switch (c) {
            case '"':
            case '\\':
                to += c;
                break;
            case '\b':
                to += 'b';
                break;
            case '\f':
                to += 'f';
                break;
            case '\n':
                to += 'n';
                break;
            case '\r':
                to += 'r';
                break;
            case '\t':
                to += 't';
                break;
            default:
                Append(to, "u00", Hex[byte >> 4], Hex[byte & 15]);
        }
    }
    to += '"';
}

// All files' findings as one JSON array of objects, the bytes that
// QJsonDocument's indented form gives for it ("file", "line" or "byte",
// "cell", "group", "kind" and "text", keys in its sorted order), written as
// the findings come rather than held whole.
class JsonFindingsWriter : public BlockWriter {
public:
    explicit JsonFindingsWriter(std::ostream& out) : BlockWriter(out) {}

    void StartFile(const QString& path, ScenarioFormat format) {
        // The name as given, however it is spelt: Qt writes it.
        const QByteArray name =
            QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact);  // ["..."]
        file_.assign(name.constData() + 1, static_cast<std::size_t>(name.size()) - 2);
        lines_ = FormatOf(format).PlacesAreLines();
    }

    void Write(const Findings& findings) {
        for (const Finding& finding : findings) {
            block_ += any_ ? ",\n" : "[\n";
            any_ = true;
            Object(finding);
            FlushWhenFull();
        }
    }

    void Finish() {
        block_ += any_ ? "\n]\n" : "[\n]\n";
        EndFile();
    }

private:
    void Object(const Finding& finding) {
        const auto number = [this](const char* key, const auto& value) {
            block_ += "        \"";
            block_ += key;
            block_ += "\": ";
            if (value)
                Append(block_, static_cast<long long>(*value));
            else
                block_ += "null";
            block_ += ",\n";
        };
        block_ += "    {\n";
        if (!lines_)
            number("byte", finding.Offset);
        number("cell", finding.Cell);
        Append(block_, "        \"file\": ", file_,
               ",\n        \"group\": ", FromTheGame(finding) ? "\"game\"" : "\"editor\"",
               ",\n        \"kind\": ");
        AppendJsonString(block_, FindingKind(finding));
        block_ += ",\n";
        if (lines_)
            number("line", finding.Line);
        block_ += "        \"text\": ";
        AppendJsonString(block_, finding.Text);
        block_ += "\n    }";
    }

    std::string file_;  // as a JSON string
    bool lines_ = true;
    bool any_ = false;
};

// Nothing found, only the game's findings, or the editor's.
int CheckExit(bool editor, bool game) {
    if (!editor && !game)
        return ExitSuccess;
    return editor ? ExitFailure : ExitGameFindingsOnly;
}

// The worse of two files' statuses: no verdict, then the editor's findings,
// then the game's only, then nothing.
int WorseExit(int a, int b) {
    const auto rank = [](int exit) {
        switch (exit) {
            case ExitUnreadable:
                return 3;
            case ExitFailure:
                return 2;
            case ExitGameFindingsOnly:
                return 1;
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
read, loaded or checked, or the findings could not be written (the message
is on standard error). With several files, the worst of their statuses: 4,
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
        // Quiet: the messages about a file go nowhere either.
        std::ostringstream silenced;
        const ToolContext checking{context.In, context.Out, quiet ? silenced : context.Err,
                                   context.Generator};
        int exit = ExitSuccess;
        FindingsWriter writer(context.Out);
        JsonFindingsWriter json(context.Out);
        for (const QString& file : files) {
            auto loaded = Load(file, checking, {.MakeTerrain = true, .ReportSkipped = false});
            if (!loaded) {
                exit = WorseExit(exit, ExitUnreadable);
                continue;
            }
            const ScenarioFormat format = loaded->File.Format;
            writer.StartFile(file, format);
            json.StartFile(file, format);
            bool editor = false;
            bool game = false;
            // The record of the load is the one the Problems window keeps, so
            // that both list the same findings.
            FileProblemsInParts(
                *loaded->Model, loaded->ScenarioNumber, loaded->File, options, mission,
                [&](Findings part) {
                    for (const Finding& finding : part)
                        (FromTheGame(finding) ? game : editor) = true;
                    if (quiet)
                        return;
                    if (output == Output::Json)
                        json.Write(part);
                    else
                        writer.Write(part);
                },
                rules);
            exit = WorseExit(exit, CheckExit(editor, game));
            writer.EndFile();
            json.EndFile();
        }
        if (output == Output::Json && !quiet)
            json.Finish();
        return exit;
    }
};

}  // namespace

const ToolCommand& CheckCommand() {
    static const Check command;
    return command;
}

}  // namespace zarnith

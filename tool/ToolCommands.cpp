#include "ToolCommands.h"

#include <QBuffer>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "FileAccess.h"
#include "LoadReport.h"
#include "MapRenderer.h"
#include "ScenarioCheck.h"
#include "ScenarioLoad.h"
#include "StartUpModel.h"
#include "Vocabulary.h"

namespace zarnith {

namespace {

constexpr std::string_view Program = "zarnith-tool";
constexpr int MaxScale = 8;

constexpr std::string_view MainHelp =
    R"(Usage: zarnith-tool COMMAND [ARGUMENTS]

Reads, converts, pictures and checks scenario files of both formats with the
same code as Zarnith Editor, without opening a window.

Commands:
  info FILE                            print the scenario as JSON
  convert IN OUT --to pc|amiga [--force]
                                       write the scenario in a chosen format
  render FILE -o OUT.png [--scale N]   paint the map into a PNG picture
  check FILE                           list what a designer would want fixed

The format of a file is found from its end: an Amiga file ends in the bytes
FF FF, anything else is read as a PC file.

Run "zarnith-tool COMMAND --help" for the details of one command.
Exit status: 0 success, 1 failure (for check: problems found), 2 wrong usage.
)";

constexpr std::string_view InfoHelp =
    R"(Usage: zarnith-tool info FILE

Loads FILE as the editor does right after start-up and prints the scenario as
JSON on standard output. Numbers are printed as the editor stores them: list
positions, not names. The terrain is not generated.
)";

constexpr std::string_view ConvertHelp =
    R"(Usage: zarnith-tool convert IN OUT --to pc|amiga [--force]

Loads IN and writes OUT in the chosen format, byte for byte as the editor's
Save would write it. The editor's checks apply: exactly one house must be
Human (for the Amiga format, one of Harkonnen, Atreides, Ordos and
Sardaukar). OUT is written under the name given, atomically; an existing OUT
is replaced only with --force.

  --to pc|amiga   the format to write
  --force         replace OUT when it exists
)";

constexpr std::string_view RenderHelp =
    R"(Usage: zarnith-tool render FILE -o OUT.png [--scale N]

Loads FILE, generates its terrain with seedgen and paints the map as the
editor shows it after a load, with every layer on, into a 449 x 449 PNG
picture. An existing OUT.png is replaced.

  -o, --output OUT.png   the picture to write
  --scale N              enlarge each pixel to N x N (1 to 8, default 1)
)";

constexpr std::string_view CheckHelp =
    R"(Usage: zarnith-tool check FILE

Loads FILE, generates its terrain and prints, one per line, every object the
editor's placement rules would refuse where it stands, every value outside
its list, every position off the map and, for each format, a human-house
count that the format's save would refuse. Exit status 1 when anything was
found, 0 when the scenario is clean.
)";

// --- JSON ---------------------------------------------------------------

std::string JsonString(std::string_view latin1) {
    std::string text = "\"";
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            text += "\\u00";
            text += Hex[byte >> 4];
            text += Hex[byte & 15];
        } else if (byte < 0x80) {
            text += c;
        } else {
            // The file's text is single-byte; JSON wants UTF-8.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text + "\"";
}

using Field = std::pair<std::string_view, long>;

std::string JsonFields(std::initializer_list<Field> fields, std::string head = {}) {
    std::string text = "{" + head;
    for (const auto& [key, value] : fields) {
        if (text.size() > 1)
            text += ", ";
        text += JsonString(key) + ": " + std::to_string(value);
    }
    return text + "}";
}

// Objects one per line, so that a diff of two scenarios shows whole entries.
std::string JsonList(const std::vector<std::string>& items) {
    if (items.empty())
        return "[]";
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + items[i];
    return text + "\n  ]";
}

template <typename List>
std::string JsonPositions(const List& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.Count(); ++i)
        text += (i ? ", " : "") + std::to_string(list[i].Position);
    return text + "]";
}

// --- Loading ----------------------------------------------------------------

struct LoadedScenario {
    std::unique_ptr<ScenarioModel> Model;
    ScenarioFormat Format = ScenarioFormat::Pc;
    std::string ScenarioNumber{StartUpScenarioNumber};
};

std::string Local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void Fail(std::ostream& err, const QString& path, std::string_view message) {
    err << Program << ": " << Local(path) << ": " << message << '\n';
}

int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
    err << Program << ": ";
    if (!command.empty())
        err << command << ": ";
    err << message << " (see \"" << Program << (command.empty() ? "" : " ") << command
        << " --help\")\n";
    return ExitUsage;
}

// Reads the file into the start-up model with the editor's load path and the
// reader of the format its bytes are in; the terrain is made only when asked
// for. Lines the reader left out are reported on err with the editor's text;
// they do not make the load fail.
std::optional<LoadedScenario> Load(const QString& path, std::ostream& err,
                                   const TerrainMaker& makeTerrain = {}) {
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) {
        Fail(err, path, bytes.Error());
        return std::nullopt;
    }
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    LoadedScenario loaded;
    loaded.Model = StartUpModel();
    const FileFormat& format = RecogniseFormat(view);
    loaded.Format = format.Id();
    const LoadReport report =
        LoadScenario(format, view, *loaded.Model, loaded.ScenarioNumber, makeTerrain);
    if (report.Result == LoadReport::Outcome::Refused) {
        Fail(err, path, "not a scenario file");
        return std::nullopt;
    }
    if (report.Result == LoadReport::Outcome::Failed) {
        Fail(err, path, report.Error);
        return std::nullopt;
    }
    const std::string skipped =
        DescribeSkipped(report.Skipped, loaded.Format == ScenarioFormat::Pc);
    if (!skipped.empty())
        Fail(err, path, skipped);
    return loaded;
}

// --- Argument parsing ---------------------------------------------------

// The words of one command: options with their values, and the rest in order.
struct CommandLine {
    QStringList Positional;
    bool Help = false;
    bool Force = false;
    std::optional<QString> To;
    std::optional<QString> Output;
    std::optional<QString> Scale;
};

// Returns an error text, or nothing when the words make sense for the command.
std::optional<std::string> Parse(const QStringList& words, std::string_view command,
                                 CommandLine& line) {
    const bool convert = command == "convert";
    const bool render = command == "render";
    bool optionsEnd = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (optionsEnd || !word.startsWith(u'-') || word == QStringLiteral("-")) {
            line.Positional << word;
            continue;
        }
        if (word == QStringLiteral("--")) {
            optionsEnd = true;
            continue;
        }
        if (word == QStringLiteral("--help") || word == QStringLiteral("-h")) {
            line.Help = true;
            continue;
        }
        if (convert && word == QStringLiteral("--force")) {
            line.Force = true;
            continue;
        }
        // Options with a value take it as the next word or after "=".
        QString name = word;
        std::optional<QString> value;
        if (const qsizetype eq = word.indexOf(u'=');
            eq > 0 && word.startsWith(QStringLiteral("--"))) {
            name = word.left(eq);
            value = word.mid(eq + 1);
        }
        std::optional<QString>* target = nullptr;
        if (convert && name == QStringLiteral("--to"))
            target = &line.To;
        else if (render && (name == QStringLiteral("-o") || name == QStringLiteral("--output")))
            target = &line.Output;
        else if (render && name == QStringLiteral("--scale"))
            target = &line.Scale;
        if (!target)
            return "unknown option " + Local(word);
        if (!value) {
            if (i + 1 >= words.size())
                return "option " + Local(name) + " needs a value";
            value = words[++i];
        }
        if (target->has_value())
            return "option " + Local(name) + " given twice";
        *target = *value;
    }
    return std::nullopt;
}

// --- Commands -----------------------------------------------------------

int Info(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.Positional.size() != 1)
        return UsageError(err, "info", "expects one FILE");
    const QString& path = line.Positional[0];
    const auto loaded = Load(path, err);
    if (!loaded)
        return ExitFailure;
    out << ScenarioJson(*loaded->Model, loaded->Format, loaded->ScenarioNumber);
    return ExitSuccess;
}

int Convert(const CommandLine& line, std::ostream& err) {
    if (line.Positional.size() != 2)
        return UsageError(err, "convert", "expects IN and OUT");
    if (!line.To)
        return UsageError(err, "convert", "missing --to pc|amiga");
    if (*line.To != QStringLiteral("pc") && *line.To != QStringLiteral("amiga"))
        return UsageError(err, "convert",
                          "--to must be pc or amiga, not \"" + Local(*line.To) + "\"");
    const bool toAmiga = *line.To == QStringLiteral("amiga");
    const QString& in = line.Positional[0];
    const QString& outPath = line.Positional[1];

    const auto loaded = Load(in, err);
    if (!loaded)
        return ExitFailure;
    const ScenarioModel& model = *loaded->Model;

    const FileFormat& format = FormatOf(toAmiga ? ScenarioFormat::Amiga : ScenarioFormat::Pc);
    if (const Result<> allowed = format.CheckSave(model); !allowed) {
        Fail(err, in, allowed.Error());
        return ExitFailure;
    }
    if (!line.Force && QFileInfo::exists(outPath)) {
        Fail(err, outPath, "already exists; use --force to replace it");
        return ExitFailure;
    }
    const std::string bytes = format.Write(model, loaded->ScenarioNumber);
    const Result<> written = WriteFileAtomically(
        outPath, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!written) {
        Fail(err, outPath, written.Error());
        return ExitFailure;
    }
    return ExitSuccess;
}

int Render(const CommandLine& line, std::ostream& err, const GeneratorSettings& generator) {
    if (line.Positional.size() != 1)
        return UsageError(err, "render", "expects one FILE");
    if (!line.Output)
        return UsageError(err, "render", "missing -o OUT.png");
    int scale = 1;
    if (line.Scale) {
        bool ok = false;
        scale = line.Scale->toInt(&ok);
        if (!ok || scale < 1 || scale > MaxScale)
            return UsageError(
                err, "render",
                "--scale must be a whole number from 1 to 8, not \"" + Local(*line.Scale) + "\"");
    }
    const QString& path = line.Positional[0];
    const auto loaded = Load(path, err, GeneratorTerrain(generator));
    if (!loaded)
        return ExitFailure;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderScenario(*loaded->Model, scale).save(&buffer, "PNG")) {
        Fail(err, *line.Output, "the picture could not be encoded as PNG");
        return ExitFailure;
    }
    const Result<> written = WriteFileAtomically(*line.Output, png);
    if (!written) {
        Fail(err, *line.Output, written.Error());
        return ExitFailure;
    }
    return ExitSuccess;
}

int Check(const CommandLine& line, std::ostream& out, std::ostream& err,
          const GeneratorSettings& generator) {
    if (line.Positional.size() != 1)
        return UsageError(err, "check", "expects one FILE");
    const QString& path = line.Positional[0];
    const auto loaded = Load(path, err, GeneratorTerrain(generator));
    if (!loaded)
        return ExitFailure;
    const Findings problems = CheckScenario(*loaded->Model);
    for (const Finding& problem : problems)
        out << problem.Text << '\n';
    return problems.empty() ? ExitSuccess : ExitFailure;
}

}  // namespace

std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber) {
    const BasicSettings& b = model.Basic;
    std::vector<std::string> houses;
    for (int i = 0; i < HouseCount; ++i) {
        const HouseSettings& h = model.Houses[i];
        houses.push_back(JsonFields({{"Brain", h.Brain},
                                     {"Quota", h.Quota},
                                     {"Credits", h.Credits},
                                     {"MaxUnit", h.MaxUnit}},
                                    "\"name\": " + JsonString(HouseSettingsNames[i])));
    }
    std::vector<std::string> choam;
    for (int i = 0; i < model.Choam.Count(); ++i)
        choam.push_back(
            JsonFields({{"UnitType", model.Choam[i].UnitType}, {"Amount", model.Choam[i].Amount}}));
    std::vector<std::string> teams;
    for (int i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        teams.push_back(JsonFields({{"House", t.House},
                                    {"Behaviour", t.Behaviour},
                                    {"Kind", t.Kind},
                                    {"Min", t.Min},
                                    {"Max", t.Max}}));
    }
    std::vector<std::string> units;
    for (int i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        units.push_back(JsonFields({{"Owner", u.Owner},
                                    {"Type", u.Type},
                                    {"Health", u.Health},
                                    {"Position", u.Position},
                                    {"Bearing", u.Bearing},
                                    {"Behaviour", u.Behaviour}}));
    }
    std::vector<std::string> generic;
    for (int i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        generic.push_back(
            JsonFields({{"Position", g.Position}, {"Owner", g.Owner}, {"Type", g.Type}}));
    }
    std::vector<std::string> structures;
    for (int i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        structures.push_back(JsonFields({{"Owner", s.Owner},
                                         {"Type", s.Type},
                                         {"Health", s.Health},
                                         {"Position", s.Position}}));
    }
    std::vector<std::string> reinforcements;
    for (int i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        reinforcements.push_back(JsonFields({{"House", r.House},
                                             {"UnitType", r.UnitType},
                                             {"Location", r.Location},
                                             {"Time", r.Time},
                                             {"Repeat", r.Repeat}}));
    }

    std::string json = "{\n";
    json += "  \"format\": " + JsonString(format == ScenarioFormat::Amiga ? "amiga" : "pc") + ",\n";
    json += "  \"scenarioNumber\": " + JsonString(scenarioNumber) + ",\n";
    json += "  \"seed\": " + std::to_string(model.Seed) + ",\n";
    json += "  \"basic\": " +
            JsonFields({{"LosePicture", b.LosePicture},
                        {"WinPicture", b.WinPicture},
                        {"BriefPicture", b.BriefPicture},
                        {"TimeOut", b.TimeOut},
                        {"MapScale", b.MapScale},
                        {"CursorPos", b.CursorPos},
                        {"TacticalPos", b.TacticalPos},
                        {"LoseFlags", b.LoseFlags},
                        {"WinFlags", b.WinFlags}}) +
            ",\n";
    json += "  \"houses\": " + JsonList(houses) + ",\n";
    json += "  \"spiceFields\": " + JsonPositions(model.SpiceFields) + ",\n";
    json += "  \"blooms\": " + JsonPositions(model.Blooms) + ",\n";
    json += "  \"choam\": " + JsonList(choam) + ",\n";
    json += "  \"teams\": " + JsonList(teams) + ",\n";
    json += "  \"units\": " + JsonList(units) + ",\n";
    json += "  \"genericStructures\": " + JsonList(generic) + ",\n";
    json += "  \"structures\": " + JsonList(structures) + ",\n";
    json += "  \"reinforcements\": " + JsonList(reinforcements) + "\n";
    return json + "}\n";
}

QImage RenderScenario(const ScenarioModel& model, int scale) {
    QImage image = MakeMapImage();
    MapRenderer(image).RedrawMap(model, MapLayers{});
    if (scale <= 1)
        return image;
    return image.scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

int RunTool(const QStringList& arguments, std::ostream& out, std::ostream& err,
            const GeneratorSettings& generator) {
    if (arguments.isEmpty()) {
        err << MainHelp;
        return ExitUsage;
    }
    const QString& command = arguments.front();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        out << MainHelp;
        return ExitSuccess;
    }
    const std::string name = Local(command);
    const std::pair<std::string_view, std::string_view> helps[] = {
        {"info", InfoHelp}, {"convert", ConvertHelp}, {"render", RenderHelp}, {"check", CheckHelp}};
    const auto* known = std::find_if(std::begin(helps), std::end(helps),
                                     [&name](const auto& help) { return help.first == name; });
    if (known == std::end(helps))
        return UsageError(err, {}, "unknown command \"" + name + "\"");

    CommandLine line;
    if (const auto error = Parse(arguments.mid(1), name, line))
        return UsageError(err, name, *error);
    if (line.Help) {
        out << known->second;
        return ExitSuccess;
    }
    if (name == "info")
        return Info(line, out, err);
    if (name == "convert")
        return Convert(line, err);
    if (name == "render")
        return Render(line, err, generator);
    return Check(line, out, err, generator);
}

}  // namespace zarnith

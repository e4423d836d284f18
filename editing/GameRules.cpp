#include "GameRules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PcScenario.h"
#include "Placement.h"
#include "Vocabulary.h"
#include "misc.h"

namespace zarnith {

namespace {

// The game's fixed tables and buffers.
constexpr int UsableBuildingSlots = 79;  // slots 0 to 78
constexpr int BuildingTableSlots = 82;   // 79 to 81 belong to walls and concrete
constexpr int ReinforcementSlots = 16;   // slots 0 to 15
constexpr int TeamLimit = 16;
constexpr int FullHealth = 256;
constexpr int EntryBuffer = 124;    // the value of a listed entry, Bloom= or Field=
constexpr int NumberBuffer = 15;    // a numeric value with its line break
constexpr long ReadBuffer = 11998;  // the file and its largest key list together
constexpr int StoragePerRefinery = 1005;
constexpr int StoragePerSilo = 1000;
constexpr int StorageLimit = 32000;
constexpr int UnitSlotsForMaxUnit = 80;  // a human MaxUnit of 0 is 80 minus the CPU houses'
constexpr int WinOnNoEnemyBuildings = 1;
constexpr int WinOnNoPlayerBuildings = 2;
constexpr int WinOnQuota = 4;
constexpr int WinOnTimeOut = 8;
constexpr int FirstRemovingMission = 4;
constexpr std::string_view BrainLetters = "HUMAN$CPU";
// The game knows one team behaviour more than the editor's list.
constexpr std::string_view GameOnlyTeamBehaviour = "Guard";

struct PlayableArea {
    int First;
    int Last;
};
// Columns and rows of the playable area, by map scale.
constexpr PlayableArea PlayableAreas[] = {{1, 62}, {16, 47}, {21, 41}};

// The game's slot ranges of units, shared by every house for the whole mission.
struct SlotRange {
    int Size;
    std::string_view Plural;
};
constexpr SlotRange SlotRanges[] = {
    {11, "carryalls and 'thopters"},
    {1, "frigate"},
    {4, "projectiles (Death Hand, rockets, bullets and sonic blasts)"},
    {2, "sandworms"},
    {2, "saboteurs"},
    {80, "other ground units"},
};

std::optional<std::size_t> SlotRangeOf(int unitType) {
    if (unitType == UnitCarryall || unitType == UnitThopter)
        return 0;
    if (unitType == UnitFrigate)
        return 1;
    if (unitType >= UnitDeathHand && unitType <= UnitSonicBlast)
        return 2;
    if (unitType == UnitSandworm)
        return 3;
    if (unitType == UnitSaboteur)
        return 4;
    if (IsGroundUnit(unitType))
        return 5;
    return std::nullopt;
}

template <std::size_t N>
bool Named(const std::string_view (&)[N], long value) {
    return value >= 0 && static_cast<std::size_t>(value) < N;
}

template <std::size_t N>
std::string NameOf(const std::string_view (&list)[N], long value) {
    return NameOrNumber(Names(list), value);
}

std::string CellText(long cell) {
    std::string text = "cell " + std::to_string(cell);
    if (OnMap(static_cast<int>(cell)))
        text += ", column " + std::to_string(CellColumn(static_cast<int>(cell))) + ", row " +
                std::to_string(CellRow(static_cast<int>(cell)));
    return text;
}

std::optional<int> CellOf(long cell) {
    if (OnMap(static_cast<int>(cell)))
        return static_cast<int>(cell);
    return std::nullopt;
}

std::string UnitObject(std::size_t i, const UnitEntry& u) {
    return "unit " + std::to_string(i + 1) + " (" + NameOf(HouseNames, u.Owner) + " " +
           NameOf(UnitNames, u.Type) + " at " + CellText(u.Position) + ")";
}

std::string BuildingObject(std::size_t i, const StructureEntry& s) {
    return "building " + std::to_string(i + 1) + " (" + NameOf(HouseNames, s.Owner) + " " +
           NameOf(StructureNames, s.Type) + " at " + CellText(s.Position) + ")";
}

std::string SlabObject(std::size_t i, const GenericStructureEntry& g) {
    return "slab/wall " + std::to_string(i + 1) + " (" + NameOf(HouseNames, g.Owner) + " " +
           NameOf(StructureNames, g.Type) + " at " + CellText(g.Position) + ")";
}

std::string ReinforcementObject(std::size_t i, const ReinforcementEntry& r) {
    return "reinforcement " + std::to_string(i + 1) + " (" + NameOf(HouseNames, r.House) + " " +
           NameOf(UnitNames, r.UnitType) + ", " + NameOf(LocationNames, r.Location) + ", time " +
           std::to_string(r.Time) + ")";
}

std::string TeamObject(std::size_t i, const TeamEntry& t) {
    return "team " + std::to_string(i + 1) + " (" + NameOf(HouseNames, t.House) + " " +
           NameOf(TeamBehaviourNames, t.Behaviour) + " " + NameOf(TeamKindNames, t.Kind) + ", " +
           std::to_string(t.Min) + " to " + std::to_string(t.Max) + ")";
}

std::string AreaText(int mapScale) {
    const PlayableArea area = PlayableAreas[mapScale];
    return "the playable area of map scale " + std::to_string(mapScale) + " (columns and rows " +
           std::to_string(area.First) + " to " + std::to_string(area.Last) + ")";
}

bool InArea(int mapScale, long cell) {
    if (!OnMap(static_cast<int>(cell)))
        return false;
    const PlayableArea area = PlayableAreas[mapScale];
    const int column = CellColumn(static_cast<int>(cell));
    const int row = CellRow(static_cast<int>(cell));
    return column >= area.First && column <= area.Last && row >= area.First && row <= area.Last;
}

// "Harkonnen", "Harkonnen and Fremen", "Harkonnen, Ordos and Fremen".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The six house records in the game's order, which is the main house order.
std::optional<std::size_t> SettingsOfHouse(std::size_t houseIndex) {
    if (const auto i = IndexOf(Names(HouseSettingsNames), HouseNames[houseIndex]))
        return static_cast<std::size_t>(*i);
    return std::nullopt;
}

// Characters of "c1,c2,..." as the writer joins a Bloom or Field line.
template <typename List>
long CellLineLength(const List& list) {
    long length = 0;
    const std::uint16_t* cells = list.Column(&CellEntry::Position);
    for (std::size_t i = 0; i < list.Count(); ++i)
        length += static_cast<long>(std::to_string(cells[i]).size()) + (i > 0 ? 1 : 0);
    return length;
}

// ---------------------------------------------------------------------------
// How the game reads the text of a PC file.

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Kept in 32 bits, as wide as the game reads.
std::int32_t GameNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::uint32_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<std::int32_t>(negative ? 0u - n : n);
}

std::uint16_t GameNumber16(std::string_view text) {
    return static_cast<std::uint16_t>(GameNumber(text));
}

// Names inside values are compared whole, ignoring case, without trimming.
template <std::size_t N>
std::optional<int> GameName(const std::string_view (&list)[N], std::string_view text) {
    return IndexOfUpper(Names(list), ToUpperAscii(text));
}

// The value split at its first `commas` commas; fewer parts when it has fewer.
std::vector<std::string_view> SplitFields(std::string_view value, std::size_t commas) {
    std::vector<std::string_view> parts;
    while (parts.size() < commas) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos)
            break;
        parts.push_back(value.substr(0, comma));
        value.remove_prefix(comma + 1);
    }
    parts.push_back(value);
    return parts;
}

std::string Quote(std::string_view line) {
    constexpr std::size_t Longest = 60;
    if (line.size() <= Longest)
        return "\"" + std::string(line) + "\"";
    return "\"" + std::string(line.substr(0, Longest)) + "...\"";
}

std::string Capitalised(std::string_view upperName) {
    std::string name(upperName);
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

struct TextLine {
    long Number = 0;
    std::string_view Text;  // without its line break
    int BreakBytes = 0;     // 2 for CR LF, 1 for LF, 0 when the file ends without one
};

std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        TextLine line;
        line.Number = static_cast<long>(lines.size()) + 1;
        if (lf == std::string_view::npos) {
            line.Text = text.substr(pos);
            lines.push_back(line);
            break;
        }
        line.Text = text.substr(pos, lf - pos);
        line.BreakBytes = 1;
        if (!line.Text.empty() && line.Text.back() == '\r') {
            line.Text.remove_suffix(1);
            line.BreakBytes = 2;
        }
        lines.push_back(line);
        pos = lf + 1;
    }
    return lines;
}

enum class SectionKind {
    Other,
    Basic,
    Map,
    House,
    Units,
    Structures,
    Reinforcements,
    Teams,
    Choam
};

// The sections whose every line with "=" is an entry, ";" or not.
bool IsListed(SectionKind kind) {
    return kind == SectionKind::Map || kind == SectionKind::Units ||
           kind == SectionKind::Structures || kind == SectionKind::Reinforcements ||
           kind == SectionKind::Teams || kind == SectionKind::Choam;
}

struct Section {
    std::string Name;  // in capitals, without the brackets
    SectionKind Kind = SectionKind::Other;
    int House = 0;           // HouseIndex, for a house section
    std::size_t Header = 0;  // index of the header line
    std::size_t End = 0;     // index of the next header line, or the line count
    bool Read = false;       // the first section of its name
};

struct Entry {
    std::size_t Line = 0;  // index into the lines
    std::string_view Key;  // without blanks around it
    std::string KeyUpper;
    std::string_view Value;  // trailing blanks removed, leading blanks kept
    std::string_view RawValue;
    bool Commented = false;
    std::size_t Section = 0;
    std::optional<std::size_t> SameKeyAs;  // the entry whose equal key came first
};

constexpr std::string_view BasicNumberKeys[] = {"TIMEOUT",     "MAPSCALE",  "CURSORPOS",
                                                "TACTICALPOS", "LOSEFLAGS", "WINFLAGS"};
constexpr std::string_view PictureKeys[] = {"LOSEPICTURE", "WINPICTURE", "BRIEFPICTURE"};
constexpr std::string_view HouseNumberKeys[] = {"QUOTA", "CREDITS", "MAXUNIT"};

template <std::size_t N>
bool OneOf(const std::string_view (&keys)[N], std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// What the editor's reader does with a line, as far as these rules need it.
struct EditorView {
    bool Comment = false;
    bool KeyLine = false;  // exactly one "="
    std::string KeyUpper;  // untrimmed, as the editor compares it
    std::string ValueUpper;
};

EditorView ViewOfEditor(std::string_view line) {
    EditorView view;
    if (line.empty())
        return view;
    if (line.front() == ';') {
        view.Comment = true;
        return view;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || line.find('=', eq + 1) != std::string_view::npos)
        return view;
    view.KeyLine = true;
    view.KeyUpper = ToUpperAscii(line.substr(0, eq));
    view.ValueUpper = ToUpperAscii(line.substr(eq + 1));
    return view;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An optional "-" and then digits only: the values whose sign the editor looks at.
bool IsIntegerText(std::string_view text) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the editor puts a key line, following its reading state.
enum class EditorTarget {
    None,
    Basic,
    House,
    Map,
    Starport,
    Team,
    Reinforcement,
    Slab,
    Unit,
    Building
};

std::string_view TargetText(EditorTarget target) {
    switch (target) {
        case EditorTarget::Basic:
            return "a setting of [BASIC]";
        case EditorTarget::House:
            return "a house setting";
        case EditorTarget::Map:
            return "a setting of [MAP]";
        case EditorTarget::Starport:
            return "a starport entry";
        case EditorTarget::Team:
            return "a team";
        case EditorTarget::Reinforcement:
            return "a reinforcement";
        case EditorTarget::Slab:
            return "a slab or wall";
        case EditorTarget::Unit:
            return "a unit";
        case EditorTarget::Building:
            return "a building";
        case EditorTarget::None:
            break;
    }
    return "";
}

SectionKind KindOf(const std::string& name, int& house) {
    if (const auto h = IndexOfUpper(Names(HouseNames), name)) {
        house = *h;
        return SectionKind::House;
    }
    static const std::pair<std::string_view, SectionKind> Kinds[] = {
        {"BASIC", SectionKind::Basic},
        {"MAP", SectionKind::Map},
        {"UNITS", SectionKind::Units},
        {"STRUCTURES", SectionKind::Structures},
        {"REINFORCEMENTS", SectionKind::Reinforcements},
        {"TEAMS", SectionKind::Teams},
        {"CHOAM", SectionKind::Choam}};
    for (const auto& [n, kind] : Kinds)
        if (name == n)
            return kind;
    return SectionKind::Other;
}

struct KeyList {
    long Bytes = 0;
    std::string Section;
};

// The largest key list of a listed section the game reads: its keys, each
// with one byte more.
KeyList LargestKeyList(const std::vector<TextLine>& lines) {
    KeyList largest;
    KeyList current;
    bool counting = false;
    std::set<std::string> seen;
    const auto close = [&] {
        if (counting && current.Bytes > largest.Bytes)
            largest = current;
    };
    for (const TextLine& line : lines) {
        const std::string_view text = line.Text;
        if (!text.empty() && text.front() == '[') {
            close();
            const std::size_t end = text.find(']');
            current = {0,
                       ToUpperAscii(text.substr(1, end == std::string_view::npos ? 0 : end - 1))};
            int house = 0;
            counting = line.BreakBytes > 0 && end != std::string_view::npos &&
                       seen.insert(current.Section).second &&
                       IsListed(KindOf(current.Section, house));
            continue;
        }
        const std::size_t eq = text.find('=');
        if (counting && line.BreakBytes > 0 && eq != std::string_view::npos)
            current.Bytes += static_cast<long>(TrimBlanks(text.substr(0, eq)).size()) + 1;
    }
    close();
    return largest;
}

// The game's 12,000-byte buffer holds the whole file and the key list of the
// section it is reading.
std::optional<std::string> ReadBufferFinding(std::size_t fileBytes, const KeyList& keys,
                                             std::string_view file) {
    if (static_cast<long>(fileBytes) + keys.Bytes <= ReadBuffer)
        return std::nullopt;
    return std::string(file) + " of " + std::to_string(fileBytes) +
           " bytes and its largest key list ([" + keys.Section + "], " +
           std::to_string(keys.Bytes) +
           " bytes) need more than the 11998 bytes of the game's read buffer: the game does not "
           "load it correctly.";
}

class PcFileRules {
public:
    explicit PcFileRules(std::string_view text) : text_(text), lines_(SplitLines(text)) {}

    Findings Run() {
        FindSections();
        FindEntries();
        ReadEditorSkips();
        FindEditorTargets();
        PlaceReinforcements();

        LastLine();
        SecondSections();
        for (std::size_t e = 0; e < entries_.size(); ++e)
            EntryFindings(e);
        HousesWithoutBrain();
        EditorOnlyLines();
        // The findings follow the file; the one about the whole file comes last.
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Finding& a, const Finding& b) {
                             return a.Line.value_or(LONG_MAX) < b.Line.value_or(LONG_MAX);
                         });
        ReadBufferUse();
        return std::move(findings_);
    }

private:
    void Add(std::size_t line, std::string text, std::optional<int> cell = std::nullopt) {
        Finding f;
        f.Source = Finding::Group::Game;
        f.Text = std::move(text);
        f.Cell = cell;
        f.Line = lines_[line].Number;
        findings_.push_back(std::move(f));
    }

    std::string LineRef(std::size_t line) const {
        return "Line " + std::to_string(lines_[line].Number) + " (" + Quote(lines_[line].Text) +
               ")";
    }

    // The game reads a line only when a line break follows it.
    bool GameReads(std::size_t line) const { return lines_[line].BreakBytes > 0; }

    void FindSections() {
        std::set<std::string> read;
        sectionOfLine_.assign(lines_.size(), -1);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].Text;
            if (text.empty() || text.front() != '[') {
                sectionOfLine_[i] = static_cast<int>(sections_.size()) - 1;
                continue;
            }
            sectionOfLine_[i] = static_cast<int>(sections_.size());
            if (!sections_.empty())
                sections_.back().End = i;
            Section s;
            s.Header = i;
            s.End = lines_.size();
            const std::size_t close = text.find(']');
            s.Name = ToUpperAscii(text.substr(1, close == std::string_view::npos ? 0 : close - 1));
            s.Kind = KindOf(s.Name, s.House);
            // A header the game never sees opens nothing either.
            s.Read = GameReads(i) && close != std::string_view::npos && read.insert(s.Name).second;
            sections_.push_back(std::move(s));
        }
    }

    void FindEntries() {
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            if (!sections_[s].Read)
                continue;
            std::map<std::string, std::size_t> firstOfKey;
            for (std::size_t i = sections_[s].Header + 1; i < sections_[s].End; ++i) {
                const std::string_view text = lines_[i].Text;
                const std::size_t eq = text.find('=');
                if (eq == std::string_view::npos || !GameReads(i))
                    continue;
                Entry e;
                e.Line = i;
                e.Section = s;
                e.Key = TrimBlanks(text.substr(0, eq));
                e.KeyUpper = ToUpperAscii(e.Key);
                e.RawValue = text.substr(eq + 1);
                e.Value = TrimTrailingBlanks(e.RawValue);
                e.Commented = text.front() == ';';
                const auto [it, first] = firstOfKey.emplace(e.KeyUpper, entries_.size());
                if (!first)
                    e.SameKeyAs = it->second;
                entryOfLine_[i] = entries_.size();
                entries_.push_back(std::move(e));
            }
        }
    }

    // The lines the editor's own reader leaves out, and why.
    void ReadEditorSkips() {
        const auto scratch = ScenarioModel::Create();
        std::string number;
        const LoadReport report = ReadPcScenario(text_, *scratch, &number);
        for (const SkippedRecord& skipped : report.Skipped)
            editorSkipped_.emplace(skipped.Where, skipped.Reason);
    }

    // What one entry's value makes in the game, as a verb phrase ("creates ..."),
    // or nothing. With trimNames the names are taken without blanks around
    // them, and blankName receives the first name that had some.
    std::string Effect(const Entry& e, std::string_view value, bool trimNames = false,
                       std::string* blankName = nullptr) const {
        const auto name = [&](std::string_view field) {
            if (!trimNames)
                return field;
            const std::string_view trimmed = TrimBlanks(field);
            if (blankName && blankName->empty() && trimmed.size() != field.size())
                *blankName = std::string(field);
            return trimmed;
        };
        const Section& section = sections_[e.Section];
        switch (section.Kind) {
            case SectionKind::Units: {
                const auto f = SplitFields(value, 5);
                if (f.size() < 6)
                    return {};
                const auto owner = GameName(HouseNames, name(f[0]));
                const auto type = GameName(UnitNames, name(f[1]));
                const auto behaviour = GameName(UnitBehaviourNames, name(f[5]));
                if (!owner || !type || !behaviour)
                    return {};
                const int cell = GameNumber16(f[3]) % CellCount;
                return "creates a " + std::string(HouseNames[*owner]) + " " +
                       std::string(UnitNames[*type]) + " at " + CellText(cell);
            }
            case SectionKind::Structures: {
                if (e.KeyUpper.starts_with("GEN")) {
                    const auto f = SplitFields(value, 1);
                    if (f.size() < 2)
                        return {};
                    const auto owner = GameName(HouseNames, name(f[0]));
                    const auto type = GameName(StructureNames, name(f[1]));
                    if (!owner || !type || !IsGenericStructureType(*type))
                        return {};
                    // Whether the cell lies in the playable area is the scenario's finding.
                    const int cell = GameNumber16(e.Key.substr(3));
                    return "builds a " + std::string(HouseNames[*owner]) + " " +
                           std::string(StructureNames[*type]) + " at " + CellText(cell);
                }
                const auto f = SplitFields(value, 3);
                if (f.size() < 4)
                    return {};
                const auto owner = GameName(HouseNames, name(f[0]));
                const auto type = GameName(StructureNames, name(f[1]));
                if (!owner || !type || IsGenericStructureType(*type))
                    return {};
                return "builds a " + std::string(HouseNames[*owner]) + " " +
                       std::string(StructureNames[*type]) + " at " + CellText(GameNumber16(f[3]));
            }
            case SectionKind::Reinforcements: {
                const auto fate = reinforcementFate_.find(e.Line);
                if (fate == reinforcementFate_.end()) {
                    if (trimNames && ReinforcementUnit(value, true, blankName))
                        return "makes a reinforcement";
                    return {};
                }
                return fate->second;
            }
            case SectionKind::Teams: {
                const auto f = SplitFields(value, 3);
                if (f.size() < 3)
                    return {};
                const auto house = GameName(HouseNames, name(f[0]));
                const std::string behaviour = ToUpperAscii(name(f[1]));
                const auto kind = GameName(TeamKindNames, name(f[2]));
                const auto known = GameName(TeamBehaviourNames, behaviour);
                const bool guard = behaviour == ToUpperAscii(GameOnlyTeamBehaviour);
                if (!house || !kind || (!known && !guard))
                    return {};
                return "creates a " + std::string(HouseNames[*house]) + " team (" +
                       std::string(known ? TeamBehaviourNames[*known] : GameOnlyTeamBehaviour) +
                       ", " + std::string(TeamKindNames[*kind]) + ")";
            }
            case SectionKind::Choam: {
                const auto unit = GameName(UnitNames, e.Key);
                if (!unit)
                    return {};
                const auto count = static_cast<std::int16_t>(GameNumber16(value));
                if (count == 0)
                    return {};
                if (count < 0)
                    return "lists " + std::string(UnitNames[*unit]) +
                           " at the starport, out of stock";
                return "offers " + std::to_string(count) + " " + std::string(UnitNames[*unit]) +
                       " at the starport";
            }
            case SectionKind::Map: {
                if (e.KeyUpper == "SEED")
                    return "builds the map from seed " + std::to_string(GameNumber(value));
                if (e.KeyUpper == "BLOOM" || e.KeyUpper == "FIELD" || e.KeyUpper == "SPECIAL") {
                    long cells = 0;
                    for (const std::string_view item : SplitFields(value, value.size()))
                        cells += TrimBlanks(item).empty() ? 0 : 1;
                    return "reads " + std::to_string(cells) + " cells for " +
                           Capitalised(e.KeyUpper) + "=";
                }
                return {};
            }
            case SectionKind::Basic: {
                for (std::size_t k = 0; k < std::size(BasicNumberKeys); ++k)
                    if (e.KeyUpper == BasicNumberKeys[k])
                        return "sets " + std::string(e.Key) + " to " +
                               std::to_string(GameNumber16(value));
                if (OneOf(PictureKeys, e.KeyUpper))
                    return "shows " + std::string(value) + " as " + std::string(e.Key);
                return {};
            }
            case SectionKind::House: {
                const std::string house(HouseNames[section.House]);
                if (OneOf(HouseNumberKeys, e.KeyUpper))
                    return "sets the " + std::string(e.Key) + " of " + house + " to " +
                           std::to_string(GameNumber16(value));
                if (e.KeyUpper == "BRAIN")
                    return "makes " + house + " " + std::string(BrainText(value));
                return {};
            }
            case SectionKind::Other:
                break;
        }
        return {};
    }

    // Human, CPU or out of play, as the game takes a Brain value.
    static std::string_view BrainText(std::string_view value) {
        const std::string upper = ToUpperAscii(value);
        if (BrainLetters.find(upper) == std::string_view::npos)
            return "out of play (no credits, MaxUnit 0)";
        return upper.empty() || upper.front() == 'H' ? "Human" : "CPU";
    }

    // House and unit of a reinforcement line the game accepts.
    static std::optional<std::pair<int, int>> ReinforcementUnit(std::string_view value,
                                                                bool trimNames = false,
                                                                std::string* blankName = nullptr) {
        const auto f = SplitFields(value, 3);
        if (f.size() < 4)
            return std::nullopt;
        const auto name = [&](std::string_view field) {
            if (!trimNames)
                return field;
            const std::string_view trimmed = TrimBlanks(field);
            if (blankName && blankName->empty() && trimmed.size() != field.size())
                *blankName = std::string(field);
            return trimmed;
        };
        const auto house = GameName(HouseNames, name(f[0]));
        const auto unit = GameName(UnitNames, name(f[1]));
        const auto location = GameName(LocationNames, name(f[2]));
        if (!house || !unit || !location)
            return std::nullopt;
        return std::pair{*house, *unit};
    }

    // The value the game processes for an entry: that of the first line with its key.
    std::string_view UsedValue(const Entry& e) const {
        return e.SameKeyAs ? entries_[*e.SameKeyAs].Value : e.Value;
    }

    // Every reinforcement line takes the slot of its key's number; a later
    // line in the same slot replaces it and the earlier unit waits for ever.
    void PlaceReinforcements() {
        struct Placed {
            std::size_t Line;  // the line whose value was processed
            std::string Unit;
            std::string Arrival;
            int Slot;
        };
        std::vector<Placed> placed;
        for (const Entry& e : entries_) {
            if (sections_[e.Section].Kind != SectionKind::Reinforcements)
                continue;
            const Entry& source = e.SameKeyAs ? entries_[*e.SameKeyAs] : e;
            const auto unit = ReinforcementUnit(source.Value);
            if (!unit)
                continue;
            const auto f = SplitFields(source.Value, 3);
            const int time = GameNumber(f[3]);
            const std::string location(LocationNames[*GameName(LocationNames, f[2])]);
            placed.push_back(
                {source.Line,
                 std::string(HouseNames[unit->first]) + " " + std::string(UnitNames[unit->second]),
                 "(" + location + ") after about " + std::to_string(time) +
                     (time == 1 ? " minute" : " minutes"),
                 static_cast<std::uint8_t>(GameNumber(e.Key))});
        }
        // Where each slot is taken next, found from the end.
        std::vector<std::size_t> next(placed.size(), placed.size());
        std::array<std::size_t, 256> nextOfSlot;
        nextOfSlot.fill(placed.size());
        for (std::size_t p = placed.size(); p-- > 0;) {
            next[p] = nextOfSlot[static_cast<std::size_t>(placed[p].Slot)];
            nextOfSlot[static_cast<std::size_t>(placed[p].Slot)] = p;
        }
        for (std::size_t p = 0; p < placed.size(); ++p) {
            const Placed& r = placed[p];
            std::string fate =
                "makes a " + r.Unit + " for reinforcement slot " + std::to_string(r.Slot);
            if (r.Slot >= ReinforcementSlots) {
                fate +=
                    ", outside its 16 slots (0 to 15): it writes outside its table (a crash "
                    "or worse)";
                troubled_.insert(r.Line);
            } else {
                if (next[p] < placed.size()) {
                    const Placed& later = placed[next[p]];
                    fate += ", which line " + std::to_string(lines_[later.Line].Number) +
                            " takes after it: the unit waits off the map for ever";
                    if (later.Line != r.Line)
                        troubled_.insert(r.Line);
                } else {
                    fate += ", to arrive " + r.Arrival;
                }
            }
            // A line processed twice keeps the fate of its last processing.
            reinforcementFate_[r.Line] = fate;
        }
    }

    void LastLine() {
        if (lines_.empty() || GameReads(lines_.size() - 1))
            return;
        const std::size_t last = lines_.size() - 1;
        if (lines_[last].Text.find('=') == std::string_view::npos)
            return;
        Add(last, LineRef(last) + " has no line break after it: the game does not read it.");
    }

    void SecondSections() {
        for (const Section& s : sections_) {
            if (s.Read || !GameReads(s.Header) || s.Header + 1 >= s.End)
                continue;
            const auto first = std::find_if(sections_.begin(), sections_.end(), [&](const auto& o) {
                return o.Read && o.Name == s.Name;
            });
            if (first == sections_.end())
                continue;
            Add(s.Header, LineRef(s.Header) + " starts a second [" + s.Name +
                              "] section: the game reads only the first one (line " +
                              std::to_string(lines_[first->Header].Number) +
                              ") and ignores every line of this one.");
        }
    }

    // Why the editor ignores a key line the game reads, or nothing.
    std::optional<std::string> EditorIgnores(const Entry& e) const {
        const std::string_view text = lines_[e.Line].Text;
        if (e.Commented)
            return std::nullopt;
        const EditorView view = ViewOfEditor(text);
        if (!view.KeyLine)
            return std::string("it holds a second \"=\"");
        const std::string_view key = view.KeyUpper;
        if (!key.empty() && IsBlank(key.front()))
            return std::string("blanks before its key");
        if (!key.empty() && IsBlank(key.back()) && !key.starts_with("GEN") &&
            !key.starts_with("ID"))
            return std::string("blanks before its \"=\"");
        return std::nullopt;
    }

    void EntryFindings(std::size_t index) {
        const Entry& e = entries_[index];
        const Section& section = sections_[e.Section];
        const std::string ref = LineRef(e.Line);
        LongValue(e);

        if (e.SameKeyAs) {
            const Entry& first = entries_[*e.SameKeyAs];
            const std::string firstLine = std::to_string(lines_[first.Line].Number);
            if (IsListed(section.Kind))
                Add(e.Line, ref + " repeats the key " + std::string(first.Key) + " of line " +
                                firstLine + " in [" + section.Name + "]: the game reads line " +
                                firstLine + " twice and never this line.");
            else
                Add(e.Line, ref + " repeats the key " + std::string(first.Key) + " of line " +
                                firstLine + " in [" + section.Name + "]: the game uses line " +
                                firstLine + " and ignores this line.");
            return;
        }

        const std::string effect = Effect(e, e.Value);
        if (e.Commented && IsListed(section.Kind)) {
            if (!effect.empty())
                Add(e.Line,
                    ref + " starts with \";\", which is no comment in [" + section.Name +
                        "]: the game reads it and " + effect + ".",
                    EntryCell(e));
            return;
        }
        if (!effect.empty()) {
            if (const auto why = EditorIgnores(e)) {
                Add(e.Line,
                    ref + ": the editor ignores it (" + *why + "), but the game reads it and " +
                        effect + ".",
                    EntryCell(e));
                return;
            }
            const auto skipped = editorSkipped_.find(lines_[e.Line].Number);
            if (skipped != editorSkipped_.end()) {
                Add(e.Line,
                    ref + ": the editor left it out (" + skipped->second +
                        "), but the game reads it and " + effect + ".",
                    EntryCell(e));
                return;
            }
        }
        if (effect.empty() &&
            (section.Kind == SectionKind::Units || section.Kind == SectionKind::Structures ||
             section.Kind == SectionKind::Reinforcements || section.Kind == SectionKind::Teams)) {
            std::string blankName;
            if (!Effect(e, e.Value, true, &blankName).empty() && !blankName.empty()) {
                Add(e.Line, ref + ": the game takes names whole, so \"" + blankName +
                                "\" with its blanks names nothing and the line creates nothing.");
                return;
            }
        }
        if (section.Kind == SectionKind::Reinforcements && troubled_.count(e.Line)) {
            Add(e.Line, ref + ": the game " + effect + ".");
            return;
        }
        // Entries of the object sections the editor reads but the game does
        // not, such as a behaviour with a comma after it. A starport count of
        // 0 is the scenario's own finding.
        const EditorTarget target = editorTarget_[e.Line];
        if (effect.empty() && target != EditorTarget::None && Expected(section.Kind, target) &&
            section.Kind != SectionKind::Choam && IsListed(section.Kind)) {
            Add(e.Line, ref + ": the game makes nothing of it, but the editor reads it as " +
                            std::string(TargetText(target)) + ".");
            return;
        }
        if (section.Kind == SectionKind::Basic)
            BasicFindings(e);
        else if (section.Kind == SectionKind::House)
            HouseFindings(e, section);
        else if (section.Kind == SectionKind::Map && e.KeyUpper == "SEED")
            SeedFinding(e);
    }

    std::optional<int> EntryCell(const Entry& e) const {
        switch (sections_[e.Section].Kind) {
            case SectionKind::Units: {
                const auto f = SplitFields(e.Value, 5);
                return f.size() >= 4 ? CellOf(GameNumber16(f[3]) % CellCount) : std::nullopt;
            }
            case SectionKind::Structures: {
                if (e.KeyUpper.starts_with("GEN"))
                    return CellOf(GameNumber16(e.Key.substr(3)));
                const auto f = SplitFields(e.Value, 3);
                return f.size() >= 4 ? CellOf(GameNumber16(f[3])) : std::nullopt;
            }
            default:
                break;
        }
        return std::nullopt;
    }

    // Numbers the editor converts its own way: it refuses trailing text and
    // takes "$" and "0x" as hexadecimal, where the game stops at the first
    // other character.
    void NumberFinding(const Entry& e, std::string_view what) {
        const EditorView view = ViewOfEditor(lines_[e.Line].Text);
        const std::uint16_t game = GameNumber16(e.Value);
        if (!view.KeyLine || (IsIntegerText(view.ValueUpper) && !view.ValueUpper.empty() &&
                              view.ValueUpper.front() == '-'))
            return;
        const auto editor = TextToInt(view.ValueUpper);
        if (!editor)
            Add(e.Line, LineRef(e.Line) + ": the game reads " + std::string(what) + " as " +
                            std::to_string(game) + ", but the editor cannot read the number.");
        else if (static_cast<std::uint16_t>(*editor) != game)
            Add(e.Line, LineRef(e.Line) + ": the game reads " + std::string(what) + " as " +
                            std::to_string(game) + ", the editor as " +
                            std::to_string(static_cast<std::uint16_t>(*editor)) + ".");
    }

    void BasicFindings(const Entry& e) {
        if (OneOf(BasicNumberKeys, e.KeyUpper)) {
            NumberFinding(e, e.Key);
            return;
        }
        if (OneOf(PictureKeys, e.KeyUpper) &&
            !IndexOfUpper(Names(PictureNames), ToUpperAscii(e.Value)))
            Add(e.Line, LineRef(e.Line) + ": the game has no animation file \"" +
                            std::string(e.Value) +
                            "\" and stops with \"Unable to open file\" "
                            "when it shows it.");
    }

    void HouseFindings(const Entry& e, const Section& section) {
        const std::string house(HouseNames[section.House]);
        if (OneOf(HouseNumberKeys, e.KeyUpper)) {
            NumberFinding(e, "the " + std::string(e.Key) + " of " + house);
            return;
        }
        if (e.KeyUpper != "BRAIN")
            return;
        const std::string_view game = BrainText(e.Value);
        const EditorView view = ViewOfEditor(lines_[e.Line].Text);
        const std::string_view editor = view.ValueUpper == "HUMAN" ? "Human" : "CPU";
        if (game != editor)
            Add(e.Line, LineRef(e.Line) + ": the game makes " + house + " " + std::string(game) +
                            ", while the editor reads " + std::string(editor) + ".");
    }

    // The game builds the map from the low 24 bits of a 32-bit seed, the
    // editor from the 16 bits it keeps.
    void SeedFinding(const Entry& e) {
        const std::int32_t game = GameNumber(e.Value);
        const EditorView view = ViewOfEditor(lines_[e.Line].Text);
        if (!view.KeyLine)
            return;
        const auto editor = TextToInt(view.ValueUpper);
        if (!editor) {
            Add(e.Line, LineRef(e.Line) + ": the game builds its map from seed " +
                            std::to_string(game) + ", but the editor cannot read the number.");
            return;
        }
        const auto kept = static_cast<std::int16_t>(*editor);
        constexpr std::uint32_t Low24 = 0xFFFFFF;
        if ((static_cast<std::uint32_t>(game) & Low24) !=
            (static_cast<std::uint32_t>(kept) & Low24))
            Add(e.Line, LineRef(e.Line) + ": the game builds its map from seed " +
                            std::to_string(game) + ", the editor from " + std::to_string(kept) +
                            ", so the game shows a different map.");
    }

    void LongValue(const Entry& e) {
        const Section& section = sections_[e.Section];
        const bool numeric =
            (section.Kind == SectionKind::Basic && OneOf(BasicNumberKeys, e.KeyUpper)) ||
            (section.Kind == SectionKind::House && OneOf(HouseNumberKeys, e.KeyUpper)) ||
            (section.Kind == SectionKind::Map && e.KeyUpper == "SEED");
        const long bytes = static_cast<long>(e.RawValue.size()) + lines_[e.Line].BreakBytes;
        if (numeric && bytes > NumberBuffer)
            Add(e.Line, LineRef(e.Line) + " has a value of " + std::to_string(bytes) +
                            " bytes with its line break, more than the 15 the game's buffer "
                            "takes: it overruns the game's memory (a crash or worse).");
        else if (IsListed(section.Kind) && static_cast<long>(e.Value.size()) > EntryBuffer)
            Add(e.Line, LineRef(e.Line) + " has a value of " + std::to_string(e.Value.size()) +
                            " characters, more than the 124 the game's buffer takes: it overruns "
                            "the game's memory (a crash or worse).");
    }

    void HousesWithoutBrain() {
        for (const Section& s : sections_) {
            if (!s.Read || s.Kind != SectionKind::House)
                continue;
            const bool brain = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return &sections_[e.Section] == &s && e.KeyUpper == "BRAIN";
            });
            if (!brain)
                Add(s.Header, LineRef(s.Header) +
                                  " starts a house section without a Brain line: the game leaves " +
                                  std::string(HouseNames[s.House]) +
                                  " out of play, with no credits and MaxUnit 0.");
        }
    }

    // The section a line lies in, if any.
    const Section* SectionOf(std::size_t line) const {
        const int s = sectionOfLine_[line];
        return s < 0 ? nullptr : &sections_[static_cast<std::size_t>(s)];
    }

    static bool Expected(SectionKind kind, EditorTarget target) {
        switch (target) {
            case EditorTarget::Basic:
                return kind == SectionKind::Basic;
            case EditorTarget::House:
                return kind == SectionKind::House;
            case EditorTarget::Map:
                return kind == SectionKind::Map;
            case EditorTarget::Starport:
                return kind == SectionKind::Choam;
            case EditorTarget::Team:
                return kind == SectionKind::Teams;
            case EditorTarget::Reinforcement:
                return kind == SectionKind::Reinforcements;
            case EditorTarget::Slab:
            case EditorTarget::Building:
                return kind == SectionKind::Structures;
            case EditorTarget::Unit:
                return kind == SectionKind::Units;
            case EditorTarget::None:
                break;
        }
        return false;
    }

    // Where the editor puts each line, following its own reading state.
    void FindEditorTargets() {
        editorTarget_.assign(lines_.size(), EditorTarget::None);
        bool numberedAreReinforcements = false;
        bool idAreStructures = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].Text;
            const EditorView view = ViewOfEditor(text);
            if (!view.KeyLine) {
                if (!view.Comment && !text.empty()) {
                    const std::string upper = ToUpperAscii(text);
                    if (upper == "[TEAMS]")
                        numberedAreReinforcements = false;
                    else if (upper == "[REINFORCEMENTS]")
                        numberedAreReinforcements = true;
                    else if (upper == "[UNITS]")
                        idAreStructures = false;
                    else if (upper == "[STRUCTURES]")
                        idAreStructures = true;
                }
                continue;
            }
            if (editorSkipped_.count(lines_[i].Number))
                continue;
            const std::string& key = view.KeyUpper;
            EditorTarget& target = editorTarget_[i];
            if (OneOf(BasicNumberKeys, key) || OneOf(PictureKeys, key))
                target = EditorTarget::Basic;
            else if (OneOf(HouseNumberKeys, key) || key == "BRAIN")
                target = EditorTarget::House;
            else if (key == "BLOOM" || key == "FIELD" || key == "SEED")
                target = EditorTarget::Map;
            else if (IndexOfUpper(Names(UnitNames), key))
                target = EditorTarget::Starport;
            else if (AllDigits(key))
                target =
                    numberedAreReinforcements ? EditorTarget::Reinforcement : EditorTarget::Team;
            else if (key.starts_with("GEN"))
                target = EditorTarget::Slab;
            else if (key.starts_with("ID"))
                target = idAreStructures ? EditorTarget::Building : EditorTarget::Unit;
        }
    }

    // Lines the editor reads where the game does not look for them: keys
    // before any section or in a section that does not use them.
    void EditorOnlyLines() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const EditorTarget target = editorTarget_[i];
            if (target == EditorTarget::None || !GameReads(i))
                continue;
            const Section* section = SectionOf(i);
            if (section && !section->Read)
                continue;  // the whole section is reported
            if (!section) {
                Add(i, LineRef(i) +
                           " lies before any section: the game does not read it, but "
                           "the editor reads it as " +
                           std::string(TargetText(target)) + ".");
                continue;
            }
            if (Expected(section->Kind, target))
                continue;
            const auto entry = entryOfLine_.find(i);
            const std::string effect =
                entry == entryOfLine_.end() || entries_[entry->second].SameKeyAs
                    ? std::string()
                    : Effect(entries_[entry->second], entries_[entry->second].Value);
            if (effect.empty())
                Add(i, LineRef(i) + " lies in [" + section->Name +
                           "], where the game makes nothing of it, but the editor reads it as " +
                           std::string(TargetText(target)) + ".");
            else
                Add(i, LineRef(i) + " lies in [" + section->Name + "]: the editor reads it as " +
                           std::string(TargetText(target)) + ", but the game " + effect + ".");
        }
    }

    void ReadBufferUse() {
        if (auto text = ReadBufferFinding(text_.size(), LargestKeyList(lines_), "The file")) {
            Finding f;
            f.Source = Finding::Group::Game;
            f.Text = std::move(*text);
            findings_.push_back(std::move(f));
        }
    }

    std::string_view text_;
    std::vector<TextLine> lines_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    std::vector<EditorTarget> editorTarget_;  // EditorTarget::None where it reads nothing
    std::vector<int> sectionOfLine_;          // -1 before the first header
    std::map<std::size_t, std::size_t> entryOfLine_;
    std::map<long, std::string> editorSkipped_;  // by line number
    std::map<std::size_t, std::string> reinforcementFate_;
    std::set<std::size_t> troubled_;  // reinforcement lines whose unit never arrives
    Findings findings_;
};

// ---------------------------------------------------------------------------
// The scenario as the editor will save it.

std::string Capital(std::string text) {
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

std::string Counted(long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

class ScenarioRules {
public:
    ScenarioRules(const ScenarioModel& model, const GameRulesContext& context)
        : model_(model), context_(context) {}

    Findings Run() {
        Settings();
        Houses();
        SlotLimits();
        UnitsOutsideArea();
        UnitHealth();
        CellsOffTheMap(model_.Blooms, "bloom", "Bloom");
        CellsOffTheMap(model_.SpiceFields, "spice field", "Field");
        SlabsAndWalls();
        Buildings();
        Credits();
        BuildingsLeft();
        Reinforcements();
        Teams();
        Starport();
        CellLine("Bloom", model_.Blooms, "bloom", "blooms");
        CellLine("Field", model_.SpiceFields, "spice field", "spice fields");
        FileSize();
        return std::move(findings_);
    }

private:
    void Add(std::string text, std::optional<int> cell = std::nullopt) {
        Finding f;
        f.Source = Finding::Group::Game;
        f.Text = std::move(text);
        f.Cell = cell;
        findings_.push_back(std::move(f));
    }

    std::optional<int> MapScale() const {
        if (model_.Basic.MapScale < std::size(PlayableAreas))
            return model_.Basic.MapScale;
        return std::nullopt;
    }

    void Settings() {
        const BasicSettings& b = model_.Basic;
        if (!MapScale())
            Add("The game knows the map scales 0 to 2 only: with MapScale " +
                std::to_string(b.MapScale) + " it reads the playable area from outside its table.");
        if (b.WinFlags & WinOnTimeOut)
            Add("The game never ends the mission on time-out (WinFlags 8, " +
                std::string(ConditionNames[3]) +
                "): it never sets the deadline the flag tests. Enhanced engines end the mission "
                "at 2 minutes.");
    }

    void Houses() {
        std::vector<std::size_t> humans;  // HouseIndex, in the game's order
        for (std::size_t h = 0; h < std::size(HouseNames); ++h)
            if (const auto settings = SettingsOfHouse(h);
                settings && model_.Houses[*settings].Brain == 1)
                humans.push_back(h);
        if (humans.empty()) {
            Add("No house is Human: the game fails at start.");
            return;
        }
        if (humans.size() > 1) {
            std::vector<std::string> names;
            for (const std::size_t h : humans)
                names.emplace_back(HouseNames[h]);
            Add(JoinNames(names) + (humans.size() == 2 ? " are both" : " are all") +
                " Human: the game makes " + names.back() +
                ", the last of them in its house order, the player's house.");
        }
        const std::size_t player = humans.back();
        player_ = player;
        const std::string name(HouseNames[player]);
        const HouseSettings& house = model_.Houses[*SettingsOfHouse(player)];
        if (house.MaxUnit == 0) {
            long cpu = 0;
            for (const HouseSettings& other : model_.Houses)
                if (other.Brain == 0)
                    cpu += other.MaxUnit;
            const long limit = (UnitSlotsForMaxUnit - cpu) & 0xFF;
            Add("The game gives " + name + ", the human house, a unit limit of " +
                std::to_string(limit) + " for its MaxUnit 0: 80 minus the CPU houses' " +
                std::to_string(cpu) + (limit == UnitSlotsForMaxUnit - cpu ? "" : ", in 8 bits") +
                ".");
        }
        if ((model_.Basic.WinFlags & WinOnQuota) && house.Quota == 0)
            Add("With WinFlags 4 (" + std::string(ConditionNames[2]) + ") and Quota 0 for " + name +
                ", the human house, the game ends the mission as soon as it may, after 2 "
                "minutes.");
    }

    static bool Creates(const UnitEntry& u) {
        return Named(HouseNames, u.Owner) && Named(UnitNames, u.Type) &&
               Named(UnitBehaviourNames, u.Behaviour);
    }
    static bool Creates(const ReinforcementEntry& r) {
        return Named(HouseNames, r.House) && Named(UnitNames, r.UnitType) &&
               Named(LocationNames, r.Location);
    }

    // Units take their slots at load, then the reinforcements, which the
    // game also creates at load, off the map.
    void SlotLimits() {
        std::array<int, std::size(SlotRanges)> used{};
        const auto take = [&](int type) -> std::optional<std::size_t> {
            const auto range = SlotRangeOf(type);
            if (!range || used[*range] < SlotRanges[*range].Size) {
                if (range)
                    ++used[*range];
                return std::nullopt;
            }
            return range;
        };
        const auto limit = [](std::size_t range) {
            return "The game creates only " + std::to_string(SlotRanges[range].Size) + " " +
                   std::string(SlotRanges[range].Plural) + ": ";
        };
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            if (const auto full = take(u.Type))
                Add(limit(*full) + UnitObject(i, u) + " will not appear.",
                    CellOf(u.Position % CellCount));
        }
        for (std::size_t i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            if (!Creates(r))
                continue;
            if (const auto full = take(r.UnitType))
                Add(limit(*full) + ReinforcementObject(i, r) + " will not arrive.");
        }
    }

    void UnitsOutsideArea() {
        const auto scale = MapScale();
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            const int cell = u.Position % CellCount;
            const std::string unit = UnitObject(i, u);
            if (u.Position >= CellCount)
                Add("The game takes the cell of " + unit + " modulo 4096: it puts the unit at " +
                        CellText(cell) + ".",
                    cell);
            if (!scale || InArea(*scale, cell))
                continue;
            if (!context_.Mission)
                Add(Capital(unit) + " stands outside " + AreaText(*scale) +
                        ": from the fourth campaign mission on, the game removes it.",
                    cell);
            else if (*context_.Mission >= FirstRemovingMission)
                Add("The game removes " + unit + ": it stands outside " + AreaText(*scale) + ".",
                    cell);
        }
    }

    // Hit points are the health times the type's maximum over 256, with no cap.
    void UnitHealth() {
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            const std::optional<int> cell = CellOf(u.Position % CellCount);
            if (u.Health == 0)
                Add("The game gives " + UnitObject(i, u) + " no hit points: its health is 0.",
                    cell);
            else if (u.Health > FullHealth)
                Add("The game gives " + UnitObject(i, u) + " " +
                        std::to_string(u.Health * 100 / FullHealth) +
                        "% of its full hit points: it does not cap the health " +
                        std::to_string(u.Health) + ".",
                    cell);
        }
    }

    // The game writes blooms and spice fields wherever their cell number points.
    template <typename List>
    void CellsOffTheMap(const List& list, std::string_view what, std::string_view key) {
        const std::uint16_t* cells = list.Column(&CellEntry::Position);
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (!OnMap(cells[i]))
                Add("The game writes " + std::string(what) + " " + std::to_string(i + 1) +
                    " (cell " + std::to_string(cells[i]) +
                    ") outside its map (a crash or worse): it does not check the cells of " +
                    std::string(key) + "=.");
    }

    // A footprint past column 63 runs on into the next row; past row 63 it
    // leaves the map.
    void FootprintEdges(const std::string& object, int position, Footprint size) {
        if (!OnMap(position))
            return;
        if (CellColumn(position) + size.Width > MapColumns)
            Add(Capital(object) + " is " + std::to_string(size.Width) +
                    " cells wide: past column 63 the game wraps it into the next row.",
                position);
        if (CellRow(position) + size.Height > MapRows)
            Add(Capital(object) + " is " + std::to_string(size.Height) +
                    " cells high: the game puts the part past row 63 off the map.",
                position);
    }

    // Concrete and walls are built only on cells of the playable area; the
    // editor saves them before every building, so no building covers them.
    void SlabsAndWalls() {
        const auto scale = MapScale();
        for (std::size_t i = 0; i < model_.GenericStructures.Count(); ++i) {
            const GenericStructureEntry g = model_.GenericStructures[i];
            if (!Named(HouseNames, g.Owner) || !IsGenericStructureType(g.Type))
                continue;
            const std::string slab = SlabObject(i, g);
            const Footprint size = PlacementFootprint(g.Type);
            FootprintEdges(slab, g.Position, size);
            if (!scale)
                continue;
            std::vector<std::string> outside;
            for (int r = 0; r < size.Height; ++r)
                for (int c = 0; c < size.Width; ++c) {
                    const long cell = g.Position + r * MapColumns + c;
                    if (!InArea(*scale, cell))
                        outside.push_back(std::to_string(cell));
                }
            if (outside.empty())
                continue;
            if (static_cast<int>(outside.size()) == size.Width * size.Height)
                Add("The game does not build " + slab + ": it lies outside " + AreaText(*scale) +
                        ".",
                    CellOf(g.Position));
            else
                Add("The game builds only part of " + slab + ": " +
                        (outside.size() == 1 ? "cell " : "cells ") + JoinNames(outside) +
                        (outside.size() == 1 ? " lies" : " lie") + " outside " + AreaText(*scale) +
                        ".",
                    CellOf(g.Position));
        }
    }

    // Building n of the saved file is ID n, and n modulo 256 is its slot in
    // the game's building table.
    void Buildings() {
        std::vector<int> cover(CellCount, -1);
        std::array<int, 256> slotOwner;
        slotOwner.fill(-1);
        built_.assign(model_.Structures.Count(), false);
        for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
            const StructureEntry s = model_.Structures[i];
            if (!Named(HouseNames, s.Owner) || !Named(StructureNames, s.Type))
                continue;
            const long number = static_cast<long>(i) + 1;
            const int slot = static_cast<int>(number % 256);
            const std::string building = BuildingObject(i, s);
            const std::string saved =
                ", saved as ID" + ZeroPadded(static_cast<std::int32_t>(number), 2) + ", ";
            const std::optional<int> cell = CellOf(s.Position);
            if (slot >= BuildingTableSlots) {
                Add("The game has 79 building slots: " + building + saved +
                        "lies outside its table (a crash or memory corruption).",
                    cell);
                continue;
            }
            if (slot >= UsableBuildingSlots) {
                Add("The game keeps the slots 79 to 81 for walls and concrete: " + building +
                        saved + "will not appear.",
                    cell);
                continue;
            }
            if (slotOwner[slot] >= 0) {
                Add("The game drops " + building + saved + "as its slot " + std::to_string(slot) +
                        " holds building " + std::to_string(slotOwner[slot] + 1) + ".",
                    cell);
                continue;
            }
            if (cell && cover[*cell] >= 0) {
                const auto under = static_cast<std::size_t>(cover[*cell]);
                Add("The game drops " + building + ": its top-left cell lies under " +
                        BuildingObject(under, model_.Structures[under]) + ".",
                    cell);
                continue;
            }
            built_[i] = true;
            slotOwner[slot] = static_cast<int>(i);
            const Footprint size = PlacementFootprint(s.Type);
            for (int r = 0; r < size.Height; ++r)
                for (int c = 0; c < size.Width; ++c) {
                    const long covered = s.Position + r * MapColumns + c;
                    if (OnMap(static_cast<int>(covered)))
                        cover[covered] = static_cast<int>(i);
                }
            FootprintEdges(building, s.Position, size);
            if (s.Health != FullHealth) {
                std::string text = "The game builds " + building +
                                   " with full hit points: it ignores the health " +
                                   std::to_string(s.Health) + ".";
                if (s.Health < FullHealth)
                    text += " Enhanced engines give it " +
                            std::to_string(s.Health * 100 / FullHealth) + "% of them.";
                Add(std::move(text), cell);
            }
        }
    }

    // A CPU house keeps no more credits than its refineries and silos store.
    // A house without buildings has nothing to spend them on, so it is left alone.
    void Credits() {
        for (std::size_t h = 0; h < std::size(HouseNames); ++h) {
            const auto settings = SettingsOfHouse(h);
            if (!settings || model_.Houses[*settings].Brain != 0)
                continue;
            long refineries = 0;
            long silos = 0;
            bool buildings = false;
            for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
                const StructureEntry s = model_.Structures[i];
                if (!built_[i] || s.Owner != h)
                    continue;
                buildings = true;
                refineries += s.Type == StructureRefinery;
                silos += s.Type == StructureSpiceSilo;
            }
            const long storage = std::min<long>(
                refineries * StoragePerRefinery + silos * StoragePerSilo, StorageLimit);
            const long credits = model_.Houses[*settings].Credits;
            if (!buildings || credits <= storage)
                continue;
            std::vector<std::string> stores;
            if (refineries > 0)
                stores.push_back(Counted(refineries, "refinery", "refineries"));
            if (silos > 0)
                stores.push_back(Counted(silos, "spice silo", "spice silos"));
            const std::string why =
                stores.empty() ? "it owns no refinery or spice silo to store them"
                               : JoinNames(stores) +
                                     (refineries + silos == 1 ? " stores" : " store") + " no more";
            Add("The game cuts the " + std::to_string(credits) + " credits of " +
                std::string(HouseNames[h]) + ", a CPU house, to " + std::to_string(storage) +
                " within 15 seconds: " + why + ".");
        }
    }

    // Turrets, walls and concrete do not count as buildings for the end of a mission.
    static bool CountsAsBuilding(int type) {
        return type != StructureTurret && type != StructureRocketTurret &&
               !IsGenericStructureType(type);
    }

    void BuildingsLeft() {
        if (!player_)
            return;
        bool enemy = false;
        bool own = false;
        for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
            const StructureEntry s = model_.Structures[i];
            if (!built_[i] || !CountsAsBuilding(s.Type))
                continue;
            (s.Owner == *player_ ? own : enemy) = true;
        }
        const std::string_view counted =
            "(turrets, rocket turrets, walls and concrete do not count).";
        const std::string early = "the game ends the mission as soon as it may, after 2 minutes: ";
        if ((model_.Basic.WinFlags & WinOnNoEnemyBuildings) && !enemy)
            Add("With WinFlags 1 (" + std::string(ConditionNames[0]) + ") " + early +
                "no house but " + std::string(HouseNames[*player_]) +
                ", the human house, owns a building it counts " + std::string(counted));
        if ((model_.Basic.WinFlags & WinOnNoPlayerBuildings) && !own)
            Add("With WinFlags 2 (" + std::string(ConditionNames[1]) + ") " + early +
                std::string(HouseNames[*player_]) + ", the human house, owns no building it " +
                "counts " + std::string(counted));
    }

    void Reinforcements() {
        for (std::size_t i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            if (!Creates(r))
                continue;
            const long number = static_cast<long>(i) + 1;
            const std::string reinforcement = ReinforcementObject(i, r);
            if (number % 256 >= ReinforcementSlots)
                Add("The game has 16 reinforcement slots (0 to 15): " + reinforcement +
                    ", saved as " + std::to_string(number) +
                    "=, lies outside its table (a crash or worse).");
            if (r.Repeat == 1)
                Add("The game sends " + reinforcement +
                    " only once: it never repeats a reinforcement. Enhanced engines repeat it "
                    "for ever, with a new unit each time.");
        }
    }

    void Teams() {
        int created = 0;
        for (std::size_t i = 0; i < model_.Teams.Count(); ++i) {
            const TeamEntry& t = model_.Teams[i];
            if (!Named(HouseNames, t.House) || !Named(TeamBehaviourNames, t.Behaviour) ||
                !Named(TeamKindNames, t.Kind))
                continue;
            if (++created > TeamLimit)
                Add("The game creates only 16 teams: " + TeamObject(i, t) + " will not exist.");
        }
    }

    // The saved file has one line per entry, keyed by the unit's name, and the
    // game reads the first line of a key for every line with that key.
    void Starport() {
        std::array<int, std::size(UnitNames)> first;
        first.fill(-1);
        for (int i = 0; i < model_.Choam.Count(); ++i) {
            const ChoamEntry& c = model_.Choam[static_cast<std::size_t>(i)];
            if (!Named(UnitNames, c.UnitType))
                continue;
            const std::string unit(UnitNames[c.UnitType]);
            const std::string entry = "starport entry " + std::to_string(i + 1) + " (" + unit +
                                      ", " + std::to_string(c.Amount) + ")";
            int& earlier = first[c.UnitType];
            if (earlier >= 0) {
                const ChoamEntry& used = model_.Choam[static_cast<std::size_t>(earlier)];
                Add(Capital(entry) + " repeats the unit of starport entry " +
                    std::to_string(earlier + 1) + ": the game uses that entry's count (" +
                    std::to_string(used.Amount) + ") twice and never this one.");
                continue;
            }
            earlier = i;
            if (c.Amount == 0)
                Add("The game does not offer " + unit + " at the starport: " + entry +
                    " has the count 0.");
        }
    }

    template <typename List>
    void CellLine(std::string_view key, const List& list, std::string_view one,
                  std::string_view many) {
        const long length = CellLineLength(list);
        if (length <= EntryBuffer)
            return;
        Add("The " + std::string(key) + " line of the saved file (" +
            Counted(list.Count(), one, many) + ") holds " + std::to_string(length) +
            " characters, more than the 124 the game's buffer takes: it overruns the game's "
            "memory (a crash or worse).");
    }

    void FileSize() {
        const std::string text = WritePcScenario(model_, context_.ScenarioNumber);
        if (auto finding =
                ReadBufferFinding(text.size(), LargestKeyList(SplitLines(text)), "The saved file"))
            Add(std::move(*finding));
    }

    const ScenarioModel& model_;
    const GameRulesContext& context_;
    std::vector<bool> built_;
    std::optional<std::size_t> player_;  // HouseIndex of the house the player plays
    Findings findings_;
};

}  // namespace

std::optional<int> MissionNumber(std::string_view text) {
    if (const std::size_t slash = text.find_last_of("/\\"); slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    const std::string upper = ToUpperAscii(text);
    // SCEN, the house letter, three digits, ".INI".
    if (upper.size() == 12 && upper.starts_with("SCEN") && upper.ends_with(".INI") &&
        AllDigits(std::string_view(upper).substr(5, 3)))
        return std::stoi(upper.substr(5, 3));
    if (AllDigits(text) && text.size() <= 3)
        return std::stoi(std::string(text));
    return std::nullopt;
}

Findings GameFindingsForScenario(const ScenarioModel& model, const GameRulesContext& context) {
    return ScenarioRules(model, context).Run();
}

Findings GameFindingsForPcFile(std::string_view text) {
    return PcFileRules(text).Run();
}

}  // namespace zarnith

// The file findings: the text of a PC file read line by line as the game's
// reader takes it, beside what the editor's own reader makes of each line.
#include "GameRules.h"

#include <climits>
#include <map>
#include <set>

#include "GameRulesDetail.h"
#include "PcScenario.h"
#include "misc.h"

namespace zarnith {

using namespace gamerules;

namespace {

// A name field of an entry as one reader takes it: whole, or with trimNames
// without the blanks around it; blankName receives the first name that had
// some.
std::string_view EntryName(std::string_view field, bool trimNames, std::string* blankName) {
    // The untrimmed path is what the game sees: a name counts with its blanks, so "Ordos " is a
    // different text from "Ordos" and is handed on unchanged.
    if (!trimNames)
        return field;
    const std::string_view trimmed = TrimBlanks(field);
    // Only the first name that had blanks is kept, because the finding quotes a single name; a
    // later one finds blankName filled and leaves it alone. The untrimmed field is stored so that
    // the message shows the blanks.
    if (blankName && blankName->empty() && trimmed.size() != field.size())
        *blankName = std::string(field);
    return trimmed;
}

// "a Harkonnen", "an Ordos".
std::string WithArticle(std::string_view words) {
    // Only capital vowels are looked for, which suits names that start with a capital. Empty words
    // take "a ", and the test for empty must come first because front() needs a character.
    const bool vowel =
        !words.empty() && std::string_view("AEIOU").find(words.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(words);
}

// A section spans the lines from Header up to but not including End. Sections the game passes over
// stay in the list with Read false, so that SecondSections can report them and SectionOf can still
// tell where their lines belong.
struct Section {
    std::string Name;  // in capitals, without the brackets
    SectionKind Kind = SectionKind::Other;
    int House = 0;           // HouseIndex, for a house section
    std::size_t Header = 0;  // index of the header line
    std::size_t End = 0;     // index of the next header line, or the line count
    bool Read = false;       // the first section of its name
};

// One line with "=" in a section the game reads. The views refer to the text of the lines, so that
// text must stay in place while entries exist; lines_ is filled in the constructor and not altered
// afterwards.
struct Entry {
    std::size_t Line = 0;  // index into the lines
    std::string_view Key;  // without blanks around it
    std::string KeyUpper;
    std::string_view Value;  // trailing blanks removed, leading blanks kept
    // Everything after the first "=", trailing blanks included, because LongValue counts the bytes
    // the game copies for a number and blanks count too.
    std::string_view RawValue;
    bool Commented = false;
    std::size_t Section = 0;
    // An index into entries_. It names the first entry with the key, not the nearest one before:
    // with three equal keys the second and the third both point at the first, so there is no chain
    // to follow.
    std::optional<std::size_t> SameKeyAs;  // the entry whose equal key came first
};

// These lists are in capitals and compared exactly, so they are to be matched against KeyUpper and
// not Key. They serve both sides: what the game does with a key and where the editor puts it.
constexpr std::string_view BasicNumberKeys[] = {"TIMEOUT",     "MAPSCALE",  "CURSORPOS",
                                                "TACTICALPOS", "LOSEFLAGS", "WINFLAGS"};
constexpr std::string_view PictureKeys[] = {"LOSEPICTURE", "WINPICTURE", "BRIEFPICTURE"};
constexpr std::string_view HouseNumberKeys[] = {"QUOTA", "CREDITS", "MAXUNIT"};

// The array length is deduced from the argument, so a list can grow without a count to keep in
// step.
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

// "Quota=100" gives the key "QUOTA" and the value "100". Without "=" or with two of them KeyLine
// stays false and the texts stay empty, so callers must look at KeyLine before they use the texts.
// Headers take that way too, as long as they hold no "=".
EditorView ViewOfEditor(std::string_view line) {
    EditorView view;
    if (line.empty())
        return view;
    // Only a ";" in the very first place makes a comment here; with a blank before it the line
    // goes on to the search for "=".
    if (line.front() == ';') {
        view.Comment = true;
        return view;
    }
    const std::size_t eq = line.find('=');
    // With "=" as the last character the second search starts at the end of the line and finds
    // nothing, so "Key=" is a key line with an empty value.
    if (eq == std::string_view::npos || line.find('=', eq + 1) != std::string_view::npos)
        return view;
    view.KeyLine = true;
    view.KeyUpper = ToUpperAscii(line.substr(0, eq));
    view.ValueUpper = ToUpperAscii(line.substr(eq + 1));
    return view;
}

// An optional "-" and then digits only: the values whose sign the editor looks at.
bool IsIntegerText(std::string_view text) {
    // Empty text passes, since all_of is true for an empty range. NumberFinding therefore tests
    // for an empty value itself before it looks at the first character.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the editor puts a key line, following its reading state.
enum class EditorTarget {
    // The editor takes nothing from the line: it is a header, a comment, a line it skipped or a
    // key it does not know.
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

// The texts are written to follow "the editor reads it as" in a finding. None has no text, so
// callers sort it out before they build a sentence.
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

// Compares two readings of the same lines. The game's side is sections_ and entries_, with Effect
// putting into words what an entry does; the editor's side is editorSkipped_ and editorTarget_.
// The first five calls of Run build these tables and the later ones only compare them and add
// findings, so a new rule belongs after the tables it uses. Except in editorSkipped_, lines are
// known by their index in lines_; the number shown to the user comes from there.
class PcFileRules {
public:
    explicit PcFileRules(std::string_view text) : text_(text), lines_(SplitLines(text)) {}

    // The order matters: entries need the sections, the editor's targets need the skipped lines,
    // and Effect looks up the fates that PlaceReinforcements stores. The findings are moved out at
    // the end, so an object is good for one run.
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
        // This finding has no line and is added after the sort, which keeps it at the end.
        ReadBufferUse();
        return std::move(findings_);
    }

private:
    // Takes an index into lines_, not a line number, and stores the line's own number in the
    // finding. The cell is given only by rules about an object that stands on the map.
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
        // A name goes in only when its header is followed by a line break and has its "]", because
        // the insertion is the last part of the condition for Read. A broken header thus does not
        // use up its name, and the next proper section with that name is still the first one.
        std::set<std::string> read;
        sectionOfLine_.assign(lines_.size(), -1);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].Text;
            // The bracket must be the first character; a header with a blank before it is an
            // ordinary line and stays in the section above it.
            if (text.empty() || text.front() != '[') {
                // Before the first header the list is empty and this gives -1, the mark SectionOf
                // turns into no section; afterwards it is the index of the section opened last.
                sectionOfLine_[i] = static_cast<int>(sections_.size()) - 1;
                continue;
            }
            // A header belongs to the section it opens, which is about to be added and so will
            // have the present size as its index.
            sectionOfLine_[i] = static_cast<int>(sections_.size());
            if (!sections_.empty())
                sections_.back().End = i;
            Section s;
            s.Header = i;
            // Holds for the last section; for the others the next header moves End back to its own
            // line.
            s.End = lines_.size();
            const std::size_t close = text.find(']');
            // The length leaves out both brackets: in "[UNITS]" the "]" is at 6, so five
            // characters from position 1 make "UNITS". A header without "]" gets an empty name.
            s.Name = ToUpperAscii(text.substr(1, close == std::string_view::npos ? 0 : close - 1));
            s.Kind = KindOf(s.Name, s.House);
            // A header the game never sees opens nothing either.
            s.Read = GameReads(i) && close != std::string_view::npos && read.insert(s.Name).second;
            sections_.push_back(std::move(s));
        }
    }

    // Collects the entries section by section in file order, so their indexes rise with the lines.
    // Lines before the first header and lines of sections that are not read give no entry.
    void FindEntries() {
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            if (!sections_[s].Read)
                continue;
            // Starts afresh for each section, so the same key under two houses is no repetition.
            std::map<std::string, std::size_t> firstOfKey;
            for (std::size_t i = sections_[s].Header + 1; i < sections_[s].End; ++i) {
                const std::string_view text = lines_[i].Text;
                // The first "=" divides key and value, and further ones stay in the value. The
                // editor refuses such a line, a difference EditorIgnores reports.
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
                // The ";" also stays at the front of Key. In a section of settings such a key
                // matches no setting, while in a section whose value alone describes the object
                // the line still has an effect. The text cannot be empty here, since it holds "=".
                e.Commented = text.front() == ';';
                // emplace leaves an existing key alone, so the map keeps the first entry. The size
                // of entries_ is the index this entry will get, which holds only because the entry
                // is added at the end of the same pass.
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
        // The reader needs a model to fill. This one is thrown away, so the check changes no
        // scenario; only the report is used.
        const auto scratch = ScenarioModel::Create();
        std::string number;
        const LoadReport report = ReadPcScenario(text_, *scratch, &number);
        // The map is by line number, unlike the other tables, and must be searched with
        // lines_[i].Number. When a line is reported more than once the first reason stays.
        for (const SkippedRecord& skipped : report.Skipped)
            editorSkipped_.emplace(skipped.Where, skipped.Reason);
    }

    // What one entry's value makes in the game, as a verb phrase ("creates ..."),
    // or nothing. With trimNames the names are taken without blanks around
    // them, and blankName receives the first name that had some.
    std::string Effect(const Entry& e, std::string_view value, bool trimNames = false,
                       std::string* blankName = nullptr) const {
        const auto name = [&](std::string_view field) {
            return EntryName(field, trimNames, blankName);
        };
        const Section& section = sections_[e.Section];
        switch (section.Kind) {
            case SectionKind::Units: {
                // Six fields are needed, and the last must be a behaviour name as it stands: a
                // comma after it makes it a different text and the line creates nothing.
                const auto f = SplitFields(value, 5);
                if (f.size() < 6)
                    return {};
                const auto owner = GameName(HouseNames, name(f[0]));
                const auto type = GameName(UnitNames, name(f[1]));
                const auto behaviour = GameName(UnitBehaviourNames, name(f[5]));
                if (!owner || !type || !behaviour)
                    return {};
                // The number wraps round the map: CellCount + 5 means cell 5. EntryCell does the
                // same, so the text and the cell of a finding agree.
                const int cell = GameNumber16(f[3]) % CellCount;
                return "creates " + WithArticle(HouseNames[*owner]) + " " +
                       std::string(UnitNames[*type]) + " at " + CellText(cell);
            }
            case SectionKind::Structures: {
                // For these keys the cell is in the key, after the three letters, and the value
                // holds only house and type. The two forms exclude each other: a GEN key needs a
                // generic type, and the other form below refuses one.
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
                    return "builds " + WithArticle(HouseNames[*owner]) + " " +
                           std::string(StructureNames[*type]) + " at " + CellText(cell);
                }
                const auto f = SplitFields(value, 3);
                if (f.size() < 4)
                    return {};
                const auto owner = GameName(HouseNames, name(f[0]));
                const auto type = GameName(StructureNames, name(f[1]));
                if (!owner || !type || IsGenericStructureType(*type))
                    return {};
                return "builds " + WithArticle(HouseNames[*owner]) + " " +
                       std::string(StructureNames[*type]) + " at " + CellText(GameNumber16(f[3]));
            }
            case SectionKind::Reinforcements: {
                // The fate depends on the other lines that want the same slot, so it is worked out
                // beforehand for all of them and only looked up here by line. A line without a
                // fate is one the game does not accept.
                const auto fate = reinforcementFate_.find(e.Line);
                if (fate == reinforcementFate_.end()) {
                    // Only EntryFindings asks with trimNames, and it checks no more than whether
                    // the text is empty. So the slot and the arrival need not be worked out for a
                    // line that would be accepted without its blanks.
                    if (trimNames && ReinforcementUnit(value, true, blankName))
                        return "makes a reinforcement";
                    return {};
                }
                return fate->second;
            }
            case SectionKind::Teams: {
                const auto f = SplitFields(value, 3);
                // Only house, behaviour and kind decide whether a team is made, so a line without
                // the numbers after them still has an effect.
                if (f.size() < 3)
                    return {};
                const auto house = GameName(HouseNames, name(f[0]));
                const std::string behaviour = ToUpperAscii(name(f[1]));
                const auto kind = GameName(TeamKindNames, name(f[2]));
                const auto known = GameName(TeamBehaviourNames, behaviour);
                // This behaviour is accepted beside those of TeamBehaviourNames. When it is the
                // match, known is empty, and the text below must take the name from the constant
                // instead of the table.
                const bool guard = behaviour == ToUpperAscii(GameOnlyTeamBehaviour);
                if (!house || !kind || (!known && !guard))
                    return {};
                return "creates " + WithArticle(HouseNames[*house]) + " team (" +
                       std::string(known ? TeamBehaviourNames[*known] : GameOnlyTeamBehaviour) +
                       ", " + std::string(TeamKindNames[*kind]) + ")";
            }
            case SectionKind::Choam: {
                const auto unit = GameName(UnitNames, e.Key);
                if (!unit)
                    return {};
                // The count is taken as signed 16 bits: 65535 becomes -1 and means out of stock,
                // while 0 has no effect at all.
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
                // The seed keeps its 32 bits, unlike the settings read with GameNumber16;
                // SeedFinding relies on the same reading.
                if (e.KeyUpper == "SEED")
                    return "builds the map from seed " + std::to_string(GameNumber(value));
                if (e.KeyUpper == "BLOOM" || e.KeyUpper == "FIELD" || e.KeyUpper == "SPECIAL") {
                    long cells = 0;
                    // The length of the value serves as the limit because a text cannot hold more
                    // commas than characters. Blank items are not counted: "10,,20" gives 2 cells.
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
        // The whole value is searched for as a piece of BrainLetters, not letter by letter. An
        // empty value is found in any text, so it passes and counts as Human below; a value that
        // is not found puts the house out of play.
        if (BrainLetters.find(upper) == std::string_view::npos)
            return "out of play (no credits, MaxUnit 0)";
        return upper.empty() || upper.front() == 'H' ? "Human" : "CPU";
    }

    // House and unit of a reinforcement line the game accepts.
    static std::optional<std::pair<int, int>> ReinforcementUnit(std::string_view value,
                                                                bool trimNames = false,
                                                                std::string* blankName = nullptr) {
        // The fourth field, the time, is not looked at but must be there: PlaceReinforcements
        // reads it, and the location name, without further checks once this has returned a pair.
        const auto f = SplitFields(value, 3);
        if (f.size() < 4)
            return std::nullopt;
        const auto name = [&](std::string_view field) {
            return EntryName(field, trimNames, blankName);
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
            // For a repeated key this is the line with the first such key, so one line can stand
            // in the list more than once.
            std::size_t Line;  // the line whose value was processed
            std::string House;
            std::string Unit;
            std::string Arrival;
            int Slot;
        };
        std::vector<Placed> placed;
        for (const Entry& e : entries_) {
            if (sections_[e.Section].Kind != SectionKind::Reinforcements)
                continue;
            // Value and line come from the first entry with the key. The slot below comes from the
            // entry's own key, which differs from the first one at most in capitals and so gives
            // the same number.
            const Entry& source = e.SameKeyAs ? entries_[*e.SameKeyAs] : e;
            const auto unit = ReinforcementUnit(source.Value);
            if (!unit)
                continue;
            const auto f = SplitFields(source.Value, 3);
            const int time = GameNumber(f[3]);
            const std::string location(LocationNames[*GameName(LocationNames, f[2])]);
            // The slot is the key's number cut to eight bits: 256 becomes slot 0, while 17 stays
            // 17 and lies outside the 16 slots.
            placed.push_back(
                {source.Line, std::string(HouseNames[unit->first]),
                 std::string(HouseNames[unit->first]) + " " + std::string(UnitNames[unit->second]),
                 "(" + location + ") after about " + std::to_string(time) +
                     (time == 1 ? " minute" : " minutes"),
                 static_cast<std::uint8_t>(GameNumber(e.Key))});
        }
        // Where each slot is taken next, found from the end.
        std::vector<std::size_t> next(placed.size(), placed.size());
        // One place for each value eight bits can hold, so slots outside the game's table can be
        // looked up here as well. The size of placed stands for "not taken again".
        std::array<std::size_t, 256> nextOfSlot;
        nextOfSlot.fill(placed.size());
        // The condition tests p before lowering it, so the body runs from the last index down to
        // 0, and not at all for an empty list. With slots 3, 5, 3 the result is 2, 3, 3: the first
        // unit is followed by the one at index 2, and 3, the size, means that nothing follows.
        for (std::size_t p = placed.size(); p-- > 0;) {
            next[p] = nextOfSlot[static_cast<std::size_t>(placed[p].Slot)];
            nextOfSlot[static_cast<std::size_t>(placed[p].Slot)] = p;
        }
        for (std::size_t p = 0; p < placed.size(); ++p) {
            const Placed& r = placed[p];
            std::string fate = "makes " + WithArticle(r.Unit) + " for reinforcement slot " +
                               std::to_string(r.Slot);
            // Tested before the question of a later line, since a slot outside the table is
            // trouble whether or not another line uses it.
            if (r.Slot >= ReinforcementSlots) {
                fate +=
                    ", outside its 16 slots (0 to 15): it writes outside its table (a crash "
                    "or worse)";
                troubled_.insert(r.Line);
            } else {
                if (next[p] < placed.size()) {
                    const Placed& later = placed[next[p]];
                    fate +=
                        ", which line " + std::to_string(lines_[later.Line].Number) +
                        " takes after it: the unit waits off the map for ever, counted against " +
                        r.House + "'s MaxUnit";
                    // When a line only follows itself, through a repeated key, it is not marked:
                    // EntryFindings already reports the repetition. If another line takes the slot
                    // after that, its last processing marks it.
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
        // Nothing is reported for a last line without "=", such as a header or stray text, because
        // it would have made no entry anyway.
        if (lines_[last].Text.find('=') == std::string_view::npos)
            return;
        Add(last, LineRef(last) + " has no line break after it: the game does not read it.");
    }

    void SecondSections() {
        for (const Section& s : sections_) {
            // A second section without any line loses nothing and is left out. So is a header with
            // no line break after it, which the game does not see.
            if (s.Read || !GameReads(s.Header) || s.Header + 1 >= s.End)
                continue;
            const auto first = std::find_if(sections_.begin(), sections_.end(), [&](const auto& o) {
                return o.Read && o.Name == s.Name;
            });
            // A header can also be unread because its "]" is missing. It counts as a second
            // section only if a section that is read has the same name.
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
        // Lines that start with ";" have their own finding in EntryFindings.
        if (e.Commented)
            return std::nullopt;
        const EditorView view = ViewOfEditor(text);
        // An entry has at least one "=", and comments were dealt with above, so a second "=" is
        // the only reason left.
        if (!view.KeyLine)
            return std::string("it holds a second \"=\"");
        const std::string_view key = view.KeyUpper;
        // The editor compares keys with their blanks, so a blank in front spoils every comparison,
        // even those that look only at the first letters.
        if (!key.empty() && IsBlank(key.front()))
            return std::string("blanks before its key");
        // GEN and ID keys are known by how they begin, as in FindEditorTargets, so a blank at
        // their end does no harm. The other keys must match whole.
        if (!key.empty() && IsBlank(key.back()) && !key.starts_with("GEN") &&
            !key.starts_with("ID"))
            return std::string("blanks before its \"=\"");
        return std::nullopt;
    }

    // Apart from a value that is too long, an entry gets at most one finding. The checks run from
    // what settles the line as a whole to the comparison of single values, and each returns once
    // it has reported, so a new check must be put where it does not hide a more important one.
    void EntryFindings(std::size_t index) {
        const Entry& e = entries_[index];
        const Section& section = sections_[e.Section];
        const std::string ref = LineRef(e.Line);
        // Comes first and does not end the checks, so an oversized value is reported even on a
        // repeated or commented line.
        LongValue(e);

        if (e.SameKeyAs) {
            const Entry& first = entries_[*e.SameKeyAs];
            const std::string firstLine = std::to_string(lines_[first.Line].Number);
            // The two kinds of section differ: in a listed one the first line is processed once
            // more for each repetition, in the others the repeated line simply has no influence.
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
            // Returns even without an effect: a commented line that does nothing in the game is an
            // ordinary comment and needs no finding.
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
            // Searched by line number, the key of this map, and not by index. The reason the
            // editor gave goes into the text.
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
            // The line is tried again with its names trimmed. If it then has an effect, the blanks
            // alone were in the way: an owner written "Ordos " fails whole and succeeds as
            // "Ordos". If it still has none, something else is wrong and the later checks go on.
            if (!Effect(e, e.Value, true, &blankName).empty() && !blankName.empty()) {
                Add(e.Line, ref + ": the game takes names whole, so \"" + blankName +
                                "\" with its blanks names nothing and the line creates nothing.");
                return;
            }
        }
        // The effect text already tells the slot and what becomes of the unit, so it completes the
        // sentence as it is. Reinforcements that arrive as written are not reported.
        if (section.Kind == SectionKind::Reinforcements && troubled_.count(e.Line)) {
            Add(e.Line, ref + ": the game " + effect + ".");
            return;
        }
        // Entries of the object sections the editor reads but the game does
        // not, such as a behaviour with a comma after it. A starport count of
        // 0 is the scenario's own finding.
        const EditorTarget target = editorTarget_[e.Line];
        // Expected keeps this to lines in the section where the editor's reading belongs. Lines
        // elsewhere are left to EditorOnlyLines, so that none is reported twice.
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

    // Gives the cell a finding can point at. It reads the number from the same place as Effect,
    // the key for GEN entries and the fourth field for the rest, and the two must be changed
    // together.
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
        // Negative whole numbers are passed over without a comparison, as are lines that are no
        // key line for the editor.
        if (!view.KeyLine || (IsIntegerText(view.ValueUpper) && !view.ValueUpper.empty() &&
                              view.ValueUpper.front() == '-'))
            return;
        // For "0x10" the editor gets 16, while the game stops at the "x" and has 0, so both
        // numbers are reported. The comparison is made in 16 bits, the width the game keeps.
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
        // The value has lost its trailing blanks but not its leading ones, so a listed name with a
        // blank after the "=" does not match.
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
        // The editor takes only the full word, in any case, as Human and the rest as CPU. An empty
        // value therefore differs: Human for the game, CPU for the editor. The text for a house
        // out of play equals neither word, so that case is reported too.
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
        // Kept as signed 16 bits, so widening it again copies the sign upwards. Seed 40000 is
        // 0x9C40 and becomes -25536, whose low 24 bits are 0xFF9C40 and not 0x009C40: a different
        // map. Seed 1000 stays the same, and so does 0x1000005, since both sides come to 5.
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
        // The line break counts, so its form can decide: 14 characters make 15 bytes with a
        // one-byte break, which still fits, and 16 with a two-byte break, which does not. Entries
        // of listed sections are measured by the trimmed value without the break.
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
                // Sections are told apart by address, so both loops must use references into
                // sections_ and not copies. A line ";Brain=" does not count, since its key keeps
                // the ";".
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
        // The pointer stays valid because sections_ no longer grows once FindSections is done.
        const int s = sectionOfLine_[line];
        return s < 0 ? nullptr : &sections_[static_cast<std::size_t>(s)];
    }

    // Slabs and buildings share one section, so a GEN line and an ID line are both at home in
    // [STRUCTURES]. None is at home nowhere.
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
        // The two flags are the editor's only memory of where it is. Other headers do not reset
        // them: after "[STRUCTURES]" an ID line is a building even under a later unknown section,
        // until "[UNITS]" comes. Before any of these headers, numbered lines are teams and ID
        // lines are units.
        bool numberedAreReinforcements = false;
        bool idAreStructures = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view text = lines_[i].Text;
            const EditorView view = ViewOfEditor(text);
            // Headers arrive here because they hold no "=". The whole line is compared, so a blank
            // after the "]" keeps the flag as it was.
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
            // A skipped line keeps None, so it is not also reported as something the editor reads.
            if (editorSkipped_.count(lines_[i].Number))
                continue;
            const std::string& key = view.KeyUpper;
            EditorTarget& target = editorTarget_[i];
            // Whole keys are tested before beginnings, so a setting or a unit name is settled
            // before GEN and ID are tried. SPECIAL is not among them: the game reads it, but the
            // editor has no target for it.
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
            // A last line without a line break is left out here because LastLine reports it.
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
            // Lines in their proper section have been compared in EntryFindings.
            if (Expected(section->Kind, target))
                continue;
            // A repeated key counts as without effect, because the game uses the value of the
            // first line and not this one.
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

    // Measures the whole text as it came, not single lines, so the finding carries neither line
    // nor cell.
    void ReadBufferUse() {
        if (auto text = ReadBufferFinding(text_.size(), LargestKeyList(lines_), "The file")) {
            Finding f;
            f.Source = Finding::Group::Game;
            f.Text = std::move(*text);
            findings_.push_back(std::move(f));
        }
    }

    // Only a view: the caller's text must outlive the object, since ReadEditorSkips and
    // ReadBufferUse go back to it after construction.
    std::string_view text_;
    std::vector<TextLine> lines_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    std::vector<EditorTarget> editorTarget_;  // EditorTarget::None where it reads nothing
    std::vector<int> sectionOfLine_;          // -1 before the first header
    // From line index to index in entries_; lines that made no entry are missing, so look them up
    // with find.
    std::map<std::size_t, std::size_t> entryOfLine_;
    std::map<long, std::string> editorSkipped_;  // by line number
    // By index of the line whose value was processed. Effect returns this text as it stands, so it
    // must begin with a verb.
    std::map<std::size_t, std::string> reinforcementFate_;
    std::set<std::size_t> troubled_;  // reinforcement lines whose unit never arrives
    Findings findings_;
};

}  // namespace

// The object lives only for this call and the findings are returned by value, so the text need not
// be kept afterwards.
Findings GameFindingsForPcFile(std::string_view text) {
    return PcFileRules(text).Run();
}

}  // namespace zarnith

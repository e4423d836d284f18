/*
 * Turns a simulated game load of a scenario text into findings that say where the game and the
 * editor read it differently and what the mission will do in the game. The Impl constructor runs
 * SimulateGameLoad once and indexes the text and the readings by line; later methods work from
 * that result. Differences and All go through Collect, which puts findings about the mission first
 * and line findings after them in file order. All also passes in what LeftOut finds: lines the
 * editor skipped but the game acts on. Lines count from 1, and a value line of 0 marks a setting
 * the game did not find.
 */
#include "forecast/GameForecast.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "forecast/GameText.h"
#include "formats/PcKeys.h"
#include "model/Concat.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith::forecast {

namespace {

// The quoted part of a line in a finding stops after this many characters; a longer line gets
// three dots.
constexpr std::size_t QuoteLength = 60;
// Health is counted in 256ths of a type's full hit points, so 128 stands for 50% and 256 for 100%.
constexpr int FullHealthValue = 256;

// A cell off the map has no column or row, so it is given by its number alone. With 64 columns,
// cell 130 reads "cell 130, column 2, row 2".
std::string CellText(long cell) {
    std::string text = "cell " + std::to_string(cell);
    if (cell >= 0 && cell < CellCount)
        text += ", column " + std::to_string(cell % MapColumns) + ", row " +
                std::to_string(cell / MapColumns);
    return text;
}

// Turns a cell number into the cell attached to a finding. Numbers outside the map, the -1 of "no
// cell" among them, give nothing, so a finding cannot point at a place that does not exist.
std::optional<int> CellOf(long cell) {
    if (cell >= 0 && cell < CellCount)
        return static_cast<int>(cell);
    return std::nullopt;
}

// "a Harkonnen", "an Ordos".
std::string WithArticle(std::string_view words) {
    // The test knows capital vowels alone: a text that starts with a small vowel gets "a". The
    // check for an empty text keeps front() from reading where there is no character.
    const bool vowel =
        !words.empty() && std::string_view("AEIOU").find(words.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(words);
}

// "Harkonnen", "Harkonnen and Fremen", "Harkonnen, Ordos and Fremen".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with "and", the ones before it with commas. A single name gets
        // no separator, and an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The number comes first and picks the wording: 1 takes `one`, while 0 or 4 take `many`. Callers
// can therefore pass whole phrases with a verb in them, such as "of its cells lies".
std::string Counted(long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The scale indexes PlayableAreas directly, so the caller has to know that it lies inside that
// table.
std::string AreaText(int mapScale) {
    const PlayableArea area = PlayableAreas[mapScale];
    return "the playable area of map scale " + std::to_string(mapScale) + " (columns and rows " +
           std::to_string(area.First) + " to " + std::to_string(area.Last) + ")";
}

std::string Times(std::size_t n) {
    return n == 2 ? "twice" : std::to_string(n) + " times";
}

// A name as the editor's reader takes it: without blanks around it, case ignored.
std::optional<int> LenientName(NameList names, std::string_view field) {
    // GameName by itself does not trim, which is what BlankName relies on to tell the two readers
    // apart.
    return GameName(names, TrimBlanks(field));
}

// A field that names nothing for the game but something once its blanks go.
std::optional<std::string_view> BlankName(NameList names, std::string_view field) {
    // The field is returned with its blanks still on, so that the finding can quote it as it
    // stands: "Ordos " names nothing for the game, while its trimmed form is a house.
    if (!GameName(names, field) && LenientName(names, field))
        return field;
    return std::nullopt;
}

// What a line of a listed section asks for, read as the editor reads it:
// names without blanks around them, case ignored.
struct Ask {
    // Stays -1 for entries that name no cell, which are teams, reinforcements and starport lines.
    // Entries with a cell hold 0 to 65535, still before the game's modulo.
    long Cell = -1;  // as written
    // Completes "the game ... it" in a finding, so it has to be a verb in the third person.
    std::string_view Verb = "creates";
    // Marks a line that lays four cells, of which the game may build just some. Entry and
    // AppendFate then look at the mask of the cells built.
    bool Concrete4 = false;
    int Unit = -1;  // the unit a starport line offers
};

// Where the editor's reader puts a line, judged by its key alone.
enum class EditorTarget { None, Basic, House, Map, Starport, Numbered, Slab, IdEntry };

// Completes "the editor reads it as ..." in ReadingNotes, which drops None before it gets here;
// the empty text belongs to that value.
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
        case EditorTarget::Numbered:
            return "a team or reinforcement";
        case EditorTarget::Slab:
            return "a slab or wall";
        case EditorTarget::IdEntry:
            return "a unit or building";
        case EditorTarget::None:
            break;
    }
    return "";
}

// Tells whether a section is the right home for what the editor makes of a key. Structures accepts
// slabs and walls as well as entries with an id, Units just the latter, and Teams and
// Reinforcements share the numbered keys.
bool Expected(SectionKind kind, EditorTarget target) {
    switch (target) {
        case EditorTarget::Basic:
            return kind == SectionKind::Basic;
        case EditorTarget::House:
            return kind == SectionKind::House;
        case EditorTarget::Map:
            return kind == SectionKind::Map;
        case EditorTarget::Starport:
            return kind == SectionKind::Choam;
        case EditorTarget::Numbered:
            return kind == SectionKind::Teams || kind == SectionKind::Reinforcements;
        case EditorTarget::Slab:
            return kind == SectionKind::Structures;
        case EditorTarget::IdEntry:
            return kind == SectionKind::Units || kind == SectionKind::Structures;
        case EditorTarget::None:
            break;
    }
    return false;
}

}  // namespace

// This test and the next are plain functions because EditorsOwn takes a function pointer, which it
// applies to the loaded file's result.
bool NoWinFlags(const GameResult& r) {
    return r.Basic.WinFlagsFrom.ValueLine == 0;
}
bool NoMapScale(const GameResult& r) {
    return r.Basic.MapScaleFrom.ValueLine == 0;
}

// Holds the text, the simulated load and the line indexes that the methods below look things up
// in. R is filled in the initializer list, before the constructor's body builds the indexes from
// its sections and readings.
struct PcForecast::Impl {
    std::string_view Text;
    GameResult R;
    struct Line {
        std::size_t Begin = 0;
        std::size_t End = 0;  // before the line break
    };
    std::vector<Line> Lines;              // Lines[n - 1] is line n
    std::vector<int> SectionOfLine;       // index into R.Sections, -1 before the first header
    std::vector<int> OwnReading;          // the reading of each line's own key, -1 none
    std::vector<int> ByValueLine;         // readings sorted by the line whose value they read
    std::vector<int> FirstOfLine;         // where each line's readings start in ByValueLine
    std::map<long, std::string> Skipped;  // the editor's reader: line and reason
    // The game's load of the file the editor loaded, when this text is what
    // the editor would save from it: what that file did not hold is the
    // editor's own value, and the findings say so.
    const GameResult* Loaded = nullptr;

    // Gives the extra sentence for a finding whose cause the loaded file did not contain.
    // `missing` is asked about the loaded file, not about this text. Without a loaded file, or
    // when that file does have the setting, the sentence is empty, so callers can append the
    // result without a test.
    std::string EditorsOwn(bool (*missing)(const GameResult&), std::string_view what) const {
        if (!Loaded || !missing(*Loaded))
            return {};
        return " The loaded file has no " + std::string(what) +
               ": this is the editor's own value, which it saves.";
    }

    Impl(std::string_view text, int mission, const std::vector<SkippedRecord>& skipped)
        : Text(text), R(SimulateGameLoad(text, mission)) {
        // emplace keeps the entry that is already there, so a line skipped for several reasons
        // shows the first of them.
        for (const SkippedRecord& s : skipped)
            Skipped.emplace(s.Where, s.Reason);
        std::size_t pos = 0;
        // Splits at LF and takes one CR off the end of a line: "a", CR, LF, "b" gives the ranges 0
        // to 1 and 3 to 4. A CR in the middle stays in the line, where ReadingNotes counts it
        // later. An LF at the very end starts no further line, since the loop stops at the text's
        // size.
        while (pos < text.size()) {
            std::size_t lf = text.find('\n', pos);
            const std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
            std::size_t end = lf == std::string_view::npos ? text.size() : lf;
            if (end > pos && text[end - 1] == '\r')
                --end;
            Lines.push_back({pos, end});
            pos = next;
        }
        // Index 0 stands for no line, hence the extra place. The second test of the inner loop
        // keeps a section that reaches beyond the lines split here from writing past the vector.
        SectionOfLine.assign(Lines.size() + 1, -1);
        for (std::size_t s = 0; s < R.Sections.size(); ++s)
            for (long l = R.Sections[s].Header;
                 l <= R.Sections[s].LastLine && l <= static_cast<long>(Lines.size()); ++l)
                SectionOfLine[l] = static_cast<int>(s);
        OwnReading.assign(Lines.size() + 1, -1);
        for (std::size_t i = 0; i < R.Readings.size(); ++i) {
            // The first reading of a key line wins and later ones leave it alone. Entry uses it to
            // find which line's value was taken for a repeated key.
            const long key = R.Readings[i].From.KeyLine;
            if (OwnReading[key] < 0)
                OwnReading[key] = static_cast<int>(i);
        }
        // Readings grouped by their value line, in reading order within a line.
        FirstOfLine.assign(Lines.size() + 2, 0);
        for (const Reading& r : R.Readings)
            ++FirstOfLine[r.From.ValueLine + 1];
        for (std::size_t l = 1; l < FirstOfLine.size(); ++l)
            FirstOfLine[l] += FirstOfLine[l - 1];
        // The write positions move while the list is filled, so they are a copy: ReadingsOf still
        // needs the starts in FirstOfLine. The last place is left out of the copy because it
        // closes the final range and starts none.
        std::vector<int> next(FirstOfLine.begin(), FirstOfLine.end() - 1);
        ByValueLine.assign(R.Readings.size(), -1);
        for (std::size_t i = 0; i < R.Readings.size(); ++i)
            ByValueLine[next[R.Readings[i].From.ValueLine]++] = static_cast<int>(i);
    }

    // Takes a line number from 1 and does not check it. The 0 that means "not found" elsewhere has
    // to be caught by the caller.
    std::string_view TextOf(long line) const {
        const Line& l = Lines[line - 1];
        return Text.substr(l.Begin, l.End - l.Begin);
    }

    // "Line 12 (\"ID003=Ordos,Trike,...\")": the line quoted up to its first
    // 60 characters.
    void AppendSubject(std::string& to, long line, std::string_view where = {}) const {
        // `where` lands between the line number and the quote. A line of exactly 60 characters is
        // quoted whole; from 61 on it is cut and marked with dots.
        const std::string_view text = TextOf(line);
        Append(to, "Line ", line, where, " (\"", text.substr(0, QuoteLength),
               text.size() <= QuoteLength ? "\")" : "...\")");
    }

    std::string Subject(long line, std::string_view where = {}) const {
        std::string text;
        AppendSubject(text, line, where);
        return text;
    }

    // A line before the first header has the index -1 and gives a null pointer, so callers test
    // the result before they use it.
    const GameSection* SectionOf(long line) const {
        const int s = SectionOfLine[line];
        return s < 0 ? nullptr : &R.Sections[s];
    }

    // The value of a line after its first "=", trailing blanks removed.
    std::optional<std::string_view> ValueOf(long line) const {
        // A line "X=" gives an empty value, a line without "=" gives none. Blanks in front of the
        // value stay, because BlankNames has to see them to explain why a name failed.
        const std::string_view text = TextOf(line);
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        std::string_view value = text.substr(eq + 1);
        while (!value.empty() && IsBlank(value.back()))
            value.remove_suffix(1);
        return value;
    }

    // Without an "=" the search gives npos, and the whole trimmed line becomes the key.
    std::string_view KeyOf(long line) const {
        const std::string_view text = TextOf(line);
        return TrimBlanks(text.substr(0, text.find('=')));
    }

    // A semicolon counts in the first column alone; after a blank it is part of the line's text.
    bool IsComment(long line) const {
        const std::string_view text = TextOf(line);
        return !text.empty() && text.front() == ';';
    }

    // What an entry line asks for, or nothing for a comment, a line without
    // "=" or one whose names mean nothing even to the editor.
    std::optional<Ask> Asks(long line) const {
        const GameSection* section = SectionOf(line);
        const auto value = ValueOf(line);
        // A header line may hold an "=" as well, so it is ruled out by its number and not by its
        // text.
        if (!section || !section->Read || !value || IsComment(line) || section->Header == line)
            return std::nullopt;
        Ask ask;
        switch (section->Kind) {
            case SectionKind::Units: {
                // Splits at five commas at most, so the sixth field keeps what follows the fifth.
                // In "Ordos,Trike,256,650,0,Guard,9" that field is "Guard,9", of which the
                // editor's part is "Guard".
                const auto f = SplitFields(*value, 5);
                if (f.size() < 6)
                    return std::nullopt;
                const auto owner = LenientName(Names(HouseNames), f[0]);
                const auto type = LenientName(Names(UnitNames), f[1]);
                // The editor reads the behaviour up to its next comma.
                const std::string_view behaviour = f[5].substr(0, f[5].find(','));
                if (!owner || !type || !LenientName(Names(UnitBehaviourNames), behaviour))
                    return std::nullopt;
                // Keeps the cell in 16 bits but before the modulo, so that Entry can notice when
                // the game puts the unit somewhere else.
                ask.Cell = static_cast<std::uint16_t>(GameNumber(f[3]));
                return ask;
            }
            case SectionKind::Structures: {
                // A generic line carries its cell in the key and has two fields, while an ordinary
                // one has four with the cell last. The key GEN130 thus asks for cell 130. The
                // prefix test also makes sure that the key is long enough for substr(3).
                const std::string_view key = KeyOf(line);
                const bool gen = pc::KeyStartsWith(key, pc::PrefixGeneric);
                const auto f = SplitFields(*value, gen ? 1 : 3);
                if (f.size() < (gen ? 2u : 4u))
                    return std::nullopt;
                const auto owner = LenientName(Names(HouseNames), f[0]);
                const auto type = LenientName(Names(StructureNames), f[1]);
                if (!owner || !type)
                    return std::nullopt;
                ask.Cell = static_cast<std::uint16_t>(GameNumber(gen ? key.substr(3) : f[3]));
                ask.Verb = "builds";
                ask.Concrete4 = *type == StructureConcrete4;
                return ask;
            }
            case SectionKind::Reinforcements: {
                const auto f = SplitFields(*value, 3);
                // The fourth field must be there but is not looked at here. Cell stays -1, since
                // the line names a location and not a cell.
                if (f.size() < 4)
                    return std::nullopt;
                const auto house = LenientName(Names(HouseNames), f[0]);
                const auto type = LenientName(Names(UnitNames), f[1]);
                const auto location = LenientName(Names(LocationNames), f[2]);
                if (!house || !type || !location)
                    return std::nullopt;
                ask.Verb = "makes";
                return ask;
            }
            case SectionKind::Teams: {
                const auto f = SplitFields(*value, 3);
                // Three fields are enough. Text after a third comma becomes a field of its own and
                // is ignored, so the kind of team is compared without it.
                if (f.size() < 3)
                    return std::nullopt;
                const auto house = LenientName(Names(HouseNames), f[0]);
                const auto behaviour = LenientName(Names(GameTeamBehaviourNames), f[1]);
                const auto kind = LenientName(Names(TeamKindNames), f[2]);
                if (!house || !behaviour || !kind)
                    return std::nullopt;
                return ask;
            }
            case SectionKind::Choam: {
                // The unit name is the key here. The count in the value is left to the game's
                // reading, where a count of 0 has its own outcome, NotOffered.
                const auto unit = LenientName(Names(UnitNames), KeyOf(line));
                if (!unit)
                    return std::nullopt;
                ask.Verb = "offers";
                ask.Unit = *unit;
                return ask;
            }
            default:
                break;
        }
        return std::nullopt;
    }

    // What the game made of one reading, as the object it created.
    std::string Made(const Reading& r) const {
        // The caller has to pass a reading for which Exists holds, because Object is used as an
        // index without a check. For structures a negative Object is allowed: it marks a slab or
        // wall line, which has no building record and is described from the reading itself.
        const SectionKind kind = R.Sections[r.Section].Kind;
        switch (kind) {
            case SectionKind::Units: {
                const GameUnit& u = R.Units[r.Object];
                return "creates " +
                       WithArticle(std::string(HouseNames[u.House]) + " " +
                                   std::string(UnitNames[u.Type])) +
                       " at " + CellText(u.Cell);
            }
            case SectionKind::Structures: {
                if (r.Object < 0)
                    return "builds " +
                           WithArticle(std::string(HouseNames[r.House]) + " " +
                                       std::string(StructureNames[r.Type])) +
                           " at " + CellText(r.Cell);
                const GameBuilding& b = R.Buildings[r.Object];
                return "builds " +
                       WithArticle(std::string(HouseNames[b.House]) + " " +
                                   std::string(StructureNames[b.Type])) +
                       " at " + CellText(b.Cell) + " in slot " + std::to_string(b.Slot);
            }
            case SectionKind::Reinforcements: {
                const GameUnit& u = R.Units[r.Object];
                return "makes " +
                       WithArticle(std::string(HouseNames[u.House]) + " " +
                                   std::string(UnitNames[u.Type])) +
                       " for reinforcement slot " + std::to_string(r.Slot);
            }
            case SectionKind::Teams: {
                const GameTeam& t = R.Teams[r.Object];
                return "creates " + WithArticle(std::string(HouseNames[t.House])) + " team (" +
                       std::string(GameTeamBehaviourNames[t.Behaviour]) + ", " +
                       std::string(TeamKindNames[t.Kind]) + ")";
            }
            case SectionKind::Choam: {
                // For a starport line, Object is the unit type, which indexes both the stock and
                // the names. A negative stock means listed but not available.
                const std::int16_t count = R.Choam[r.Object];
                if (count < 0)
                    return "lists " + std::string(UnitNames[r.Object]) +
                           " at the starport, out of stock";
                return "offers " + std::to_string(count) + " " + std::string(UnitNames[r.Object]) +
                       " at the starport";
            }
            default:
                break;
        }
        return {};
    }

    // The slab or wall line at cell 65535 whose slot a building line found taken.
    const GameBuilding* HeldSlot(const Reading& r) const {
        // Three things have to match: the building still holds its slot, it is the slot this
        // reading wanted, and its value stands on the line the reading names as the other one. A
        // null result tells AppendFate to use the ordinary wording for a taken slot.
        for (const GameBuilding& b : R.Buildings)
            if (b.Held && b.Slot == r.Slot && R.Readings[b.Reading].From.ValueLine == r.OtherLine)
                return &b;
        return nullptr;
    }

    // The name field a reading found no name in, as the game read it.
    struct NameFieldText {
        std::string_view Text;
        std::string_view What;       // "unit behaviour"
        std::string_view Rest = {};  // "fifth": the last field, holding every later comma
    };
    std::optional<NameFieldText> UnknownField(const Reading& r) const {
        const auto value = ValueOf(r.From.ValueLine);
        // Field is the position of the name that failed. If it is negative, or the line has no
        // value, there is nothing to quote.
        if (!value || r.Field < 0)
            return std::nullopt;
        // Splits the value at the given number of commas and picks the field that failed. If that
        // is the last field and it holds a comma, `rest` is passed on, so the finding can explain
        // why the quote is longer than a name. For a unit whose sixth field is "Guard,9", it says
        // that everything after the fifth comma was taken as the behaviour.
        const auto field = [&](std::size_t commas, std::string_view what,
                               std::string_view rest = {}) -> std::optional<NameFieldText> {
            const auto f = SplitFields(*value, commas);
            if (static_cast<std::size_t>(r.Field) >= f.size())
                return std::nullopt;
            const std::string_view text = f[r.Field];
            const bool last = static_cast<std::size_t>(r.Field) == commas;
            return NameFieldText{text, what,
                                 last && text.find(',') != std::string_view::npos ? rest : ""};
        };
        static constexpr std::string_view HouseOrType[] = {"house", "unit type"};
        switch (R.Sections[r.Section].Kind) {
            case SectionKind::Units:
                // In a unit line the names stand in fields 0, 1 and 5, so a failed field from 2 on
                // is the behaviour.
                return field(5, r.Field < 2 ? HouseOrType[r.Field] : "unit behaviour", "fifth");
            case SectionKind::Structures:
                // Both forms have the house first and the type second. In a generic line the type
                // is the last field and can take in later commas, so it gets the note "first". In
                // the other form more fields follow the type, and the note is not needed.
                return pc::KeyStartsWith(KeyOf(r.From.KeyLine), pc::PrefixGeneric)
                           ? field(1, r.Field ? "structure type" : "house", "first")
                           : field(3, r.Field ? "structure type" : "house");
            case SectionKind::Reinforcements:
                return field(3, r.Field == 0 ? "house" : r.Field == 1 ? "unit type" : "location");
            case SectionKind::Teams:
                return field(3, r.Field == 0   ? "house"
                                : r.Field == 1 ? "team behaviour"
                                               : "kind of team");
            default:
                break;
        }
        return std::nullopt;
    }

    // Replaced counts as well: the game did make that unit, though a later line then took its
    // slot. Made may be called for a reading that passes this test.
    bool Exists(const Reading& r) const {
        return r.Result == Outcome::Created || r.Result == Outcome::Replaced;
    }

    // Why a reading created nothing, or what became of what it created.
    void AppendFate(std::string& to, const Reading& r, long line, const Ask& ask) const {
        // Writes the words that follow "the game " and leaves the full stop to Entry, which may
        // chain several fates in one sentence.
        const SectionKind kind = R.Sections[r.Section].Kind;
        // Names the line that got in the way. A line that is read twice can collide with itself,
        // under one key after another; its own number would then say nothing, so it is called
        // "this line, read before".
        const auto other = [&](long otherLine) {
            if (otherLine == line)
                to += "this line, read before";
            else
                Append(to, "line ", otherLine);
        };
        switch (r.Result) {
            case Outcome::Created:
                Append(to, ask.Verb, " it");
                if (kind == SectionKind::Structures && r.Object >= 0)
                    Append(to, " in slot ", r.Slot);
                // Compares the number as written with the one the game used: a written 5000
                // becomes 904, as 5000 - 4096 = 904. The tests against negative values keep out
                // entries without a cell.
                if (ask.Cell >= 0 && r.Cell >= 0 && ask.Cell != r.Cell)
                    Append(to, " at ", CellText(r.Cell), ", as it takes the cell modulo 4096");
                // Cells has one bit for each of the four cells. A mask of 0111 has three bits set,
                // so 4 - 3 = 1 cell is missing, and Counted picks "lies" and not "lie".
                if (ask.Concrete4 && r.Cells != 0xF)
                    Append(to, " only in part: ",
                           Counted(4 - std::popcount(r.Cells), "of its cells lies",
                                   "of its cells lie"),
                           " outside the playable area or under a building");
                return;
            case Outcome::TooFewFields:
                to += "creates nothing: the line has too few commas";
                return;
            case Outcome::UnknownName:
                to += "creates nothing";
                if (const auto field = UnknownField(r)) {
                    Append(to, ": \"", field->Text, "\" is no ", field->What);
                    if (!field->Rest.empty())
                        Append(to, " (it takes everything after the ", field->Rest,
                               " comma as the ", field->What, ")");
                }
                return;
            case Outcome::RangeFull: {
                // For this outcome Slot is the number of a range in UnitSlotRanges, not the slot
                // of a unit.
                const SlotRange& range = UnitSlotRanges[r.Slot];
                Append(to, "drops it: it creates only ", range.Size, ' ', range.Plural);
                return;
            }
            case Outcome::Removed:
                Append(to, "removes it: in mission ", R.Mission, " (campaign level ", R.Level,
                       ") it removes units outside ", AreaText(R.Basic.MapScale));
                return;
            case Outcome::SlotTaken:
                // Asked first, because here the slot belongs to an entry that stands nowhere on
                // the map, and the ordinary wording would send the reader looking for a building.
                if (const GameBuilding* held = HeldSlot(r)) {
                    Append(to, "drops it: its slot ", r.Slot, " is still held by the ",
                           StructureNames[held->Type], " of ");
                    other(r.OtherLine);
                    to += ", which the game placed nowhere";
                    return;
                }
                Append(to, "drops it: its slot ", r.Slot, " already holds the building of ");
                other(r.OtherLine);
                return;
            case Outcome::SlotOutside:
                if (kind == SectionKind::Reinforcements)
                    Append(to, "writes it to reinforcement slot ", r.Slot,
                           ", outside its 16 slots (0 to 15) (a crash or worse)");
                else
                    Append(to, "writes it to building slot ", r.Slot,
                           ", outside its table of slots 0 to 81 (a crash or memory corruption)");
                return;
            case Outcome::Covered:
                // Object and Slot are both negative for a slab or wall line, which is told by its
                // cell. A building has a slot of its own and gets the second wording, which speaks
                // of its top-left cell.
                if (r.Object < 0 && kind == SectionKind::Structures && r.Slot < 0) {
                    to += "does not build it: the building of ";
                    other(r.OtherLine);
                    to += " covers its cell";
                } else {
                    to += "drops it: its top-left cell lies under the building of ";
                    other(r.OtherLine);
                }
                return;
            case Outcome::OutsideArea:
                // The scale comes from the file, so it is tested before AreaText uses it as an
                // index. A scale outside the table gets a wording without numbers.
                Append(to, "does not build it: it lies outside ",
                       R.Basic.MapScale < std::size(PlayableAreas) ? AreaText(R.Basic.MapScale)
                                                                   : "the playable area");
                return;
            case Outcome::Erased:
                Append(to, "builds it in slot ", r.Slot, ", but line ", r.OtherLine,
                       " erases it: the game uses that slot to build every Wall, Concrete4 or "
                       "Concrete line");
                return;
            case Outcome::TeamsFull:
                to += "creates no team: it creates only 16 teams";
                return;
            case Outcome::Replaced:
                Append(to, "makes it for reinforcement slot ", r.Slot, ", which line ", r.OtherLine,
                       " takes after it: the unit waits off the map for ever, counted against its "
                       "house's MaxUnit");
                return;
            case Outcome::NotAUnit:
                to += "offers nothing";
                return;
            case Outcome::NotOffered:
                to += "does not offer it: its count is 0";
                return;
            case Outcome::NotUsed:
                to += "makes nothing of it: a GEN line builds only Concrete, Concrete4 and Wall";
                return;
            case Outcome::HoldsSlot:
                Append(to, "places nothing at cell 65535, but the ", StructureNames[r.Type],
                       " keeps its working slot ", r.Slot, ": a building on a later line in slot ",
                       r.Slot, " is dropped");
                return;
        }
    }

    // A line without "=" whose key runs on to this line, or a later line
    // with the same key.
    std::string Why(const Reading& r, long line) const {
        // Entry hands in no reading whose key stands on a later line, so a key line other than
        // this one is an earlier line that ran on.
        const long key = r.From.KeyLine;
        if (key == line)
            return "under its own key";
        return "under the key of line " + std::to_string(key) +
               ", which has no \"=\" and runs on to this line";
    }

    // Gives the readings whose value came from this line, as positions in R.Readings. A line
    // without readings gives an empty span. The place line + 1 exists for the last line too, since
    // FirstOfLine has two places more than there are lines.
    std::span<const int> ReadingsOf(long line) const {
        return std::span<const int>(ByValueLine)
            .subspan(FirstOfLine[line], FirstOfLine[line + 1] - FirstOfLine[line]);
    }

    // The line number is not just shown with the finding; Collect also sorts by it.
    static void Add(Findings& out, std::string text, long line, std::optional<int> cell = {}) {
        Finding f;
        f.Source = Finding::Group::Game;
        f.Text = std::move(text);
        f.Line = line;
        f.Cell = cell;
        out.push_back(std::move(f));
    }

    // Leaves Line unset, as the finding is about the mission or the whole file. Collect adds these
    // outside its sorted part, where a finding without a line would sink to the end.
    static void AddWhole(Findings& out, std::string text) {
        Finding f;
        f.Source = Finding::Group::Game;
        f.Text = std::move(text);
        out.push_back(std::move(f));
    }

    // -----------------------------------------------------------------------
    // Entries: what each line asks for against what the game holds.

    void Entries(Findings& out) const {
        for (long line = 1; line <= static_cast<long>(Lines.size()); ++line) {
            const GameSection* section = SectionOf(line);
            // Lines the editor did not take are passed over, as LeftOut words those. [MAP] is a
            // listed section, but its keys follow other rules and are dealt with in CellOverride.
            if (!section || !section->Read || !IsListed(section->Kind) ||
                section->Kind == SectionKind::Map || !EditorReads(line).empty())
                continue;
            // If the editor finds no entry in the line either, the two readers have nothing to
            // differ about here. NoTeamEither picks up one such case later.
            const auto ask = Asks(line);
            if (!ask)
                continue;
            Entry(out, line, *ask);
        }
    }

    void Entry(Findings& out, long line, const Ask& ask) const {
        // The readings of this line's value under its own key or under a key
        // that ran on to it; later lines with the same key say so themselves.
        std::vector<int> readings;
        for (const int i : ReadingsOf(line))
            if (R.Readings[i].From.KeyLine <= line)
                readings.push_back(i);
        // Takes the cell modulo the map, so 4100 points at cell 4. An entry without a cell has -1,
        // whose signed remainder is still -1, and CellOf turns that into no cell.
        const std::optional<int> cell = CellOf(ask.Cell % CellCount);
        if (readings.empty()) {
            // No reading under this or an earlier key took the line's value. An empty key further
            // up is asked about first, since it ends the key list and explains the silence of the
            // lines after it. Next comes a repeated key. If neither fits, nothing is said here.
            const GameSection* section = SectionOf(line);
            if (section->EmptyKeyLine && line > section->EmptyKeyLine) {
                std::string text;
                AppendSubject(text, line);
                Append(text, ": the game never reads it: the empty key of line ",
                       section->EmptyKeyLine, " ends its list of the keys of [", section->Name,
                       "].");
                Add(out, std::move(text), line, cell);
                return;
            }
            const int own = OwnReading[line];
            if (own >= 0 && R.Readings[own].From.ValueLine < line) {
                const long first = R.Readings[own].From.ValueLine;
                std::string text;
                AppendSubject(text, line);
                Append(text, ": the game never reads it: line ", first, " has the same key (",
                       KeyOf(line), "), and the game reads that line's value in its place.");
                Add(out, std::move(text), line, cell);
            }
            return;
        }
        const Reading& first = R.Readings[readings.front()];
        // The plain case: one reading, under the line's own key. The branches below drop out one
        // by one, and what is left is told by AppendFate.
        if (readings.size() == 1 && first.From.KeyLine == line) {
            // A name spoiled by blanks has a wording of its own. BlankNames adds it and returns
            // true, which keeps the general text about an unknown name from being added as well.
            if (first.Result == Outcome::UnknownName && BlankNames(out, line))
                return;
            // Created alone is no reason to stay silent: the game may have moved the entry by its
            // modulo, or built just some of the four cells.
            const bool moved = ask.Cell >= 0 && first.Cell >= 0 && ask.Cell != first.Cell;
            const bool inPart = ask.Concrete4 && first.Cells != 0xF;
            if (first.Result == Outcome::Created && !moved && !inPart)
                return;
            if (first.Result == Outcome::NotOffered) {
                Add(out,
                    "The game does not offer " + std::string(UnitNames[ask.Unit]) +
                        " at the starport: " + Subject(line) + " has the count 0.",
                    line);
                return;
            }
            std::string text;
            text.reserve(200);  // the subject and nearly every fate
            AppendSubject(text, line);
            text += ": the game ";
            AppendFate(text, first, line, ask);
            text += '.';
            // Points at the cell the game used or, when the reading holds none, at the one the
            // line asks for.
            Add(out, std::move(text), line,
                CellOf(first.Cell >= 0 ? first.Cell : ask.Cell % CellCount));
            return;
        }
        // From here on a key that ran on has read the value, perhaps besides the line's own key.
        // If everything was created, one sentence tells how often; otherwise the fates are told
        // one by one.
        const bool allCreated = std::all_of(readings.begin(), readings.end(), [&](int i) {
            return R.Readings[i].Result == Outcome::Created;
        });
        if (allCreated) {
            std::vector<std::string> keys;
            for (const int i : readings)
                if (R.Readings[i].From.KeyLine != line)
                    keys.push_back(Why(R.Readings[i], line));
            Add(out,
                Subject(line) + ": the game " + std::string(ask.Verb) + " it " +
                    Times(readings.size()) + ": once under its own key and once " +
                    JoinNames(keys) + ".",
                line, cell);
            return;
        }
        std::string text = Subject(line) + ": the game reads it " + Times(readings.size()) + ": ";
        // Keeps the order in which the game read the line, since the first reading can take the
        // slot or cell that the next one then finds taken.
        for (std::size_t p = 0; p < readings.size(); ++p) {
            const Reading& r = R.Readings[readings[p]];
            Append(text, p ? "; read " : "read ", Why(r, line), ", it ");
            AppendFate(text, r, line, ask);
        }
        Add(out, text + ".", line, cell);
    }

    // A name the game takes whole, with blanks that the editor trims.
    bool BlankNames(Findings& out, long line) const {
        const GameSection* section = SectionOf(line);
        // Entry gets here after Asks has accepted the line, so the value exists and has the fields
        // that are indexed below without a check.
        const std::string_view value = *ValueOf(line);
        std::optional<std::string_view> blank;
        // Keeps the first such name from the left; one is enough to make the line create nothing.
        const auto check = [&](NameList names, std::string_view field) {
            if (!blank)
                blank = BlankName(names, field);
        };
        switch (section->Kind) {
            case SectionKind::Units: {
                const auto f = SplitFields(value, 5);
                check(Names(HouseNames), f[0]);
                check(Names(UnitNames), f[1]);
                check(Names(UnitBehaviourNames), f[5]);
                break;
            }
            case SectionKind::Structures: {
                const auto f =
                    SplitFields(value, pc::KeyStartsWith(KeyOf(line), pc::PrefixGeneric) ? 1 : 3);
                check(Names(HouseNames), f[0]);
                check(Names(StructureNames), f[1]);
                break;
            }
            case SectionKind::Reinforcements: {
                const auto f = SplitFields(value, 3);
                check(Names(HouseNames), f[0]);
                check(Names(UnitNames), f[1]);
                check(Names(LocationNames), f[2]);
                break;
            }
            case SectionKind::Teams: {
                const auto f = SplitFields(value, 3);
                check(Names(HouseNames), f[0]);
                check(Names(GameTeamBehaviourNames), f[1]);
                check(Names(TeamKindNames), f[2]);
                break;
            }
            default:
                break;
        }
        if (blank)
            Add(out,
                Subject(line) + ": the game takes names whole, so \"" + std::string(*blank) +
                    "\" with its blanks names nothing and the line creates nothing.",
                line);
        return blank.has_value();
    }

    // -----------------------------------------------------------------------
    // The editor's reader, as far as the forecast needs it.

    // Why the editor's reader does not take a line the game may read; empty
    // when it does take it (or when the line is nothing to either).
    std::string EditorReads(long line) const {
        // The order of the tests decides which reason is given: a comment first, then the reader's
        // own record of skipped lines, then the form of the line. An empty result means that
        // callers may go on and compare both readers.
        const std::string_view text = TextOf(line);
        if (text.empty() || text.front() == '[')
            return {};
        if (text.front() == ';')
            return "a comment to the editor";
        if (const auto skipped = Skipped.find(line); skipped != Skipped.end())
            return skipped->second;
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return {};
        // Searches behind the first "=", so "A=B=C" is refused while "A=B" passes.
        if (text.find('=', eq + 1) != std::string_view::npos)
            return "it holds a second \"=\"";
        const std::string_view key = text.substr(0, eq);
        if (!key.empty() && IsBlank(key.front()))
            return "blanks before its key";
        // Keys with a generic or id prefix may have blanks before the "=", so "ID003 =" passes
        // where a setting's name with a blank does not.
        if (!key.empty() && IsBlank(key.back()) && !pc::KeyStartsWith(key, pc::PrefixGeneric) &&
            !pc::KeyStartsWith(key, pc::PrefixId))
            return "blanks before its \"=\"";
        return {};
    }

    EditorTarget TargetOf(long line) const {
        const std::string_view text = TextOf(line);
        const std::size_t eq = text.find('=');
        if (text.empty() || text.front() == ';' || eq == std::string_view::npos ||
            !EditorReads(line).empty())
            return EditorTarget::None;
        // The section plays no part in what follows: a key gives the same target wherever it
        // stands. That is what lets ReadingNotes compare the target with the section by means of
        // Expected. Fixed names are tried before numbered keys.
        const std::string key = ToUpperAscii(text.substr(0, eq));
        if (!pc::KeyAmong(pc::BasicNumberKeys, key).empty() ||
            !pc::KeyAmong(pc::PictureKeys, key).empty())
            return EditorTarget::Basic;
        if (!pc::KeyAmong(pc::HouseKeys, key).empty())
            return EditorTarget::House;
        if (!pc::KeyAmong(pc::MapKeys, key).empty())
            return EditorTarget::Map;
        if (GameName(Names(UnitNames), key))
            return EditorTarget::Starport;
        switch (pc::NumberedKey(key)) {
            case pc::Numbered::Digits:
                return EditorTarget::Numbered;
            case pc::Numbered::Generic:
                return EditorTarget::Slab;
            case pc::Numbered::Id:
                return EditorTarget::IdEntry;
            case pc::Numbered::No:
                break;
        }
        return EditorTarget::None;
    }

    // -----------------------------------------------------------------------
    // Settings: the values of [BASIC], [MAP] and the house sections.

    struct Setting {
        std::string Effect;        // "sets MapScale to 1"
        std::optional<long> Game;  // a number as the game reads it
        std::string What;          // "MapScale", "the Credits of Atreides"
    };

    // The settings lines the game reads, by line.
    std::map<long, Setting> Settings() const {
        std::map<long, Setting> settings;
        // Leaves out settings the game did not find, and values that an earlier key ran on to,
        // since the line's own key would then name another setting. The number stored here is what
        // SettingDifferences compares with the editor's.
        const auto number = [&](const Source& from, std::uint16_t value, std::string what) {
            if (from.ValueLine == 0 || from.KeyLine != from.ValueLine)
                return;
            settings[from.ValueLine] = {"sets " + what + " to " + std::to_string(value), value,
                                        what};
        };
        const GameBasic& b = R.Basic;
        number(b.WinFlagsFrom, b.WinFlags, std::string(pc::KeyWinFlags));
        number(b.LoseFlagsFrom, b.LoseFlags, std::string(pc::KeyLoseFlags));
        number(b.TimeOutFrom, b.TimeOut, std::string(pc::KeyTimeOut));
        number(b.MapScaleFrom, b.MapScale, std::string(pc::KeyMapScale));
        number(b.TacticalPosFrom, b.TacticalPos, std::string(pc::KeyTacticalPos));
        number(b.CursorPosFrom, b.CursorPos, std::string(pc::KeyCursorPos));
        // The effect is PictureProblem's text if the game cannot show the picture. The number
        // stays empty, as a name has none to compare.
        const auto picture = [&](const Source& from, std::string_view key,
                                 const std::string& value) {
            if (!from.ValueLine)
                return;
            const auto problem = PictureProblem(key);
            settings[from.ValueLine] = {
                problem ? *problem : "shows " + value + " as " + std::string(key),
                {},
                std::string(key)};
        };
        picture(b.BriefPictureFrom, pc::KeyBriefPicture, b.BriefPicture);
        picture(b.WinPictureFrom, pc::KeyWinPicture, b.WinPicture);
        picture(b.LosePictureFrom, pc::KeyLosePicture, b.LosePicture);
        if (b.SeedFrom.ValueLine)
            settings[b.SeedFrom.ValueLine] = {"builds the map from seed " + std::to_string(b.Seed),
                                              b.Seed, "the seed"};
        // Tells how many cells the game read. No number is stored, because a list cannot be
        // compared as one value.
        const auto cells = [&](const GameCellList& list, std::string_view key) {
            if (list.From.ValueLine)
                settings[list.From.ValueLine] = {"reads " + std::to_string(list.Cells.size()) +
                                                     " cells for " + std::string(key) + "=",
                                                 {},
                                                 std::string(key)};
        };
        cells(R.Blooms, pc::KeyBloom);
        cells(R.Fields, pc::KeyField);
        cells(R.Specials, pc::KeySpecial);
        for (int h = 0; h < HouseCount; ++h) {
            const GameHouse& house = R.Houses[h];
            const std::string name(HouseNames[h]);
            if (house.Brain.ValueLine)
                settings[house.Brain.ValueLine] = {
                    "makes " + name + " " + BrainText(house), {}, "the Brain of " + name};
            number(house.CreditsFrom, house.Credits,
                   "the " + std::string(pc::KeyCredits) + " of " + name);
            number(house.QuotaFrom, house.Quota,
                   "the " + std::string(pc::KeyQuota) + " of " + name);
            // The human house is left out, because its limit can be worked out from those of the
            // CPU houses and need not be the number on the line; Houses tells that for MaxUnit 0.
            if (house.MaxUnitFrom.ValueLine && !(R.Player && *R.Player == h))
                number(house.MaxUnitFrom, house.MaxUnit,
                       "the " + std::string(pc::KeyMaxUnit) + " of " + name);
        }
        return settings;
    }

    // What the game does with a picture it has no file for, as it reads the
    // name: a name of 14 characters or more runs on into the next one.
    std::optional<std::string> PictureProblem(std::string_view key) const {
        const GameBasic& b = R.Basic;
        struct Picture {
            std::string_view Key;
            const std::string& Name;
            const Source& From;
            std::string_view Next;
        };
        // The table follows the order in which one name runs on into the next. The last picture
        // has no successor and so gets a wording of its own.
        const Picture pictures[] = {
            {pc::KeyBriefPicture, b.BriefPicture, b.BriefPictureFrom, pc::KeyWinPicture},
            {pc::KeyWinPicture, b.WinPicture, b.WinPictureFrom, pc::KeyLosePicture},
            {pc::KeyLosePicture, b.LosePicture, b.LosePictureFrom, {}}};
        for (const Picture& p : pictures) {
            if (!pc::SameKey(p.Key, key) || !p.From.ValueLine)
                continue;
            const auto written = ValueOf(p.From.ValueLine);
            // Asked before the list of pictures, since a name that ran on is joined with what
            // follows it and would merely look unknown. The limit is 14 characters; a name of 13
            // does not run on.
            const bool runsOn = written && written->size() >= PictureNameBytes;
            const std::string unable = "stops with \"Unable to open file\" when it shows it";
            if (runsOn && p.Next.empty())
                return "keeps 14 characters of the name and reads on past them into memory that "
                       "holds no name: it opens no file of the game and " +
                       unable;
            if (runsOn)
                return "keeps 14 characters of the name and reads on into " + std::string(p.Next) +
                       ": it looks for \"" + p.Name + "\", no file of the game, and " + unable;
            // The list is searched in upper case, so the case of the name in the file does not
            // matter.
            if (!IndexOfUpper(Names(PictureNames), ToUpperAscii(p.Name)))
                return "has no animation file \"" + p.Name + "\" and " + unable;
        }
        return std::nullopt;
    }

    static std::string BrainText(const GameHouse& house) {
        // Asked first, since Human or CPU says nothing about a house that takes no part.
        if (!house.InPlay)
            return "out of play (no credits, MaxUnit 0)";
        return house.Human ? "Human" : "CPU";
    }

    // Settings lines both readers take, read otherwise by the game.
    void SettingDifferences(Findings& out, const std::map<long, Setting>& settings) const {
        for (const auto& [line, setting] : settings) {
            // A line the editor left out has no editor's value to compare. LeftOut reports it,
            // with the effect stored in the same settings.
            if (!EditorReads(line).empty())
                continue;
            const std::string_view key = KeyOf(line);
            const std::string_view text = TextOf(line);
            // Taken raw from behind the first "=", without the trimming of ValueOf, so a trailing
            // blank takes part in the tests below: "Human " counts as CPU for the editor.
            const std::string editorValue = ToUpperAscii(text.substr(text.find('=') + 1));
            const GameSection* section = SectionOf(line);
            if (section && section->Kind == SectionKind::House && pc::SameKey(key, pc::KeyBrain)) {
                // The editor knows two states, and what is not exactly HUMAN is CPU to it. The
                // game has a third, out of play, whose text equals neither word, so such a house
                // gets a finding whatever the editor reads.
                const GameHouse& house = R.Houses[section->House];
                const std::string game = BrainText(house);
                const std::string editor = editorValue == "HUMAN" ? "Human" : "CPU";
                if (game != editor)
                    Add(out,
                        Subject(line) + ": the game makes " +
                            std::string(HouseNames[section->House]) + " " + game +
                            ", while the editor reads " + editor + ".",
                        line);
                continue;
            }
            if (!pc::KeyAmong(pc::PictureKeys, key).empty()) {
                // For a picture the question is whether the game can show it, not whether two
                // numbers agree, so the line is done after this test.
                if (const auto problem = PictureProblem(key))
                    Add(out, Subject(line) + ": the game " + *problem + ".", line);
                continue;
            }
            if (!setting.Game)
                continue;
            // The editor refuses trailing text and takes "$" and "0x" as
            // hexadecimal, where the game stops at the first other character.
            const bool negative = !editorValue.empty() && editorValue.front() == '-';
            // A well-formed negative number ends the comparison here, for the seed as for the
            // 16-bit settings.
            if (negative && IsIntegerText(editorValue))
                continue;
            const auto editor = TextToInt(editorValue);
            if (pc::SameKey(key, pc::KeySeed)) {
                const auto game = static_cast<std::int32_t>(*setting.Game);
                if (!editor) {
                    Add(out,
                        Subject(line) + ": the game builds its map from seed " +
                            std::to_string(game) + ", but the editor cannot read the number.",
                        line);
                    continue;
                }
                // The editor keeps the seed in 16 bits with a sign, and the low 24 bits decide
                // whether the maps agree. A seed of 40000 becomes -25536, whose low 24 bits are
                // FF9C40 against 009C40 for the game, so the maps differ. A seed of 16777221
                // becomes 5, and its low 24 bits are 5 as well, so there is no finding.
                const auto kept = static_cast<std::int16_t>(*editor);
                constexpr std::uint32_t Low24 = 0xFFFFFF;
                if ((static_cast<std::uint32_t>(game) & Low24) !=
                    (static_cast<std::uint32_t>(kept) & Low24))
                    Add(out,
                        Subject(line) + ": the game builds its map from seed " +
                            std::to_string(game) + ", the editor from " + std::to_string(kept) +
                            ", so the game shows a different map.",
                        line);
                continue;
            }
            // Both sides are compared in 16 bits: a written 70000 is 4464 to the editor, since
            // 70000 - 65536 = 4464, and a finding follows if the game has another number.
            if (!editor)
                Add(out,
                    Subject(line) + ": the game reads " + setting.What + " as " +
                        std::to_string(*setting.Game) + ", but the editor cannot read the number.",
                    line);
            else if (static_cast<std::uint16_t>(*editor) != *setting.Game)
                Add(out,
                    Subject(line) + ": the game reads " + setting.What + " as " +
                        std::to_string(*setting.Game) + ", the editor as " +
                        std::to_string(static_cast<std::uint16_t>(*editor)) + ".",
                    line);
        }
    }

    // A kind of team cut short ("Track", "Wheel"): the game creates no team
    // either, and the mission never had one there.
    void NoTeamEither(Findings& out) const {
        for (const Reading& r : R.Readings) {
            // Entry says nothing about such a line, because the editor does not know the name
            // either and Asks returns nothing. Field 2 is the kind of team. The key has to be the
            // line's own, so that the quoted line is the one the advice is about.
            if (R.Sections[r.Section].Kind != SectionKind::Teams ||
                r.Result != Outcome::UnknownName || r.Field != 2 ||
                r.From.KeyLine != r.From.ValueLine)
                continue;
            const auto field = UnknownField(r);
            // An empty text would match the start of the first kind in the list, so it is left
            // out.
            if (!field || field->Text.empty())
                continue;
            // Looks for a longer kind that begins with the text. The first match is the one named
            // in the finding, and it ends the search.
            for (const std::string_view kind : TeamKindNames)
                if (field->Text.size() < kind.size() &&
                    pc::SameKey(kind.substr(0, field->Text.size()), field->Text)) {
                    const long line = r.From.ValueLine;
                    Add(out,
                        Subject(line) +
                            ": the game creates no team from it either: kinds are "
                            "whole words, and \"" +
                            std::string(field->Text) + "\" is none. Changing it to " +
                            std::string(kind) +
                            " would add a team that the mission never had in the game.",
                        line);
                    break;
                }
        }
    }

    // A house section whose Brain the game does not find.
    void HousesWithoutBrain(Findings& out) const {
        // Sections the game does not read are passed over; a repeated house section is reported by
        // ReadingNotes.
        for (const GameSection& s : R.Sections)
            if (s.Read && s.Kind == SectionKind::House && R.Houses[s.House].Brain.ValueLine == 0)
                Add(out,
                    Subject(s.Header) +
                        " starts a house section without a Brain line: the game leaves " +
                        std::string(HouseNames[s.House]) +
                        " out of play, with no credits and MaxUnit 0.",
                    s.Header);
    }

    // -----------------------------------------------------------------------
    // The reading of the text itself.

    void ReadingNotes(Findings& out) const {
        // A last line without an "=" held no entry, so nothing was lost and nothing is said.
        if (R.LastLineNotRead && TextOf(R.LastLineNotRead).find('=') != std::string_view::npos)
            Add(out,
                Subject(R.LastLineNotRead) +
                    " has no line break after it: the game does not read it.",
                R.LastLineNotRead);
        for (const GameSection& s : R.Sections) {
            // A section that the game reads, one without a name and one without lines below its
            // header lose nothing. The search that follows asks for a section of the same name
            // that was read; without one this is no repeat, and nothing is said.
            if (s.Read || s.Name.empty() || s.LastLine <= s.Header)
                continue;
            const auto first =
                std::find_if(R.Sections.begin(), R.Sections.end(),
                             [&](const GameSection& o) { return o.Read && o.Name == s.Name; });
            if (first == R.Sections.end())
                continue;
            Add(out,
                Subject(s.Header) + " starts a second [" + s.Name +
                    "] section: the game reads only the first one (line " +
                    std::to_string(first->Header) + ") and ignores every line of this one.",
                s.Header);
        }
        // The editor ends a line at a CR alone; the game reads on to the LF.
        for (long line = 1; line <= static_cast<long>(Lines.size()); ++line) {
            // The CR of an ordinary line end is already cut off, so those counted here stand
            // inside the line. Two of them make three lines for the editor and one for the game.
            // What the game made of that one line is added if a reading created something.
            const std::string_view text = TextOf(line);
            const auto breaks = std::count(text.begin(), text.end(), '\r');
            if (breaks == 0 || line == R.LastLineNotRead)
                continue;
            std::vector<std::string> effects;
            for (const int i : ReadingsOf(line))
                if (Exists(R.Readings[i]))
                    effects.push_back(Made(R.Readings[i]));
            Add(out,
                Subject(line) + " holds " + Counted(breaks, "line end", "line ends") +
                    " of a CR alone: the editor reads " + Counted(breaks + 1, "line", "lines") +
                    " there, the game one, as it ends a line only at a LF" +
                    (effects.empty() ? "." : "; read as one line, it " + JoinNames(effects) + "."),
                line);
        }
        for (const Overrun& o : R.Overruns)
            Add(out,
                Subject(o.Line) + " gives the game a value of " + std::to_string(o.Bytes) +
                    " bytes up to the next line, more than the " + std::to_string(o.Limit) +
                    " its buffer takes: it overruns the game's memory (a crash or worse).",
                o.Line);
        for (const GameSection& s : R.Sections)
            if (s.Read && IsListed(s.Kind) && s.EmptyKeyLine)
                Add(out,
                    Subject(s.EmptyKeyLine) +
                        " has nothing before its \"=\": an empty key ends the game's list of the "
                        "keys of [" +
                        s.Name + "], and the game reads none of the section's later lines.",
                    s.EmptyKeyLine);
        // Remembers the key lines that have just been reported as cell overrides, so that the loop
        // below does not report them again as misplaced settings.
        std::set<long> overrides;
        for (const GameCellOverride& o : R.CellOverrides) {
            CellOverride(out, o);
            overrides.insert(o.From.KeyLine);
        }
        // Lines the editor reads where the game does not look for them.
        for (long line = 1; line <= static_cast<long>(Lines.size()); ++line) {
            if (line == R.LastLineNotRead || overrides.count(line))
                continue;
            const GameSection* section = SectionOf(line);
            // Entries goes through the listed sections, and sections the game does not read are
            // passed over. What remains is the text before the first header and the sections where
            // the game asks for fixed keys, plus [MAP], which is listed but also holds settings.
            if (section &&
                (!section->Read || (IsListed(section->Kind) && section->Kind != SectionKind::Map)))
                continue;
            const EditorTarget target = TargetOf(line);
            if (target == EditorTarget::None)
                continue;
            if (!section)
                Add(out,
                    Subject(line) +
                        " lies before any section: the game does not read it, but the editor "
                        "reads it as " +
                        std::string(TargetText(target)) + ".",
                    line);
            else if (!Expected(section->Kind, target))
                Add(out,
                    Subject(line) + " lies in [" + section->Name +
                        "], where the game makes nothing of it, but the editor reads it as " +
                        std::string(TargetText(target)) + ".",
                    line);
        }
    }

    // A [MAP] key starting with a capital C, which the game takes for a cell.
    void CellOverride(Findings& out, const GameCellOverride& o) const {
        // A key that ran on has its value on another line. The text quotes the value's line, while
        // the key is looked up on its own line further down.
        const long line = o.From.ValueLine;
        std::string text = Subject(line);
        text +=
            ": the game reads every key of [MAP] that starts with a capital C as an "
            "override of one cell (its row from the key's fifth and sixth characters, its "
            "column from the seventh on)";
        // Ground is empty when the value had no comma. This is tested before the other branch
        // dereferences it.
        if (!o.Ground) {
            text +=
                ", and with no comma in the value it misses the cell's second number and "
                "crashes.";
        } else {
            Append(text, ": it sets ", CellText(o.Cell), " to owner and flags ", o.OwnerAndFlags,
                   " and ground picture ", *o.Ground);
            text += o.Cell < CellCount ? "." : ", outside its map (a crash or worse).";
        }
        const std::string_view key = KeyOf(o.From.KeyLine);
        // A [BASIC] key that starts with a C ends up here as well, and the hint explains the odd
        // cell. It is given if key and value stand on one line, since the quoted line then shows
        // the key in question.
        if (o.From.KeyLine == line && (!pc::KeyAmong(pc::BasicNumberKeys, key).empty() ||
                                       !pc::KeyAmong(pc::PictureKeys, key).empty()))
            Append(text, " ", key, " belongs in [BASIC].");
        Add(out, std::move(text), line, CellOf(o.Cell));
    }

    // -----------------------------------------------------------------------
    // What the result means for the mission.

    void Houses(Findings& out) const {
        // Collected in house order, which the sentence below depends on: the last name in the list
        // is the one the game makes the player's.
        std::vector<std::string> humans;
        for (int h = 0; h < HouseCount; ++h)
            if (R.Houses[h].InPlay && R.Houses[h].Human)
                humans.emplace_back(HouseNames[h]);
        // Without a Human house there is no player, so this returns before R.Player is
        // dereferenced.
        if (humans.empty()) {
            AddWhole(out, "No house is Human: the game fails at start.");
            return;
        }
        if (humans.size() > 1)
            AddWhole(out, JoinNames(humans) + (humans.size() == 2 ? " are both" : " are all") +
                              " Human: the game makes " + humans.back() +
                              ", the last of them in its house order, the player's house.");
        const int player = *R.Player;
        const GameHouse& house = R.Houses[player];
        const std::string name(HouseNames[player]);
        // The stored limit is a result and no longer shows what the file said, so the line is read
        // again to see whether it was 0. If the CPU houses have 30 together, the player gets 80 -
        // 30 = 50. The note on 8 bits appears if the stored limit is not that difference.
        if (house.MaxUnitFrom.ValueLine &&
            static_cast<std::uint16_t>(GameNumber(*ValueOf(house.MaxUnitFrom.ValueLine))) == 0) {
            long others = 0;
            for (const GameHouse& h : R.Houses)
                if (h.InPlay && !h.Human)
                    others += h.MaxUnit;
            AddWhole(out, "The game gives " + name + ", the human house, a unit limit of " +
                              std::to_string(house.MaxUnit) +
                              " for its MaxUnit 0: 80 minus the CPU houses' " +
                              std::to_string(others) +
                              (house.MaxUnit == UnitSlotsForMaxUnit - others ? "" : ", in 8 bits") +
                              ".");
        }
        // A quota of 0 is met without any credits, so the flag holds as soon as the game tests it.
        // Flag 4 is bit 2, which is also its place in ConditionNames.
        if ((R.Basic.WinFlags & 4) && house.Quota == 0)
            AddWhole(out, "With WinFlags 4 (" + std::string(ConditionNames[2]) +
                              ") and Quota 0 for " + name +
                              ", the human house, the game ends the mission as soon as it may, "
                              "after 2 minutes." +
                              EditorsOwn(NoWinFlags, "WinFlags line"));
    }

    // Decides what counts for flags 1 and 2. A house with nothing but turrets, walls and concrete
    // owns no building in this sense.
    static bool CountsAsBuilding(int type) {
        return type != StructureTurret && type != StructureRocketTurret &&
               !IsGenericStructureType(type);
    }

    void EndConditions(Findings& out) const {
        const GameBasic& b = R.Basic;
        // Objects leaves out its area check for such a scale, so this finding has to speak for it.
        if (b.MapScale >= std::size(PlayableAreas))
            AddWhole(out, "The game knows the map scales 0 to 2 only: with MapScale " +
                              std::to_string(b.MapScale) +
                              " it reads the playable area from outside its table." +
                              EditorsOwn(NoMapScale, "MapScale line"));
        if (b.WinFlags & 8)
            AddWhole(out, "The game never ends the mission on time-out (WinFlags 8, " +
                              std::string(ConditionNames[3]) +
                              "): it never sets the deadline the flag tests. Enhanced engines end "
                              "the mission at 2 minutes." +
                              EditorsOwn(NoWinFlags, "WinFlags line"));
        // The two flags below need a player's side to compare with. If nobody is Human, Houses has
        // already reported that.
        if (!R.Player)
            return;
        bool enemy = false;
        bool own = false;
        for (const GameBuilding& building : R.Buildings) {
            // Erased buildings are gone when the mission starts. The statement below sets one of
            // the two flags, chosen by the owner: a house other than the player's counts as the
            // enemy, whoever controls it.
            if (building.Erased || !CountsAsBuilding(building.Type))
                continue;
            (building.House == *R.Player ? own : enemy) = true;
        }
        const std::string counted = "(turrets, rocket turrets, walls and concrete do not count).";
        const std::string early = "the game ends the mission as soon as it may, after 2 minutes: ";
        const std::string player(HouseNames[*R.Player]);
        // Flag 1 is met once no enemy building counts, flag 2 once none of the player's does. If
        // that is so at the start, the mission ends at the first test. The two are asked about
        // separately, so both findings can appear.
        if ((b.WinFlags & 1) && !enemy)
            AddWhole(out, "With WinFlags 1 (" + std::string(ConditionNames[0]) + ") " + early +
                              "no house but " + player +
                              ", the human house, owns a building it counts " + counted +
                              EditorsOwn(NoWinFlags, "WinFlags line"));
        if ((b.WinFlags & 2) && !own)
            AddWhole(out, "With WinFlags 2 (" + std::string(ConditionNames[1]) + ") " + early +
                              player + ", the human house, owns no building it counts " + counted +
                              EditorsOwn(NoWinFlags, "WinFlags line"));
    }

    // Only enhanced engines are known to cut a CPU house's credits to its
    // storage; where the original game runs that cut is not established.
    void Credits(Findings& out) const {
        for (int h = 0; h < HouseCount; ++h) {
            const GameHouse& house = R.Houses[h];
            if (!house.InPlay || house.Human)
                continue;
            long refineries = 0, silos = 0;
            bool buildings = false;
            for (const GameBuilding& b : R.Buildings) {
                // A building that was erased, or one that merely holds its slot, stands nowhere on
                // the map and can store nothing.
                if (b.Erased || b.Held || b.House != h)
                    continue;
                buildings = true;
                refineries += b.Type == StructureRefinery;
                silos += b.Type == StructureSpiceSilo;
            }
            // Adds up the room in refineries and silos and caps it at the limit, then compares the
            // credits with it. A house whose credits fit, or one that owns no building, gets no
            // finding.
            const long storage = std::min<long>(
                refineries * StoragePerRefinery + silos * StoragePerSilo, StorageLimit);
            if (!buildings || house.Credits <= storage)
                continue;
            std::vector<std::string> stores;
            if (refineries > 0)
                stores.push_back(Counted(refineries, "refinery", "refineries"));
            if (silos > 0)
                stores.push_back(Counted(silos, "spice silo", "spice silos"));
            // The verb follows the number of stores taken together: one refinery "stores", while a
            // refinery and a silo "store".
            const std::string why =
                stores.empty() ? "it owns no refinery or spice silo to store them"
                               : JoinNames(stores) +
                                     (refineries + silos == 1 ? " stores" : " store") + " no more";
            // EditorsOwn does not fit here: its function pointer takes no house number, and this
            // test needs h.
            const bool own = Loaded && !Loaded->Houses[h].CreditsFrom.ValueLine;
            AddWhole(out, "The game may cut the " + std::to_string(house.Credits) + " credits of " +
                              std::string(HouseNames[h]) + ", a CPU house, to " +
                              std::to_string(storage) + " within 15 seconds: " + why +
                              ". Enhanced engines cut them." +
                              (own ? " The loaded file has no Credits line for " +
                                         std::string(HouseNames[h]) +
                                         ": this is the editor's own value, which it saves."
                                   : std::string()));
        }
    }

    static std::string DurationText(long seconds) {
        // Below a minute there are seconds alone, and a full minute gets no zero seconds: 130
        // gives "2 minutes 10 seconds", 120 gives "2 minutes".
        if (seconds < 60)
            return Counted(seconds, "second", "seconds");
        std::string text = Counted(seconds / 60, "minute", "minutes");
        if (seconds % 60)
            text += " " + Counted(seconds % 60, "second", "seconds");
        return text;
    }

    // The hit points of a unit whose health passes 256: Health x the type's
    // maximum / 256, not capped, the product whole and the result in 16 bits.
    static std::string HitPointsText(const GameUnit& u) {
        const std::string health = std::to_string(u.Health);
        const int full = UnitMaxHitPoints[u.Type];
        // Without a hit point figure just the share can be told: a health of 512 gives 512 x 100 /
        // 256 = 200%.
        if (!u.HitPoints)
            return "the game gives the unit Health x its type's full hit points / 256: about " +
                   std::to_string(static_cast<long>(u.Health) * 100 / FullHealthValue) +
                   "% of them, unless that product passes 16 bits, as it does not cap the health " +
                   health + ".";
        // Worked out in a long, without the 16-bit limit, and then compared with the stored
        // figure. If the two agree, the plain wording is right. A health of 65535 with a type
        // maximum of, say, 400 gives 102398, which 16 bits cannot hold; the figures then differ,
        // and the longer wording shows the calculation.
        const long product = static_cast<long>(u.Health) * full / FullHealthValue;
        const std::string share = std::to_string(*u.HitPoints) + " hit points, " +
                                  std::to_string(static_cast<long>(*u.HitPoints) * 100 / full) +
                                  "% of " + WithArticle(std::string(UnitNames[u.Type])) +
                                  "'s full " + std::to_string(full);
        if (product == *u.HitPoints)
            return "the game gives the unit " + share + ": it does not cap the health " + health +
                   ".";
        return "the game may give the unit " + share + ": it does not cap the health " + health +
               ", and " + health + " x " + std::to_string(full) +
               " / 256 = " + std::to_string(product) + " passes the 16 bits it keeps.";
    }

    // What the game makes of the objects it created, line by line.
    void Objects(Findings& out) const {
        for (const GameUnit& u : R.Units) {
            // A unit off the map has no cell to point at or to test against the playable area.
            if (u.OffMap)
                continue;
            const long line = R.Readings[u.Reading].From.ValueLine;
            const auto subject = [&] { return Subject(line); };
            // Health from 1 to 256 is an ordinary share and needs no finding, so the two tests
            // take 0 and what lies above 256.
            if (u.Health == 0)
                Add(out, subject() + ": the game gives the unit no hit points: its health is 0.",
                    line, u.Cell);
            else if (u.Health > FullHealthValue)
                Add(out, subject() + ": " + HitPointsText(u), line, u.Cell);
            // For a campaign mission the removal is part of the simulated load and shows as the
            // outcome Removed. This finding is for a mission that is unknown or outside the
            // campaign. The scale is tested first, as it is used as an index.
            if (!InCampaign(R.Mission) && R.Basic.MapScale < std::size(PlayableAreas) &&
                !InPlayableArea(R.Basic.MapScale, u.Cell))
                Add(out,
                    subject() + ": the unit stands outside " + AreaText(R.Basic.MapScale) +
                        ": from mission 8 on (the fourth campaign level), the game removes it.",
                    line, u.Cell);
        }
        for (const GameBuilding& b : R.Buildings) {
            if (b.Erased)
                continue;
            const long line = R.Readings[b.Reading].From.ValueLine;
            const auto subject = [&] { return Subject(line); };
            // A health other than 256 is reported whether it is lower or higher, as the game
            // ignores both. The share on enhanced engines is added for a lower one: 128 gives 50%.
            if (b.Health != FullHealthValue) {
                std::string text = subject() + ": the game builds it with full hit points: it " +
                                   "ignores the health " + std::to_string(b.Health) + ".";
                if (b.Health < FullHealthValue)
                    text += " Enhanced engines give it " +
                            std::to_string(b.Health * 100 / FullHealthValue) + "% of them.";
                Add(out, std::move(text), line, b.Cell);
            }
            const int width = StructureWidth[b.Type];
            const int height = StructureHeight[b.Type];
            // Column plus width gives the first column after the building. At column 62 a building
            // 3 cells wide gives 65, more than the 64 columns, while one 2 cells wide gives 64 and
            // still fits.
            if (b.Cell % MapColumns + width > MapColumns)
                Add(out,
                    subject() + ": the building is " + std::to_string(width) +
                        " cells wide: past column 63 the game wraps it into the next row.",
                    line, b.Cell);
            if (b.Cell / MapColumns + height > MapRows)
                Add(out,
                    subject() + ": the building is " + std::to_string(height) +
                        " cells high: the game puts the part past row 63 off the map.",
                    line, b.Cell);
        }
        for (const GameReinforcement& g : R.Reinforcements) {
            const long line = R.Readings[g.Reading].From.ValueLine;
            // The last Time that fits is 10922, as 6 x 10922 + 1 = 65533. For 10923 the sum is
            // 65539, which wraps to 3 steps, so the finding speaks of 30 seconds.
            if (g.Time > UnwrappedTimeLimit)
                Add(out,
                    Subject(line) +
                        ": the game counts down 6 x Time + 1 steps of 10 seconds in "
                        "16 bits, which wrap from Time 10923 on: Time " +
                        std::to_string(g.Time) + " gives " + std::to_string(g.Countdown) +
                        (g.Countdown == 1 ? " step" : " steps") + " (" +
                        DurationText(g.Countdown * 10L) + "), not about " + std::to_string(g.Time) +
                        " minutes.",
                    line);
            // Independent of the time test, so one line can get both findings.
            if (g.Plus)
                Add(out,
                    Subject(line) +
                        ": the game sends the reinforcement only once: it never repeats a "
                        "reinforcement. Enhanced engines repeat it for ever, with a new unit each "
                        "time.",
                    line);
        }
        // Checks the cells of one list and numbers them from 1, so that the finding names the
        // place in the line where a reader would count to it.
        const auto offMap = [&](const GameCellList& list, std::string_view what,
                                std::string_view key) {
            for (std::size_t i = 0; i < list.Cells.size(); ++i)
                if (list.Cells[i] >= CellCount)
                    Add(out,
                        Subject(list.From.ValueLine) + ": the game writes " + std::string(what) +
                            " " + std::to_string(i + 1) + " (cell " +
                            std::to_string(list.Cells[i]) +
                            ") outside its map (a crash or worse): it does not check the cells "
                            "of " +
                            std::string(key) + "=.",
                        list.From.ValueLine);
        };
        offMap(R.Blooms, "bloom", pc::KeyBloom);
        offMap(R.Fields, "spice field", pc::KeyField);
    }

    Findings Collect(std::string_view file, Findings leftOut) const {
        Findings all;
        Houses(all);
        EndConditions(all);
        Credits(all);
        // An unknown mission gets no note. A known number outside the campaign does, since without
        // a campaign level no unit is removed, and the reader should not take that for a clean
        // result.
        if (R.Mission != UnknownMission && !InCampaign(R.Mission))
            AddWhole(all, "The campaign offers missions 1 to 22 only: it never loads mission " +
                              std::to_string(R.Mission) +
                              ", so no campaign level applies, and the findings remove no unit "
                              "outside the playable area.");
        // Marks where the sorted part begins. A new check that reports single lines belongs
        // between this mark and the sort; one that speaks of the whole mission belongs before it.
        const std::size_t first = all.size();
        all.reserve(first + leftOut.size() + Lines.size() / 2);
        for (Finding& f : leftOut)
            all.push_back(std::move(f));
        // Another name for the same vector, not a second list, so the checks below append behind
        // the mark.
        Findings& lines = all;
        ReadingNotes(lines);
        Entries(lines);
        SettingDifferences(lines, Settings());
        HousesWithoutBrain(lines);
        Objects(lines);
        NoTeamEither(lines);
        // The line findings in file order: sort their places, then move
        // each finding once, along the cycles of that order.
        std::vector<std::pair<long, std::uint32_t>> order(all.size() - first);
        // Pairs a finding's line with the place where the finding now stands. The pairs sort by
        // line and then by place, so findings for one line keep the order in which they were
        // added. A finding without a line would go to the end.
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = {all[first + i].Line.value_or(LONG_MAX), static_cast<std::uint32_t>(i)};
        std::sort(order.begin(), order.end());
        std::vector<bool> placed(order.size(), false);
        for (std::size_t start = 0; start < order.size(); ++start) {
            if (placed[start] || order[start].second == start)
                continue;
            Finding held = std::move(all[first + start]);
            std::size_t at = start;
            // Follows the cycle until it comes to the slot that wants the finding taken out at the
            // start. That one has to come from `held`, because its old place has been overwritten
            // by then.
            while (order[at].second != start) {
                all[first + at] = std::move(all[first + order[at].second]);
                placed[at] = true;
                at = order[at].second;
            }
            all[first + at] = std::move(held);
            placed[at] = true;
        }
        // Added after the sort, so it stands last in the result.
        ReadBuffer(all, file);
        return all;
    }

    void ReadBuffer(Findings& out, std::string_view file) const {
        // The qualified name is needed, because the bare one means this member function here. The
        // buffer takes the text and the largest key list, so subtracting the text's size below
        // leaves the bytes of the list.
        if (R.ReadBufferBytes <= forecast::ReadBuffer)
            return;
        AddWhole(out, std::string(file) + " of " + std::to_string(Text.size()) +
                          " bytes and its largest key list ([" + R.LargestKeyListSection + "], " +
                          std::to_string(R.ReadBufferBytes - static_cast<long>(Text.size())) +
                          " bytes) need more than the 11998 bytes of the game's read buffer: the "
                          "game does not load it correctly.");
    }
};

// The text is not copied: Impl keeps a view of it and quotes from it later, so the caller's buffer
// has to stay unchanged for as long as the forecast lives.
PcForecast::PcForecast(std::string_view text, int mission,
                       const std::vector<SkippedRecord>& skipped)
    : impl_(std::make_unique<Impl>(text, mission, skipped)) {}

// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
PcForecast::~PcForecast() = default;

// The reference points into this object and ends with it.
const GameResult& PcForecast::Result() const {
    return impl_->R;
}

// Loaded is set in Impl for the length of this call, so that EditorsOwn and Credits can see it
// without a parameter. It is cleared again because the pointer belongs to the caller and All must
// not meet it. Calls on one object must therefore not overlap. The empty list means that lines
// skipped by the editor are not reported here.
Findings PcForecast::Differences(std::string_view file, const PcForecast* loaded) const {
    impl_->Loaded = loaded ? &loaded->Result() : nullptr;
    Findings findings = impl_->Collect(file, {});
    impl_->Loaded = nullptr;
    return findings;
}

// Hands in the skipped lines too, which Entries and SettingDifferences pass over; Collect sorts
// them in among the other line findings. No loaded file is set, so no finding speaks of the
// editor's own value.
Findings PcForecast::All(std::string_view file) const {
    return impl_->Collect(file, LeftOut());
}

// Reports skipped lines that still do something in the game. For a line with a reason from
// EditorReads it gathers what the readings created and what setting the line gave, and joins these
// into one finding. A line without an effect gives none.
Findings PcForecast::LeftOut(std::string_view where) const {
    const Impl& d = *impl_;
    Findings out;
    const auto settings = d.Settings();
    for (long line = 1; line <= static_cast<long>(d.Lines.size()); ++line) {
        const std::string why = d.EditorReads(line);
        if (why.empty())
            continue;
        std::vector<std::string> effects;
        std::optional<int> cell;
        for (const int i : d.ReadingsOf(line)) {
            const Reading& r = d.R.Readings[i];
            // Counts what the line made under its own key, and asks Exists first because Made
            // needs it.
            if (!d.Exists(r) || r.From.KeyLine != line)
                continue;
            effects.push_back(d.Made(r));
            // The first cell found becomes the place of the finding; later ones appear in the text
            // alone.
            if (!cell && r.Cell >= 0)
                cell = CellOf(r.Cell);
        }
        if (const auto setting = settings.find(line); setting != settings.end())
            effects.push_back(setting->second.Effect);
        if (effects.empty())
            continue;
        const GameSection* section = d.SectionOf(line);
        std::string text = d.Subject(line, where);
        // In a listed section the semicolon itself is the reason, and the wording says so. A
        // comment line elsewhere gets the general sentence with the reason in brackets.
        if (d.IsComment(line) && section && IsListed(section->Kind))
            text += " starts with \";\", which is no comment in [" + section->Name +
                    "]: the game reads it and " + JoinNames(effects) + ".";
        else
            text += ": the editor left it out (" + why + "), but the game reads it and " +
                    JoinNames(effects) + ".";
        Impl::Add(out, std::move(text), line, cell);
    }
    return out;
}

}  // namespace zarnith::forecast

/*
 * Saves a changed scenario into the PC text it was loaded from, so that lines the changes do not
 * touch keep their bytes. The entries' line numbers link both models to that text: Merge compares
 * the loaded model with the present one, marks lines to keep, replace or drop, and queues new
 * lines by the place they belong to. Only then does Write build the result in one pass, and on
 * request Place records where the entries and settings now stand. MovedRecords, PlacesOfRead and
 * TakePlaces carry such line numbers over to load reports and models.
 */
#include "formats/PcMerge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "formats/PcKeys.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

namespace {

// The lists whose entries a line of the file carries.
enum ListId : std::uint8_t {
    // Zero marks a line that no list has claimed. The other ids also index lastLine_ and the
    // Entries of SavedPlaces, and lastLine_ is sized from Fields, so Fields must stay last.
    NoList,
    Units,
    Buildings,
    Slabs,
    Teams,
    Reinforcements,
    Starport,
    Blooms,
    Fields,
};

// Calls step(id, list) on each list whose entries lines of the file carry.
template <typename Model, typename Step>
void ForEachList(Model& model, Step step) {
    // The order matters to OwnLines: when two lists name the same line, the one visited first owns
    // it. Model may be const or not, so the same walk serves reading and TakePlaces, which changes
    // the lists.
    step(Units, model.Units);
    step(Buildings, model.Structures);
    step(Slabs, model.GenericStructures);
    step(Teams, model.Teams);
    step(Reinforcements, model.Reinforcements);
    step(Starport, model.Choam);
    step(Blooms, model.Blooms);
    step(Fields, model.SpiceFields);
}

// What Write does with a loaded line. Lines start as Keep, so one that no step touches is copied
// byte for byte.
enum class Action : std::uint8_t { Keep, Replace, Drop };

// What a line the save writes anew carries, so that the scenario learns
// where it stands in the saved text.
struct Tag {
    // The kind decides how Place reads the other two fields. None is for lines that need no place
    // of their own, such as a blank line between sections.
    enum Kind : std::uint8_t { None, Entry, Cells, Basic, Seed, House, Section, Number };
    Kind What = None;
    std::uint8_t List = 0;    // ListId of an entry or cells; the house of a house's line
    std::uint32_t Index = 0;  // the entry's index in the scenario, or the setting
};

// A line to be added, without its line break; Write chooses the break when it knows what the line
// follows.
struct NewLine {
    std::string Text;
    Tag Carries;
};

// The Same overloads compare the values an entry holds and leave out its line number. Equal
// entries keep their line untouched, so a field missing here would let a change to it go unsaved.
bool Same(const UnitEntry& a, const UnitEntry& b) {
    return a.Owner == b.Owner && a.Type == b.Type && a.Health == b.Health &&
           a.Position == b.Position && a.Bearing == b.Bearing && a.Behaviour == b.Behaviour;
}
bool Same(const StructureEntry& a, const StructureEntry& b) {
    return a.Owner == b.Owner && a.Type == b.Type && a.Health == b.Health &&
           a.Position == b.Position;
}
bool Same(const GenericStructureEntry& a, const GenericStructureEntry& b) {
    return a.Owner == b.Owner && a.Type == b.Type && a.Position == b.Position;
}
bool Same(const TeamEntry& a, const TeamEntry& b) {
    return a.House == b.House && a.Behaviour == b.Behaviour && a.Kind == b.Kind && a.Min == b.Min &&
           a.Max == b.Max;
}
bool Same(const ReinforcementEntry& a, const ReinforcementEntry& b) {
    return a.House == b.House && a.UnitType == b.UnitType && a.Location == b.Location &&
           a.Time == b.Time && a.Repeat == b.Repeat;
}
bool Same(const ChoamEntry& a, const ChoamEntry& b) {
    return a.UnitType == b.UnitType && a.Amount == b.Amount;
}

// An empty text counts as blank too, since all_of is true when there is nothing to test.
bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The number that starts at the text's beginning, as the game reads a key's
// number: digits up to the first other character, 0 when there are none.
long LeadingNumber(std::string_view text) {
    // The bound on n stops the loop after at most seven digits that count, so a long run of digits
    // cannot overflow. "022" gives 22, and "12A" gives 12.
    long n = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000000; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

class Merge {
public:
    // The texts and both models are held as views and references, not copies, so they must outlive
    // the object. A null places means the caller does not want the new line numbers.
    Merge(std::string_view text, const ScenarioModel& loaded, std::string_view loadedNumber,
          const ScenarioModel& now, std::string_view number, SavedPlaces* places)
        : text_(text), was_(loaded), is_(now), loadedNumber_(loadedNumber), number_(number) {
        places_ = places;
    }

    std::string Run() {
        // The order is part of the method. Split sizes the tables that the later steps index, and
        // OwnLines must claim lines before entries are compared. Removed entries can be told only
        // after all six entry lists have marked the lines they still use. Write comes last, when
        // every line's action and every addition is settled.
        Split();
        OwnLines();
        MergeEntries(was_.Units, is_.Units, Units, pc::SectionUnits);
        MergeEntries(was_.Structures, is_.Structures, Buildings, pc::SectionStructures);
        MergeEntries(was_.GenericStructures, is_.GenericStructures, Slabs, pc::SectionStructures);
        MergeEntries(was_.Teams, is_.Teams, Teams, pc::SectionTeams);
        MergeEntries(was_.Reinforcements, is_.Reinforcements, Reinforcements,
                     pc::SectionReinforcements);
        MergeEntries(was_.Choam, is_.Choam, Starport, pc::SectionChoam);
        DropRemovedEntries();
        MergeCells(was_.Blooms, is_.Blooms, Blooms, pc::KeyBloom);
        MergeCells(was_.SpiceFields, is_.SpiceFields, Fields, pc::KeyField);
        MergeSettings();
        MergeHouses();
        MergeNumber();
        return Write();
    }

private:
    // A line as a stretch of the loaded text. Keeping the break apart from the content lets a
    // rewritten line end as it did before.
    struct TextLine {
        std::size_t Begin = 0;
        std::size_t Length = 0;  // without the line break
        std::size_t Break = 0;   // the line break's bytes: 0, 1 (LF) or 2 (CR LF)
    };

    // Lines as the reader counts them: each ends at an LF; a last piece after
    // the last LF is a line of its own.
    void Split() {
        lines_.push_back({});  // lines count from 1
        std::size_t pos = 0;
        while (pos < text_.size()) {
            const void* lf = std::memchr(text_.data() + pos, '\n', text_.size() - pos);
            const std::size_t end =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data())
                   : text_.size();
            TextLine line{pos, end - pos, lf ? 1u : 0u};
            if (lf && line.Length > 0 && text_[end - 1] == '\r') {
                --line.Length;
                line.Break = 2;
            }
            lines_.push_back(line);
            pos = end + (lf ? 1 : 0);
        }
        action_.assign(lines_.size(), Action::Keep);
        owner_.assign(lines_.size(), NoList);
        ownerIndex_.assign(lines_.size(), 0);
        seen_.assign(lines_.size(), false);
        // Added lines follow the break of the file's first line. An empty file, or a first line
        // without a break, gets CR LF.
        eol_ = lines_.size() > 1 && lines_[1].Break == 1 ? "\n" : "\r\n";
        // Starts one past the last line, which means that no byte 26 was found. The loop below
        // sets it once, at the first line that holds one.
        readEnd_ = lines_.size();
        for (std::size_t n = 1; n < lines_.size(); ++n) {
            const std::string_view content = Content(n);
            if (readEnd_ == lines_.size() &&
                std::memchr(content.data(), '\x1a', content.size()) != nullptr)
                readEnd_ = n;
            // A line with exactly one "=" is a key line even when it starts with a bracket. The
            // name is the whole line in capitals, so a header followed by further text does not
            // match the plain section name.
            if (!content.empty() && content.front() == '[' &&
                std::count(content.begin(), content.end(), '=') != 1)
                headers_.push_back({n, ToUpperAscii(content)});
        }
    }

    std::string_view Content(std::size_t n) const {
        return text_.substr(lines_[n].Begin, lines_[n].Length);
    }
    std::string_view Break(std::size_t n) const {
        return text_.substr(lines_[n].Begin + lines_[n].Length, lines_[n].Break);
    }
    // Zero stands for an entry or setting that came from no line. The upper bound keeps a number
    // beyond this text from indexing the tables.
    bool Exists(std::uint32_t line) const { return line > 0 && line < lines_.size(); }

    // The line's text up to and with its "=", which a rewritten line keeps.
    std::string_view KeyPart(std::size_t n) const {
        // Keeps the key's own spelling and any blanks before the "=". Without an "=" the whole
        // line is returned.
        const std::string_view content = Content(n);
        const std::size_t eq = content.find('=');
        return eq == std::string_view::npos ? content : content.substr(0, eq + 1);
    }

    // Takes only the content; Write puts the line's old break after it. A later call for the same
    // line wins over an earlier action.
    void Replace(std::size_t n, std::string text) {
        action_[n] = Action::Replace;
        replaced_[n] = std::move(text);
    }

    // Which loaded entry each line carries.
    void OwnLines() {
        ForEachList(was_, [this](ListId id, const auto& list) { Own(id, list); });
    }

    template <typename List>
    void Own(ListId id, const List& list) {
        // The first entry to name a line owns it. Several cells may share one line, so ownerIndex_
        // is of use only for lists with one entry to a line. lastLine_ ends up as the highest line
        // the list owns, which AddToSection needs.
        const auto count = static_cast<std::size_t>(list.Count());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t line = list.Line(i);
            if (Exists(line) && owner_[line] == NoList) {
                owner_[line] = id;
                ownerIndex_[line] = static_cast<std::uint32_t>(i);
                lastLine_[id] = std::max<std::size_t>(lastLine_[id], line);
            }
        }
    }

    // Where new entries of a section go: after the last line of its first
    // section that is not blank; nothing when the file has no such section.
    std::optional<std::size_t> SectionEnd(std::string_view header) const {
        // A repeated header is not searched further: new lines join its first section.
        for (std::size_t h = 0; h < headers_.size(); ++h)
            if (headers_[h].Name == header)
                return EndOfSectionAt(h);
        return std::nullopt;
    }

    std::size_t EndOfSectionAt(std::size_t h) const {
        // The section runs to the next header or the end of the file. Starting from the header
        // itself covers an empty section, and passing over blanks leaves the spacing before the
        // next header below the added lines.
        const std::size_t first = headers_[h].Line;
        const std::size_t next = h + 1 < headers_.size() ? headers_[h + 1].Line : lines_.size();
        std::size_t last = first;
        for (std::size_t n = first + 1; n < next; ++n)
            if (!IsBlankText(Content(n)))
                last = n;
        return last;
    }

    // The header index of the section that starts on a line.
    std::optional<std::size_t> HeaderAt(std::size_t line) const {
        // Gives the position in headers_, from which the end of the section can be found. A line
        // that is no header gives nothing.
        for (std::size_t h = 0; h < headers_.size(); ++h)
            if (headers_[h].Line == line)
                return h;
        return std::nullopt;
    }

    // The keys of a section as written, in capitals.
    std::vector<std::string> SectionKeys(std::string_view header) const {
        // Only the first section of that name is read, the same one SectionEnd picks. Lines
        // without an "=" carry no key and are passed over.
        std::vector<std::string> keys;
        for (std::size_t h = 0; h < headers_.size(); ++h) {
            if (headers_[h].Name != header)
                continue;
            const std::size_t next = h + 1 < headers_.size() ? headers_[h + 1].Line : lines_.size();
            for (std::size_t n = headers_[h].Line + 1; n < next; ++n) {
                const std::string_view content = Content(n);
                const std::size_t eq = content.find('=');
                if (eq != std::string_view::npos && action_[n] != Action::Drop)
                    keys.push_back(ToUpperAscii(content.substr(0, eq)));
            }
            break;
        }
        return keys;
    }

    // Text to put at the end of a section, made at the end of the file when
    // the file has none. A new entry of a list goes after every line of that
    // list too, wherever a hand-made file has them, so that it is read last,
    // where the list holds it.
    void AddToSection(std::string_view header, std::string lineText, Tag tag = {},
                      ListId id = NoList) {
        std::optional<std::size_t> at = SectionEnd(header);
        if (id != NoList && lastLine_[id] > 0 && (!at || lastLine_[id] > *at))
            at = lastLine_[id];
        // Nothing after a byte 26 is read.
        if (at && *at >= readEnd_)
            at = readEnd_ - 1;
        NewLine line{std::move(lineText), tag};
        // An anchor of 0 arises when byte 26 stands on the first line. No loaded line precedes it
        // then, so the text goes to first_, which Write puts out before everything else.
        if (at && *at > 0)
            after_[*at].push_back(std::move(line));
        else if (at)
            first_.push_back(std::move(line));
        else
            newSections_[std::string(header)].push_back(std::move(line));
    }

    // New keys.
    std::string NewUnitKey() {
        // The keys are gathered once, when the first new unit asks, and the counter serves the
        // later ones. With ID022 and ID035 in the file, the next units get the numbers 36 and 37,
        // so new keys clash neither with the file nor with each other.
        if (!unitKeys_) {
            unitKeys_.emplace();
            long highest = 0;
            for (const std::string& key : SectionKeys(pc::SectionUnits))
                if (pc::KeyStartsWith(key, pc::PrefixId))
                    highest = std::max(highest, LeadingNumber(std::string_view(key).substr(2)));
            nextUnit_ = highest + 1;
        }
        return std::string(pc::PrefixId) + ZeroPadded(static_cast<std::int32_t>(nextUnit_++), 2);
    }

    // A building's slot is the number its ID key starts with; the new one
    // takes a slot the file's other buildings leave free.
    std::string NewBuildingKey() {
        // The table is filled at the first request and then kept up to date below, so two new
        // buildings do not get the same free slot.
        if (!buildingSlots_) {
            buildingSlots_.emplace();
            for (const std::string& key : SectionKeys(pc::SectionStructures))
                if (!pc::KeyStartsWith(key, pc::PrefixGeneric))
                    (*buildingSlots_)[static_cast<std::size_t>(
                        LeadingNumber(
                            std::string_view(key).substr(std::min<std::size_t>(2, key.size()))) %
                        256)] = true;
        }
        constexpr int UsableSlots = 79;
        int slot = -1;
        // Tries slots 1 to 78 from the lowest up; slot 0 is used only when they are all held.
        for (int s = 1; s < UsableSlots && slot < 0; ++s)
            if (!(*buildingSlots_)[static_cast<std::size_t>(s)])
                slot = s;
        if (slot < 0 && !(*buildingSlots_)[0])
            slot = 0;
        // Every slot is taken: the game drops this building whatever its key,
        // so it takes one of a slot already held rather than one past the table.
        const int key = slot < 0 ? 256 + 1 : slot;
        if (slot >= 0)
            (*buildingSlots_)[static_cast<std::size_t>(slot)] = true;
        return std::string(pc::PrefixId) + ZeroPadded(key, 2);
    }

    std::string NewNumberedKey(std::string_view header, bool reinforcement) {
        // Teams and reinforcements each keep their own list of used numbers, gathered on first
        // use, because the same number may stand in both sections.
        auto& used = reinforcement ? reinforcementKeys_ : teamKeys_;
        if (!used) {
            used.emplace();
            for (const std::string& key : SectionKeys(header))
                if (IsDigits(key))
                    used->push_back(LeadingNumber(key));
        }
        std::optional<long> n;
        if (reinforcement) {
            // The slot is the key's number; the game has sixteen.
            constexpr long Slots = 16;
            // The remainder puts slot 0 last: s runs 1, 2 and so on to 15, and then 16 gives 0.
            // Used keys wrap at 256 before they are compared, so a key of 258 holds slot 2.
            for (long s = 1; s <= Slots && !n; ++s) {
                const long slot = s % Slots;
                if (std::none_of(used->begin(), used->end(),
                                 [&](long k) { return k % 256 == slot; }))
                    n = slot;
            }
        }
        // Teams come here directly, reinforcements only when all sixteen slots are held. An empty
        // list starts at 1; keys 1, 2 and 7 give 8.
        if (!n)
            n = used->empty() ? 1 : *std::max_element(used->begin(), used->end()) + 1;
        // Recorded at once, so that the next new entry in the same save gets another number.
        used->push_back(*n);
        return std::to_string(*n);
    }

    template <typename Entry>
    std::string NewKey(ListId id, const Entry& e) {
        (void)e;
        // The entry's type picks the key, and only the chosen branch is compiled for it. Slabs are
        // named by their cell and starport entries by their unit, so those keys follow from the
        // entry itself; teams and reinforcements share the last branch and are told apart by id.
        if constexpr (std::is_same_v<Entry, UnitEntry>)
            return NewUnitKey();
        else if constexpr (std::is_same_v<Entry, StructureEntry>)
            return NewBuildingKey();
        else if constexpr (std::is_same_v<Entry, GenericStructureEntry>)
            return std::string(pc::PrefixGeneric) + std::to_string(e.Position);
        else if constexpr (std::is_same_v<Entry, ChoamEntry>)
            return std::string(NameAt(Names(UnitNames), e.UnitType).value_or("?"));
        else
            return NewNumberedKey(
                id == Reinforcements ? pc::SectionReinforcements : pc::SectionTeams,
                id == Reinforcements);
    }

    // One name for all entry types, so that MergeEntries can stay a single template. Each overload
    // appends to a text that already holds the key and its "=".
    static void Value(std::string& out, const UnitEntry& e) { AppendUnitValue(out, e); }
    static void Value(std::string& out, const StructureEntry& e) { AppendStructureValue(out, e); }
    static void Value(std::string& out, const GenericStructureEntry& e) {
        AppendGenericValue(out, e);
    }
    static void Value(std::string& out, const TeamEntry& e) { AppendTeamValue(out, e); }
    static void Value(std::string& out, const ReinforcementEntry& e) {
        AppendReinforcementValue(out, e);
    }
    static void Value(std::string& out, const ChoamEntry& e) { AppendNumberText(out, e.Amount); }

    // A changed entry keeps its key, but for the two kinds whose key says
    // what changed: a slab's cell and a starport entry's unit.
    template <typename Entry>
    static bool KeyStillFits(const Entry& was, const Entry& is) {
        // A slab moved from cell 100 to cell 101 cannot stay under GEN100, so its line gets the
        // new key GEN101.
        if constexpr (std::is_same_v<Entry, GenericStructureEntry>)
            return was.Position == is.Position;
        else if constexpr (std::is_same_v<Entry, ChoamEntry>)
            return was.UnitType == is.UnitType;
        else
            return true;
    }

    template <typename List>
    void MergeEntries(const List& was, const List& is, ListId id, std::string_view header) {
        // Walks the present list and matches each entry with the loaded one through its line
        // number. The numbers in both lists must therefore refer to the loaded text.
        const auto count = static_cast<std::size_t>(is.Count());
        for (std::size_t i = 0; i < count; ++i) {
            const auto entry = is[i];
            const std::uint32_t line = is.Line(i);
            // Three tests must hold: the line exists, this list owns it and no earlier entry has
            // used it. A second entry with the same line number, as a copy would have, fails the
            // last test and gets a line of its own.
            if (Exists(line) && owner_[line] == id && !seen_[line]) {
                seen_[line] = true;
                const auto before = was[ownerIndex_[line]];
                // An equal entry leaves its line on Keep, so odd spacing or spelling in a
                // hand-made file survives.
                if (Same(before, entry))
                    continue;
                // An empty text is the sign that the old key no longer fits; a fresh key is made
                // then, but the line stays where it was.
                std::string text(KeyStillFits(before, entry) ? KeyPart(line) : std::string_view());
                if (text.empty())
                    text = NewKey(id, entry) + "=";
                Value(text, entry);
                Replace(line, std::move(text));
                continue;
            }
            // No usable line, so the entry is new. The tag holds its index in the present list,
            // from which Place can record the line number it gets.
            std::string text = NewKey(id, entry) + "=";
            Value(text, entry);
            AddToSection(header, std::move(text),
                         Tag{Tag::Entry, id, static_cast<std::uint32_t>(i)}, id);
        }
    }

    void DropRemovedEntries() {
        // A line that a list owned at loading but no present entry has claimed belongs to a
        // removed entry. Blooms and fields are left out because seen_ is not kept for them;
        // MergeCells settles those lines.
        for (std::size_t n = 1; n < lines_.size(); ++n)
            if (owner_[n] != NoList && owner_[n] != Blooms && owner_[n] != Fields && !seen_[n])
                action_[n] = Action::Drop;
    }

    // A cell list keeps its lines: each carries the cells read from it that
    // are still there, new cells join the first one, a line left with none goes.
    template <typename List>
    void MergeCells(const List& was, const List& is, ListId id, std::string_view key) {
        // Both maps are keyed by loaded line and sorted, so the first key in before is the
        // earliest line of the list. That is where new cells go.
        std::map<std::uint32_t, std::vector<std::uint16_t>> before, after;
        std::vector<std::uint16_t> added;
        for (std::size_t i = 0; i < was.Count(); ++i)
            if (Exists(was.Line(i)) && owner_[was.Line(i)] == id)
                before[was.Line(i)].push_back(was[i].Position);
        for (std::size_t i = 0; i < is.Count(); ++i) {
            const std::uint32_t line = is.Line(i);
            // A cell counts as still in place only if its line is one this list owned; all others
            // are taken as added.
            if (before.count(line))
                after[line].push_back(is[i].Position);
            else
                added.push_back(is[i].Position);
        }
        // Puts commas between the cells only, after whatever key text is passed in.
        const auto join = [](std::string text, const std::vector<std::uint16_t>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i > 0)
                    text.push_back(',');
                AppendNumberText(text, cells[i]);
            }
            return text;
        };
        bool first = true;
        for (const auto& [line, cells] : before) {
            std::vector<std::uint16_t>& now = after[line];
            // The new cells join before the tests below, so a first line that lost all its own
            // cells still survives if there are new ones to hold. From "Bloom=100,200", removing
            // 100 and adding 300 gives "Bloom=200,300".
            if (first)
                now.insert(now.end(), added.begin(), added.end());
            first = false;
            // The cells are compared in order, and an equal list leaves the line as it was
            // written.
            if (now == cells)
                continue;
            if (now.empty())
                action_[line] = Action::Drop;
            else
                Replace(line, join(std::string(KeyPart(line)), now));
        }
        // Reached only when the file had no line for this list. A single tag covers all the cells,
        // as they share the one new line.
        if (before.empty() && !added.empty())
            AddToSection(pc::SectionMap, join(std::string(key) + "=", added),
                         Tag{Tag::Cells, id, 0}, id);
    }

    // A setting that changed: its line rewritten, or a line added to its
    // section when the file had none.
    void Setting(std::uint32_t line, std::string_view key, std::string value,
                 std::string_view header, Tag tag) {
        // Everything after the "=" is replaced and the key's spelling is kept. Without a line, the
        // key is written as the table spells it.
        if (Exists(line))
            Replace(line, std::string(KeyPart(line)) + value);
        else
            AddToSection(header, std::string(key) + "=" + value, tag);
    }

    // Pictures are written by name and the other settings as numbers, so a new picture field must
    // be added to this test as well.
    static std::string BasicText(BasicField field, const BasicSettings& basic) {
        std::string text;
        const int value = BasicValue(basic, field);
        if (field == BasicField::LosePicture || field == BasicField::WinPicture ||
            field == BasicField::BriefPicture)
            AppendNameText(text, Names(PictureNames), value);
        else
            AppendNumberText(text, value);
        return text;
    }

    void MergeSettings() {
        // The index f serves the BasicField values, the stored line numbers and the key table
        // alike. The check catches a difference in count but not in order, so the two orders must
        // be kept equal by hand.
        static_assert(std::size(pc::BasicKeys) == BasicFieldCount);
        const FileOrigin& origin = was_.Origin;
        for (std::size_t f = 0; f < BasicFieldCount; ++f) {
            const auto field = static_cast<BasicField>(f);
            // Compares with the loaded value, not with the text, so an unchanged setting that the
            // file lacks is not added.
            if (BasicValue(is_.Basic, field) != BasicValue(was_.Basic, field))
                Setting(origin.BasicLines[f], pc::BasicKeys[f], BasicText(field, is_.Basic),
                        pc::SectionBasic, Tag{Tag::Basic, 0, static_cast<std::uint32_t>(f)});
        }
        // The seed comes after the cell lists, so where Bloom, Field and Seed are all added after
        // the same line of [MAP], they stand in that order.
        if (is_.Seed != was_.Seed) {
            std::string value;
            AppendNumberText(value, is_.Seed);
            Setting(origin.SeedLine, pc::KeySeed, std::move(value), pc::SectionMap, Tag{Tag::Seed});
        }
    }

    // Brain is the one house field written by name.
    static std::string HouseText(HouseField field, const HouseSettings& house) {
        std::string text;
        if (field == HouseField::Brain)
            AppendNameText(text, Names(BrainNames), house.Brain);
        else
            AppendNumberText(text, HouseValue(house, field));
        return text;
    }

    void MergeHouses() {
        // As in MergeSettings, one index serves the fields, their lines and their keys, and only
        // the count is checked here.
        static_assert(std::size(pc::HouseKeys) == HouseFieldCount);
        const FileOrigin& origin = was_.Origin;
        for (std::size_t h = 0; h < HouseCount; ++h) {
            const HouseSettings& was = was_.Houses[h];
            const HouseSettings& is = is_.Houses[h];
            const std::uint32_t section = origin.SectionLines[h];
            const bool inPlay = is.Brain != BrainOutOfPlay;
            // The house was in play and no longer is. Its section goes as a whole, so its other
            // changed fields need no lines.
            if (!inPlay && was.Brain != BrainOutOfPlay && Exists(section)) {
                DropSection(section);
                continue;
            }
            if (!inPlay && !Exists(section))
                continue;  // no section, and none is wanted
            const std::string header = "[" + std::string(HouseSettingsNames[h]) + "]";
            std::vector<NewLine> added;
            // Reached by a house in play, and by one that was and stays out of play but has a
            // section. Changed fields with a line are rewritten in place; the others are
            // collected, because where they go depends on whether there is a section.
            for (std::size_t f = 0; f < HouseFieldCount; ++f) {
                const auto field = static_cast<HouseField>(f);
                if (HouseValue(is, field) == HouseValue(was, field))
                    continue;
                const std::uint32_t line = origin.HouseLines[h][f];
                if (Exists(line))
                    Replace(line, std::string(KeyPart(line)) + HouseText(field, is));
                else
                    added.push_back({std::string(pc::HouseKeys[f]) + "=" + HouseText(field, is),
                                     Tag{Tag::House, static_cast<std::uint8_t>(h),
                                         static_cast<std::uint32_t>(f)}});
            }
            if (added.empty())
                continue;
            if (Exists(section)) {
                if (const auto h2 = HeaderAt(section)) {
                    // Added after the last line that is not blank, behind anything already queued
                    // at that place.
                    auto& at = after_[EndOfSectionAt(*h2)];
                    at.insert(at.end(), added.begin(), added.end());
                    continue;
                }
            }
            // The section is new. Write finds it by its name in capitals, while newHeaders_ keeps
            // the house's usual spelling for the text; both maps must use the same key.
            auto& made = newSections_[ToUpperAscii(header)];
            made.insert(made.end(), added.begin(), added.end());
            newHeaders_[ToUpperAscii(header)] = {header,
                                                 Tag{Tag::Section, static_cast<std::uint8_t>(h)}};
        }
    }

    // A house leaves play: its section goes, but for lines that carry what
    // the scenario still holds (an entry or a setting of [BASIC] or [MAP]).
    void DropSection(std::uint32_t section) {
        const auto h = HeaderAt(section);
        if (!h)
            return;
        // The range starts at the header line and stops before the next header, so the header,
        // blanks and comments of the section go with it.
        const std::size_t next = *h + 1 < headers_.size() ? headers_[*h + 1].Line : lines_.size();
        const FileOrigin& origin = was_.Origin;
        for (std::size_t n = section; n < next; ++n) {
            const bool setting = n == origin.SeedLine ||
                                 std::find(origin.BasicLines.begin(), origin.BasicLines.end(), n) !=
                                     origin.BasicLines.end();
            // An entry whose line stands in this section is still part of the scenario, although
            // its house is gone. Dropping that line would lose the entry.
            if (owner_[n] == NoList && !setting)
                action_[n] = Action::Drop;
        }
    }

    // The number is the third piece, at single blanks, of its comment.
    void MergeNumber() {
        if (number_ == loadedNumber_)
            return;
        const std::uint32_t line = was_.Origin.NumberLine;
        if (Exists(line)) {
            // In "; Scenario 4 control for house Ordos." the second blank stands just before the 4
            // and the third just after it, so only the 4 is exchanged. A comment with fewer than
            // two blanks cannot be split this way, and a new one is written below.
            const std::string_view content = Content(line);
            const std::size_t first = content.find(' ');
            const std::size_t second =
                first == std::string_view::npos ? first : content.find(' ', first + 1);
            if (second != std::string_view::npos) {
                const std::size_t third = content.find(' ', second + 1);
                std::string text(content.substr(0, second + 1));
                text.append(number_);
                if (third != std::string_view::npos)
                    text.append(content.substr(third));
                Replace(line, std::move(text));
                return;
            }
        }
        std::string_view human;
        // The first Human house in order is named, even if there are more.
        for (std::size_t h = 0; h < HouseCount; ++h)
            if (is_.Houses[h].Brain == BrainHuman && human.empty())
                human = HouseSettingsNames[h];
        // Inserted at the front, so the comment stays ahead of lines that AddToSection has already
        // queued in first_.
        first_.insert(first_.begin(), NewLine{"; Scenario " + std::string(number_) +
                                                  " control for house " + std::string(human) + ".",
                                              Tag{Tag::Number}});
    }

    std::string Write() {
        std::string out;
        out.reserve(text_.size() + 256);
        // Both start as true, so the first line written gets neither a line break nor a blank line
        // before it.
        bool lastHasBreak = true;
        bool lastBlank = true;
        std::uint32_t written = 0;  // lines written so far
        if (places_) {
            // A 0 means that the loaded line is not in the new text. It stays so for dropped
            // lines.
            places_->NewLineOf.assign(lines_.size(), 0);
            places_->Rewritten.assign(lines_.size(), false);
        }
        // Writes one new or changed line. If the line before it had no break, as at the end of a
        // file, one is added first, or the two would run together. The count goes up before the
        // tag is stored, so tagged_ holds numbers that start from 1.
        const auto put = [&](std::string_view content, std::string_view lineBreak, Tag tag) {
            if (!lastHasBreak)
                out.append(eol_);
            out.append(content);
            out.append(lineBreak);
            lastHasBreak = !lineBreak.empty();
            lastBlank = IsBlankText(content);
            ++written;
            if (places_ && tag.What != Tag::None)
                tagged_.push_back({tag, written});
        };
        for (const NewLine& line : first_)
            put(line.Text, eol_, line.Carries);
        // Sections the file did not have, in the writer's order, at its end
        // or before a byte 26 that ends what is read.
        const auto newSections = [&] {
            std::vector<std::string> order = {std::string(pc::SectionBasic),
                                              std::string(pc::SectionMap)};
            for (const std::string_view house : HouseSettingsNames)
                order.push_back(ToUpperAscii("[" + std::string(house) + "]"));
            for (const std::string_view section :
                 {pc::SectionChoam, pc::SectionTeams, pc::SectionUnits, pc::SectionStructures,
                  pc::SectionReinforcements})
                order.emplace_back(section);
            // Goes by this fixed list and not by the map, whose order is alphabetical. A queued
            // section whose name is not in the list would not be written.
            for (const std::string& name : order) {
                const auto made = newSections_.find(name);
                if (made == newSections_.end())
                    continue;
                // One blank line sets the section apart, unless the text is still empty or already
                // ends in a blank line.
                if (!out.empty() && !lastBlank)
                    put("", eol_, {});
                const auto spelt = newHeaders_.find(name);
                if (spelt != newHeaders_.end())
                    put(spelt->second.Text, eol_, spelt->second.Carries);
                else
                    put(name, eol_, {});
                for (const NewLine& line : made->second)
                    put(line.Text, eol_, line.Carries);
            }
        };
        for (std::size_t n = 1; n < lines_.size(); ++n) {
            // New sections must come before the line with byte 26, as what follows that byte is
            // not read.
            if (n == readEnd_)
                newSections();
            const TextLine& line = lines_[n];
            switch (action_[n]) {
                case Action::Keep:
                    if (!lastHasBreak)
                        out.append(eol_);
                    // Content and break are copied together, so a kept line is the same byte for
                    // byte.
                    out.append(text_.substr(line.Begin, line.Length + line.Break));
                    lastHasBreak = line.Break != 0;
                    lastBlank = line.Length == 0 || IsBlankText(Content(n));
                    ++written;
                    if (places_)
                        places_->NewLineOf[n] = written;
                    break;
                case Action::Replace:
                    // Needs no tag: NewLineOf already links the loaded line, and with it the
                    // entry, to its new number.
                    put(replaced_[n], Break(n), {});
                    if (places_) {
                        places_->NewLineOf[n] = written;
                        places_->Rewritten[n] = true;
                    }
                    break;
                case Action::Drop:
                    break;
            }
            // Looked up for dropped lines too, so additions are not lost when the line they were
            // to follow goes.
            if (const auto added = after_.find(n); added != after_.end()) {
                // An added line takes the break of the line it follows, so a file with mixed
                // breaks stays consistent locally. After a last line without a break, eol_ is
                // used.
                const std::string lineBreak = line.Break ? std::string(Break(n)) : eol_;
                for (const NewLine& text : added->second)
                    put(text.Text, lineBreak, text.Carries);
            }
        }
        // No byte 26 was found, so the loop above did not write the new sections and they go at
        // the end.
        if (readEnd_ == lines_.size())
            newSections();
        // Must wait until here, as it reads the finished NewLineOf and tagged_.
        if (places_)
            Place();
        return out;
    }

    // Where the scenario's entries and settings stand in the text written.
    void Place() {
        SavedPlaces& p = *places_;
        const auto& newLine = p.NewLineOf;
        // Carries a loaded line number over to the new text; 0 stays 0, and a dropped line becomes
        // 0.
        const auto moved = [&](std::uint32_t line) { return Exists(line) ? newLine[line] : 0u; };
        ForEachList(is_, [&](ListId id, const auto& list) {
            auto& to = p.Entries[id];
            to.assign(static_cast<std::size_t>(list.Count()), 0);
            // New cells joined the first line of their list (or one of their
            // own, tagged); new entries have lines of their own, tagged.
            std::uint32_t first = 0;
            // The search goes on past dropped lines, which give 0. Added cells keep the list's
            // first line alive, so when there are any, the search ends on the line they joined.
            if (id == Blooms || id == Fields)
                for (std::size_t n = 1; n < lines_.size() && first == 0; ++n)
                    if (owner_[n] == id)
                        first = newLine[n];
            for (std::size_t i = 0; i < to.size(); ++i) {
                const std::uint32_t line = list.Line(i);
                // For lists with one entry to a line, first is 0, and the tags below fill in the
                // new entries. They also correct an entry that shared its line number with another
                // and was given a line of its own.
                to[i] = Exists(line) && owner_[line] == id ? newLine[line] : first;
            }
        });
        FileOrigin& origin = p.Origin;
        const FileOrigin& was = was_.Origin;
        // Starts from an empty origin, so nothing from the old text is left in it.
        origin = FileOrigin{};
        origin.FromPcFile = true;
        for (std::size_t f = 0; f < BasicFieldCount; ++f)
            origin.BasicLines[f] = moved(was.BasicLines[f]);
        origin.SeedLine = moved(was.SeedLine);
        origin.NumberLine = moved(was.NumberLine);
        for (std::size_t h = 0; h < HouseCount; ++h) {
            origin.SectionLines[h] = moved(was.SectionLines[h]);
            for (std::size_t f = 0; f < HouseFieldCount; ++f)
                origin.HouseLines[h][f] = moved(was.HouseLines[h][f]);
        }
        // Runs after the carried-over numbers are set, because a tagged line must win over them.
        for (const auto& [tag, line] : tagged_) {
            switch (tag.What) {
                case Tag::Entry:
                    p.Entries[tag.List][tag.Index] = line;
                    break;
                case Tag::Cells:
                    // The list had no line before, so its cells still stand at 0 and take this one
                    // line.
                    for (std::uint32_t& at : p.Entries[tag.List])
                        if (at == 0)
                            at = line;
                    break;
                case Tag::Basic:
                    origin.BasicLines[tag.Index] = line;
                    break;
                case Tag::Seed:
                    origin.SeedLine = line;
                    break;
                case Tag::House:
                    origin.HouseLines[tag.List][tag.Index] = line;
                    break;
                case Tag::Section:
                    origin.SectionLines[tag.List] = line;
                    break;
                case Tag::Number:
                    origin.NumberLine = line;
                    break;
                case Tag::None:
                    break;
            }
        }
        // The new text holds the present values, so from here on they count as the loaded ones.
        origin.LoadedBasic = is_.Basic;
        origin.LoadedHouses = is_.Houses;
        origin.LoadedSeed = is_.Seed;
    }

    struct Header {
        std::size_t Line;
        std::string Name;  // in capitals
    };

    // Borrowed from the caller, as are the two models and the numbers below; nothing here writes
    // to them.
    std::string_view text_;
    const ScenarioModel& was_;
    const ScenarioModel& is_;
    std::string_view loadedNumber_;
    std::string_view number_;

    std::vector<TextLine> lines_;
    std::vector<Header> headers_;
    std::size_t readEnd_ = 0;  // the first line the reader does not read whole
    // For each ListId, the last line the list owns, or 0 if it owns none.
    std::array<std::size_t, Fields + 1> lastLine_{};
    std::string eol_;
    std::vector<Action> action_;
    std::vector<ListId> owner_;
    std::vector<std::uint32_t> ownerIndex_;
    std::vector<bool> seen_;
    // Holds only the rewritten lines, by loaded line number; after_ is keyed in the same way.
    std::unordered_map<std::size_t, std::string> replaced_;
    std::map<std::size_t, std::vector<NewLine>> after_;
    std::map<std::string, std::vector<NewLine>> newSections_;
    std::map<std::string, NewLine> newHeaders_;
    std::vector<NewLine> first_;  // before the first line
    SavedPlaces* places_ = nullptr;
    std::vector<std::pair<Tag, std::uint32_t>> tagged_;

    // Only whether this is set matters, not its value: it tells that nextUnit_ has been worked
    // out. The optionals below are likewise empty until the first new key of their kind is asked
    // for.
    std::optional<bool> unitKeys_;
    long nextUnit_ = 1;
    std::optional<std::array<bool, 256>> buildingSlots_;
    std::optional<std::vector<long>> teamKeys_, reinforcementKeys_;
};

}  // namespace

std::vector<SkippedRecord> MovedRecords(const std::vector<SkippedRecord>& records,
                                        const SavedPlaces& places, bool rewrittenGo) {
    std::vector<SkippedRecord> moved;
    for (const SkippedRecord& record : records) {
        const auto line = static_cast<std::size_t>(record.Where);
        if (line >= places.NewLineOf.size() || places.NewLineOf[line] == 0 ||
            (rewrittenGo && places.Rewritten[line]))
            continue;
        moved.push_back(record);
        moved.back().Where = places.NewLineOf[line];
    }
    return moved;
}

// Gives the places of a model as it was read, in the form a merge fills in, so TakePlaces can use
// either.
SavedPlaces PlacesOfRead(const ScenarioModel& read) {
    SavedPlaces places;
    ForEachList(read, [&](ListId id, const auto& list) {
        auto& to = places.Entries[id];
        to.resize(static_cast<std::size_t>(list.Count()));
        for (std::size_t i = 0; i < to.size(); ++i)
            to[i] = list.Line(i);
    });
    places.Origin = read.Origin;
    return places;
}

bool TakePlaces(ScenarioModel& model, const SavedPlaces& places) {
    // All the list sizes are compared before anything is set, so a mismatch returns false with the
    // model unchanged. Places fit only a model with as many entries in each list as when they were
    // made.
    bool fits = true;
    ForEachList(model, [&](ListId id, const auto& list) {
        fits = fits && places.Entries[id].size() == static_cast<std::size_t>(list.Count());
    });
    if (!fits)
        return false;
    ForEachList(model, [&](ListId id, auto& list) {
        for (std::size_t i = 0; i < places.Entries[id].size(); ++i)
            list.SetLine(i, places.Entries[id][i]);
    });
    model.Origin = places.Origin;
    return true;
}

// The loaded model must be the one read from this very text, since its line numbers decide which
// lines are rewritten or dropped. Pass null for places when the new line numbers are not wanted.
std::string MergePcScenario(std::string_view text, const ScenarioModel& loaded,
                            std::string_view loadedNumber, const ScenarioModel& now,
                            std::string_view number, SavedPlaces* places) {
    return Merge(text, loaded, loadedNumber, now, number, places).Run();
}

}  // namespace zarnith

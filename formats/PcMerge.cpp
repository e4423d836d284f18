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

enum class Action : std::uint8_t { Keep, Replace, Drop };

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

bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The number that starts at the text's beginning, as the game reads a key's
// number: digits up to the first other character, 0 when there are none.
long LeadingNumber(std::string_view text) {
    long n = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000000; ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

class Merge {
public:
    Merge(std::string_view text, const ScenarioModel& loaded, std::string_view loadedNumber,
          const ScenarioModel& now, std::string_view number)
        : text_(text), was_(loaded), is_(now), loadedNumber_(loadedNumber), number_(number) {}

    std::string Run() {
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
        eol_ = lines_.size() > 1 && lines_[1].Break == 1 ? "\n" : "\r\n";
        for (std::size_t n = 1; n < lines_.size(); ++n) {
            const std::string_view content = Content(n);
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
    bool Exists(std::uint32_t line) const { return line > 0 && line < lines_.size(); }

    // The line's text up to and with its "=", which a rewritten line keeps.
    std::string_view KeyPart(std::size_t n) const {
        const std::string_view content = Content(n);
        const std::size_t eq = content.find('=');
        return eq == std::string_view::npos ? content : content.substr(0, eq + 1);
    }

    void Replace(std::size_t n, std::string text) {
        action_[n] = Action::Replace;
        replaced_[n] = std::move(text);
    }

    // Which loaded entry each line carries.
    void OwnLines() {
        Own(was_.Units, Units);
        Own(was_.Structures, Buildings);
        Own(was_.GenericStructures, Slabs);
        Own(was_.Teams, Teams);
        Own(was_.Reinforcements, Reinforcements);
        Own(was_.Choam, Starport);
        Own(was_.Blooms, Blooms);
        Own(was_.SpiceFields, Fields);
    }

    template <typename List>
    void Own(const List& list, ListId id) {
        const auto count = static_cast<std::size_t>(list.Count());
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t line = list.Line(i);
            if (Exists(line) && owner_[line] == NoList) {
                owner_[line] = id;
                ownerIndex_[line] = static_cast<std::uint32_t>(i);
            }
        }
    }

    // Where new entries of a section go: after the last line of its first
    // section that is not blank; nothing when the file has no such section.
    std::optional<std::size_t> SectionEnd(std::string_view header) const {
        for (std::size_t h = 0; h < headers_.size(); ++h)
            if (headers_[h].Name == header)
                return EndOfSectionAt(h);
        return std::nullopt;
    }

    std::size_t EndOfSectionAt(std::size_t h) const {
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
        for (std::size_t h = 0; h < headers_.size(); ++h)
            if (headers_[h].Line == line)
                return h;
        return std::nullopt;
    }

    // The keys of a section as written, in capitals.
    std::vector<std::string> SectionKeys(std::string_view header) const {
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
    // the file has none.
    void AddToSection(std::string_view header, std::string lineText) {
        if (const auto end = SectionEnd(header))
            after_[*end].push_back(std::move(lineText));
        else
            newSections_[std::string(header)].push_back(std::move(lineText));
    }

    // New keys.
    std::string NewUnitKey() {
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
            for (long s = 1; s <= Slots && !n; ++s) {
                const long slot = s % Slots;
                if (std::none_of(used->begin(), used->end(),
                                 [&](long k) { return k % 256 == slot; }))
                    n = slot;
            }
        }
        if (!n)
            n = used->empty() ? 1 : *std::max_element(used->begin(), used->end()) + 1;
        used->push_back(*n);
        return std::to_string(*n);
    }

    template <typename Entry>
    std::string NewKey(ListId id, const Entry& e) {
        (void)e;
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
        if constexpr (std::is_same_v<Entry, GenericStructureEntry>)
            return was.Position == is.Position;
        else if constexpr (std::is_same_v<Entry, ChoamEntry>)
            return was.UnitType == is.UnitType;
        else
            return true;
    }

    template <typename List>
    void MergeEntries(const List& was, const List& is, ListId id, std::string_view header) {
        const auto count = static_cast<std::size_t>(is.Count());
        for (std::size_t i = 0; i < count; ++i) {
            const auto entry = is[i];
            const std::uint32_t line = is.Line(i);
            if (Exists(line) && owner_[line] == id && !seen_[line]) {
                seen_[line] = true;
                const auto before = was[ownerIndex_[line]];
                if (Same(before, entry))
                    continue;
                std::string text(KeyStillFits(before, entry) ? KeyPart(line) : std::string_view());
                if (text.empty())
                    text = NewKey(id, entry) + "=";
                Value(text, entry);
                Replace(line, std::move(text));
                continue;
            }
            std::string text = NewKey(id, entry) + "=";
            Value(text, entry);
            AddToSection(header, std::move(text));
        }
    }

    void DropRemovedEntries() {
        for (std::size_t n = 1; n < lines_.size(); ++n)
            if (owner_[n] != NoList && owner_[n] != Blooms && owner_[n] != Fields && !seen_[n])
                action_[n] = Action::Drop;
    }

    // A cell list keeps its lines: each carries the cells read from it that
    // are still there, new cells join the first one, a line left with none goes.
    template <typename List>
    void MergeCells(const List& was, const List& is, ListId id, std::string_view key) {
        std::map<std::uint32_t, std::vector<std::uint16_t>> before, after;
        std::vector<std::uint16_t> added;
        for (std::size_t i = 0; i < was.Count(); ++i)
            if (Exists(was.Line(i)) && owner_[was.Line(i)] == id)
                before[was.Line(i)].push_back(was[i].Position);
        for (std::size_t i = 0; i < is.Count(); ++i) {
            const std::uint32_t line = is.Line(i);
            if (before.count(line))
                after[line].push_back(is[i].Position);
            else
                added.push_back(is[i].Position);
        }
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
            if (first)
                now.insert(now.end(), added.begin(), added.end());
            first = false;
            if (now == cells)
                continue;
            if (now.empty())
                action_[line] = Action::Drop;
            else
                Replace(line, join(std::string(KeyPart(line)), now));
        }
        if (before.empty() && !added.empty())
            AddToSection(pc::SectionMap, join(std::string(key) + "=", added));
    }

    // A setting that changed: its line rewritten, or a line added to its
    // section when the file had none.
    void Setting(std::uint32_t line, std::string_view key, std::string value,
                 std::string_view header) {
        if (Exists(line))
            Replace(line, std::string(KeyPart(line)) + value);
        else
            AddToSection(header, std::string(key) + "=" + value);
    }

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
        static constexpr std::string_view Keys[BasicFieldCount] = {
            pc::KeyLosePicture, pc::KeyWinPicture, pc::KeyBriefPicture,
            pc::KeyTimeOut,     pc::KeyMapScale,   pc::KeyCursorPos,
            pc::KeyTacticalPos, pc::KeyLoseFlags,  pc::KeyWinFlags};
        const FileOrigin& origin = was_.Origin;
        for (std::size_t f = 0; f < BasicFieldCount; ++f) {
            const auto field = static_cast<BasicField>(f);
            if (BasicValue(is_.Basic, field) != BasicValue(was_.Basic, field))
                Setting(origin.BasicLines[f], Keys[f], BasicText(field, is_.Basic),
                        pc::SectionBasic);
        }
        if (is_.Seed != was_.Seed) {
            std::string value;
            AppendNumberText(value, is_.Seed);
            Setting(origin.SeedLine, pc::KeySeed, std::move(value), pc::SectionMap);
        }
    }

    static std::string HouseText(HouseField field, const HouseSettings& house) {
        std::string text;
        if (field == HouseField::Brain)
            AppendNameText(text, Names(BrainNames), house.Brain);
        else
            AppendNumberText(text, HouseValue(house, field));
        return text;
    }

    void MergeHouses() {
        static constexpr std::string_view Keys[HouseFieldCount] = {pc::KeyQuota, pc::KeyCredits,
                                                                   pc::KeyBrain, pc::KeyMaxUnit};
        const FileOrigin& origin = was_.Origin;
        for (std::size_t h = 0; h < HouseCount; ++h) {
            const HouseSettings& was = was_.Houses[h];
            const HouseSettings& is = is_.Houses[h];
            const std::uint32_t section = origin.SectionLines[h];
            const bool inPlay = is.Brain != BrainOutOfPlay;
            if (!inPlay && was.Brain != BrainOutOfPlay && Exists(section)) {
                DropSection(section);
                continue;
            }
            if (!inPlay && !Exists(section))
                continue;  // no section, and none is wanted
            const std::string header = "[" + std::string(HouseSettingsNames[h]) + "]";
            std::vector<std::string> added;
            for (std::size_t f = 0; f < HouseFieldCount; ++f) {
                const auto field = static_cast<HouseField>(f);
                if (HouseValue(is, field) == HouseValue(was, field))
                    continue;
                const std::uint32_t line = origin.HouseLines[h][f];
                if (Exists(line))
                    Replace(line, std::string(KeyPart(line)) + HouseText(field, is));
                else
                    added.push_back(std::string(Keys[f]) + "=" + HouseText(field, is));
            }
            if (added.empty())
                continue;
            if (Exists(section)) {
                if (const auto h2 = HeaderAt(section)) {
                    auto& at = after_[EndOfSectionAt(*h2)];
                    at.insert(at.end(), added.begin(), added.end());
                    continue;
                }
            }
            auto& made = newSections_[ToUpperAscii(header)];
            made.insert(made.end(), added.begin(), added.end());
            newHeaders_[ToUpperAscii(header)] = header;
        }
    }

    // A house leaves play: its section goes, but for lines that carry what
    // the scenario still holds (an entry or a setting of [BASIC] or [MAP]).
    void DropSection(std::uint32_t section) {
        const auto h = HeaderAt(section);
        if (!h)
            return;
        const std::size_t next = *h + 1 < headers_.size() ? headers_[*h + 1].Line : lines_.size();
        const FileOrigin& origin = was_.Origin;
        for (std::size_t n = section; n < next; ++n) {
            const bool setting = n == origin.SeedLine ||
                                 std::find(origin.BasicLines.begin(), origin.BasicLines.end(), n) !=
                                     origin.BasicLines.end();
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
        for (std::size_t h = 0; h < HouseCount; ++h)
            if (is_.Houses[h].Brain == BrainHuman && human.empty())
                human = HouseSettingsNames[h];
        first_ = "; Scenario " + std::string(number_) + " control for house " + std::string(human) +
                 "." + eol_;
    }

    std::string Write() {
        std::string out;
        out.reserve(text_.size() + 256);
        out.append(first_);
        bool lastHasBreak = true;
        bool lastBlank = true;
        const auto put = [&](std::string_view content, std::string_view lineBreak) {
            if (!lastHasBreak)
                out.append(eol_);
            out.append(content);
            out.append(lineBreak);
            lastHasBreak = !lineBreak.empty();
            lastBlank = IsBlankText(content);
        };
        for (std::size_t n = 1; n < lines_.size(); ++n) {
            const TextLine& line = lines_[n];
            switch (action_[n]) {
                case Action::Keep:
                    if (!lastHasBreak)
                        out.append(eol_);
                    out.append(text_.substr(line.Begin, line.Length + line.Break));
                    lastHasBreak = line.Break != 0;
                    lastBlank = line.Length == 0 || IsBlankText(Content(n));
                    break;
                case Action::Replace:
                    put(replaced_[n], Break(n));
                    break;
                case Action::Drop:
                    break;
            }
            if (const auto added = after_.find(n); added != after_.end()) {
                const std::string lineBreak = line.Break ? std::string(Break(n)) : eol_;
                for (const std::string& text : added->second)
                    put(text, lineBreak);
            }
        }
        // Sections the file did not have, in the writer's order.
        std::vector<std::string> order = {std::string(pc::SectionBasic),
                                          std::string(pc::SectionMap)};
        for (const std::string_view house : HouseSettingsNames)
            order.push_back(ToUpperAscii("[" + std::string(house) + "]"));
        for (const std::string_view s : {pc::SectionChoam, pc::SectionTeams, pc::SectionUnits,
                                         pc::SectionStructures, pc::SectionReinforcements})
            order.emplace_back(s);
        for (const std::string& name : order) {
            const auto made = newSections_.find(name);
            if (made == newSections_.end())
                continue;
            if (!out.empty() && !lastBlank)
                put("", eol_);
            const auto spelt = newHeaders_.find(name);
            put(spelt != newHeaders_.end() ? spelt->second : name, eol_);
            for (const std::string& text : made->second)
                put(text, eol_);
        }
        return out;
    }

    struct Header {
        std::size_t Line;
        std::string Name;  // in capitals
    };

    std::string_view text_;
    const ScenarioModel& was_;
    const ScenarioModel& is_;
    std::string_view loadedNumber_;
    std::string_view number_;

    std::vector<TextLine> lines_;
    std::vector<Header> headers_;
    std::string eol_;
    std::vector<Action> action_;
    std::vector<ListId> owner_;
    std::vector<std::uint32_t> ownerIndex_;
    std::vector<bool> seen_;
    std::unordered_map<std::size_t, std::string> replaced_;
    std::map<std::size_t, std::vector<std::string>> after_;
    std::map<std::string, std::vector<std::string>> newSections_;
    std::map<std::string, std::string> newHeaders_;
    std::string first_;

    std::optional<bool> unitKeys_;
    long nextUnit_ = 1;
    std::optional<std::array<bool, 256>> buildingSlots_;
    std::optional<std::vector<long>> teamKeys_, reinforcementKeys_;
};

template <typename List>
bool SameList(const List& a, const List& b) {
    if (a.Count() != b.Count())
        return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(a.Count()); ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

bool SameCells(const ColumnList<CellEntry, MapListRoom>& a,
               const ColumnList<CellEntry, MapListRoom>& b) {
    return a.Count() == b.Count() &&
           std::equal(a.Column(&CellEntry::Position), a.Column(&CellEntry::Position) + a.Count(),
                      b.Column(&CellEntry::Position));
}

template <typename List>
void TakeLines(List& to, const List& from) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(to.Count()); ++i)
        to.SetLine(i, from.Line(i));
}

}  // namespace

bool TakeLinesOf(ScenarioModel& model, const ScenarioModel& read) {
    const auto sameHouse = [](const HouseSettings& a, const HouseSettings& b) {
        return a.Brain == b.Brain && a.Quota == b.Quota && a.Credits == b.Credits &&
               a.MaxUnit == b.MaxUnit;
    };
    for (std::size_t f = 0; f < BasicFieldCount; ++f)
        if (BasicValue(model.Basic, static_cast<BasicField>(f)) !=
            BasicValue(read.Basic, static_cast<BasicField>(f)))
            return false;
    // A house out of play has no section, so its other settings are the
    // model's alone.
    for (std::size_t h = 0; h < HouseCount; ++h)
        if (!sameHouse(model.Houses[h], read.Houses[h]) &&
            !(model.Houses[h].Brain == BrainOutOfPlay && read.Houses[h].Brain == BrainOutOfPlay))
            return false;
    if (model.Seed != read.Seed || !SameList(model.Units, read.Units) ||
        !SameList(model.Structures, read.Structures) ||
        !SameList(model.GenericStructures, read.GenericStructures) ||
        !SameList(model.Teams, read.Teams) ||
        !SameList(model.Reinforcements, read.Reinforcements) ||
        !SameList(model.Choam, read.Choam) || !SameCells(model.Blooms, read.Blooms) ||
        !SameCells(model.SpiceFields, read.SpiceFields))
        return false;
    TakeLines(model.Units, read.Units);
    TakeLines(model.Structures, read.Structures);
    TakeLines(model.GenericStructures, read.GenericStructures);
    TakeLines(model.Teams, read.Teams);
    TakeLines(model.Reinforcements, read.Reinforcements);
    TakeLines(model.Choam, read.Choam);
    TakeLines(model.Blooms, read.Blooms);
    TakeLines(model.SpiceFields, read.SpiceFields);
    model.Origin = read.Origin;
    return true;
}

std::string MergePcScenario(std::string_view text, const ScenarioModel& loaded,
                            std::string_view loadedNumber, const ScenarioModel& now,
                            std::string_view number) {
    return Merge(text, loaded, loadedNumber, now, number).Run();
}

}  // namespace zarnith

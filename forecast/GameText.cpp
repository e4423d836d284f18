/*
 * Turns the raw text of a scenario into the sections and keys the game would read from it.
 * FindSections walks the text once and gathers the lines of the open section, then ListKeys turns
 * them into key entries when the next header or the end of the text closes that section. Keys and
 * values are views into the text, so the text must outlive every SectionText. GameName,
 * SplitFields and CopyLength work on single values and need no state from that pass.
 */
#include "forecast/GameText.h"

#include <cstring>
#include <set>
#include <string>

#include "formats/PcKeys.h"

namespace zarnith::forecast {

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Line breaks count here, unlike in IsBlank, because a key can span lines and a copy runs across
// blank ones.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One line of a section, or the rest of its header line after the "]".
struct Segment {
    long Line = 0;
    // Offsets count from the start of the whole text, not of the line, so that a key can begin in
    // one segment and end in another.
    std::size_t Begin = 0;
    std::size_t End = 0;  // before the line break
    std::size_t Eq = std::string_view::npos;
};

// Section names are compared as they stand, so upperName must already be in capitals. house is
// written only when a house matches.
SectionKind KindOf(std::string_view upperName, int& house) {
    for (std::size_t h = 0; h < std::size(HouseNames); ++h)
        if (ToUpperAscii(HouseNames[h]) == upperName) {
            house = static_cast<int>(h);
            return SectionKind::House;
        }
    static constexpr std::pair<std::string_view, SectionKind> Kinds[] = {
        {pc::SectionName(pc::SectionBasic), SectionKind::Basic},
        {pc::SectionName(pc::SectionMap), SectionKind::Map},
        {pc::SectionName(pc::SectionUnits), SectionKind::Units},
        {pc::SectionName(pc::SectionStructures), SectionKind::Structures},
        {pc::SectionName(pc::SectionReinforcements), SectionKind::Reinforcements},
        {pc::SectionName(pc::SectionTeams), SectionKind::Teams},
        {pc::SectionName(pc::SectionChoam), SectionKind::Choam}};
    for (const auto& [name, kind] : Kinds)
        if (name == upperName)
            return kind;
    return SectionKind::Other;
}

}  // namespace

std::optional<int> GameName(NameList names, std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (KeyEqual{}(names[i], text))
            return static_cast<int>(i);
    return std::nullopt;
}

// With commas = 1, "a,b,c" gives "a" and "b,c". An empty value still gives one empty part.
// FieldList does not check its seven places, hence the limit of six commas.
FieldList SplitFields(std::string_view value, std::size_t commas) {
    FieldList parts;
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

// For "a", a line break and "b", the result ends after the break and lastLineNotRead is 2.
std::string_view GameVisibleText(std::string_view text, long& lastLineNotRead) {
    lastLineNotRead = 0;
    const std::size_t lastBreak = text.rfind('\n');
    const std::size_t visible = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    if (visible < text.size()) {
        long lines = 1;
        for (std::size_t i = 0; i < visible; ++i)
            lines += text[i] == '\n';
        lastLineNotRead = lines;
    }
    return text.substr(0, visible);
}

// Blank lines and the next line's indent count too: "12", CR LF, CR LF, two spaces and then "X"
// give 2 + 2 + 2 + 2 = 8. When no further character follows, the count runs to the end of the
// text.
long CopyLength(std::string_view text, std::size_t valueBegin) {
    std::size_t p = text.find('\n', valueBegin);
    if (p == std::string_view::npos)
        return static_cast<long>(text.size() - valueBegin);
    ++p;
    for (std::size_t q = p; q < text.size(); ++q) {
        if (text[q] == '\n') {
            p = q + 1;  // a blank line: the copy runs on
            continue;
        }
        if (!IsSpace(text[q]))
            return static_cast<long>(q - valueBegin);
    }
    return static_cast<long>(text.size() - valueBegin);
}

// Letters are folded before hashing because keys that KeyEqual holds equal must have equal hashes,
// or lookups in first_ would miss them.
std::size_t KeyHash::operator()(std::string_view key) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (const char c : key)
        h = (h ^ static_cast<unsigned char>(Upper(c))) * 1099511628211ull;
    return h;
}

bool KeyEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return pc::SameKey(a, b);
}

std::optional<KeyValue> SectionText::Lookup(std::string_view key) const {
    const auto it = first_.find(key);
    if (it == first_.end())
        return std::nullopt;
    return keys_[it->second];
}

namespace {

// The key list: every line that is not blank gives a key, from its first
// character to the next "=", even when that "=" lies on a later line. An
// empty key ends the list the game enumerates (`listed`, and the line of
// that key); lookups by name still find the keys after it.
void ListKeys(std::string_view text, const std::vector<Segment>& segments,
              std::vector<KeyValue>& keys,
              std::unordered_map<std::string_view, std::size_t, KeyHash, KeyEqual>& first,
              std::size_t& listed, long& emptyKeyLine) {
    // Filled from the back: entry i is the first segment at or after i with a "=", and
    // segments.size() means none. With four segments and a "=" only in segment 2, it holds 2, 2,
    // 2, 4, 4.
    std::vector<std::size_t> nextEq(segments.size() + 1, segments.size());
    for (std::size_t i = segments.size(); i-- > 0;)
        nextEq[i] = segments[i].Eq != std::string_view::npos ? i : nextEq[i + 1];
    keys.reserve(segments.size());
    first.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        std::size_t start = s.Begin;
        while (start < s.End && IsSpace(text[start]))
            ++start;
        if (start == s.End)
            continue;  // a blank line
        const std::size_t j = nextEq[i];
        if (j == segments.size())
            continue;  // no "=" follows in the section
        const Segment& holder = segments[j];
        // "AB" on one line and "CD=5" on the next give two entries with the value 5: one whose key
        // runs from "AB" through the line break to "CD", then "CD" itself.
        std::size_t keyEnd = holder.Eq;
        while (keyEnd > start && IsSpace(text[keyEnd - 1]))
            --keyEnd;
        KeyValue kv;
        kv.Key = text.substr(start, keyEnd - start);
        // Only the first empty key sets the end of the list. The count is taken before the push,
        // so the empty key itself is left out.
        if (kv.Key.empty() && emptyKeyLine == 0) {
            emptyKeyLine = s.Line;
            listed = keys.size();
        }
        // The stored index is where the push at the end of the loop puts this entry, so nothing
        // may skip that push from here on.
        const auto [it, fresh] = first.emplace(kv.Key, keys.size());
        if (fresh) {
            kv.ValueBegin = holder.Eq + 1;
            std::size_t valueEnd = holder.End;
            while (valueEnd > kv.ValueBegin && IsBlank(text[valueEnd - 1]))
                --valueEnd;
            kv.Value = text.substr(kv.ValueBegin, valueEnd - kv.ValueBegin);
            kv.From = {s.Line, holder.Line};
        } else {
            // The same key again: the game reads the first line's value.
            const KeyValue& earlier = keys[it->second];
            kv.Value = earlier.Value;
            kv.ValueBegin = earlier.ValueBegin;
            kv.From = {s.Line, earlier.From.ValueLine};
        }
        keys.push_back(kv);
    }
    if (emptyKeyLine == 0)
        listed = keys.size();
}

}  // namespace

// sections should be empty on entry, since closing writes LastLine into whatever entry is last.
std::vector<SectionText> FindSections(std::string_view text, std::vector<GameSection>& sections) {
    std::vector<SectionText> read;
    std::vector<Segment> segments;
    std::set<std::string> names;
    // Points into read, which may move its elements when it grows. It is therefore cleared by
    // close before each new element and set again after.
    SectionText* current = nullptr;
    const auto close = [&](long lastLine) {
        if (!sections.empty())
            sections.back().LastLine = lastLine;
        if (current)
            ListKeys(text, segments, current->keys_, current->first_, current->listed_,
                     sections[current->Section].EmptyKeyLine);
        segments.clear();
        current = nullptr;
    };
    long line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++line;
        const char* lf =
            static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos));
        const std::size_t next = lf ? static_cast<std::size_t>(lf - text.data()) : text.size();
        std::size_t end = next;
        if (end > pos && text[end - 1] == '\r')
            --end;
        const std::string_view content = text.substr(pos, end - pos);
        // Only a "[" in the first column opens a section; an indented one is an ordinary line.
        if (!content.empty() && content.front() == '[') {
            close(line - 1);
            GameSection s;
            s.Header = line;
            const std::size_t bracket = content.find(']');
            s.Name = ToUpperAscii(
                content.substr(1, bracket == std::string_view::npos ? 0 : bracket - 1));
            s.Kind = KindOf(s.Name, s.House);
            // A header without "]" never enters names. It and a repeated name still end the
            // section before them, and their own lines are skipped.
            s.Read = bracket != std::string_view::npos && names.insert(s.Name).second;
            sections.push_back(s);
            if (s.Read) {
                read.emplace_back();
                read.back().Section = sections.size() - 1;
                current = &read.back();
                // Text after the "]" counts as a line of the section, so "[MAP]Seed=5" gives the
                // key Seed.
                Segment rest{line, pos + bracket + 1, end, std::string_view::npos};
                const std::size_t eq = content.find('=', bracket + 1);
                if (eq != std::string_view::npos)
                    rest.Eq = pos + eq;
                segments.push_back(rest);
            }
        } else if (current) {
            Segment s{line, pos, end, std::string_view::npos};
            if (const void* eq = std::memchr(text.data() + pos, '=', end - pos))
                s.Eq = static_cast<std::size_t>(static_cast<const char*>(eq) - text.data());
            segments.push_back(s);
        }
        pos = next + 1;
    }
    // No header follows the last section, so it is closed here; otherwise its keys would never be
    // listed.
    close(line);
    return read;
}

}  // namespace zarnith::forecast

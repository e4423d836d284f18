#pragma once

// The pieces the game findings share: the game's fixed tables, how the game
// reads the text of a PC file, and how a finding names an object. Only the
// game rules include this.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Footprint.h"
#include "ScenarioModel.h"
#include "Vocabulary.h"

namespace zarnith::gamerules {

// The game's fixed tables and buffers.
constexpr int UsableBuildingSlots = 79;  // slots 0 to 78
constexpr int BuildingTableSlots = 82;   // 79 to 81 belong to walls and concrete
constexpr int ReinforcementSlots = 16;   // slots 0 to 15
constexpr int TeamLimit = 16;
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

inline std::string CellText(long cell) {
    std::string text = "cell " + std::to_string(cell);
    if (OnMap(static_cast<int>(cell)))
        text += ", column " + std::to_string(CellColumn(static_cast<int>(cell))) + ", row " +
                std::to_string(CellRow(static_cast<int>(cell)));
    return text;
}

inline std::optional<int> CellOf(long cell) {
    if (OnMap(static_cast<int>(cell)))
        return static_cast<int>(cell);
    return std::nullopt;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Kept in 32 bits, as wide as the game reads.
inline std::int32_t GameNumber(std::string_view text) {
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

inline std::uint16_t GameNumber16(std::string_view text) {
    return static_cast<std::uint16_t>(GameNumber(text));
}

// Names inside values are compared whole, ignoring case, without trimming.
template <std::size_t N>
inline std::optional<int> GameName(const std::string_view (&list)[N], std::string_view text) {
    return IndexOfUpper(Names(list), ToUpperAscii(text));
}

// The value split at its first `commas` commas; fewer parts when it has fewer.
inline std::vector<std::string_view> SplitFields(std::string_view value, std::size_t commas) {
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

inline std::string Quote(std::string_view line) {
    constexpr std::size_t Longest = 60;
    if (line.size() <= Longest)
        return "\"" + std::string(line) + "\"";
    return "\"" + std::string(line.substr(0, Longest)) + "...\"";
}

inline std::string Capitalised(std::string_view upperName) {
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

inline std::vector<TextLine> SplitLines(std::string_view text) {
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
inline bool IsListed(SectionKind kind) {
    return kind == SectionKind::Map || kind == SectionKind::Units ||
           kind == SectionKind::Structures || kind == SectionKind::Reinforcements ||
           kind == SectionKind::Teams || kind == SectionKind::Choam;
}

inline bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline SectionKind KindOf(const std::string& name, int& house) {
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
inline KeyList LargestKeyList(const std::vector<TextLine>& lines) {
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
inline std::optional<std::string> ReadBufferFinding(std::size_t fileBytes, const KeyList& keys,
                                                    std::string_view file) {
    if (static_cast<long>(fileBytes) + keys.Bytes <= ReadBuffer)
        return std::nullopt;
    return std::string(file) + " of " + std::to_string(fileBytes) +
           " bytes and its largest key list ([" + keys.Section + "], " +
           std::to_string(keys.Bytes) +
           " bytes) need more than the 11998 bytes of the game's read buffer: the game does not "
           "load it correctly.";
}

}  // namespace zarnith::gamerules

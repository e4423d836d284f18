#pragma once

// How the game's reader takes the text of a PC file: sections, the key list
// of a section, the first line of a key, numbers and names. The simulation
// and the forecast's reading of each line both build on these.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forecast/GameLoad.h"
#include "model/Vocabulary.h"

namespace zarnith::forecast {

// A Brain value is accepted when it is any part of this, in capitals; Human
// when that part starts with its first letter.
inline constexpr std::string_view BrainLetters = "HUMAN$CPU";
// The game knows one team behaviour more than the editor's list.
inline constexpr std::string_view GameTeamBehaviourNames[] = {"Normal", "Staging", "Flee",
                                                              "Kamikaze", "Guard"};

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

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Kept in 32 bits, as wide as the game reads;
// callers keep the bits the game stores.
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

// Names inside values are compared whole, ignoring case, without trimming.
std::optional<int> GameName(NameList names, std::string_view text);

// A value split at its first commas: at most seven parts, the last one
// holding the rest of the value.
class FieldList {
public:
    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const { return parts_[i]; }
    void push_back(std::string_view part) { parts_[count_++] = part; }

private:
    std::array<std::string_view, 7> parts_{};
    std::size_t count_ = 0;
};

// The value split at its first `commas` commas (at most six); fewer parts
// when it has fewer.
FieldList SplitFields(std::string_view value, std::size_t commas);

// The text the game sees: up to the last line break. A last line without one
// is not read; its number goes to lastLineNotRead.
std::string_view GameVisibleText(std::string_view text, long& lastLineNotRead);

// The bytes the game copies for a value that starts at valueBegin: up to the
// first character of the next line that is not blank.
long CopyLength(std::string_view text, std::size_t valueBegin);

// One key of a section and the value the game reads for it.
struct KeyValue {
    std::string_view Key;    // without blanks around it; may run over several lines
    std::string_view Value;  // trailing blanks removed, leading blanks kept
    std::size_t ValueBegin = 0;
    Source From;
};

// Case is ignored when the game compares keys.
struct KeyHash {
    std::size_t operator()(std::string_view key) const noexcept;
};
struct KeyEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// A section the game reads: its key list, each key with the value of the
// first line that has that key, and lookups by name.
class SectionText {
public:
    std::size_t Section = 0;  // index into GameResult::Sections

    // The keys the game lists, up to the first empty key.
    std::span<const KeyValue> KeyList() const {
        return std::span<const KeyValue>(keys_).first(listed_);
    }
    std::optional<KeyValue> Lookup(std::string_view key) const;

private:
    friend std::vector<SectionText> FindSections(std::string_view, std::vector<GameSection>&);
    std::vector<KeyValue> keys_;
    std::size_t listed_ = 0;
    std::unordered_map<std::string_view, std::size_t, KeyHash, KeyEqual> first_;
};

// The sections of the text the game sees, described into `sections`; the
// returned list holds the text of those the game reads.
std::vector<SectionText> FindSections(std::string_view text, std::vector<GameSection>& sections);

}  // namespace zarnith::forecast

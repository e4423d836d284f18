#pragma once

// The names of the PC format: its section headers and its keys, as the
// writer spells them. The reader, the writer and the game forecast all take
// them from here; keys are compared without regard to case, as every reader
// of the format does. The six house sections carry the houses' names in
// HouseSettingsIndex order.

#include <string_view>

#include "model/misc.h"

namespace zarnith::pc {

inline constexpr std::string_view SectionBasic = "[BASIC]";
inline constexpr std::string_view SectionMap = "[MAP]";
inline constexpr std::string_view SectionChoam = "[CHOAM]";
inline constexpr std::string_view SectionTeams = "[TEAMS]";
inline constexpr std::string_view SectionUnits = "[UNITS]";
inline constexpr std::string_view SectionStructures = "[STRUCTURES]";
inline constexpr std::string_view SectionReinforcements = "[REINFORCEMENTS]";

inline constexpr std::string_view OtherSections[] = {
    SectionBasic, SectionMap,        SectionChoam,         SectionTeams,
    SectionUnits, SectionStructures, SectionReinforcements};

// A header's name without its brackets ("BASIC").
constexpr std::string_view SectionName(std::string_view header) {
    return header.substr(1, header.size() - 2);
}

// [BASIC]
inline constexpr std::string_view KeyLosePicture = "LosePicture";
inline constexpr std::string_view KeyWinPicture = "WinPicture";
inline constexpr std::string_view KeyBriefPicture = "BriefPicture";
inline constexpr std::string_view KeyTimeOut = "TimeOut";
inline constexpr std::string_view KeyMapScale = "MapScale";
inline constexpr std::string_view KeyCursorPos = "CursorPos";
inline constexpr std::string_view KeyTacticalPos = "TacticalPos";
inline constexpr std::string_view KeyLoseFlags = "LoseFlags";
inline constexpr std::string_view KeyWinFlags = "WinFlags";
// [MAP]
inline constexpr std::string_view KeyBloom = "Bloom";
inline constexpr std::string_view KeyField = "Field";
inline constexpr std::string_view KeySeed = "Seed";
// Read by the game only; the editor neither reads nor writes it.
inline constexpr std::string_view KeySpecial = "Special";
// The house sections.
inline constexpr std::string_view KeyQuota = "Quota";
inline constexpr std::string_view KeyCredits = "Credits";
inline constexpr std::string_view KeyBrain = "Brain";
inline constexpr std::string_view KeyMaxUnit = "MaxUnit";
// Numbered keys: "GEN" and a cell for a slab or wall of [STRUCTURES], "ID"
// and digits for a unit or a building; teams and reinforcements are numbered
// with digits alone.
inline constexpr std::string_view PrefixGeneric = "GEN";
inline constexpr std::string_view PrefixId = "ID";

// The unit limit the game gives a house in play whose section has no MaxUnit.
inline constexpr int DefaultMaxUnit = 39;

// The keys by kind of value, in the writer's order.
inline constexpr std::string_view PictureKeys[] = {KeyLosePicture, KeyWinPicture, KeyBriefPicture};
inline constexpr std::string_view BasicNumberKeys[] = {KeyTimeOut,     KeyMapScale,  KeyCursorPos,
                                                       KeyTacticalPos, KeyLoseFlags, KeyWinFlags};
inline constexpr std::string_view MapKeys[] = {KeyBloom, KeyField, KeySeed};
inline constexpr std::string_view HouseNumberKeys[] = {KeyQuota, KeyCredits, KeyMaxUnit};
// In the order of HouseField.
inline constexpr std::string_view HouseKeys[] = {KeyQuota, KeyCredits, KeyBrain, KeyMaxUnit};
// The keys of [BASIC], in the order of BasicField: the pictures, then the numbers.
inline constexpr std::string_view BasicKeys[] = {KeyLosePicture, KeyWinPicture, KeyBriefPicture,
                                                 KeyTimeOut,     KeyMapScale,   KeyCursorPos,
                                                 KeyTacticalPos, KeyLoseFlags,  KeyWinFlags};

constexpr char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether two keys are the same, case ignored.
constexpr bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// Whether a key starts with a prefix ("GEN", "ID"), case ignored.
constexpr bool KeyStartsWith(std::string_view key, std::string_view prefix) {
    return key.size() >= prefix.size() && SameKey(key.substr(0, prefix.size()), prefix);
}

// The table's spelling of a key among the given ones, or an empty view.
template <std::size_t N>
constexpr std::string_view KeyAmong(const std::string_view (&keys)[N], std::string_view key) {
    for (const std::string_view k : keys)
        if (SameKey(k, key))
            return k;
    return {};
}

// The numbered keys: digits alone (a team or reinforcement), "GEN" and a cell
// (a slab or wall), "ID" and digits (a unit or building).
enum class Numbered { No, Digits, Generic, Id };

inline Numbered NumberedKey(std::string_view key) {
    if (IsDigits(key))
        return Numbered::Digits;
    if (KeyStartsWith(key, PrefixGeneric))
        return Numbered::Generic;
    if (KeyStartsWith(key, PrefixId))
        return Numbered::Id;
    return Numbered::No;
}

}  // namespace zarnith::pc

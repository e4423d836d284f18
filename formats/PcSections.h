#pragma once

// The section headers of the PC format, shared by its reader and writer. The
// six house sections carry the houses' names in HouseSettingsIndex order.

#include <string_view>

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

}  // namespace zarnith::pc

#pragma once

// The tags of the Amiga format, shared by its reader and writer: the high
// byte of a tag names a group, the low byte a field or an entry.

#include <cstdint>

namespace zarnith::amiga {

// Tag groups (high byte) and the codes of the fixed tags (low byte).
constexpr std::uint8_t GroupBasic = 0;
constexpr std::uint8_t GroupMap = 1;
constexpr std::uint8_t GroupFirstHouse = 2;
constexpr std::uint8_t GroupChoam = 6;
constexpr std::uint8_t GroupTeam = 7;
constexpr std::uint8_t GroupUnit = 8;
constexpr std::uint8_t GroupStructure = 9;
constexpr std::uint8_t GroupReinforcement = 10;

constexpr std::uint8_t CodeLosePicture = 0;
constexpr std::uint8_t CodeWinPicture = 1;
constexpr std::uint8_t CodeBriefPicture = 2;
constexpr std::uint8_t CodeTimeOut = 3;
constexpr std::uint8_t CodeWinFlags = 8;
constexpr std::uint8_t CodeSpiceFields = 'F';
constexpr std::uint8_t CodeBlooms = 'B';
constexpr std::uint8_t CodeSeed = 'S';
constexpr std::uint8_t CodeQuota = 'Q';
constexpr std::uint8_t CodeCredits = 'C';
constexpr std::uint8_t CodeBrain = 'B';
constexpr std::uint8_t CodeMaxUnit = 'M';
constexpr std::uint8_t CodeGeneric = 'G';
constexpr std::uint8_t CodeBuilding = 'I';

constexpr std::uint16_t BrainHuman = 'H';
constexpr std::uint16_t BrainCpu = 'C';
constexpr std::uint8_t RepeatMark = '+';
// Written for a team letter that no name gives; it starts no name either.
constexpr std::uint8_t NoLetter = '?';

}  // namespace zarnith::amiga

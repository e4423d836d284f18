#pragma once

// The game's own load of a PC scenario text, simulated: what the game holds
// once it has read the file for a given mission. It follows the game's reader
// rather than the editor's: the first section of a name, the key list of a
// listed section (which a line without "=" runs on into the next entry and
// an empty key ends), the first line of a key, names compared whole, numbers
// read up to the first other character, values kept in the game's 16 bits,
// and the fixed slot tables, the working slots of slabs and walls included.
// Every object it creates and every entry it reads remembers the lines it
// came from, so that the forecast can compare the result with what each line
// asks for. Plain C++.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnith::forecast {

// The game's fixed tables and buffers.
constexpr int UsableBuildingSlots = 79;  // slots 0 to 78
constexpr int BuildingTableSlots = 82;   // 79 to 81 are the working slots of walls and concrete
constexpr int WallSlot = 79;
constexpr int Concrete4Slot = 80;
constexpr int ConcreteSlot = 81;
constexpr int ReinforcementSlots = 16;
constexpr int TeamLimit = 16;
constexpr int EntryCopyLimit = 126;  // an entry of a listed section, Bloom=, Field=, Special=
constexpr int NumberCopyLimit = 15;  // a numeric value
constexpr long ReadBuffer = 11998;   // the file and its largest key list together
constexpr int StoragePerRefinery = 1005;
constexpr int StoragePerSilo = 1000;
constexpr int StorageLimit = 32000;
constexpr int DefaultMaxUnit = 39;
constexpr int UnitSlotsForMaxUnit = 80;  // the player's MaxUnit of 0 is 80 minus the others'
constexpr int FirstRemovingLevel = 4;    // units outside the playable area go from here on
constexpr int UnknownMission = 0;
constexpr int LastCampaignMission = 22;
constexpr int PictureNameBytes = 14;       // a picture name of 14 characters or more has no end
constexpr int UnwrappedTimeLimit = 10922;  // the largest Time whose countdown fits 16 bits

// The campaign level of a mission (1 to 22); missions outside the campaign
// count as level 1.
int CampaignLevel(int mission);
// Whether the campaign ever loads the mission: it offers 1 to 22 only.
bool InCampaign(int mission);

// The full hit points of each unit type, where the game's load has shown
// them (Health x maximum / 256 gives them); 0 where it has not.
inline constexpr int UnitMaxHitPoints[] = {0, 0,   0, 110, 0, 45, 0, 0, 0, 200, 300, 400,  0, 100,
                                           0, 130, 0, 0,   0, 0,  0, 0, 0, 0,   0,   1000, 0};
// The hit points the game gives a unit of the type for the file's Health:
// the product taken whole, the result kept in 16 bits. Nothing for a type
// whose maximum is not known.
std::optional<std::uint16_t> UnitHitPoints(int unitType, std::uint16_t health);
// The reinforcement countdown in steps of 10 seconds, kept in 16 bits.
constexpr std::uint16_t ReinforcementCountdown(std::uint16_t time) {
    return static_cast<std::uint16_t>(6u * time + 1u);
}

// The mission a scenario file name ("SCENA004.INI", with or without a
// folder) or a scenario number ("4") stands for; nothing when it is neither.
std::optional<int> MissionNumber(std::string_view scenarioNumberOrFileName);

// The game's unit slot ranges, shared by every house for the whole mission.
struct SlotRange {
    int First;
    int Size;
    std::string_view Plural;
};
inline constexpr SlotRange UnitSlotRanges[] = {
    {0, 11, "carryalls and 'thopters"},
    {11, 1, "frigate"},
    {12, 4, "projectiles (Death Hand, rockets, bullets and sonic blasts)"},
    {16, 2, "sandworms"},
    {18, 2, "saboteurs"},
    {22, 80, "other ground units"},
};
std::size_t SlotRangeOf(int unitType);

struct PlayableArea {
    int First;
    int Last;
};
// Columns and rows of the playable area, by map scale 0 to 2.
inline constexpr PlayableArea PlayableAreas[] = {{1, 62}, {16, 47}, {21, 41}};
bool InPlayableArea(int mapScale, int cell);

// Where a value came from: the line its key starts on and the line whose
// value the game read (they differ when a line without "=" runs on into the
// next entry, or when an earlier line has the same key). Line numbers from 1;
// 0 when the value is the game's default.
struct Source {
    long KeyLine = 0;
    long ValueLine = 0;
};

// What the game did with one key of a listed section.
enum class Outcome : std::uint8_t {
    Created,       // the object exists after the load
    TooFewFields,  // fewer commas than the line needs
    UnknownName,   // a name field matches no name, whole and ignoring case
    RangeFull,     // a unit's slot range is full
    Removed,       // a unit outside the playable area, from the fourth level on
    SlotTaken,     // a building's slot already holds one
    SlotOutside,   // a building slot of 82 or more, a reinforcement slot of 16 or more
    Covered,       // an earlier building covers the cell (a building: its top-left cell)
    OutsideArea,   // a slab or wall outside the playable area
    Erased,        // a building in a working slot, erased by a later slab or wall line
    TeamsFull,     // the seventeenth team and on
    Replaced,      // a reinforcement whose slot a later line took: it never arrives
    NotAUnit,      // a starport key that names no unit
    NotOffered,    // a starport count of 0
    NotUsed,       // read, but nothing to create (a GEN line of another type)
    HoldsSlot,     // a slab or wall at cell 65535: placed nowhere, it keeps its working slot
};

struct Reading {
    int Section = 0;  // index into GameResult::Sections
    Source From;
    Outcome Result = Outcome::Created;
    int Field = -1;          // the name field that matched nothing (UnknownName)
    int Slot = -1;           // the slot taken or wanted
    int Object = -1;         // index into the section's list of the result
    long OtherLine = 0;      // the value line of the object in the way
    int Cell = -1;           // where the game put or would put it
    std::uint8_t Cells = 0;  // a Concrete4: which of its four cells were built (bits 0 to 3)
    int House = -1;          // a slab or wall: its owner and type, as the game read them
    int Type = -1;
};

struct GameUnit {
    int Slot = 0;
    int House = 0;
    int Type = 0;
    int Cell = 0;
    std::uint16_t Health = 0;                // as read, before the type's maximum scales it
    std::optional<std::uint16_t> HitPoints;  // where the type's maximum is known
    int Bearing = 0;
    int Behaviour = 0;
    bool OffMap = false;  // a reinforcement waiting to arrive
    int Reading = -1;     // index into GameResult::Readings
};

struct GameBuilding {
    int Slot = 0;
    int House = 0;
    int Type = 0;
    int Cell = 0;
    std::uint16_t Health = 0;  // ignored by the game: it builds with full hit points
    bool Erased = false;
    // A slab or wall line at cell 65535 that placed nothing but keeps its
    // working slot, so that a building written there later is dropped.
    bool Held = false;
    int Reading = -1;
};

struct GameReinforcement {
    int Slot = 0;
    int Unit = -1;  // index into GameResult::Units
    int House = 0;
    int Type = 0;
    int Location = 0;
    std::uint16_t Time = 0;
    std::uint16_t Countdown = 1;  // 6 x Time + 1 steps of 10 seconds, in 16 bits
    bool Plus = false;            // a "+" after the time, which the game ignores
    int Reading = -1;
};

struct GameTeam {
    int House = 0;
    int Behaviour = 0;  // 0 to 3 as the editor's list, 4 Guard
    int Kind = 0;
    std::uint16_t Min = 0;
    std::uint16_t Max = 0;
    int Reading = -1;
};

struct GameHouse {
    bool Section = false;  // the file has its section
    bool InPlay = false;   // its Brain line was accepted
    bool Human = false;
    std::uint16_t Credits = 0;  // at load
    std::uint16_t Quota = 0;
    std::uint16_t MaxUnit = 0;  // after the load's rules
    long SectionLine = 0;
    Source Brain, CreditsFrom, QuotaFrom, MaxUnitFrom;
};

struct GameBasic {
    std::uint16_t WinFlags = 0, LoseFlags = 0, TimeOut = 0, MapScale = 0;
    std::uint16_t TacticalPos = 0, CursorPos = 0;  // 0: the previous mission's view
    // As the game reads them: a name of 14 characters or more runs on into
    // the next one (BriefPicture into WinPicture into LosePicture, and
    // LosePicture into memory that is no name: LosePictureRunsOn).
    std::string BriefPicture = "HARVEST.WSA", WinPicture = "WIN1.WSA", LosePicture = "LOSTBILD.WSA";
    bool LosePictureRunsOn = false;
    std::int32_t Seed = 0;
    Source WinFlagsFrom, LoseFlagsFrom, TimeOutFrom, MapScaleFrom, TacticalPosFrom, CursorPosFrom,
        BriefPictureFrom, WinPictureFrom, LosePictureFrom, SeedFrom;
};

// A [MAP] key starting with a capital C: an override of one cell, its row
// from the key's fifth and sixth characters, its column from the seventh on.
struct GameCellOverride {
    int Row = 0;
    int Column = 0;
    long Cell = 0;  // row x 64 + column; outside 0 to 4095 it lies off the map
    std::uint16_t OwnerAndFlags = 0;
    std::optional<std::uint16_t> Ground;  // nothing without a comma: the game crashes
    Source From;
};

// One cell list of [MAP]: Bloom=, Field= or Special=.
struct GameCellList {
    std::vector<std::uint16_t> Cells;  // as read; 4096 and above lie off the map
    Source From;
};

// A section of the file as the game finds it.
enum class SectionKind : std::uint8_t {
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
bool IsListed(SectionKind kind);

struct GameSection {
    std::string Name;  // in capitals, without brackets
    SectionKind Kind = SectionKind::Other;
    int House = -1;     // HouseIndex of a house section
    long Header = 0;    // its header's line
    long LastLine = 0;  // its last line
    bool Read = false;  // the first section of its name, seen by the game
    // The first line with nothing before its "=": the section's key list
    // ends there, so a listed section's later lines are never read. 0: none.
    long EmptyKeyLine = 0;
};

// The reading of the text itself: what the game could not read or read past.
struct Overrun {
    long Line = 0;
    long Bytes = 0;  // the copy, from the value to the next line's first character
    int Limit = 0;
};

struct GameResult {
    int Mission = UnknownMission;
    int Level = 1;
    std::vector<GameSection> Sections;
    GameBasic Basic;
    std::array<GameHouse, 6> Houses{};               // HouseIndex order, the game's order
    std::optional<int> Player;                       // the last Human house
    std::vector<GameUnit> Units;                     // in slot order
    std::vector<GameBuilding> Buildings;             // in the order the lines built them
    std::array<std::int16_t, 4096> ConcreteOwner{};  // -1 none
    std::array<std::int16_t, 4096> WallOwner{};
    std::vector<GameReinforcement> Reinforcements;  // in slot order, the slots used
    std::vector<GameTeam> Teams;
    std::array<std::int16_t, 27> Choam{};  // by unit type; 0 not offered
    std::array<Source, 27> ChoamFrom{};
    GameCellList Blooms, Fields, Specials;
    std::vector<GameCellOverride> CellOverrides;
    std::vector<Reading> Readings;  // every key of every listed section, in reading order
    long LastLineNotRead = 0;       // a last line without a line break
    std::vector<Overrun> Overruns;
    long ReadBufferBytes = 0;  // the file and its largest key list
    std::string LargestKeyListSection;
};

// The game's load of a PC text as the given mission (UnknownMission reads it
// as level 1, where nothing is removed).
GameResult SimulateGameLoad(std::string_view text, int mission);

}  // namespace zarnith::forecast

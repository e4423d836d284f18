#pragma once

// The ordered name lists that the model's numbers index, and the fixed tables
// of footprints, power values and colours. Every control, writer and reader
// takes its names from here, so each name is spelt exactly once.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarnith {

using NameList = std::span<const std::string_view>;

inline constexpr std::string_view UnitNames[] = {
    "Carryall",    "'Thopter", "Infantry",     "Troopers", "Soldier",    "Trooper",
    "Saboteur",    "Launcher", "Deviator",     "Tank",     "Siege Tank", "Devastator",
    "Sonic Tank",  "Trike",    "Raider Trike", "Quad",     "Harvester",  "MCV",
    "Death Hand",  "Rocket",   "ARocket",      "GRocket",  "MiniRocket", "Bullet",
    "Sonic Blast", "Sandworm", "Frigate"};

inline constexpr std::string_view StructureNames[] = {
    "Concrete", "Concrete4",  "Palace",   "Light Fctry", "Heavy Fctry", "Hi-Tech",  "IX",
    "WOR",      "Const Yard", "Windtrap", "Barracks",    "Starport",    "Refinery", "Repair",
    "Wall",     "Turret",     "R-Turret", "Spice Silo",  "Outpost"};

inline constexpr int StructureWidth[] = {1, 2, 3, 2, 3, 3, 2, 2, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2};
inline constexpr int StructureHeight[] = {1, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 1, 1, 1, 2, 2};
// Power each building needs; -100 marks the one type that produces power.
inline constexpr int StructurePower[] = {0,  0,  80, 20, 35, 35, 40, 20, 0, -100,
                                         20, 80, 30, 20, 0,  10, 25, 5,  30};
inline constexpr int PowerProducerMark = -100;

// "Concrete4" is a 2 x 2 slab; the editor places it as four single slabs, so
// only a file brings one into the model.
inline constexpr int StructureConcrete = 0;
inline constexpr int StructureConcrete4 = 1;
inline constexpr int StructureRefinery = 12;
inline constexpr int StructureWall = 14;
inline constexpr int StructureTurret = 15;
inline constexpr int StructureRocketTurret = 16;
inline constexpr int StructureSpiceSilo = 17;

// HouseIndex order: every owner and house field, layer flags and colours.
inline constexpr std::string_view HouseNames[] = {"Harkonnen", "Atreides",  "Ordos",
                                                  "Fremen",    "Sardaukar", "Mercenary"};
// HouseSettingsIndex order: only the six house records and the house sections of the files.
inline constexpr std::string_view HouseSettingsNames[] = {"Harkonnen", "Atreides", "Ordos",
                                                          "Sardaukar", "Fremen",   "Mercenary"};
// The HouseSettingsIndex of a HouseIndex (Fremen and Sardaukar trade places).
constexpr int SettingsIndexOf(int houseIndex) {
    return houseIndex == 3 ? 4 : houseIndex == 4 ? 3 : houseIndex;
}

// By Brain value; a file holds the first two, a house out of play has no section.
inline constexpr std::string_view BrainNames[] = {"CPU", "Human", "Not in play"};

inline constexpr std::string_view UnitBehaviourNames[] = {
    "Attack", "Move",   "Retreat",  "Guard", "Area Guard", "Harvest", "Return",
    "Stop",   "Ambush", "Sabotage", "Die",   "Hunt",       "Deploy",  "Destruct"};
inline constexpr int DefaultUnitBehaviour = 3;  // "Guard"

inline constexpr std::string_view BearingNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
inline constexpr int BearingStep = 32;

inline constexpr std::string_view TeamKindNames[] = {"Foot",    "Tracked", "Harvester",
                                                     "Wheeled", "Winged",  "Slither"};
inline constexpr std::string_view TeamBehaviourNames[] = {"Normal", "Staging", "Flee", "Kamikaze"};

inline constexpr std::string_view LocationNames[] = {"North", "East",    "South",     "West",
                                                     "Air",   "Visible", "EnemyBase", "HomeBase"};

inline constexpr std::string_view PictureNames[] = {
    "4SLAB.WSA",    "BARRAC.WSA",   "CARRYALL.WSA", "CONSTRUC.WSA", "FARTR.WSA",    "FHARK.WSA",
    "FORDOS.WSA",   "FREMEN.WSA",   "FRIGATE.WSA",  "GOLD-BB.WSA",  "HARKTANK.WSA", "HARVEST.WSA",
    "HEADQRTS.WSA", "HITCFTRY.WSA", "HTANK.WSA",    "HVYFTRY.WSA",  "HYINFY.WSA",   "INFANTRY.WSA",
    "IX.WSA",       "LITEFTRY.WSA", "LOSTBILD.WSA", "LOSTVEHC.WSA", "LTANK.WSA",    "MCV.WSA",
    "ORDRTANK.WSA", "ORNI.WSA",     "OTRIKE.WSA",   "PALACE.WSA",   "QUAD.WSA",     "REFINERY.WSA",
    "REPAIR.WSA",   "RTANK.WSA",    "RTURRET.WSA",  "SABOTURE.WSA", "SARDUKAR.WSA", "SLAB.WSA",
    "STANK.WSA",    "STARPORT.WSA", "STATIC.WSA",   "STORAGE.WSA",  "TRIKE.WSA",    "TURRET.WSA",
    "WALL.WSA",     "WIN1.WSA",     "WIN2.WSA",     "WINDTRAP.WSA", "WOR.WSA",      "WORM.WSA"};

// The Scenario dialog's "Picture" choices, in item order, and the map scales.
inline constexpr std::string_view PictureChoiceNames[] = {"Win", "Lose", "Brief"};
inline constexpr std::string_view MapScaleNames[] = {"Large", "Small"};
// Bits 0 to 4 of WinFlags and LoseFlags.
inline constexpr std::string_view ConditionNames[] = {"AI has no buildings",
                                                      "Player have no buildings", "Quota reached",
                                                      "Timeout reached", "Unused"};

struct Rgb {
    std::uint8_t r, g, b;
    constexpr std::uint32_t Argb() const { return 0xFF000000u | (r << 16) | (g << 8) | b; }
    constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb TerrainColour[] = {
    {207, 136, 48}, {239, 87, 16}, {143, 136, 96}, {127, 63, 0}};
inline constexpr Rgb HouseColour[] = {{255, 0, 0},   {0, 0, 255},   {0, 192, 0},
                                      {0, 127, 192}, {255, 0, 255}, {127, 127, 127}};

// Classes of unit types used by the placement rules and the game's slot ranges.
inline constexpr int UnitCarryall = 0;
inline constexpr int UnitThopter = 1;
inline constexpr int UnitSaboteur = 6;
inline constexpr int UnitDeathHand = 18;   // the first of the projectile kinds
inline constexpr int UnitSonicBlast = 24;  // the last of them
inline constexpr int UnitSandworm = 25;
inline constexpr int UnitFrigate = 26;
constexpr bool IsGroundUnit(int type) {
    return type >= 2 && type <= 17;
}
constexpr bool IsVehicle(int type) {
    return type >= 7 && type <= 17;
}

constexpr bool IsGenericStructureType(int type) {
    return type == StructureConcrete || type == StructureConcrete4 || type == StructureWall;
}

template <std::size_t N>
constexpr NameList Names(const std::string_view (&list)[N]) {
    return NameList(list, N);
}

// The name at a stored index, or nothing when a file brought a number outside the list.
std::optional<std::string_view> NameAt(NameList list, long index);

// The name at a stored index, or the number itself in decimal: how rows and
// hints show a value that lies outside its list.
std::string NameOrNumber(NameList list, long index);

// Whether a stored index has a name in the table.
template <std::size_t N>
constexpr bool HasName(const std::string_view (&)[N], long index) {
    return index >= 0 && static_cast<std::size_t>(index) < N;
}

// NameOrNumber straight from one of the tables above.
template <std::size_t N>
std::string NameOrNumber(const std::string_view (&list)[N], long index) {
    return NameOrNumber(Names(list), index);
}

// Position of the item equal to the text, case-sensitively; the last match wins.
std::optional<int> IndexOf(NameList list, std::string_view text);

// Position of the item whose capitalised text equals the text; the last match wins.
std::optional<int> IndexOfUpper(NameList list, std::string_view upperText);

// ASCII capitals (only a to z change), as the PC reader compares names.
std::string ToUpperAscii(std::string_view text);

}  // namespace zarnith

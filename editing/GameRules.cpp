// The scenario findings: the model as the PC save will write it, against the
// game's slot tables, playable areas and settings.
#include "GameRules.h"

#include "GameRulesDetail.h"
#include "PcScenario.h"
#include "Placement.h"
#include "misc.h"

namespace zarnith {

using namespace gamerules;

namespace {

// The game's slot ranges of units, shared by every house for the whole mission.
struct SlotRange {
    // How many units of the range can exist at once, all houses together. SlotLimits compares its
    // running count with it.
    int Size;
    // Completes the sentence "The game creates only N ...", which is why the range of size 1 has a
    // singular noun.
    std::string_view Plural;
};
// A range is known by its index here. SlotRangeOf returns those indexes as literals 0 to 5, so a
// range that is moved or inserted must change there as well.
constexpr SlotRange SlotRanges[] = {
    {11, "carryalls and 'thopters"},
    {1, "frigate"},
    {4, "projectiles (Death Hand, rockets, bullets and sonic blasts)"},
    {2, "sandworms"},
    {2, "saboteurs"},
    {80, "other ground units"},
};

// Gives the index in SlotRanges of the range a unit type draws from. The general ground unit test
// comes last, so a sandworm or saboteur gets its own small range whatever IsGroundUnit answers for
// it. A type in no range gives nullopt, which SlotLimits treats as having no limit.
std::optional<std::size_t> SlotRangeOf(int unitType) {
    if (unitType == UnitCarryall || unitType == UnitThopter)
        return 0;
    if (unitType == UnitFrigate)
        return 1;
    // Relies on the projectile constants being consecutive, from UnitDeathHand to UnitSonicBlast;
    // a type numbered between them lands in this range too.
    if (unitType >= UnitDeathHand && unitType <= UnitSonicBlast)
        return 2;
    if (unitType == UnitSandworm)
        return 3;
    if (unitType == UnitSaboteur)
        return 4;
    if (IsGroundUnit(unitType))
        return 5;
    return std::nullopt;
}

// Index 0 is shown as "unit 1": the model counts from 0 and the findings from 1. The text starts
// in lower case because it mostly stands inside a sentence; Capital raises it where it opens one.
// The other object texts below follow the same two rules.
std::string UnitObject(std::size_t i, const UnitEntry& u) {
    return "unit " + std::to_string(i + 1) + " (" + NameOrNumber(HouseNames, u.Owner) + " " +
           NameOrNumber(UnitNames, u.Type) + " at " + CellText(u.Position) + ")";
}

std::string BuildingObject(std::size_t i, const StructureEntry& s) {
    return "building " + std::to_string(i + 1) + " (" + NameOrNumber(HouseNames, s.Owner) + " " +
           NameOrNumber(StructureNames, s.Type) + " at " + CellText(s.Position) + ")";
}

std::string SlabObject(std::size_t i, const GenericStructureEntry& g) {
    return "slab/wall " + std::to_string(i + 1) + " (" + NameOrNumber(HouseNames, g.Owner) + " " +
           NameOrNumber(StructureNames, g.Type) + " at " + CellText(g.Position) + ")";
}

std::string ReinforcementObject(std::size_t i, const ReinforcementEntry& r) {
    return "reinforcement " + std::to_string(i + 1) + " (" + NameOrNumber(HouseNames, r.House) +
           " " + NameOrNumber(UnitNames, r.UnitType) + ", " +
           NameOrNumber(LocationNames, r.Location) + ", time " + std::to_string(r.Time) + ")";
}

std::string TeamObject(std::size_t i, const TeamEntry& t) {
    return "team " + std::to_string(i + 1) + " (" + NameOrNumber(HouseNames, t.House) + " " +
           NameOrNumber(TeamBehaviourNames, t.Behaviour) + " " +
           NameOrNumber(TeamKindNames, t.Kind) + ", " + std::to_string(t.Min) + " to " +
           std::to_string(t.Max) + ")";
}

// Reads PlayableAreas without a range check, so the scale must come from
// ScenarioRules::MapScale(), which refuses values beyond the table. InArea has the same
// precondition.
std::string AreaText(int mapScale) {
    const PlayableArea area = PlayableAreas[mapScale];
    return "the playable area of map scale " + std::to_string(mapScale) + " (columns and rows " +
           std::to_string(area.First) + " to " + std::to_string(area.Last) + ")";
}

// The cell may lie past the end of the map, as callers add footprint offsets to a position; such a
// cell counts as outside. Column and row are worked out only after the OnMap test. First and Last
// are both inclusive and serve for columns and rows alike, so the area is a square.
bool InArea(int mapScale, long cell) {
    if (!OnMap(static_cast<int>(cell)))
        return false;
    const PlayableArea area = PlayableAreas[mapScale];
    const int column = CellColumn(static_cast<int>(cell));
    const int row = CellRow(static_cast<int>(cell));
    return column >= area.First && column <= area.Last && row >= area.First && row <= area.Last;
}

// "Harkonnen", "Harkonnen and Fremen", "Harkonnen, Ordos and Fremen".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name but the first, and it is " and " when the name is
        // the last one. Two names therefore get no comma, and an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// The six house records in the game's order, which is the main house order.
std::optional<std::size_t> SettingsOfHouse(std::size_t houseIndex) {
    // HouseNames and the settings records are indexed separately, so the match goes through the
    // name. A house without a settings record gives nullopt, and callers that loop over all houses
    // must skip it.
    if (const auto i = IndexOf(Names(HouseSettingsNames), HouseNames[houseIndex]))
        return static_cast<std::size_t>(*i);
    return std::nullopt;
}

// Characters of "c1,c2,..." as the writer joins a Bloom or Field line.
template <typename List>
long CellLineLength(const List& list) {
    // Counts the digits of each cell plus a comma before each one but the first; the key and its
    // "=" are not included. The cells 5, 120 and 4000 give 1 + (1 + 3) + (1 + 4) = 10, the length
    // of "5,120,4000". An empty list gives 0.
    long length = 0;
    const std::uint16_t* cells = list.Column(&CellEntry::Position);
    for (std::size_t i = 0; i < list.Count(); ++i)
        length += static_cast<long>(std::to_string(cells[i]).size()) + (i > 0 ? 1 : 0);
    return length;
}

// ---------------------------------------------------------------------------
// How the game reads the text of a PC file.

// ---------------------------------------------------------------------------
// The scenario as the editor will save it.

std::string Capital(std::string text) {
    // Changes a leading a to z only; a text that is empty or starts with anything else comes back
    // as it was.
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text;
}

// Only 1 takes the singular: 1 gives "1 refinery", 0 gives "0 refineries".
std::string Counted(long n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Runs the checks over one model and collects what they find, in the order Run calls them. Most
// checks stand alone, but two results pass between them: player_, set by Houses, and built_,
// filled by Buildings.
class ScenarioRules {
public:
    // Keeps references to both arguments, so the model and the context must outlive the object.
    ScenarioRules(const ScenarioModel& model, const GameRulesContext& context)
        : model_(model), context_(context) {}

    // The order matters in two places. Houses must come before BuildingsLeft, which reports
    // nothing while player_ is empty. Buildings must come before Credits and BuildingsLeft, which
    // index built_ by structure and would read past an empty vector otherwise. The rest of the
    // order decides how the findings are listed.
    Findings Run() {
        Settings();
        Houses();
        SlotLimits();
        UnitsOutsideArea();
        UnitHealth();
        CellsOffTheMap(model_.Blooms, "bloom", "Bloom");
        CellsOffTheMap(model_.SpiceFields, "spice field", "Field");
        SlabsAndWalls();
        Buildings();
        Credits();
        BuildingsLeft();
        Reinforcements();
        Teams();
        Starport();
        CellLine("Bloom", model_.Blooms, "bloom", "blooms");
        CellLine("Field", model_.SpiceFields, "spice field", "spice fields");
        FileSize();
        // A member is not moved by a plain return, hence the explicit move. It leaves findings_
        // without its contents, so an object is good for one Run.
        return std::move(findings_);
    }

private:
    // Leave the cell out for a finding that has no single place on the map, such as one about a
    // house or a whole line of the file.
    void Add(std::string text, std::optional<int> cell = std::nullopt) {
        Finding f;
        f.Source = Finding::Group::Game;
        f.Text = std::move(text);
        f.Cell = cell;
        findings_.push_back(std::move(f));
    }

    // The one gate to PlayableAreas: a scale beyond the table gives nullopt, and the checks that
    // need an area then skip that part, while Settings reports the scale itself.
    std::optional<int> MapScale() const {
        if (model_.Basic.MapScale < std::size(PlayableAreas))
            return model_.Basic.MapScale;
        return std::nullopt;
    }

    void Settings() {
        const BasicSettings& b = model_.Basic;
        if (!MapScale())
            Add("The game knows the map scales 0 to 2 only: with MapScale " +
                std::to_string(b.MapScale) + " it reads the playable area from outside its table.");
        // WinFlags is a set of bits, so each condition is tested with & and several can hold at
        // once.
        if (b.WinFlags & WinOnTimeOut)
            Add("The game never ends the mission on time-out (WinFlags 8, " +
                std::string(ConditionNames[3]) +
                "): it never sets the deadline the flag tests. Enhanced engines end the mission "
                "at 2 minutes.");
    }

    // Finds the house the player gets and checks its unit limit and quota. A Brain of 1 is a human
    // house here and 0 a CPU house. With no human house it returns early and player_ stays empty,
    // which also silences BuildingsLeft.
    void Houses() {
        std::vector<std::size_t> humans;  // HouseIndex, in the game's order
        for (std::size_t h = 0; h < std::size(HouseNames); ++h)
            if (const auto settings = SettingsOfHouse(h);
                settings && model_.Houses[*settings].Brain == 1)
                humans.push_back(h);
        if (humans.empty()) {
            Add("No house is Human: the game fails at start.");
            return;
        }
        if (humans.size() > 1) {
            std::vector<std::string> names;
            for (const std::size_t h : humans)
                names.emplace_back(HouseNames[h]);
            Add(JoinNames(names) + (humans.size() == 2 ? " are both" : " are all") +
                " Human: the game makes " + names.back() +
                ", the last of them in its house order, the player's house.");
        }
        // The list was filled in house order, so its last element is the house the game picks when
        // several are Human.
        const std::size_t player = humans.back();
        player_ = player;
        const std::string name(HouseNames[player]);
        // The lookup always succeeds here, because a house enters the list of humans only with a
        // settings record.
        const HouseSettings& house = model_.Houses[*SettingsOfHouse(player)];
        if (house.MaxUnit == 0) {
            long cpu = 0;
            for (const HouseSettings& other : model_.Houses)
                if (other.Brain == 0)
                    cpu += other.MaxUnit;
            // The mask keeps the low 8 bits, as the game stores the limit in a byte. CPU limits
            // adding up to 60 leave 80 - 60 = 20. A sum of 100 gives -20, which becomes 236; the
            // finding mentions the 8 bits only when the mask changed the value like this.
            const long limit = (UnitSlotsForMaxUnit - cpu) & 0xFF;
            Add("The game gives " + name + ", the human house, a unit limit of " +
                std::to_string(limit) + " for its MaxUnit 0: 80 minus the CPU houses' " +
                std::to_string(cpu) + (limit == UnitSlotsForMaxUnit - cpu ? "" : ", in 8 bits") +
                ".");
        }
        if ((model_.Basic.WinFlags & WinOnQuota) && house.Quota == 0)
            Add("With WinFlags 4 (" + std::string(ConditionNames[2]) + ") and Quota 0 for " + name +
                ", the human house, the game ends the mission as soon as it may, after 2 "
                "minutes.");
    }

    // An entry with an unknown owner, type or behaviour is taken as one the game does not create.
    // The unit checks skip it, so it neither uses up a slot nor gets findings of its own.
    static bool Creates(const UnitEntry& u) {
        return HasName(HouseNames, u.Owner) && HasName(UnitNames, u.Type) &&
               HasName(UnitBehaviourNames, u.Behaviour);
    }
    // The same test for reinforcements, with the arrival location in place of the behaviour.
    static bool Creates(const ReinforcementEntry& r) {
        return HasName(HouseNames, r.House) && HasName(UnitNames, r.UnitType) &&
               HasName(LocationNames, r.Location);
    }

    // Units take their slots at load, then the reinforcements, which the
    // game also creates at load, off the map.
    void SlotLimits() {
        // One set of counters serves both loops below, so units on the map leave fewer slots for
        // the reinforcements: 80 ground units at the start leave none for a ground reinforcement.
        std::array<int, std::size(SlotRanges)> used{};
        // Returns nullopt when the unit gets a slot or its type has no range, and the index of the
        // range when that is full. With 11 carryalls and 'thopters placed, the twelfth finds 11 <
        // 11 false and gets 0 back. A refused unit does not raise the count.
        const auto take = [&](int type) -> std::optional<std::size_t> {
            const auto range = SlotRangeOf(type);
            if (!range || used[*range] < SlotRanges[*range].Size) {
                if (range)
                    ++used[*range];
                return std::nullopt;
            }
            return range;
        };
        const auto limit = [](std::size_t range) {
            return "The game creates only " + std::to_string(SlotRanges[range].Size) + " " +
                   std::string(SlotRanges[range].Plural) + ": ";
        };
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            if (const auto full = take(u.Type))
                Add(limit(*full) + UnitObject(i, u) + " will not appear.",
                    CellOf(u.Position % CellCount));
        }
        for (std::size_t i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            if (!Creates(r))
                continue;
            if (const auto full = take(r.UnitType))
                Add(limit(*full) + ReinforcementObject(i, r) + " will not arrive.");
        }
    }

    // Works on the wrapped cell, so a unit can get two findings: one for the modulo, one for
    // standing outside the area. An unknown map scale skips the second.
    void UnitsOutsideArea() {
        const auto scale = MapScale();
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            // Position 4100 becomes 4100 % 4096 = 4. The area test must use this value, since it
            // is where the game puts the unit.
            const int cell = u.Position % CellCount;
            const std::string unit = UnitObject(i, u);
            if (u.Position >= CellCount)
                Add("The game takes the cell of " + unit + " modulo 4096: it puts the unit at " +
                        CellText(cell) + ".",
                    cell);
            if (!scale || InArea(*scale, cell))
                continue;
            // Without a known mission number the finding is worded as a condition. With one, the
            // unit is reported only from FirstRemovingMission on; in an earlier mission nothing is
            // said, as the unit stays.
            if (!context_.Mission)
                Add(Capital(unit) + " stands outside " + AreaText(*scale) +
                        ": from the fourth campaign mission on, the game removes it.",
                    cell);
            else if (*context_.Mission >= FirstRemovingMission)
                Add("The game removes " + unit + ": it stands outside " + AreaText(*scale) + ".",
                    cell);
        }
    }

    // Hit points are the health times the type's maximum over 256, with no cap.
    void UnitHealth() {
        for (std::size_t i = 0; i < model_.Units.Count(); ++i) {
            const UnitEntry u = model_.Units[i];
            if (!Creates(u))
                continue;
            const std::optional<int> cell = CellOf(u.Position % CellCount);
            // Health 0 and health above full are the two reported cases; anything between is
            // ordinary damage. The percentage is a whole number rounded down: over a full health
            // of 256, a health of 384 shows as 150%.
            if (u.Health == 0)
                Add("The game gives " + UnitObject(i, u) + " no hit points: its health is 0.",
                    cell);
            else if (u.Health > FullHealth)
                Add("The game gives " + UnitObject(i, u) + " " +
                        std::to_string(u.Health * 100 / FullHealth) +
                        "% of its full hit points: it does not cap the health " +
                        std::to_string(u.Health) + ".",
                    cell);
        }
    }

    // The game writes blooms and spice fields wherever their cell number points.
    template <typename List>
    void CellsOffTheMap(const List& list, std::string_view what, std::string_view key) {
        // The findings carry no cell, because the number in question points to no place on the map
        // that could be shown.
        const std::uint16_t* cells = list.Column(&CellEntry::Position);
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (!OnMap(cells[i]))
                Add("The game writes " + std::string(what) + " " + std::to_string(i + 1) +
                    " (cell " + std::to_string(cells[i]) +
                    ") outside its map (a crash or worse): it does not check the cells of " +
                    std::string(key) + "=.");
    }

    // A footprint past column 63 runs on into the next row; past row 63 it
    // leaves the map.
    void FootprintEdges(const std::string& object, int position, Footprint size) {
        // Column and row mean nothing for a position off the map, so such an object is left out
        // here.
        if (!OnMap(position))
            return;
        // The sum is the first column after the footprint. An object 3 wide at column 61 reaches
        // 64 and fits; at column 62 it reaches 65 and is reported. The row test below works the
        // same way, and an object in the corner can get both findings.
        if (CellColumn(position) + size.Width > MapColumns)
            Add(Capital(object) + " is " + std::to_string(size.Width) +
                    " cells wide: past column 63 the game wraps it into the next row.",
                position);
        if (CellRow(position) + size.Height > MapRows)
            Add(Capital(object) + " is " + std::to_string(size.Height) +
                    " cells high: the game puts the part past row 63 off the map.",
                position);
    }

    // Concrete and walls are built only on cells of the playable area; the
    // editor saves them before every building, so no building covers them.
    void SlabsAndWalls() {
        const auto scale = MapScale();
        for (std::size_t i = 0; i < model_.GenericStructures.Count(); ++i) {
            const GenericStructureEntry g = model_.GenericStructures[i];
            if (!HasName(HouseNames, g.Owner) || !IsGenericStructureType(g.Type))
                continue;
            const std::string slab = SlabObject(i, g);
            const Footprint size = StructureFootprint(g.Type);
            // Comes before the scale test, as the edges of the map do not depend on the playable
            // area and are checked even when the map scale is unknown.
            FootprintEdges(slab, g.Position, size);
            if (!scale)
                continue;
            // Holds the cell numbers as text, ready for JoinNames in the finding about a partly
            // built slab.
            std::vector<std::string> outside;
            for (int r = 0; r < size.Height; ++r)
                for (int c = 0; c < size.Width; ++c) {
                    // A step down adds MapColumns, 64: a 2 by 2 slab at cell 130 covers 130, 131,
                    // 194 and 195. A cell past the right edge turns into the first columns of the
                    // next row, just as the game wraps it, and is judged there.
                    const long cell = g.Position + r * MapColumns + c;
                    if (!InArea(*scale, cell))
                        outside.push_back(std::to_string(cell));
                }
            if (outside.empty())
                continue;
            // Every cell of the footprint lies outside, so nothing gets built and the cells need
            // not be listed.
            if (static_cast<int>(outside.size()) == size.Width * size.Height)
                Add("The game does not build " + slab + ": it lies outside " + AreaText(*scale) +
                        ".",
                    CellOf(g.Position));
            else
                Add("The game builds only part of " + slab + ": " +
                        (outside.size() == 1 ? "cell " : "cells ") + JoinNames(outside) +
                        (outside.size() == 1 ? " lies" : " lie") + " outside " + AreaText(*scale) +
                        ".",
                    CellOf(g.Position));
        }
    }

    // Building n of the saved file is ID n, and n modulo 256 is its slot in
    // the game's building table.
    void Buildings() {
        // For each map cell, the index of the building that covers it, or -1. slotOwner does the
        // same for the slots. Both are filled only by buildings that pass all the tests below, so
        // one the game drops blocks neither a slot nor a cell.
        std::vector<int> cover(CellCount, -1);
        std::array<int, 256> slotOwner;
        slotOwner.fill(-1);
        // One flag per structure, including the skipped ones, so that Credits and BuildingsLeft
        // can use the same index for both lists.
        built_.assign(model_.Structures.Count(), false);
        for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
            const StructureEntry s = model_.Structures[i];
            if (!HasName(HouseNames, s.Owner) || !HasName(StructureNames, s.Type))
                continue;
            const long number = static_cast<long>(i) + 1;
            // The building at index 255 has number 256 and slot 0. The one at index 256 has number
            // 257 and slot 1, which building 1 already holds if it was built.
            const int slot = static_cast<int>(number % 256);
            const std::string building = BuildingObject(i, s);
            const std::string saved =
                ", saved as ID" + ZeroPadded(static_cast<std::int32_t>(number), 2) + ", ";
            const std::optional<int> cell = CellOf(s.Position);
            // The slot tests go from the highest bound down: numbers past the table leave here, so
            // the next test sees just the reserved slots, and slotOwner is consulted only for
            // usable ones.
            if (slot >= BuildingTableSlots) {
                Add("The game has 79 building slots: " + building + saved +
                        "lies outside its table (a crash or memory corruption).",
                    cell);
                continue;
            }
            if (slot >= UsableBuildingSlots) {
                Add("The game keeps the slots 79 to 81 for walls and concrete: " + building +
                        saved + "will not appear.",
                    cell);
                continue;
            }
            if (slotOwner[slot] >= 0) {
                Add("The game drops " + building + saved + "as its slot " + std::to_string(slot) +
                        " holds building " + std::to_string(slotOwner[slot] + 1) + ".",
                    cell);
                continue;
            }
            // Only the top-left cell decides. A building whose other cells overlap an earlier one
            // is still built, and it takes over those cells in cover. Where CellOf gives no cell,
            // the test is skipped.
            if (cell && cover[*cell] >= 0) {
                const auto under = static_cast<std::size_t>(cover[*cell]);
                Add("The game drops " + building + ": its top-left cell lies under " +
                        BuildingObject(under, model_.Structures[under]) + ".",
                    cell);
                continue;
            }
            // From here on the building counts as standing; it is the mark the later checks rely
            // on.
            built_[i] = true;
            slotOwner[slot] = static_cast<int>(i);
            const Footprint size = StructureFootprint(s.Type);
            for (int r = 0; r < size.Height; ++r)
                for (int c = 0; c < size.Width; ++c) {
                    const long covered = s.Position + r * MapColumns + c;
                    // Parts of the footprint beyond the map are not recorded, as cover has entries
                    // for map cells only.
                    if (OnMap(static_cast<int>(covered)))
                        cover[covered] = static_cast<int>(i);
                }
            FootprintEdges(building, s.Position, size);
            if (s.Health != FullHealth) {
                std::string text = "The game builds " + building +
                                   " with full hit points: it ignores the health " +
                                   std::to_string(s.Health) + ".";
                // The second sentence is added only below full health: a health of 64 over 256
                // gives 25%. Above full, the text stops at the ignored health.
                if (s.Health < FullHealth)
                    text += " Enhanced engines give it " +
                            std::to_string(s.Health * 100 / FullHealth) + "% of them.";
                Add(std::move(text), cell);
            }
        }
    }

    // A CPU house keeps no more credits than its refineries and silos store.
    // A house without buildings has nothing to spend them on, so it is left alone.
    void Credits() {
        // Depends on the flags from Buildings, so a refinery or silo the game drops adds no
        // storage.
        for (std::size_t h = 0; h < std::size(HouseNames); ++h) {
            const auto settings = SettingsOfHouse(h);
            if (!settings || model_.Houses[*settings].Brain != 0)
                continue;
            long refineries = 0;
            long silos = 0;
            bool buildings = false;
            for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
                const StructureEntry s = model_.Structures[i];
                if (!built_[i] || s.Owner != h)
                    continue;
                buildings = true;
                // The comparison adds 1 when it is true and 0 when it is false.
                refineries += s.Type == StructureRefinery;
                silos += s.Type == StructureSpiceSilo;
            }
            // Storage adds up per building but stops at StorageLimit, however many refineries and
            // silos there are.
            const long storage = std::min<long>(
                refineries * StoragePerRefinery + silos * StoragePerSilo, StorageLimit);
            const long credits = model_.Houses[*settings].Credits;
            if (!buildings || credits <= storage)
                continue;
            std::vector<std::string> stores;
            if (refineries > 0)
                stores.push_back(Counted(refineries, "refinery", "refineries"));
            if (silos > 0)
                stores.push_back(Counted(silos, "spice silo", "spice silos"));
            // The verb follows the total of stores: "1 refinery stores", but "1 refinery and 1
            // spice silo store". Without any store the amount left is 0 and the reason says so
            // instead.
            const std::string why =
                stores.empty() ? "it owns no refinery or spice silo to store them"
                               : JoinNames(stores) +
                                     (refineries + silos == 1 ? " stores" : " store") + " no more";
            Add("The game cuts the " + std::to_string(credits) + " credits of " +
                std::string(HouseNames[h]) + ", a CPU house, to " + std::to_string(storage) +
                " within 15 seconds: " + why + ".");
        }
    }

    // Turrets, walls and concrete do not count as buildings for the end of a mission.
    static bool CountsAsBuilding(int type) {
        return type != StructureTurret && type != StructureRocketTurret &&
               !IsGenericStructureType(type);
    }

    // Looks for a counted building on each side of the player. Any other house is on the enemy
    // side, a second Human one included. Only buildings marked in built_ take part, so one the
    // game drops cannot keep the mission going. Both findings are possible in one scenario.
    void BuildingsLeft() {
        if (!player_)
            return;
        bool enemy = false;
        bool own = false;
        for (std::size_t i = 0; i < model_.Structures.Count(); ++i) {
            const StructureEntry s = model_.Structures[i];
            if (!built_[i] || !CountsAsBuilding(s.Type))
                continue;
            (s.Owner == *player_ ? own : enemy) = true;
        }
        const std::string_view counted =
            "(turrets, rocket turrets, walls and concrete do not count).";
        const std::string early = "the game ends the mission as soon as it may, after 2 minutes: ";
        if ((model_.Basic.WinFlags & WinOnNoEnemyBuildings) && !enemy)
            Add("With WinFlags 1 (" + std::string(ConditionNames[0]) + ") " + early +
                "no house but " + std::string(HouseNames[*player_]) +
                ", the human house, owns a building it counts " + std::string(counted));
        if ((model_.Basic.WinFlags & WinOnNoPlayerBuildings) && !own)
            Add("With WinFlags 2 (" + std::string(ConditionNames[1]) + ") " + early +
                std::string(HouseNames[*player_]) + ", the human house, owns no building it " +
                "counts " + std::string(counted));
    }

    void Reinforcements() {
        for (std::size_t i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            if (!Creates(r))
                continue;
            const long number = static_cast<long>(i) + 1;
            const std::string reinforcement = ReinforcementObject(i, r);
            // Entries are saved with numbers from 1, so slot 0 is not used at first: entry 15
            // still fits and entry 16 is the first outside. The number wraps at 256, so entry 256
            // falls on slot 0 and is not reported.
            if (number % 256 >= ReinforcementSlots)
                Add("The game has 16 reinforcement slots (0 to 15): " + reinforcement +
                    ", saved as " + std::to_string(number) +
                    "=, lies outside its table (a crash or worse).");
            if (r.Repeat == 1)
                Add("The game sends " + reinforcement +
                    " only once: it never repeats a reinforcement. Enhanced engines repeat it "
                    "for ever, with a new unit each time.");
        }
    }

    void Teams() {
        int created = 0;
        for (std::size_t i = 0; i < model_.Teams.Count(); ++i) {
            const TeamEntry& t = model_.Teams[i];
            if (!HasName(HouseNames, t.House) || !HasName(TeamBehaviourNames, t.Behaviour) ||
                !HasName(TeamKindNames, t.Kind))
                continue;
            // Counts only entries with known names, so skipped teams do not use up the limit. With
            // 16 valid teams before it, the next one makes the count 17 and is reported, as is
            // each valid one after that.
            if (++created > TeamLimit)
                Add("The game creates only 16 teams: " + TeamObject(i, t) + " will not exist.");
        }
    }

    // The saved file has one line per entry, keyed by the unit's name, and the
    // game reads the first line of a key for every line with that key.
    void Starport() {
        // For each unit type, the index of its first entry, or -1. The HasName test in the loop
        // must stay ahead of the lookup, as it keeps unknown types from being used as an index.
        std::array<int, std::size(UnitNames)> first;
        first.fill(-1);
        for (int i = 0; i < model_.Choam.Count(); ++i) {
            const ChoamEntry& c = model_.Choam[static_cast<std::size_t>(i)];
            if (!HasName(UnitNames, c.UnitType))
                continue;
            const std::string unit(UnitNames[c.UnitType]);
            const std::string entry = "starport entry " + std::to_string(i + 1) + " (" + unit +
                                      ", " + std::to_string(c.Amount) + ")";
            int& earlier = first[c.UnitType];
            if (earlier >= 0) {
                const ChoamEntry& used = model_.Choam[static_cast<std::size_t>(earlier)];
                Add(Capital(entry) + " repeats the unit of starport entry " +
                    std::to_string(earlier + 1) + ": the game uses that entry's count (" +
                    std::to_string(used.Amount) + ") twice and never this one.");
                continue;
            }
            // Set only for the first entry of a unit, since repeats have left the loop by now. A
            // third entry is thus compared with the first one too, and the zero count is reported
            // only for the entry whose count the game uses.
            earlier = i;
            if (c.Amount == 0)
                Add("The game does not offer " + unit + " at the starport: " + entry +
                    " has the count 0.");
        }
    }

    template <typename List>
    void CellLine(std::string_view key, const List& list, std::string_view one,
                  std::string_view many) {
        // Measures the joined cells alone against the buffer of 124 characters. With cells of four
        // digits, 25 give 25 * 4 + 24 = 124 and just fit, while 26 give 129.
        const long length = CellLineLength(list);
        if (length <= EntryBuffer)
            return;
        Add("The " + std::string(key) + " line of the saved file (" +
            Counted(list.Count(), one, many) + ") holds " + std::to_string(length) +
            " characters, more than the 124 the game's buffer takes: it overruns the game's "
            "memory (a crash or worse).");
    }

    // Writes the whole scenario in memory to measure it, so the size and the key lists are those
    // of the text a save produces rather than an estimate. ReadBufferFinding returns a text only
    // if there is something to report.
    void FileSize() {
        const std::string text = WritePcScenario(model_, context_.ScenarioNumber);
        if (auto finding =
                ReadBufferFinding(text.size(), LargestKeyList(SplitLines(text)), "The saved file"))
            Add(std::move(*finding));
    }

    const ScenarioModel& model_;
    const GameRulesContext& context_;
    // Whether the game builds each structure, by its index in the model. Empty until Buildings has
    // run.
    std::vector<bool> built_;
    std::optional<std::size_t> player_;  // HouseIndex of the house the player plays
    Findings findings_;
};

}  // namespace

// Takes a file name, with or without a path, or a bare number. "maps/scena005.ini" loses its
// folder, is raised to upper case and gives 5; "12" gives 12. Anything else gives nullopt, which
// leaves the mission unknown.
std::optional<int> MissionNumber(std::string_view text) {
    if (const std::size_t slash = text.find_last_of("/\\"); slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    const std::string upper = ToUpperAscii(text);
    // SCEN, the house letter, three digits, ".INI".
    if (upper.size() == 12 && upper.starts_with("SCEN") && upper.ends_with(".INI") &&
        AllDigits(std::string_view(upper).substr(5, 3)))
        return std::stoi(upper.substr(5, 3));
    // At most three digits, as in the file names, which also keeps std::stoi within the range of
    // an int.
    if (AllDigits(text) && text.size() <= 3)
        return std::stoi(std::string(text));
    return std::nullopt;
}

// The checker lives just for this call, so the references it keeps to both arguments cannot
// outlast them, and the findings are moved out before it goes.
Findings GameFindingsForScenario(const ScenarioModel& model, const GameRulesContext& context) {
    return ScenarioRules(model, context).Run();
}

}  // namespace zarnith

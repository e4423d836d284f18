/*
 * Judges a scenario by the name lists and the placement rules and returns its problems as texts of
 * the form "entry: problem", in the order found. CheckScenario runs one Checker, which replays the
 * scenario: slabs and walls, buildings and units are each tested against placed_ and then added to
 * it, so an object is judged only against those before it. The placement rules answer just yes or
 * no; after a no, UnitRefusal or StructureRefusal searches for a cause to name. Settings, houses,
 * the starport, teams and reinforcements are judged from the model's values alone.
 */
#include "ScenarioCheck.h"

#include <optional>
#include <string_view>

#include "AmigaScenario.h"
#include "PcScenario.h"
#include "Placement.h"
#include "Vocabulary.h"

namespace zarnith {

namespace {

// The vehicle type the structure rule stands on each footprint cell.
constexpr int FootprintProbeUnit = 8;

std::string Cell(int cell) {
    std::string text = "cell " + std::to_string(cell);
    // A number off the map has no column and row to show, so it is printed alone.
    if (OnMap(cell))
        text += " (column " + std::to_string(CellColumn(cell)) + ", row " +
                std::to_string(CellRow(cell)) + ")";
    return text;
}

// N is deduced from the array itself, so the limit follows the list when names are added: with six
// names 0 to 5 pass, while 6 and negative values fail.
template <std::size_t N>
bool InList(const std::string_view (&)[N], long value) {
    return value >= 0 && static_cast<std::size_t>(value) < N;
}

template <std::size_t N>
std::string Named(const std::string_view (&list)[N], long value) {
    return NameOrNumber(Names(list), value);
}

// "owner 9 is not a house (0 to 5)", or nothing when the value has a name.
template <std::size_t N>
std::optional<std::string> OutsideList(std::string_view field, const std::string_view (&list)[N],
                                       long value, std::string_view what) {
    if (InList(list, value))
        return std::nullopt;
    return std::string(field) + " " + std::to_string(value) + " is not " + std::string(what) +
           " (0 to " + std::to_string(N - 1) + ")";
}

// The defaults make {} a single cell, which FootprintOf returns for an unlisted type and
// CheckCells uses for a bloom.
struct Footprint {
    int Width = 1;
    int Height = 1;
};

// The block the rules test: a "Concrete4" from a file is tested as 2 x 2.
Footprint FootprintOf(int type) {
    if (type == StructureConcrete4)
        return {2, 2};
    // The size tables are indexed by type, so an unlisted one must return before they are read.
    // Occupant can pass such a type, because CheckStructures adds entries it has reported.
    if (!InList(StructureNames, type))
        return {};
    return {StructureWidth[type], StructureHeight[type]};
}

// The position is the block's cell with the lowest column and row. A 2 x 2 block at column 10
// covers columns 10 and 11: 11 - 10 = 1 is below the width, 12 - 10 = 2 is not.
bool Covers(int position, Footprint size, int cell) {
    const int column = CellColumn(cell) - CellColumn(position);
    const int row = CellRow(cell) - CellRow(position);
    return column >= 0 && column < size.Width && row >= 0 && row < size.Height;
}

// Tests columns and rows apart, because cell numbers run on from one row to the next: a step past
// the last column would give a cell of the following row. A block 2 wide may start no further than
// column MapColumns - 2.
bool BlockOnMap(int cell, Footprint size) {
    return OnMap(cell) && CellColumn(cell) + size.Width <= MapColumns &&
           CellRow(cell) + size.Height <= MapRows;
}

class Checker {
public:
    // Only the terrain is copied. placed_ gets its objects one by one as the checks run; bare_
    // gets none.
    explicit Checker(const ScenarioModel& model)
        : model_(model), placed_(ScenarioModel::Create()), bare_(ScenarioModel::Create()) {
        placed_->Terrain = model.Terrain;
        bare_->Terrain = model.Terrain;
    }

    // The order matters: buildings are judged with the slabs and walls in place, units with the
    // buildings too, and spice and blooms with all of these. The problems are moved out at the
    // end, so a Checker serves one run.
    std::vector<std::string> Run() {
        CheckSettings();
        CheckHouses();
        CheckGenericStructures();
        CheckStructures();
        CheckUnits();
        CheckCells(model_.SpiceFields, "spice field", ToolSpiceField);
        CheckCells(model_.Blooms, "bloom", ToolBloom);
        CheckStarport();
        CheckTeams();
        CheckReinforcements();
        return std::move(problems_);
    }

private:
    void Report(const std::string& entry, const std::string& problem) {
        problems_.push_back(entry + ": " + problem);
    }
    void ReportIf(const std::string& entry, const std::optional<std::string>& problem) {
        if (problem)
            Report(entry, *problem);
    }

    // Each of the six fields is judged by itself, so a scenario can get up to six lines here.
    void CheckSettings() {
        const BasicSettings& b = model_.Basic;
        ReportIf("settings", OutsideList("LosePicture", PictureNames, b.LosePicture, "a picture"));
        ReportIf("settings", OutsideList("WinPicture", PictureNames, b.WinPicture, "a picture"));
        ReportIf("settings",
                 OutsideList("BriefPicture", PictureNames, b.BriefPicture, "a picture"));
        ReportIf("settings", OutsideList("MapScale", MapScaleNames, b.MapScale, "a map scale"));
        if (!OnMap(b.CursorPos))
            Report("settings", "CursorPos " + std::to_string(b.CursorPos) + " is off the map");
        if (!OnMap(b.TacticalPos))
            Report("settings", "TacticalPos " + std::to_string(b.TacticalPos) + " is off the map");
    }

    void CheckHouses() {
        // The two counts are judged apart, so a scenario can get both lines. With Fremen as the
        // only Human house the PC count is 1 and the Amiga count 0, and only the Amiga line
        // appears.
        const int pc = PcHumanCount(model_);
        if (pc != 1)
            Report("houses", std::to_string(pc) +
                                 " of the six houses are Human; a PC file needs "
                                 "exactly 1");
        const int amiga = AmigaHumanCount(model_);
        if (amiga != 1)
            Report("houses", std::to_string(amiga) +
                                 " of Harkonnen, Atreides, Ordos and Sardaukar are Human; an "
                                 "Amiga file needs exactly 1");
    }

    // What, among the objects judged so far, keeps a unit of this type off the
    // cell, as "unit 2 (Trike)"; empty when nothing does.
    std::string Occupant(int type, int cell) const {
        // Entries enter placed_ in the model's order with none left out, so i + 1 is the same
        // number that the other object's own report uses.
        const auto& units = placed_->Units;
        for (int i = 0; i < units.Count(); ++i) {
            // Among units, a sandworm is kept off only by another sandworm; for other types both
            // units have to be ground units.
            const UnitEntry other = units[i];
            const bool clash = type == UnitSandworm
                                   ? other.Type == UnitSandworm
                                   : IsGroundUnit(type) && IsGroundUnit(other.Type);
            if (other.Position == cell && clash)
                return "unit " + std::to_string(i + 1) + " (" + Named(UnitNames, other.Type) + ")";
        }
        const auto& structures = placed_->Structures;
        for (int i = 0; i < structures.Count(); ++i) {
            const StructureEntry s = structures[i];
            if (Covers(s.Position, FootprintOf(s.Type), cell))
                return "building " + std::to_string(i + 1) + " (" + Named(StructureNames, s.Type) +
                       ")";
        }
        const auto& generic = placed_->GenericStructures;
        // Of these entries only a wall keeps anything off; slabs are passed over.
        for (int i = 0; i < generic.Count(); ++i) {
            const GenericStructureEntry g = generic[i];
            if (g.Position == cell && g.Type == StructureWall)
                return "slab/wall " + std::to_string(i + 1) + " (Wall)";
        }
        return {};
    }

    // Why a unit of this type may not stand on the cell, given what was judged before it.
    std::string UnitRefusal(int type, int cell) const {
        const std::string name = Named(UnitNames, type);
        // No object stands on bare_, so a refusal there comes from the terrain. Only when the
        // terrain allows the unit is an occupant looked for, and when none is found the text stays
        // general.
        if (!CanPlaceUnit(*bare_, type, cell))
            return name + " cannot stand on terrain " + std::to_string(RuleTerrain(model_, cell));
        const std::string occupant = Occupant(type, cell);
        return occupant.empty() ? name + " may not stand here"
                                : name + " is blocked by " + occupant;
    }

    std::string StructureRefusal(int type, int cell) const {
        const Footprint size = FootprintOf(type);
        const std::string footprint = Named(StructureNames, type) + " (" +
                                      std::to_string(size.Width) + " x " +
                                      std::to_string(size.Height) + ")";
        // Has to come before the loop: past the last column, cell + c would name a cell of the
        // next row and the text would blame the wrong place.
        if (!BlockOnMap(cell, size))
            return footprint + " runs off the map";
        // Goes through the block row by row and names the first cell at fault, its terrain before
        // anything that stands on it.
        for (int r = 0; r < size.Height; ++r) {
            for (int c = 0; c < size.Width; ++c) {
                const int d = cell + r * MapColumns + c;
                const int terrain = RuleTerrain(model_, d);
                if (terrain != 2)
                    return footprint + " covers " + Cell(d) + " of terrain " +
                           std::to_string(terrain) + ", not 2";
                const std::string occupant = Occupant(FootprintProbeUnit, d);
                if (!occupant.empty())
                    return footprint + " covers " + Cell(d) + ", which holds " + occupant;
            }
        }
        // Reached when the rule refused for a cause that neither test above finds.
        return footprint + " may not stand here";
    }

    void CheckGenericStructures() {
        const auto& list = model_.GenericStructures;
        for (int i = 0; i < list.Count(); ++i) {
            const GenericStructureEntry g = list[i];
            const std::string entry =
                "slab/wall " + std::to_string(i + 1) + " at " + Cell(g.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, g.Owner, "a house"));
            // At most one of these branches reports. The type and the position are settled first,
            // so the placement rule is asked only about a known type on a cell of the map.
            if (!IsGenericStructureType(g.Type))
                Report(entry, "type " + std::to_string(g.Type) + " (" +
                                  Named(StructureNames, g.Type) +
                                  ") is not a slab or wall type (0, 1 or 14)");
            else if (!OnMap(g.Position))
                Report(entry, "off the map");
            else if (!CanPlaceStructure(*placed_, g.Type, g.Position))
                Report(entry, StructureRefusal(g.Type, g.Position));
            // Added even after a problem, so that later objects are judged against it and the
            // numbers stay in step with the model's list.
            placed_->GenericStructures.Append(g);
        }
    }

    void CheckStructures() {
        const auto& list = model_.Structures;
        for (int i = 0; i < list.Count(); ++i) {
            const StructureEntry s = list[i];
            const std::string entry =
                "building " + std::to_string(i + 1) + " at " + Cell(s.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, s.Owner, "a house"));
            ReportIf(entry, HealthProblem(s.Health));
            // OutsideList decides by the same InList test, so the optional is sure to hold a text
            // in this branch.
            if (!InList(StructureNames, s.Type))
                Report(entry, *OutsideList("type", StructureNames, s.Type, "a structure type"));
            else if (!OnMap(s.Position))
                Report(entry, "off the map");
            else if (!CanPlaceStructure(*placed_, s.Type, s.Position))
                Report(entry, StructureRefusal(s.Type, s.Position));
            placed_->Structures.Append(s);
        }
    }

    // Full health itself passes: 256 gives nothing, 257 is the first value reported.
    static std::optional<std::string> HealthProblem(int health) {
        if (health <= 256)
            return std::nullopt;
        return "health " + std::to_string(health) + " is above full health (256)";
    }

    void CheckUnits() {
        const auto& list = model_.Units;
        for (int i = 0; i < list.Count(); ++i) {
            const UnitEntry u = list[i];
            const std::string entry = "unit " + std::to_string(i + 1) + " at " + Cell(u.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, u.Owner, "a house"));
            ReportIf(entry, HealthProblem(u.Health));
            if (u.Bearing > 255)
                Report(entry, "bearing " + std::to_string(u.Bearing) + " is outside 0 to 255");
            ReportIf(entry,
                     OutsideList("behaviour", UnitBehaviourNames, u.Behaviour, "a unit behaviour"));
            if (!InList(UnitNames, u.Type))
                Report(entry, *OutsideList("type", UnitNames, u.Type, "a unit type"));
            else if (!OnMap(u.Position))
                Report(entry, "off the map");
            else if (!CanPlaceUnit(*placed_, u.Type, u.Position))
                Report(entry, UnitRefusal(u.Type, u.Position));
            // Added after its own test, so a unit does not block itself, and of two that clash the
            // later one is reported.
            placed_->Units.Append(u);
        }
    }

    template <typename List>
    void CheckCells(const List& list, std::string_view what, EditToolValue tool) {
        // CanPlaceSpice is given no tool of its own, so what is being placed travels in the
        // model's EditTool, which has to be set before the loop.
        placed_->EditTool = tool;
        const bool field = tool == ToolSpiceField;
        // Unlike the objects above, these entries are not added to placed_, so one field or bloom
        // is not held against the next.
        for (int i = 0; i < list.Count(); ++i) {
            const int cell = list[i].Position;
            const std::string entry =
                std::string(what) + " " + std::to_string(i + 1) + " at " + Cell(cell);
            if (!OnMap(cell)) {
                Report(entry, "off the map");
            } else if (!CanPlaceSpice(*placed_, cell)) {
                // Has to come before FirstNotSand, which reads the terrain of the block's cells
                // and needs them all on the map.
                if (field && !BlockOnMap(cell, {2, 2})) {
                    Report(entry, "the 2 x 2 field runs off the map");
                    continue;
                }
                const int d = FirstNotSand(cell, field ? Footprint{2, 2} : Footprint{});
                Report(entry, (field ? "the field covers " + Cell(d) + " of " : "") +
                                  std::string("terrain ") + std::to_string(RuleTerrain(model_, d)) +
                                  ", not 0 or 1");
            }
        }
    }

    // The first cell of the block where spice may not lie.
    int FirstNotSand(int cell, Footprint size) const {
        for (int r = 0; r < size.Height; ++r)
            for (int c = 0; c < size.Width; ++c)
                if (RuleTerrain(model_, cell + r * MapColumns + c) > 1)
                    return cell + r * MapColumns + c;
        // No cell of the block has terrain above 1, so the block's own first cell stands in the
        // text.
        return cell;
    }

    // A starport entry is judged by its unit type alone; it takes no part in the placement.
    void CheckStarport() {
        for (int i = 0; i < model_.Choam.Count(); ++i)
            ReportIf("starport entry " + std::to_string(i + 1),
                     OutsideList("unit type", UnitNames, model_.Choam[i].UnitType, "a unit type"));
    }

    // The three values are tested independently, so one team can get a line for each. Teams have
    // no cell here, and placed_ is left as it is.
    void CheckTeams() {
        for (int i = 0; i < model_.Teams.Count(); ++i) {
            const TeamEntry& t = model_.Teams[i];
            const std::string entry = "team " + std::to_string(i + 1);
            ReportIf(entry, OutsideList("house", HouseNames, t.House, "a house"));
            ReportIf(entry,
                     OutsideList("behaviour", TeamBehaviourNames, t.Behaviour, "a team behaviour"));
            ReportIf(entry, OutsideList("kind", TeamKindNames, t.Kind, "a team kind"));
        }
    }

    // The location is a number from a name list, not a map cell, so it is tested like the house
    // and the unit type and not with OnMap.
    void CheckReinforcements() {
        for (int i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            const std::string entry = "reinforcement " + std::to_string(i + 1);
            ReportIf(entry, OutsideList("house", HouseNames, r.House, "a house"));
            ReportIf(entry, OutsideList("unit type", UnitNames, r.UnitType, "a unit type"));
            ReportIf(entry, OutsideList("location", LocationNames, r.Location, "a location"));
        }
    }

    const ScenarioModel& model_;
    // The terrain and the objects judged so far; the rules look at nothing else.
    std::unique_ptr<ScenarioModel> placed_;
    // The terrain alone, to tell a refusal by terrain from one by another object.
    std::unique_ptr<ScenarioModel> bare_;
    std::vector<std::string> problems_;
};

}  // namespace

// The Checker refers to the caller's model and does not change it. It lives until Run has
// returned, and the texts, moved out of it, belong to the caller; an empty list means that no
// check found a problem.
std::vector<std::string> CheckScenario(const ScenarioModel& model) {
    return Checker(model).Run();
}

}  // namespace zarnith

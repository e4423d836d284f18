#include "editing/ScenarioCheck.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editing/Placement.h"
#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"

namespace zarnith {

namespace {

std::string Cell(int cell) {
    std::string text = "cell " + std::to_string(cell);
    if (OnMap(cell))
        text += " (column " + std::to_string(CellColumn(cell)) + ", row " +
                std::to_string(CellRow(cell)) + ")";
    return text;
}

// "owner 9 is not a house (0 to 5)", or nothing when the value has a name.
template <std::size_t N>
std::optional<std::string> OutsideList(std::string_view field, const std::string_view (&list)[N],
                                       long value, std::string_view what) {
    if (HasName(list, value))
        return std::nullopt;
    return std::string(field) + " " + std::to_string(value) + " is not " + std::string(what) +
           " (0 to " + std::to_string(N - 1) + ")";
}

class Checker {
public:
    Checker(const ScenarioModel& model, const CheckOptions& options)
        : model_(model), options_(options), placed_(ScenarioModel::Create()) {
        placed_->Terrain = model.Terrain;
    }

    Findings Run() {
        CheckSettings();
        CheckHouses();
        CheckGenericStructures();
        CheckStructures();
        CheckUnits();
        CheckCells(model_.SpiceFields, "spice field", true);
        CheckCells(model_.Blooms, "bloom", false);
        CheckStarport();
        CheckTeams();
        CheckReinforcements();
        return std::move(findings_);
    }

private:
    void Report(const std::string& entry, const std::string& problem,
                std::optional<int> cell = std::nullopt) {
        Finding finding;
        finding.Text = entry + ": " + problem;
        if (cell && OnMap(*cell))
            finding.Cell = cell;
        findings_.push_back(std::move(finding));
    }
    void ReportIf(const std::string& entry, const std::optional<std::string>& problem,
                  std::optional<int> cell = std::nullopt) {
        if (problem)
            Report(entry, *problem, cell);
    }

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

    bool FormatRules(ScenarioFormat format) const {
        return !options_.Format || *options_.Format == format;
    }

    void CheckHouses() {
        for (const FileFormat* format : AllFormats())
            if (const int humans = format->HumanCount(model_);
                humans != 1 && FormatRules(format->Id()))
                Report("houses", format->HumanProblem(humans));
    }

    // An object judged before, as "unit 2 (Trike)".
    std::string Described(const ObjectTag& tag) const {
        const std::string number = std::to_string(tag.Index + 1);
        switch (tag.Kind) {
            case ObjectKind::Unit:
                return "unit " + number + " (" +
                       NameOrNumber(UnitNames, placed_->Units[tag.Index].Type) + ")";
            case ObjectKind::Structure:
                return "building " + number + " (" +
                       NameOrNumber(StructureNames, placed_->Structures[tag.Index].Type) + ")";
            case ObjectKind::GenericStructure:
                return "slab/wall " + number + " (" +
                       NameOrNumber(StructureNames, placed_->GenericStructures[tag.Index].Type) +
                       ")";
            case ObjectKind::SpiceField:
            case ObjectKind::Bloom:
                break;
        }
        return tag.Text();
    }

    std::string UnitRefusal(int type, const PlacementRefusal& refusal) const {
        const std::string name = NameOrNumber(UnitNames, type);
        if (refusal.Blocker)
            return name + " is blocked by " + Described(*refusal.Blocker);
        return name + " cannot stand on terrain " +
               std::to_string(RuleTerrain(model_, refusal.Cell));
    }

    std::string StructureRefusal(int type, const PlacementRefusal& refusal) const {
        const Footprint size = StructureFootprint(type);
        const std::string footprint = NameOrNumber(StructureNames, type) + " (" +
                                      std::to_string(size.Width) + " x " +
                                      std::to_string(size.Height) + ")";
        switch (refusal.Why) {
            case PlacementRefusal::Reason::OffMap:
                return footprint + " runs off the map";
            case PlacementRefusal::Reason::Terrain:
                return footprint + " covers " + Cell(refusal.Cell) + " of terrain " +
                       std::to_string(RuleTerrain(model_, refusal.Cell)) + ", not 2";
            case PlacementRefusal::Reason::Occupied:
                break;
        }
        return footprint + " covers " + Cell(refusal.Cell) + ", which holds " +
               (refusal.Blocker ? Described(*refusal.Blocker) : std::string("another object"));
    }

    void CheckGenericStructures() {
        const auto& list = model_.GenericStructures;
        for (int i = 0; i < list.Count(); ++i) {
            const GenericStructureEntry g = list[i];
            const std::string entry =
                "slab/wall " + std::to_string(i + 1) + " at " + Cell(g.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, g.Owner, "a house"), g.Position);
            if (!IsGenericStructureType(g.Type))
                Report(entry,
                       "type " + std::to_string(g.Type) + " (" +
                           NameOrNumber(StructureNames, g.Type) +
                           ") is not a slab or wall type (0, 1 or 14)",
                       g.Position);
            else if (!OnMap(g.Position))
                Report(entry, "off the map", g.Position);
            else if (const auto refusal =
                         StructureVerdict(*placed_, occupancy_, g.Type, g.Position))
                Report(entry, StructureRefusal(g.Type, *refusal), g.Position);
            if (placed_->GenericStructures.Append(g))
                occupancy_.AddGenericStructure(placed_->GenericStructures.Count() - 1, g);
        }
    }

    void CheckStructures() {
        const auto& list = model_.Structures;
        for (int i = 0; i < list.Count(); ++i) {
            const StructureEntry s = list[i];
            const std::string entry =
                "building " + std::to_string(i + 1) + " at " + Cell(s.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, s.Owner, "a house"), s.Position);
            ReportIf(entry, HealthProblem(s.Health), s.Position);
            if (!HasName(StructureNames, s.Type))
                Report(entry, *OutsideList("type", StructureNames, s.Type, "a structure type"),
                       s.Position);
            else if (!OnMap(s.Position))
                Report(entry, "off the map", s.Position);
            else if (const auto refusal =
                         StructureVerdict(*placed_, occupancy_, s.Type, s.Position))
                Report(entry, StructureRefusal(s.Type, *refusal), s.Position);
            if (placed_->Structures.Append(s))
                occupancy_.AddStructure(placed_->Structures.Count() - 1, s);
        }
    }

    static std::optional<std::string> HealthProblem(int health) {
        if (health <= FullHealth)
            return std::nullopt;
        return "health " + std::to_string(health) + " is above full health (" +
               std::to_string(FullHealth) + ")";
    }

    void CheckUnits() {
        const auto& list = model_.Units;
        for (int i = 0; i < list.Count(); ++i) {
            const UnitEntry u = list[i];
            const std::string entry = "unit " + std::to_string(i + 1) + " at " + Cell(u.Position);
            ReportIf(entry, OutsideList("owner", HouseNames, u.Owner, "a house"), u.Position);
            ReportIf(entry, HealthProblem(u.Health), u.Position);
            if (u.Bearing > 255)
                Report(entry, "bearing " + std::to_string(u.Bearing) + " is outside 0 to 255",
                       u.Position);
            ReportIf(entry,
                     OutsideList("behaviour", UnitBehaviourNames, u.Behaviour, "a unit behaviour"),
                     u.Position);
            if (!HasName(UnitNames, u.Type))
                Report(entry, *OutsideList("type", UnitNames, u.Type, "a unit type"), u.Position);
            else if (!OnMap(u.Position))
                Report(entry, "off the map", u.Position);
            else if (const auto refusal = UnitVerdict(*placed_, occupancy_, u.Type, u.Position))
                Report(entry, UnitRefusal(u.Type, *refusal), u.Position);
            if (placed_->Units.Append(u))
                occupancy_.AddUnit(placed_->Units.Count() - 1, u);
        }
    }

    template <typename List>
    void CheckCells(const List& list, std::string_view what, bool field) {
        for (int i = 0; i < list.Count(); ++i) {
            const int cell = list[i].Position;
            const std::string entry =
                std::string(what) + " " + std::to_string(i + 1) + " at " + Cell(cell);
            if (!OnMap(cell)) {
                Report(entry, "off the map", cell);
                continue;
            }
            const auto refusal = SpiceVerdict(model_, cell, field);
            if (!refusal)
                continue;
            if (refusal->Why == PlacementRefusal::Reason::OffMap)
                Report(entry, "the 2 x 2 field runs off the map", cell);
            else
                Report(entry,
                       (field ? "the field covers " + Cell(refusal->Cell) + " of " : "") +
                           std::string("terrain ") +
                           std::to_string(RuleTerrain(model_, refusal->Cell)) + ", not 0 or 1",
                       cell);
        }
    }

    void CheckStarport() {
        for (int i = 0; i < model_.Choam.Count(); ++i)
            ReportIf("starport entry " + std::to_string(i + 1),
                     OutsideList("unit type", UnitNames, model_.Choam[i].UnitType, "a unit type"));
    }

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
    const CheckOptions& options_;
    // The terrain and the objects judged so far; the rules look at nothing else.
    std::unique_ptr<ScenarioModel> placed_;
    CellOccupancy occupancy_;  // where placed_'s objects stand
    Findings findings_;
};

}  // namespace

Findings CheckScenario(const ScenarioModel& model, const CheckOptions& options) {
    return Checker(model, options).Run();
}

Findings LeftOutFindings(const std::vector<SkippedRecord>& skipped, ScenarioFormat format) {
    const bool pc = FormatOf(format).PlacesAreLines();
    Findings findings;
    for (const SkippedRecord& record : skipped) {
        Finding finding;
        // A PC line is quoted as written; an Amiga record is named by its kind and tag.
        finding.Text =
            "left out " + (pc ? "\"" + record.Text + "\"" : record.Text) + ": " + record.Reason;
        if (pc)
            finding.Line = record.Where;
        else
            finding.Offset = record.Where;
        findings.push_back(std::move(finding));
    }
    return findings;
}

Findings CutFindings(const std::vector<SkippedRecord>& cut) {
    Findings findings;
    for (const SkippedRecord& record : cut) {
        Finding finding;
        finding.Text = "cut \"" + record.Text + "\": " + record.Reason;
        finding.Line = record.Where;
        findings.push_back(std::move(finding));
    }
    return findings;
}

Findings EditorFindings(const ScenarioModel& model, const Findings& leftOut,
                        const CheckOptions& options) {
    Findings findings = leftOut;
    Findings now = CheckScenario(model, options);
    findings.insert(findings.end(), std::make_move_iterator(now.begin()),
                    std::make_move_iterator(now.end()));
    return findings;
}

}  // namespace zarnith

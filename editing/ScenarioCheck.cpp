/*
 * Judges a scenario entry by entry and words each problem as a Finding. Checker::Run goes through
 * the settings, houses and lists in a fixed order, because slabs, buildings and units are judged
 * against placed_, a second model that fills up as the run goes on, and occupancy_, which tells
 * where its objects stand. The checks word their problems through Report, which also hands over
 * full blocks when a callback was given. The free functions at the end run a Checker, turn a
 * load's skipped or cut records into findings, or join the two.
 */
#include "editing/ScenarioCheck.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editing/Placement.h"
#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/Concat.h"
#include "model/Vocabulary.h"

namespace zarnith {

namespace {

// "cell 130 (column 2, row 2)"; a cell off the map has no column or row.
void AppendCell(std::string& to, int cell) {
    Append(to, "cell ", cell);
    if (OnMap(cell))
        Append(to, " (column ", CellColumn(cell), ", row ", CellRow(cell), ')');
}

std::string Cell(int cell) {
    std::string text;
    AppendCell(text, cell);
    return text;
}

// What a finding is about, as its sentence begins: "settings", "team 2",
// "unit 3 at cell 130 (column 2, row 2)". The words are put together only
// for an entry that has something to report.
struct Entry {
    std::string_view What;
    std::optional<int> Number{};  // within its list, from 1
    std::optional<int> At{};      // the cell an object stands on
};

// "owner 9 is not a house (0 to 5)", or nothing when the value has a name.
template <std::size_t N>
std::optional<std::string> OutsideList(std::string_view field, const std::string_view (&list)[N],
                                       long value, std::string_view what) {
    // The result is empty exactly when HasName accepts the value, which lets callers that have
    // already seen HasName fail dereference it directly.
    if (HasName(list, value))
        return std::nullopt;
    return Concat(field, ' ', value, " is not ", what, " (0 to ", N - 1, ')');
}

// Made for a single Run: the findings are moved out at the end, and placed_ and occupancy_ keep
// what was added. The model, the options and the callback are held by reference or pointer, so
// they must outlive the object.
class Checker {
public:
    // With `block`, the findings are handed to it in blocks as they are
    // made, and Run returns the last block.
    Checker(const ScenarioModel& model, const CheckOptions& options,
            const FindingsBlock* block = nullptr)
        : model_(model), options_(options), block_(block), placed_(ScenarioModel::Create()) {
        // Only the terrain is taken over at the start. The objects follow one at a time, so that
        // each is judged before it is itself in the way.
        placed_->Terrain = model.Terrain;
    }

    // CheckGenericStructures, CheckStructures and CheckUnits must keep this order, since each adds
    // its objects to placed_ for the next. The other checks leave placed_ alone.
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
    // The finding about an object carries the cell it stands on.
    void Report(const Entry& entry, std::string_view problem) {
        // A full block leaves only when one more finding arrives, so the last block, even a full
        // one, stays for Run to return. With 4096 findings the callback is not called from here;
        // with 4097 it gets 4096 and Run returns 1.
        if (block_ && findings_.size() == FindingsBlockSize) {
            (*block_)(std::move(findings_));
            // A moved-from vector has no guaranteed content, so it is set to empty before the next
            // finding goes in.
            findings_ = {};
        }
        // The storage went away with the last block, so each new block reserves its full size
        // once. Without a callback the list simply grows as needed.
        if (block_ && findings_.empty())
            findings_.reserve(FindingsBlockSize);
        // The reference holds only until the next emplace_back, so the finding is completed within
        // this call.
        Finding& finding = findings_.emplace_back();
        std::string& text = finding.Text;
        text.reserve(entry.What.size() + 40 + problem.size());
        text += entry.What;
        if (entry.Number)
            Append(text, ' ', *entry.Number);
        // A cell off the map is still named by its number in the text, but finding.Cell stays
        // empty, so a Cell that is set always lies on the map.
        if (entry.At) {
            text += " at ";
            AppendCell(text, *entry.At);
            if (OnMap(*entry.At))
                finding.Cell = entry.At;
        }
        Append(text, ": ", problem);
    }
    void ReportIf(const Entry& entry, const std::optional<std::string>& problem) {
        if (problem)
            Report(entry, *problem);
    }

    void CheckSettings() {
        const BasicSettings& b = model_.Basic;
        const Entry settings{"settings"};
        ReportIf(settings, OutsideList("LosePicture", PictureNames, b.LosePicture, "a picture"));
        ReportIf(settings, OutsideList("WinPicture", PictureNames, b.WinPicture, "a picture"));
        ReportIf(settings, OutsideList("BriefPicture", PictureNames, b.BriefPicture, "a picture"));
        ReportIf(settings, OutsideList("MapScale", MapScaleNames, b.MapScale, "a map scale"));
        if (!OnMap(b.CursorPos))
            Report(settings, Concat("CursorPos ", b.CursorPos, " is off the map"));
        if (!OnMap(b.TacticalPos))
            Report(settings, Concat("TacticalPos ", b.TacticalPos, " is off the map"));
    }

    // An empty Format option lets the rules of each format apply.
    bool FormatRules(ScenarioFormat format) const {
        return !options_.Format || *options_.Format == format;
    }

    void CheckHouses() {
        // Each format counts the human houses its own way and words its own complaint, so one
        // scenario can get a finding from more than one format here.
        for (const FileFormat* format : AllFormats())
            if (const int humans = format->HumanCount(model_);
                humans != 1 && FormatRules(format->Id()))
                Report({"houses"}, format->HumanProblem(humans));
    }

    // An object judged before, as "unit 2 (Trike)".
    std::string Described(const ObjectTag& tag) const {
        // The tag's index counts from 0 within placed_. It matches the numbering of the model's
        // own list because faulty entries are appended too; if they were left out, "unit 3" could
        // name the wrong unit.
        const int number = tag.Index + 1;
        switch (tag.Kind) {
            case ObjectKind::Unit:
                return Concat("unit ", number, " (",
                              NameOrNumber(UnitNames, placed_->Units[tag.Index].Type), ')');
            case ObjectKind::Structure:
                return Concat("building ", number, " (",
                              NameOrNumber(StructureNames, placed_->Structures[tag.Index].Type),
                              ')');
            case ObjectKind::GenericStructure:
                return Concat(
                    "slab/wall ", number, " (",
                    NameOrNumber(StructureNames, placed_->GenericStructures[tag.Index].Type), ')');
            // These kinds are never added to occupancy_ by this class, so they have no wording of
            // their own here and fall back to the tag's text.
            case ObjectKind::SpiceField:
            case ObjectKind::Bloom:
                break;
        }
        return tag.Text();
    }

    // A blocker takes precedence; a refusal without one is worded as a terrain problem. The reason
    // field is not looked at, since CheckUnits has dealt with positions off the map before it asks
    // for a verdict.
    std::string UnitRefusal(int type, const PlacementRefusal& refusal) const {
        const std::string name = NameOrNumber(UnitNames, type);
        if (refusal.Blocker)
            return Concat(name, " is blocked by ", Described(*refusal.Blocker));
        return Concat(name, " cannot stand on terrain ", RuleTerrain(model_, refusal.Cell));
    }

    std::string StructureRefusal(int type, const PlacementRefusal& refusal) const {
        const Footprint size = StructureFootprint(type);
        // Built up in parts: the type's name and size come first, then either "runs off the map"
        // or the refused cell with its cause, as in "(2 x 2) covers cell 130 (column 2, row 2) of
        // terrain 5, not 2".
        std::string text =
            Concat(NameOrNumber(StructureNames, type), " (", size.Width, " x ", size.Height, ')');
        if (refusal.Why == PlacementRefusal::Reason::OffMap) {
            text += " runs off the map";
            return text;
        }
        // The cell named is the one that was refused, which need not be the building's own
        // position.
        text += " covers ";
        AppendCell(text, refusal.Cell);
        if (refusal.Why == PlacementRefusal::Reason::Terrain)
            Append(text, " of terrain ", RuleTerrain(model_, refusal.Cell), ", not 2");
        else
            Append(text, ", which holds ",
                   refusal.Blocker ? Described(*refusal.Blocker) : std::string("another object"));
        return text;
    }

    void CheckGenericStructures() {
        const auto& list = model_.GenericStructures;
        for (int i = 0; i < list.Count(); ++i) {
            const GenericStructureEntry g = list[i];
            const Entry entry{"slab/wall", i + 1, g.Position};
            ReportIf(entry, OutsideList("owner", HouseNames, g.Owner, "a house"));
            // The chain yields at most one finding: the type is tested first, then the position,
            // and only an entry that passes both gets a placement verdict. The owner is tested
            // apart from it, so a bad owner can be reported as well.
            if (!IsGenericStructureType(g.Type))
                Report(entry, Concat("type ", g.Type, " (", NameOrNumber(StructureNames, g.Type),
                                     ") is not a slab or wall type (0, 1 or 14)"));
            else if (!OnMap(g.Position))
                Report(entry, "off the map");
            else if (const auto refusal =
                         StructureVerdict(*placed_, occupancy_, g.Type, g.Position))
                Report(entry, StructureRefusal(g.Type, *refusal));
            // Entries with findings are added too, so that later objects are judged against them
            // and the numbering stays in step. The occupancy index is the entry's place in
            // placed_, hence Count() - 1 after the append, and nothing is registered when Append
            // refuses.
            if (placed_->GenericStructures.Append(g))
                occupancy_.AddGenericStructure(placed_->GenericStructures.Count() - 1, g);
        }
    }

    void CheckStructures() {
        const auto& list = model_.Structures;
        for (int i = 0; i < list.Count(); ++i) {
            const StructureEntry s = list[i];
            const Entry entry{"building", i + 1, s.Position};
            ReportIf(entry, OutsideList("owner", HouseNames, s.Owner, "a house"));
            ReportIf(entry, HealthProblem(s.Health));
            // Dereferencing is sound because OutsideList makes the same HasName test on the same
            // list and value, which has just failed.
            if (!HasName(StructureNames, s.Type))
                Report(entry, *OutsideList("type", StructureNames, s.Type, "a structure type"));
            else if (!OnMap(s.Position))
                Report(entry, "off the map");
            else if (const auto refusal =
                         StructureVerdict(*placed_, occupancy_, s.Type, s.Position))
                Report(entry, StructureRefusal(s.Type, *refusal));
            // Added after its own verdict, or the building would be found blocked by itself.
            if (placed_->Structures.Append(s))
                occupancy_.AddStructure(placed_->Structures.Count() - 1, s);
        }
    }

    // Full health itself passes; only a value above it is a problem. Buildings and units share
    // this limit.
    static std::optional<std::string> HealthProblem(int health) {
        if (health <= FullHealth)
            return std::nullopt;
        return Concat("health ", health, " is above full health (", FullHealth, ')');
    }

    void CheckUnits() {
        const auto& list = model_.Units;
        for (int i = 0; i < list.Count(); ++i) {
            const UnitEntry u = list[i];
            const Entry entry{"unit", i + 1, u.Position};
            ReportIf(entry, OutsideList("owner", HouseNames, u.Owner, "a house"));
            ReportIf(entry, HealthProblem(u.Health));
            // Bearing 255 is the last one accepted; 256 is reported.
            if (u.Bearing > 255)
                Report(entry, Concat("bearing ", u.Bearing, " is outside 0 to 255"));
            ReportIf(entry,
                     OutsideList("behaviour", UnitBehaviourNames, u.Behaviour, "a unit behaviour"));
            if (!HasName(UnitNames, u.Type))
                Report(entry, *OutsideList("type", UnitNames, u.Type, "a unit type"));
            else if (!OnMap(u.Position))
                Report(entry, "off the map");
            else if (const auto refusal = UnitVerdict(*placed_, occupancy_, u.Type, u.Position))
                Report(entry, UnitRefusal(u.Type, *refusal));
            // From here on a later unit is judged against this one too, so of two units that clash
            // the second carries the finding.
            if (placed_->Units.Append(u))
                occupancy_.AddUnit(placed_->Units.Count() - 1, u);
        }
    }

    // Serves spice fields and blooms, whose lists may differ in type but both give a Position.
    // With `field` true the verdict and the wording are for a 2 x 2 area, otherwise for a single
    // cell.
    template <typename List>
    void CheckCells(const List& list, std::string_view what, bool field) {
        for (int i = 0; i < list.Count(); ++i) {
            const int cell = list[i].Position;
            const Entry entry{what, i + 1, cell};
            // SpiceVerdict is asked only about cells on the map.
            if (!OnMap(cell)) {
                Report(entry, "off the map");
                continue;
            }
            // Judged against the whole model, not placed_, and without occupancy_; the entry is
            // not added to either afterwards.
            const auto refusal = SpiceVerdict(model_, cell, field);
            if (!refusal)
                continue;
            // The position itself is on the map by now, so OffMap can only mean that the rest of
            // the field crosses the edge. A terrain refusal for a field at cell 130 may read "the
            // field covers cell 131 (column 3, row 2) of terrain 5, not 0 or 1"; a bloom's begins
            // at "terrain".
            if (refusal->Why == PlacementRefusal::Reason::OffMap)
                Report(entry, "the 2 x 2 field runs off the map");
            else
                Report(entry,
                       Concat(field ? "the field covers " + Cell(refusal->Cell) + " of "
                                    : std::string(),
                              "terrain ", RuleTerrain(model_, refusal->Cell), ", not 0 or 1"));
        }
    }

    // Starport entries, like teams and reinforcements, stand on no cell, so their findings carry
    // only the number within the list.
    void CheckStarport() {
        for (int i = 0; i < model_.Choam.Count(); ++i)
            ReportIf({"starport entry", i + 1},
                     OutsideList("unit type", UnitNames, model_.Choam[i].UnitType, "a unit type"));
    }

    void CheckTeams() {
        for (int i = 0; i < model_.Teams.Count(); ++i) {
            const TeamEntry& t = model_.Teams[i];
            const Entry entry{"team", i + 1};
            // The three tests are independent, so one team can get up to three findings.
            ReportIf(entry, OutsideList("house", HouseNames, t.House, "a house"));
            ReportIf(entry,
                     OutsideList("behaviour", TeamBehaviourNames, t.Behaviour, "a team behaviour"));
            ReportIf(entry, OutsideList("kind", TeamKindNames, t.Kind, "a team kind"));
        }
    }

    void CheckReinforcements() {
        for (int i = 0; i < model_.Reinforcements.Count(); ++i) {
            const ReinforcementEntry& r = model_.Reinforcements[i];
            const Entry entry{"reinforcement", i + 1};
            ReportIf(entry, OutsideList("house", HouseNames, r.House, "a house"));
            ReportIf(entry, OutsideList("unit type", UnitNames, r.UnitType, "a unit type"));
            ReportIf(entry, OutsideList("location", LocationNames, r.Location, "a location"));
        }
    }

    const ScenarioModel& model_;
    const CheckOptions& options_;
    const FindingsBlock* block_;
    // The terrain and the objects judged so far; the rules look at nothing else.
    std::unique_ptr<ScenarioModel> placed_;
    // The indexes stored here refer to placed_'s lists, so the two must be added to together.
    CellOccupancy occupancy_;  // where placed_'s objects stand
    Findings findings_;
};

}  // namespace

Findings CheckScenario(const ScenarioModel& model, const CheckOptions& options) {
    return Checker(model, options).Run();
}

void CheckScenarioInBlocks(const ScenarioModel& model, const CheckOptions& options,
                           const FindingsBlock& block) {
    // Run returns what Report has not yet handed over. A scenario without problems gives an empty
    // list, and then the callback is not called at all.
    if (Findings last = Checker(model, options, &block).Run(); !last.empty())
        block(std::move(last));
}

Findings LeftOutFindings(const std::vector<SkippedRecord>& skipped, ScenarioFormat format) {
    // Decides how Where is to be read for the whole list: as a line number, or as a byte offset.
    const bool pc = FormatOf(format).PlacesAreLines();
    Findings findings;
    for (const SkippedRecord& record : skipped) {
        Finding finding;
        // A PC line is quoted as written; an Amiga record is named by its kind and tag.
        finding.Text =
            "left out " + (pc ? "\"" + record.Text + "\"" : record.Text) + ": " + record.Reason;
        // Just one of Line and Offset is set, so the other stays as Finding initialises it.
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
        // Where is taken as a line number without asking for the format, so the records must come
        // from a PC load.
        finding.Line = record.Where;
        findings.push_back(std::move(finding));
    }
    return findings;
}

Findings EditorFindings(const ScenarioModel& model, const Findings& leftOut,
                        const CheckOptions& options) {
    // Copied, since the caller keeps its list for the next check; the new findings are then moved
    // in behind it, which spares copying their texts.
    Findings findings = leftOut;
    Findings now = CheckScenario(model, options);
    findings.insert(findings.end(), std::make_move_iterator(now.begin()),
                    std::make_move_iterator(now.end()));
    return findings;
}

}  // namespace zarnith

/*
 * Finds out what a save in another format would lose by trying it in memory. ConversionLosses
 * writes the model with the target format, reads the bytes back into a fresh start-up model and
 * compares the two, so it needs no table of each format's limits. Differences gathers the
 * differing fields of one record into a sentence, and LossList applies that to whole lists and
 * caps the output. The sentences come in a fixed order: scenario number, seed, basic settings,
 * houses, then the lists.
 */
#include "formats/ConversionLoss.h"

#include <algorithm>
#include <optional>

#include "formats/AmigaScenario.h"
#include "model/StartUpModel.h"
#include "model/Vocabulary.h"

namespace zarnith {

namespace {

// A value as the user knows it: its name where it stands for one.
std::string Shown(long value, std::optional<NameList> names) {
    // Without a name list the value is shown as a plain number, as for health or positions.
    return names ? NameOrNumber(*names, value) : std::to_string(value);
}

// The differing fields of one record, said as "its kind Wheeled reads back as
// Winged" and joined into one sentence about the record.
class Differences {
public:
    // Returns itself so that calls can be chained. The order of the calls is the order of the
    // clauses, and both values are widened to long so that fields of different widths share one
    // comparison.
    Differences& Field(std::string_view what, long written, long read,
                       std::optional<NameList> names = std::nullopt) {
        if (written != read)
            clauses_.push_back(std::string(what) + " " + Shown(written, names) + " reads back as " +
                               Shown(read, names));
        return *this;
    }
    bool Any() const { return !clauses_.empty(); }
    // "Team 3's kind Wheeled reads back as Winged, and its minimum 2 as 3."
    std::string Sentence(const std::string& owner) const {
        // Needs at least one clause, since front() on an empty vector is undefined; callers ask
        // Any() first.
        std::string text = owner + "'s " + clauses_.front();
        for (std::size_t i = 1; i < clauses_.size(); ++i)
            text += (i + 1 == clauses_.size() ? ", and its " : ", its ") + clauses_[i];
        return text + ".";
    }

private:
    std::vector<std::string> clauses_;
};

// Keeps a reference to the caller's vector, which must outlive it, and appends behind the
// sentences already there.
class LossList {
public:
    explicit LossList(std::vector<std::string>& out) : out_(out) {}

    // One sentence per differing entry of a list, up to LossesListedPerList,
    // then the rest counted; a list that reads back shorter or longer says so.
    template <typename List, typename Compare>
    void Entries(const List& written, const List& read, std::string_view entry,
                 std::string_view entries, Compare compare) {
        // Entries are paired by index, not matched by content. If the third of five is dropped on
        // reading, written 3 and 4 are compared with what were 4 and 5, so both may be listed as
        // different, while written 5 is left to the count sentence below.
        const std::size_t common = std::min<std::size_t>(written.Count(), read.Count());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < common; ++i) {
            Differences d;
            compare(written[i], read[i], d);
            if (!d.Any())
                continue;
            // Counting goes on past the limit so that the rest can be summed up: with a limit of 5
            // and 8 differing entries, five sentences and "...and 3 more" come out.
            if (++differing <= LossesListedPerList)
                out_.push_back(d.Sentence(std::string(entry) + " " + std::to_string(i + 1)));
        }
        if (differing > LossesListedPerList)
            out_.push_back("...and " + std::to_string(differing - LossesListedPerList) + " more " +
                           std::string(entries) + " read back different.");
        if (written.Count() != read.Count())
            out_.push_back("The scenario has " + std::to_string(written.Count()) + " " +
                           std::string(entries) + "; the file reads back with " +
                           std::to_string(read.Count()) + ".");
    }

private:
    std::vector<std::string>& out_;
};

// Used for both the written and the read settings, so the two halves of a house sentence line up.
std::string HouseSummary(const HouseSettings& h) {
    return NameOrNumber(Names(BrainNames), h.Brain) + ", quota " + std::to_string(h.Quota) +
           ", credits " + std::to_string(h.Credits) + ", unit limit " + std::to_string(h.MaxUnit);
}

}  // namespace

std::vector<std::string> ConversionLosses(const ScenarioModel& model,
                                          std::string_view scenarioNumber, const FileFormat& to) {
    const std::string formatName = "the " + std::string(to.Title()) + " format";
    const std::string bytes = to.Write(model, scenarioNumber);
    // Whatever the reader does not set keeps its start-up value, and that value is what the
    // sentences report as read back.
    const auto read = StartUpModel();
    // Starts as the start-up number, so a reader that sets none leaves this one to be compared and
    // shown.
    std::string number(StartUpScenarioNumber);
    const LoadReport report = to.Read(bytes, *read, number);
    std::vector<std::string> losses;
    // A failed read may leave the model partly changed, and comparing it would list differences
    // that are not conversion losses. The failure is therefore the only sentence returned.
    if (!report.Ok()) {
        losses.push_back("The written file cannot be read back" +
                         (report.Error.empty() ? std::string(".") : ": " + report.Error + "."));
        return losses;
    }

    // The reason is added only when the format has no place for a number; otherwise the sentence
    // just gives both numbers.
    if (number != scenarioNumber)
        losses.push_back("The scenario number " + std::string(scenarioNumber) + " is not kept" +
                         (to.HoldsScenarioNumber() ? std::string()
                                                   : ": " + formatName + " has no place for it") +
                         "; it reads back as " + number + ".");
    if (model.Seed != read->Seed)
        losses.push_back("The seed " + std::to_string(model.Seed) + " reads back as " +
                         std::to_string(read->Seed) + ".");

    const BasicSettings& a = model.Basic;
    const BasicSettings& b = read->Basic;
    // All the basic settings share one record, so they give at most one sentence however many of
    // them differ.
    Differences basic;
    basic.Field("lose picture", a.LosePicture, b.LosePicture, Names(PictureNames))
        .Field("win picture", a.WinPicture, b.WinPicture, Names(PictureNames))
        .Field("briefing picture", a.BriefPicture, b.BriefPicture, Names(PictureNames))
        .Field("time limit", a.TimeOut, b.TimeOut)
        .Field("map scale", a.MapScale, b.MapScale, Names(MapScaleNames))
        .Field("cursor position", a.CursorPos, b.CursorPos)
        .Field("view position", a.TacticalPos, b.TacticalPos)
        .Field("win conditions", a.WinFlags, b.WinFlags)
        .Field("lose conditions", a.LoseFlags, b.LoseFlags);
    if (basic.Any())
        losses.push_back(basic.Sentence("The scenario"));

    // Runs over all the houses, including those the format leaves out. Such a house is reported
    // only if its settings differ from the start-up model's, because only then does the user lose
    // something.
    for (int h = 0; h < HouseCount; ++h) {
        const HouseSettings& written = model.Houses[h];
        const HouseSettings& back = read->Houses[h];
        if (written.Brain == back.Brain && written.Quota == back.Quota &&
            written.Credits == back.Credits && written.MaxUnit == back.MaxUnit)
            continue;
        // Takes the held houses to be the first ones: with 4 held, indexes 4 and 5 count as not
        // stored. A held house that still differs is reported without this reason.
        const bool notStored = h >= to.HousesHeld();
        losses.push_back(
            std::string(HouseSettingsNames[h]) + "'s house settings (" + HouseSummary(written) +
            ") are not kept" +
            (notStored ? ": " + formatName + " holds only " + to.HeldHouses() : std::string()) +
            "; they read back as " + HouseSummary(back) + ".");
    }

    LossList lists(losses);
    const NameList houses = Names(HouseNames);
    const NameList units = Names(UnitNames);
    const NameList structures = Names(StructureNames);
    // The lambdas may capture the name lists by reference because Entries calls them before it
    // returns.
    lists.Entries(model.Units, read->Units, "Unit", "units",
                  [&](const UnitEntry& x, const UnitEntry& y, Differences& d) {
                      d.Field("owner", x.Owner, y.Owner, houses)
                          .Field("type", x.Type, y.Type, units)
                          .Field("health", x.Health, y.Health)
                          .Field("position", x.Position, y.Position)
                          .Field("bearing", x.Bearing, y.Bearing)
                          .Field("behaviour", x.Behaviour, y.Behaviour, Names(UnitBehaviourNames));
                  });
    lists.Entries(
        model.GenericStructures, read->GenericStructures, "Slab or wall", "slabs and walls",
        [&](const GenericStructureEntry& x, const GenericStructureEntry& y, Differences& d) {
            d.Field("position", x.Position, y.Position)
                .Field("owner", x.Owner, y.Owner, houses)
                .Field("type", x.Type, y.Type, structures);
        });
    lists.Entries(model.Structures, read->Structures, "Building", "buildings",
                  [&](const StructureEntry& x, const StructureEntry& y, Differences& d) {
                      d.Field("owner", x.Owner, y.Owner, houses)
                          .Field("type", x.Type, y.Type, structures)
                          .Field("health", x.Health, y.Health)
                          .Field("position", x.Position, y.Position);
                  });
    // Cells have nothing but a position, so the same cells in another order also count as
    // different.
    lists.Entries(model.SpiceFields, read->SpiceFields, "Spice field", "spice fields",
                  [](const CellEntry& x, const CellEntry& y, Differences& d) {
                      d.Field("position", x.Position, y.Position);
                  });
    lists.Entries(model.Blooms, read->Blooms, "Bloom", "blooms",
                  [](const CellEntry& x, const CellEntry& y, Differences& d) {
                      d.Field("position", x.Position, y.Position);
                  });
    lists.Entries(
        model.Choam, read->Choam, "Starport entry", "starport entries",
        [&](const ChoamEntry& x, const ChoamEntry& y, Differences& d) {
            d.Field("unit", x.UnitType, y.UnitType, units).Field("amount", x.Amount, y.Amount);
        });
    // Formats that keep only first letters show up here: Wheeled and Winged give the same Amiga
    // file, so at least one of them must read back as something else.
    lists.Entries(model.Teams, read->Teams, "Team", "teams",
                  [&](const TeamEntry& x, const TeamEntry& y, Differences& d) {
                      d.Field("house", x.House, y.House, houses)
                          .Field("behaviour", x.Behaviour, y.Behaviour, Names(TeamBehaviourNames))
                          .Field("kind", x.Kind, y.Kind, Names(TeamKindNames))
                          .Field("minimum", x.Min, y.Min)
                          .Field("maximum", x.Max, y.Max);
                  });
    // Repeat is compared as a number, not as on or off. The Amiga writer stores 1 and 2 as the
    // same mark, so they cannot both read back unchanged.
    lists.Entries(model.Reinforcements, read->Reinforcements, "Reinforcement", "reinforcements",
                  [&](const ReinforcementEntry& x, const ReinforcementEntry& y, Differences& d) {
                      d.Field("house", x.House, y.House, houses)
                          .Field("unit", x.UnitType, y.UnitType, units)
                          .Field("location", x.Location, y.Location, Names(LocationNames))
                          .Field("time", x.Time, y.Time)
                          .Field("repeat", x.Repeat, y.Repeat);
                  });
    // An empty result means that the file was read back and no compared value differed.
    return losses;
}

}  // namespace zarnith

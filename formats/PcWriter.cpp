/*
 * Turns a scenario model into the text of a PC file by appending everything to a single string.
 * CheckPcValues goes first and stops at the first value without a name in its list;
 * WritePcScenario then walks the model section by section and does not test the values again. The
 * Append...Value functions produce only the part after the equals sign, while the key and the line
 * end are added around them, so a save that edits a loaded file can reuse them. Nothing here
 * changes the model or opens a file.
 */
#include <charconv>

#include "formats/PcKeys.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

namespace {

// The line ends are already complete in the returned string. A stream opened in text mode on
// Windows would turn them into CR CR LF, so the string has to be stored as binary.
constexpr std::string_view Eol = "\r\n";

void AppendNumber(std::string& out, long long value) {
    // The longest long long, the minimum with its sign, takes 20 characters, so the conversion
    // cannot run out of room and its error code needs no test. to_chars adds no NUL and ignores
    // the locale, so no digit grouping can get into the file.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The item's text; the number itself should a value ever lie outside the list
// (the save refuses such models before it writes, so this is only a guard).
void AppendName(std::string& out, NameList list, long index) {
    // A unit type of 40, which lies outside its list, would come out as the digits 40.
    if (const auto name = NameAt(list, index))
        out.append(*name);
    else
        AppendNumber(out, index);
}

// "ID" keys carry at least three digits.
void AppendId(std::string& out, long n) {
    out.append(pc::PrefixId);
    out.append(ZeroPadded(static_cast<std::int32_t>(n), 2));
}

template <typename List>
void AppendCellLine(std::string& out, std::string_view key, const List& list) {
    // An empty list gives no line at all, not a key with nothing after the equals sign.
    if (list.Empty())
        return;
    out.append(key);
    out.push_back('=');
    // The positions are read as one column through a plain pointer, valid for Count() cells. Cells
    // 5 and 70 come out as "5,70", since the comma goes before each cell but the first.
    const std::uint16_t* cells = list.Column(&CellEntry::Position);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendNumber(out, cells[i]);
    }
    out.append(Eol);
}

// The first value outside its list, described for the user.
class ValueCheck {
public:
    // True while nothing has been found; records the first finding.
    bool Named(NameList list, long value, std::string_view what, std::string_view listName) {
        // Once a message is stored, each later call returns false without looking at its value, so
        // the first finding is never overwritten.
        if (!message_.empty() || NameAt(list, value))
            return message_.empty();
        message_ = "Cannot save in PC format: " + std::string(what) + " is " +
                   std::to_string(value) + ", which is not in the list of " +
                   std::string(listName) + ".";
        return false;
    }
    const std::string& Message() const { return message_; }

private:
    // Empty means that nothing has been found yet; there is no separate flag.
    std::string message_;
};

// Counts entries from 1 for the user: index 0 of the units gives "the owner of unit 1". For teams,
// units, buildings and reinforcements this matches the number in the key WritePcScenario writes.
// Slabs are keyed by position and starport entries by name, so there it is only the place in the
// list.
std::string Of(std::string_view field, std::string_view entry, std::size_t i) {
    return "the " + std::string(field) + " of " + std::string(entry) + " " + std::to_string(i + 1);
}

}  // namespace

// Gives other source files the same digits as the writer, whose own helper is local to this one.
void AppendNumberText(std::string& out, long long value) {
    AppendNumber(out, value);
}

// Three names and two numbers, with no blanks around the commas. Min and Max go out as they are;
// neither their order nor their range is tested.
void AppendTeamValue(std::string& out, const TeamEntry& t) {
    AppendName(out, Names(HouseNames), t.House);
    out.push_back(',');
    AppendName(out, Names(TeamBehaviourNames), t.Behaviour);
    out.push_back(',');
    AppendName(out, Names(TeamKindNames), t.Kind);
    out.push_back(',');
    AppendNumber(out, t.Min);
    out.push_back(',');
    AppendNumber(out, t.Max);
}

// Position and bearing stand between the type and the behaviour, so the names are not all
// together. The fields have no labels in the file, and only their order tells them apart.
void AppendUnitValue(std::string& out, const UnitEntry& u) {
    AppendName(out, Names(HouseNames), u.Owner);
    out.push_back(',');
    AppendName(out, Names(UnitNames), u.Type);
    out.push_back(',');
    AppendNumber(out, u.Health);
    out.push_back(',');
    AppendNumber(out, u.Position);
    out.push_back(',');
    AppendNumber(out, u.Bearing);
    out.push_back(',');
    AppendName(out, Names(UnitBehaviourNames), u.Behaviour);
}

// The position is missing here because it is part of the key, which the caller writes.
void AppendGenericValue(std::string& out, const GenericStructureEntry& g) {
    AppendName(out, Names(HouseNames), g.Owner);
    out.push_back(',');
    AppendName(out, Names(StructureNames), g.Type);
}

// Unlike a slab, a building carries its position in the value, as its key holds only a running
// number.
void AppendStructureValue(std::string& out, const StructureEntry& s) {
    AppendName(out, Names(HouseNames), s.Owner);
    out.push_back(',');
    AppendName(out, Names(StructureNames), s.Type);
    out.push_back(',');
    AppendNumber(out, s.Health);
    out.push_back(',');
    AppendNumber(out, s.Position);
}

void AppendReinforcementValue(std::string& out, const ReinforcementEntry& r) {
    AppendName(out, Names(HouseNames), r.House);
    out.push_back(',');
    AppendName(out, Names(UnitNames), r.UnitType);
    out.push_back(',');
    AppendName(out, Names(LocationNames), r.Location);
    out.push_back(',');
    AppendNumber(out, r.Time);
    // The plus sign follows the time directly, so a time of 7 ends in "7+". Only a Repeat of
    // exactly 1 adds it.
    if (r.Repeat == 1)
        out.push_back('+');
}

void AppendNameText(std::string& out, NameList list, long index) {
    AppendName(out, list, index);
}

// CheckPcValues does not look at this count, so a caller that needs exactly one human house has to
// ask for it separately.
int PcHumanCount(const ScenarioModel& model) {
    int sum = 0;
    for (const HouseSettings& house : model.Houses)
        sum += house.Brain == BrainHuman ? 1 : 0;
    return sum;
}

// Covers just the values that are written as names; plain numbers such as health, credits or
// positions are not tested. The sections are checked in the order they are written, so with
// several bad values the user hears of the one that comes first.
Result<> CheckPcValues(const ScenarioModel& model) {
    ValueCheck check;
    const NameList houses = Names(HouseNames);
    const NameList units = Names(UnitNames);
    const NameList structures = Names(StructureNames);
    const NameList pictures = Names(PictureNames);

    if (!check.Named(pictures, model.Basic.LosePicture, "the lose picture", "pictures") ||
        !check.Named(pictures, model.Basic.WinPicture, "the win picture", "pictures") ||
        !check.Named(pictures, model.Basic.BriefPicture, "the briefing picture", "pictures"))
        return Failure{check.Message()};
    // Every house is tested, even one whose section will be left out of the file.
    for (std::size_t h = 0; h < model.Houses.size(); ++h)
        if (!check.Named(Names(BrainNames), model.Houses[h].Brain,
                         "the brain of " + std::string(HouseSettingsNames[h]), "brains"))
            return Failure{check.Message()};
    for (std::size_t i = 0; i < static_cast<std::size_t>(model.Choam.Count()); ++i)
        if (!check.Named(units, model.Choam[i].UnitType, Of("unit type", "starport entry", i),
                         "unit types"))
            return Failure{check.Message()};
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        if (!check.Named(houses, t.House, Of("house", "team", i), "houses") ||
            !check.Named(Names(TeamBehaviourNames), t.Behaviour, Of("behaviour", "team", i),
                         "team behaviours") ||
            !check.Named(Names(TeamKindNames), t.Kind, Of("kind", "team", i), "team kinds"))
            return Failure{check.Message()};
    }
    for (std::size_t i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        if (!check.Named(houses, u.Owner, Of("owner", "unit", i), "houses") ||
            !check.Named(units, u.Type, Of("type", "unit", i), "unit types") ||
            !check.Named(Names(UnitBehaviourNames), u.Behaviour, Of("behaviour", "unit", i),
                         "unit behaviours"))
            return Failure{check.Message()};
    }
    for (std::size_t i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        if (!check.Named(houses, g.Owner, Of("owner", "slab or wall", i), "houses") ||
            !check.Named(structures, g.Type, Of("type", "slab or wall", i), "structure types"))
            return Failure{check.Message()};
    }
    for (std::size_t i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        if (!check.Named(houses, s.Owner, Of("owner", "building", i), "houses") ||
            !check.Named(structures, s.Type, Of("type", "building", i), "structure types"))
            return Failure{check.Message()};
    }
    for (std::size_t i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        if (!check.Named(houses, r.House, Of("house", "reinforcement", i), "houses") ||
            !check.Named(units, r.UnitType, Of("unit type", "reinforcement", i), "unit types") ||
            !check.Named(Names(LocationNames), r.Location, Of("location", "reinforcement", i),
                         "locations"))
            return Failure{check.Message()};
    }
    return {};
}

std::string WritePcScenario(const ScenarioModel& model, std::string_view scenarioNumber) {
    const NameList houses = Names(HouseNames);
    const NameList units = Names(UnitNames);
    const NameList structures = Names(StructureNames);
    const NameList pictures = Names(PictureNames);

    std::string out;
    // Only an estimate that saves reallocations; the string still grows if it is too low. Five
    // blooms and ten units alone reserve 2048 + 40 + 640 = 2728 bytes.
    out.reserve(2048 + 8 * (model.Blooms.Count() + model.SpiceFields.Count()) +
                40 * static_cast<std::size_t>(model.Choam.Count()) +
                64 * (model.Teams.Count() + model.Units.Count() + model.GenericStructures.Count() +
                      model.Structures.Count() + model.Reinforcements.Count()));

    // The first human house in list order is named in the comment line. With none, the name stays
    // empty and the line ends in "house ."
    std::string_view human;
    for (std::size_t h = 0; h < model.Houses.size(); ++h)
        if (model.Houses[h].Brain == BrainHuman) {
            human = HouseSettingsNames[h];
            break;
        }
    out.append("; Scenario ").append(scenarioNumber).append(" control for house ");
    out.append(human).append(".").append(Eol).append(Eol);

    const BasicSettings& basic = model.Basic;
    out.append(pc::SectionBasic).append(Eol);
    const auto line = [&out](std::string_view key, long long value) {
        out.append(key).push_back('=');
        AppendNumber(out, value);
        out.append(Eol);
    };
    const auto named = [&out](std::string_view key, NameList names, long index) {
        out.append(key).push_back('=');
        AppendName(out, names, index);
        out.append(Eol);
    };
    named(pc::KeyLosePicture, pictures, basic.LosePicture);
    named(pc::KeyWinPicture, pictures, basic.WinPicture);
    named(pc::KeyBriefPicture, pictures, basic.BriefPicture);
    line(pc::KeyTimeOut, basic.TimeOut);
    line(pc::KeyMapScale, basic.MapScale);
    line(pc::KeyCursorPos, basic.CursorPos);
    line(pc::KeyTacticalPos, basic.TacticalPos);
    line(pc::KeyLoseFlags, basic.LoseFlags);
    line(pc::KeyWinFlags, basic.WinFlags);
    out.append(Eol);

    out.append(pc::SectionMap).append(Eol);
    // Either cell line may be missing when its list is empty, but the seed line is always written.
    AppendCellLine(out, pc::KeyBloom, model.Blooms);
    AppendCellLine(out, pc::KeyField, model.SpiceFields);
    line(pc::KeySeed, model.Seed);
    out.append(Eol);

    // Quota, credits and unit limit of a house that is out of play do not reach the file.
    for (std::size_t h = 0; h < model.Houses.size(); ++h) {
        const HouseSettings& house = model.Houses[h];
        // The game leaves a house without a section out of play.
        if (house.Brain == BrainOutOfPlay)
            continue;
        out.append("[").append(HouseSettingsNames[h]).append("]").append(Eol);
        line(pc::KeyQuota, house.Quota);
        line(pc::KeyCredits, house.Credits);
        named(pc::KeyBrain, Names(BrainNames), house.Brain);
        line(pc::KeyMaxUnit, house.MaxUnit);
        out.append(Eol);
    }

    // From here on each section header is written even when its list is empty.
    out.append(pc::SectionChoam).append(Eol);
    for (std::size_t i = 0; i < static_cast<std::size_t>(model.Choam.Count()); ++i) {
        const ChoamEntry& c = model.Choam[i];
        // The unit's name is the key here, so two entries of the same type would give two lines
        // with equal keys.
        AppendName(out, units, c.UnitType);
        out.push_back('=');
        AppendNumber(out, c.Amount);
        out.append(Eol);
    }
    out.append(Eol);

    out.append(pc::SectionTeams).append(Eol);
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        // Numbers follow the current list order from 1, so removing an entry renumbers those after
        // it.
        AppendNumber(out, static_cast<long long>(i + 1));
        out.push_back('=');
        AppendTeamValue(out, model.Teams[i]);
        out.append(Eol);
    }
    out.append(Eol);

    out.append(pc::SectionUnits).append(Eol);
    for (std::size_t i = 0; i < model.Units.Count(); ++i) {
        AppendId(out, static_cast<long>(i + 1));
        out.push_back('=');
        AppendUnitValue(out, model.Units[i]);
        out.append(Eol);
    }
    out.append(Eol);

    out.append(pc::SectionStructures).append(Eol);
    // Slabs and walls share this section with the buildings and come before them.
    for (std::size_t i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        out.append(pc::PrefixGeneric);
        AppendNumber(out, g.Position);
        out.push_back('=');
        AppendGenericValue(out, g);
        out.append(Eol);
    }
    for (std::size_t i = 0; i < model.Structures.Count(); ++i) {
        // Counts the buildings alone: the slabs above use up no numbers, and the units' IDs have a
        // series of their own.
        AppendId(out, static_cast<long>(i + 1));
        out.push_back('=');
        AppendStructureValue(out, model.Structures[i]);
        out.append(Eol);
    }
    out.append(Eol);

    // The last section, and the only one without a blank line after it.
    out.append(pc::SectionReinforcements).append(Eol);
    for (std::size_t i = 0; i < model.Reinforcements.Count(); ++i) {
        AppendNumber(out, static_cast<long long>(i + 1));
        out.push_back('=');
        AppendReinforcementValue(out, model.Reinforcements[i]);
        out.append(Eol);
    }
    return out;
}

}  // namespace zarnith

/*
 * Turns a scenario model into the bytes of an Amiga file and checks beforehand that its numbers
 * have names to write. CheckAmigaValues looks pictures, behaviours and kinds up in the same lists
 * as the writer, so a number that passes is also found when writing. WriteAmigaScenario sizes its
 * buffer from the model, then appends the records group by group and closes with the end marker.
 * It neither runs the check nor reports errors, so a caller that wants a refusal must check first.
 */
#include <array>
#include <cstdio>
#include <utility>

#include "formats/AmigaScenario.h"
#include "formats/AmigaTags.h"
#include "formats/ByteOrder.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

using namespace amiga;

namespace {

std::string PictureName(std::uint8_t index) {
    const auto name = NameAt(Names(PictureNames), index);
    return name ? std::string(*name) : std::to_string(index);
}

// The letter later fills a whole word with a zero high byte, so W goes out as 00 57. Names that
// share a first letter, such as Wheeled and Winged, give the same word and cannot be told apart in
// the file. The empty test keeps front() off an empty name.
std::uint8_t FirstLetter(NameList names, std::uint16_t index) {
    const auto name = NameAt(names, index);
    return name && !name->empty() ? static_cast<std::uint8_t>(name->front()) : NoLetter;
}

// Worded as the PC writer words its refusal.
Failure OutOfList(const std::string& what, long number, const char* listName) {
    return {"Cannot save in AMIGA format: " + what + " is " + std::to_string(number) +
            ", which is not in the list of " + listName + "."};
}

}  // namespace

int AmigaHumanCount(const ScenarioModel& model) {
    int humans = 0;
    // A human in the fifth or sixth house adds nothing here, because the file has no record for
    // those houses.
    for (int house = 0; house < AmigaHouseCount; ++house)
        humans += model.Houses[house].Brain == zarnith::BrainHuman ? 1 : 0;
    return humans;
}

Result<> CheckAmigaValues(const ScenarioModel& model) {
    // Pictures come before teams and the first bad number ends the check, so one call reports one
    // problem.
    const std::pair<const char*, std::uint8_t> pictures[] = {
        {"the lose picture", model.Basic.LosePicture},
        {"the win picture", model.Basic.WinPicture},
        {"the briefing picture", model.Basic.BriefPicture}};
    for (const auto& [what, index] : pictures)
        if (!NameAt(Names(PictureNames), index))
            return OutOfList(what, index, "pictures");
    for (int i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& team = model.Teams[i];
        const std::string number = std::to_string(i + 1);
        if (!NameAt(Names(TeamBehaviourNames), team.Behaviour))
            return OutOfList("the behaviour of team " + number, team.Behaviour, "team behaviours");
        if (!NameAt(Names(TeamKindNames), team.Kind))
            return OutOfList("the kind of team " + number, team.Kind, "team kinds");
    }
    return {};
}

std::string WriteAmigaScenario(const ScenarioModel& model) {
    const std::string pictures[] = {PictureName(model.Basic.LosePicture),
                                    PictureName(model.Basic.WinPicture),
                                    PictureName(model.Basic.BriefPicture)};
    BigEndianWriter out;
    // The sum mirrors the records below: tag and length for three pictures make 12 bytes, six
    // settings of two words 24, a unit's tag and six words 14. Keep it in step with the layouts; a
    // wrong sum costs only time or memory, since the writer grows when short and Take cuts the
    // unused rest.
    out.Reserve(12 + pictures[0].size() + pictures[1].size() + pictures[2].size() + 24 + 4 +
                2 * std::size_t{model.SpiceFields.Count()} + 4 +
                2 * std::size_t{model.Blooms.Count()} + 4 + 16 * AmigaHouseCount +
                4 * static_cast<std::size_t>(model.Choam.Count()) +
                12 * std::size_t{model.Teams.Count()} + 14 * std::size_t{model.Units.Count()} +
                8 * std::size_t{model.GenericStructures.Count()} +
                12 * std::size_t{model.Structures.Count()} +
                10 * std::size_t{model.Reinforcements.Count()} + 2);

    // The codes 0 to 2 double as indexes, so the pictures array must stay in the order lose, win,
    // briefing.
    for (std::uint8_t code = CodeLosePicture; code <= CodeBriefPicture; ++code) {
        const std::string& name = pictures[code];
        out.Word(MakeWord(GroupBasic, code));
        // The length counts bytes and no padding follows the name, so an odd length puts the later
        // words at odd offsets.
        out.Word(static_cast<std::uint16_t>(name.size()));
        out.Bytes(name);
    }

    const BasicSettings& basic = model.Basic;
    // Ordered by tag code, 3 to 8, with the lose flags before the win flags. The loop finds a
    // value at code minus 3, so swapping two entries would store each under the other's tag.
    const std::uint16_t settings[] = {basic.TimeOut,     basic.MapScale,  basic.CursorPos,
                                      basic.TacticalPos, basic.LoseFlags, basic.WinFlags};
    for (std::uint8_t code = CodeTimeOut; code <= CodeWinFlags; ++code) {
        out.Word(MakeWord(GroupBasic, code));
        out.Word(settings[code - CodeTimeOut]);
    }

    const auto cells = [&out](std::uint8_t code, const SpiceFieldList& list) {
        out.Word(MakeWord(GroupMap, code));
        // An empty list still writes its tag and a zero count.
        out.Word(list.Count());
        const std::uint16_t* position = list.Column(&CellEntry::Position);
        for (std::size_t i = 0; i < list.Count(); ++i)
            out.Word(position[i]);
    };
    cells(CodeSpiceFields, model.SpiceFields);
    cells(CodeBlooms, model.Blooms);

    out.Word(MakeWord(GroupMap, CodeSeed));
    // Only the low 16 bits fit: a seed of 70000 would be stored as 4464.
    out.Word(static_cast<std::uint16_t>(model.Seed));

    for (int house = 0; house < AmigaHouseCount; ++house) {
        const HouseSettings& settingsOf = model.Houses[house];
        // Houses 0 to 3 take groups 2 to 5, right below the starport's 6, so a fifth house would
        // collide with it. The quota tag of house 2 is 0451.
        const std::uint16_t group = MakeWord(static_cast<std::uint8_t>(GroupFirstHouse + house), 0);
        out.Word(WithLowByte(CodeQuota, group));
        out.Word(settingsOf.Quota);
        out.Word(WithLowByte(CodeCredits, group));
        out.Word(settingsOf.Credits);
        out.Word(WithLowByte(CodeBrain, group));
        // A brain other than human is stored as C. The names are qualified because the using
        // directive makes a bare BrainHuman ambiguous.
        out.Word(settingsOf.Brain == zarnith::BrainHuman ? amiga::BrainHuman : amiga::BrainCpu);
        out.Word(WithLowByte(CodeMaxUnit, group));
        out.Word(settingsOf.MaxUnit);
    }

    for (int i = 0; i < model.Choam.Count(); ++i) {
        const ChoamEntry& entry = model.Choam[i];
        out.Word(MakeWord(GroupChoam, entry.UnitType));
        out.Word(static_cast<std::uint16_t>(entry.Amount));
    }

    // Entry numbers in tags keep only their low byte; readers never use them.
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& team = model.Teams[i];
        out.Word(MakeWord(GroupTeam, LowByte(static_cast<std::uint16_t>(i + 1))));
        out.Word(team.House);
        out.Word(FirstLetter(Names(TeamBehaviourNames), team.Behaviour));
        out.Word(FirstLetter(Names(TeamKindNames), team.Kind));
        out.Word(team.Min);
        out.Word(team.Max);
    }

    // The map lists are walked column by column pointer: they can hold 65535 entries each.
    const UnitList& units = model.Units;
    // The order of this array is the order of the words after each unit's tag.
    const std::uint16_t* const unitWords[] = {
        units.Column(&UnitEntry::Owner),   units.Column(&UnitEntry::Type),
        units.Column(&UnitEntry::Health),  units.Column(&UnitEntry::Position),
        units.Column(&UnitEntry::Bearing), units.Column(&UnitEntry::Behaviour)};
    for (std::size_t i = 0; i < units.Count(); ++i) {
        // Units count from 0, teams and reinforcements from 1. Unit 256 gets the tag 0800 again,
        // the same as unit 0.
        out.Word(MakeWord(GroupUnit, LowByte(static_cast<std::uint16_t>(i))));
        for (const std::uint16_t* column : unitWords)
            out.Word(column[i]);
    }

    const GenericStructureList& generic = model.GenericStructures;
    const std::uint16_t* const genericWords[] = {generic.Column(&GenericStructureEntry::Position),
                                                 generic.Column(&GenericStructureEntry::Owner),
                                                 generic.Column(&GenericStructureEntry::Type)};
    for (std::size_t i = 0; i < generic.Count(); ++i) {
        out.Word(MakeWord(GroupStructure, CodeGeneric));
        for (const std::uint16_t* column : genericWords)
            out.Word(column[i]);
    }

    const StructureList& structures = model.Structures;
    const std::uint16_t* const structureWords[] = {
        structures.Column(&StructureEntry::Owner), structures.Column(&StructureEntry::Type),
        structures.Column(&StructureEntry::Health), structures.Column(&StructureEntry::Position)};
    for (std::size_t i = 0; i < structures.Count(); ++i) {
        out.Word(MakeWord(GroupStructure, CodeBuilding));
        // The building's index goes out as a full word of its own, since the tag is the same for
        // all buildings.
        out.Word(static_cast<std::uint16_t>(i));
        for (const std::uint16_t* column : structureWords)
            out.Word(column[i]);
    }

    for (std::size_t i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& entry = model.Reinforcements[i];
        out.Word(MakeWord(GroupReinforcement, LowByte(static_cast<std::uint16_t>(i + 1))));
        out.Word(entry.House);
        out.Word(entry.UnitType);
        out.Word(entry.Location);
        // The time is the high byte and the repeat mark the low one: time 10 gives 0A2B with
        // repeat and 0A00 without. Non-zero Repeat values all give the same mark.
        out.Word(MakeWord(entry.Time, entry.Repeat != 0 ? RepeatMark : 0));
    }

    // Must stay last, because the format is recognised by its final word.
    out.Word(AmigaEndMarker);
    return out.Take();
}

}  // namespace zarnith

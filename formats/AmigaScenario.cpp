/*
 * Writes a ScenarioModel as an AMIGA scenario file and reads one back. The file is a run of
 * records, each a 16-bit tag with its values, high byte first, closed by an end marker;
 * BigEndianWriter and BigEndianReader do the byte work. WriteAmigaScenario puts the records out in
 * a fixed order without checking the model, so AmigaWriteProblem has to be asked first. Reading
 * takes the records in whatever order they come, as AmigaReader picks a handler by tag. The two
 * sides share the constants below and must agree on the size and word order of every record.
 */
#include "AmigaScenario.h"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

#include "Vocabulary.h"
#include "misc.h"

namespace zarnith {

// used_, not the size of bytes_, marks the end of what was written. replace() overwrites what lies
// behind that point and lengthens the string only where too little is there.
void BigEndianWriter::Bytes(std::string_view bytes) {
    Reserve(used_ + bytes.size());
    bytes_.replace(used_, bytes.size(), bytes);
    used_ += bytes.size();
}

// With fewer than two bytes left, nothing is consumed and `word` keeps its value. The bytes 01 46
// give 0x0146.
bool BigEndianReader::Word(std::uint16_t& word) {
    if (Left() < 2) {
        ranOut_ = true;
        return false;
    }
    word = MakeWord(static_cast<std::uint8_t>(bytes_[offset_]),
                    static_cast<std::uint8_t>(bytes_[offset_ + 1]));
    offset_ += 2;
    return true;
}

bool BigEndianReader::Byte(std::uint8_t& byte) {
    if (Left() < 1) {
        ranOut_ = true;
        return false;
    }
    byte = static_cast<std::uint8_t>(bytes_[offset_++]);
    return true;
}

// The count is compared with what is left, not added to the offset first, so a huge count cannot
// wrap round. A count of 0 succeeds even at the end.
bool BigEndianReader::Skip(std::size_t count) {
    if (Left() < count) {
        ranOut_ = true;
        return false;
    }
    offset_ += count;
    return true;
}

namespace {

// Tag groups (high byte) and the codes of the fixed tags (low byte).
constexpr std::uint8_t GroupBasic = 0;
constexpr std::uint8_t GroupMap = 1;
// House groups run upwards from 2, one per house, and must stay below GroupChoam: there is room
// for four.
constexpr std::uint8_t GroupFirstHouse = 2;
constexpr std::uint8_t GroupChoam = 6;
constexpr std::uint8_t GroupTeam = 7;
constexpr std::uint8_t GroupUnit = 8;
constexpr std::uint8_t GroupStructure = 9;
constexpr std::uint8_t GroupReinforcement = 10;

// The three picture codes also serve as array indexes in the writer and the reader, so they must
// stay 0, 1 and 2 in this order.
constexpr std::uint8_t CodeLosePicture = 0;
constexpr std::uint8_t CodeWinPicture = 1;
constexpr std::uint8_t CodeBriefPicture = 2;
// Codes 3 to 8 are the six basic settings; only the first and last are named, and the tables on
// both sides list the fields in between in code order.
constexpr std::uint8_t CodeTimeOut = 3;
constexpr std::uint8_t CodeWinFlags = 8;
constexpr std::uint8_t CodeSpiceFields = 'F';
// The same letter as CodeBrain; the group in the high byte tells them apart.
constexpr std::uint8_t CodeBlooms = 'B';
constexpr std::uint8_t CodeSeed = 'S';
constexpr std::uint8_t CodeQuota = 'Q';
constexpr std::uint8_t CodeCredits = 'C';
constexpr std::uint8_t CodeBrain = 'B';
constexpr std::uint8_t CodeMaxUnit = 'M';
constexpr std::uint8_t CodeGeneric = 'G';
constexpr std::uint8_t CodeBuilding = 'I';

// The letter sits in the low byte of a whole word, so human is 0048 in the file.
constexpr std::uint16_t BrainHuman = 'H';
constexpr std::uint16_t BrainCpu = 'C';
constexpr std::uint8_t RepeatMark = '+';
// Written for a team letter that no name gives; it starts no name either.
constexpr std::uint8_t NoLetter = '?';

// The fifth character is for the closing 0 that snprintf writes.
std::string Hex4(std::uint16_t word) {
    std::array<char, 5> text{};
    std::snprintf(text.data(), text.size(), "%04X", word);
    return text.data();
}

// Letters outside visible ASCII are shown in hex, so that a 0 byte reads as "byte 00" in the
// report.
std::string LetterText(std::uint8_t letter) {
    if (letter > ' ' && letter < 127)
        return std::string("\"") + static_cast<char>(letter) + "\"";
    std::array<char, 5> text{};
    std::snprintf(text.data(), text.size(), "%02X", letter);
    return std::string("byte ") + text.data();
}

// An index outside the list gives its digits instead of a name, a case AmigaWriteProblem reports
// beforehand.
std::string PictureName(std::uint8_t index) {
    const auto name = NameAt(Names(PictureNames), index);
    return name ? std::string(*name) : std::to_string(index);
}

// The file keeps only this letter of the name. Where two names share one, ByFirstLetter gives back
// the later of them.
std::uint8_t FirstLetter(NameList names, std::uint16_t index) {
    const auto name = NameAt(names, index);
    return name && !name->empty() ? static_cast<std::uint8_t>(name->front()) : NoLetter;
}

// The position of the last name that starts with the letter.
std::optional<std::uint16_t> ByFirstLetter(NameList names, std::uint8_t letter) {
    // Runs to the end on purpose: each match replaces the one before. The emptiness test must come
    // before front().
    std::optional<std::uint16_t> found;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && static_cast<std::uint8_t>(names[i].front()) == letter)
            found = static_cast<std::uint16_t>(i);
    return found;
}

// Worded as the PC writer words its refusal.
std::string OutOfList(const std::string& what, long number, const char* listName) {
    return "Cannot save in AMIGA format: " + what + " is " + std::to_string(number) +
           ", which is not in the list of " + listName + ".";
}

}  // namespace

// Adds up the Brain values, so it is a count only while Brain is 0 or 1, the two values reading an
// AMIGA file gives.
int AmigaHumanCount(const ScenarioModel& model) {
    int humans = 0;
    for (int house = 0; house < AmigaHouseCount; ++house)
        humans += model.Houses[house].Brain;
    return humans;
}

// Returns the first problem met, pictures before teams, or an empty string when the model can be
// written. Only values stored as names or letters are tested, since those have no form in the file
// when the list lacks them.
std::string AmigaWriteProblem(const ScenarioModel& model) {
    const std::pair<const char*, std::uint8_t> pictures[] = {
        {"the lose picture", model.Basic.LosePicture},
        {"the win picture", model.Basic.WinPicture},
        {"the briefing picture", model.Basic.BriefPicture}};
    for (const auto& [what, index] : pictures)
        if (!NameAt(Names(PictureNames), index))
            return OutOfList(what, index, "pictures");
    for (int i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& team = model.Teams[i];
        // Teams are numbered from 1 in messages.
        const std::string number = std::to_string(i + 1);
        if (!NameAt(Names(TeamBehaviourNames), team.Behaviour))
            return OutOfList("the behaviour of team " + number, team.Behaviour, "team behaviours");
        if (!NameAt(Names(TeamKindNames), team.Kind))
            return OutOfList("the kind of team " + number, team.Kind, "team kinds");
    }
    return {};
}

// Does not refuse anything: a value without a name would go out as digits or as NoLetter.
std::string WriteAmigaScenario(const ScenarioModel& model) {
    const std::string pictures[] = {PictureName(model.Basic.LosePicture),
                                    PictureName(model.Basic.WinPicture),
                                    PictureName(model.Basic.BriefPicture)};
    BigEndianWriter out;
    // The exact size of the file, so the buffer need not grow. The 12 is a tag and a length word
    // for three pictures, the 24 six settings of two words, and the 16 four such records per
    // house. Per-entry sizes include the tag: a unit is seven words, 14 bytes. The last 2 is the
    // end marker. A change to a record's layout belongs here too.
    out.Reserve(12 + pictures[0].size() + pictures[1].size() + pictures[2].size() + 24 + 4 +
                2 * std::size_t{model.SpiceFields.Count()} + 4 +
                2 * std::size_t{model.Blooms.Count()} + 4 + 16 * AmigaHouseCount +
                4 * static_cast<std::size_t>(model.Choam.Count()) +
                12 * std::size_t{model.Teams.Count()} + 14 * std::size_t{model.Units.Count()} +
                8 * std::size_t{model.GenericStructures.Count()} +
                12 * std::size_t{model.Structures.Count()} +
                10 * std::size_t{model.Reinforcements.Count()} + 2);

    // The name goes out without a closing 0 byte; the length alone ends it. It must not be empty,
    // as the reader takes a length of 0 to mean a name that runs to the next 0 byte.
    for (std::uint8_t code = CodeLosePicture; code <= CodeBriefPicture; ++code) {
        const std::string& name = pictures[code];
        out.Word(MakeWord(GroupBasic, code));
        out.Word(static_cast<std::uint16_t>(name.size()));
        out.Bytes(name);
    }

    const BasicSettings& basic = model.Basic;
    // In code order, since the loop below finds each value by its code's distance from
    // CodeTimeOut.
    const std::uint16_t settings[] = {basic.TimeOut,     basic.MapScale,  basic.CursorPos,
                                      basic.TacticalPos, basic.LoseFlags, basic.WinFlags};
    for (std::uint8_t code = CodeTimeOut; code <= CodeWinFlags; ++code) {
        out.Word(MakeWord(GroupBasic, code));
        out.Word(settings[code - CodeTimeOut]);
    }

    // The count goes out even when the list is empty, which makes a record of just two words.
    const auto cells = [&out](std::uint8_t code, const SpiceFieldList& list) {
        out.Word(MakeWord(GroupMap, code));
        out.Word(list.Count());
        const std::uint16_t* position = list.Column(&CellEntry::Position);
        for (std::size_t i = 0; i < list.Count(); ++i)
            out.Word(position[i]);
    };
    cells(CodeSpiceFields, model.SpiceFields);
    cells(CodeBlooms, model.Blooms);

    out.Word(MakeWord(GroupMap, CodeSeed));
    // A negative seed keeps its bits: -1 is written as FFFF, and the reader's cast turns it back.
    out.Word(static_cast<std::uint16_t>(model.Seed));

    for (int house = 0; house < AmigaHouseCount; ++house) {
        const HouseSettings& settingsOf = model.Houses[house];
        // Only the high byte is set here; WithLowByte fills in the code for each record. For the
        // first house the quota tag is 0251.
        const std::uint16_t group = MakeWord(static_cast<std::uint8_t>(GroupFirstHouse + house), 0);
        out.Word(WithLowByte(CodeQuota, group));
        out.Word(settingsOf.Quota);
        out.Word(WithLowByte(CodeCredits, group));
        out.Word(settingsOf.Credits);
        out.Word(WithLowByte(CodeBrain, group));
        // Any Brain value other than 1 is written as the computer's.
        out.Word(settingsOf.Brain == 1 ? BrainHuman : BrainCpu);
        out.Word(WithLowByte(CodeMaxUnit, group));
        out.Word(settingsOf.MaxUnit);
    }

    // The unit type travels in the tag, so an entry takes two words and the type must fit one
    // byte.
    for (int i = 0; i < model.Choam.Count(); ++i) {
        const ChoamEntry& entry = model.Choam[i];
        out.Word(MakeWord(GroupChoam, entry.UnitType));
        out.Word(static_cast<std::uint16_t>(entry.Amount));
    }

    // Entry numbers in tags keep only their low byte; readers never use them.
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& team = model.Teams[i];
        // Teams count from 1 in their tags, and entry 256 wraps to 0. That does no harm, as the
        // reader looks only at the group.
        out.Word(MakeWord(GroupTeam, LowByte(static_cast<std::uint16_t>(i + 1))));
        out.Word(team.House);
        // From here the reader sees just letters: behaviour first, then kind, each in a word of
        // its own.
        out.Word(FirstLetter(Names(TeamBehaviourNames), team.Behaviour));
        out.Word(FirstLetter(Names(TeamKindNames), team.Kind));
        out.Word(team.Min);
        out.Word(team.Max);
    }

    // The map lists are walked column by column pointer: they can hold 65535 entries each.
    const UnitList& units = model.Units;
    // The order of this array is the order of the words in the file, and the reader's Unit takes
    // them by position. The pointers are fetched once, which holds because nothing changes the
    // list during the loop.
    const std::uint16_t* const unitWords[] = {
        units.Column(&UnitEntry::Owner),   units.Column(&UnitEntry::Type),
        units.Column(&UnitEntry::Health),  units.Column(&UnitEntry::Position),
        units.Column(&UnitEntry::Bearing), units.Column(&UnitEntry::Behaviour)};
    for (std::size_t i = 0; i < units.Count(); ++i) {
        // Units count from 0, unlike teams and reinforcements.
        out.Word(MakeWord(GroupUnit, LowByte(static_cast<std::uint16_t>(i))));
        for (const std::uint16_t* column : unitWords)
            out.Word(column[i]);
    }

    const GenericStructureList& generic = model.GenericStructures;
    // Position comes first here, whereas units and structures begin with their owner.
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
        // The low byte of the tag is taken by CodeBuilding, so the index needs a word of its own;
        // the reader drops it.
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
        // The time fills the high byte and the mark the low one: time 5 gives 052B when repeating
        // and 0500 when not.
        out.Word(MakeWord(entry.Time, entry.Repeat != 0 ? RepeatMark : 0));
    }

    // Must be the very last word, because the reader refuses a file whose final two bytes are
    // anything else.
    out.Word(AmigaEndMarker);
    return out.Take();
}

namespace {

// One pass over an accepted file. Each record handler returns false when the
// record runs past the end of the input.
class AmigaReader {
public:
    // The model and the report are held by reference and filled during Run, so both must outlive
    // the reader.
    AmigaReader(std::string_view bytes, ScenarioModel& model, LoadReport& report)
        : in_(bytes), model_(model), report_(report) {}

    // False when the file ended inside a record.
    bool Run() {
        // Ends at the first marker found where a tag is due; the same word inside a record is
        // plain data.
        for (;;) {
            start_ = in_.Offset();
            if (!in_.Word(tag_))
                return false;
            if (tag_ == AmigaEndMarker)
                return true;
            if (!Record())
                return false;
        }
    }

    std::size_t RecordStart() const { return start_; }

private:
    // Stops at the first missing word and leaves the rest of the array as it was; callers give up
    // before using it.
    template <std::size_t N>
    bool Words(std::array<std::uint16_t, N>& words) {
        for (auto& word : words)
            if (!in_.Word(word))
                return false;
        return true;
    }

    // Must be called while tag_ and start_ still belong to the record being reported.
    void Skip(const std::string& what, const std::string& reason) {
        report_.Skipped.push_back(
            {static_cast<long>(start_), what + " (tag " + Hex4(tag_) + ")", reason});
    }

    // The tests are made in this order on the same tag; none passes two of them.
    bool Record() {
        const std::uint8_t group = HighByte(tag_);
        const std::uint8_t code = LowByte(tag_);
        // With group 0 the whole tag equals its code, so comparing the full word also rules out
        // the other groups.
        if (tag_ <= CodeBriefPicture)
            return Picture();
        if (tag_ >= CodeTimeOut && tag_ <= CodeWinFlags)
            return Setting();
        if (tag_ == MakeWord(GroupMap, CodeSpiceFields))
            return Cells(model_.SpiceFields, "spice fields");
        if (tag_ == MakeWord(GroupMap, CodeBlooms))
            return Cells(model_.Blooms, "blooms");
        // Read as an unsigned word, kept as signed.
        if (tag_ == MakeWord(GroupMap, CodeSeed)) {
            std::uint16_t seed = 0;
            if (!in_.Word(seed))
                return false;
            model_.Seed = static_cast<std::int16_t>(seed);
            return true;
        }
        // Subtracting the first house group gives the house's index, which this test keeps below
        // AmigaHouseCount.
        if (group >= GroupFirstHouse && group < GroupFirstHouse + AmigaHouseCount)
            return House(model_.Houses[group - GroupFirstHouse], code);
        if (group == GroupChoam)
            return Choam(code);
        if (group == GroupTeam)
            return Team();
        if (group == GroupUnit)
            return Unit();
        if (tag_ == MakeWord(GroupStructure, CodeGeneric))
            return Generic();
        if (tag_ == MakeWord(GroupStructure, CodeBuilding))
            return Building();
        if (group == GroupReinforcement)
            return Reinforcement();
        // An unknown tag stands alone: the next word is the next tag.
        return true;
    }

    bool Picture() {
        std::uint16_t length = 0;
        if (!in_.Word(length))
            return false;
        // The name ends at a 0 byte or once it has `length` characters; a
        // length of 0 therefore reads up to the next 0 byte.
        std::string name;
        bool endedAtZero = false;
        for (;;) {
            std::uint8_t byte = 0;
            if (!in_.Byte(byte))
                return false;
            if (byte == 0) {
                endedAtZero = true;
                break;
            }
            name.push_back(static_cast<char>(byte));
            // Comes after push_back, so the size is at least 1 here and a length of 0 cannot end
            // the name.
            if (name.size() == length)
                break;
        }
        // What the declared length still covers. For length 8 and a 0 byte after 5 characters,
        // rest is 3: one is the 0 already read, so 2 more are skipped. A rest of 1 is that 0
        // alone.
        const long rest = static_cast<long>(length) - static_cast<long>(name.size());
        if (endedAtZero && rest >= 2 && !in_.Skip(static_cast<std::size_t>(rest - 1)))
            return false;
        if (const auto index = IndexOf(Names(PictureNames), name)) {
            BasicSettings& basic = model_.Basic;
            std::uint8_t* const pictures[] = {&basic.LosePicture, &basic.WinPicture,
                                              &basic.BriefPicture};
            *pictures[tag_] = static_cast<std::uint8_t>(*index);
        }
        return true;
    }

    bool Setting() {
        BasicSettings& basic = model_.Basic;
        // Pointers in the order of codes 3 to 8, so tag 8 picks index 5, WinFlags.
        std::uint16_t* const fields[] = {&basic.TimeOut,     &basic.MapScale,  &basic.CursorPos,
                                         &basic.TacticalPos, &basic.LoseFlags, &basic.WinFlags};
        return in_.Word(*fields[tag_ - CodeTimeOut]);
    }

    // Handles both cell lists, which share a type and differ in tag and name. Records add to the
    // list instead of replacing it.
    bool Cells(SpiceFieldList& list, const char* listName) {
        std::uint16_t count = 0;
        if (!in_.Word(count))
            return false;
        std::size_t dropped = 0;
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t cell = 0;
            if (!in_.Word(cell))
                return false;
            // Cells beyond the capacity are read and counted but not kept, so that the reader
            // still ends up at the next tag.
            if (!list.Append({cell}))
                ++dropped;
        }
        if (dropped > 0)
            Skip(listName, std::to_string(dropped) + " of its " + std::to_string(count) +
                               " cells: the list of " + listName + " is full (" +
                               std::to_string(SpiceFieldList::Capacity) + " entries)");
        return true;
    }

    // A repeated record for the same house overwrites the earlier value.
    bool House(HouseSettings& house, std::uint8_t code) {
        switch (code) {
            case CodeQuota:
                return in_.Word(house.Quota);
            case CodeCredits:
                return in_.Word(house.Credits);
            case CodeMaxUnit:
                return in_.Word(house.MaxUnit);
            case CodeBrain: {
                std::uint16_t brain = 0;
                if (!in_.Word(brain))
                    return false;
                // The whole word is compared, so H with anything in the high byte counts as the
                // computer.
                house.Brain = brain == BrainHuman ? 1 : 0;
                return true;
            }
            default:
                // Any other code in a house group carries no value.
                return true;
        }
    }

    // `unitType` comes from the tag's low byte; the one word that follows is the signed amount.
    bool Choam(std::uint8_t unitType) {
        std::uint16_t amount = 0;
        if (!in_.Word(amount))
            return false;
        AppendTo(model_.Choam, ChoamEntry{unitType, static_cast<std::int16_t>(amount)},
                 "starport entry", "starport entries");
        return true;
    }

    bool Team() {
        std::array<std::uint16_t, 5> w{};
        if (!Words(w))
            return false;
        // The high bytes of the two letter words are ignored. The words before and after them are
        // the house, the minimum and the maximum.
        const std::uint8_t behaviourLetter = LowByte(w[1]);
        const std::uint8_t kindLetter = LowByte(w[2]);
        const auto behaviour = ByFirstLetter(Names(TeamBehaviourNames), behaviourLetter);
        const auto kind = ByFirstLetter(Names(TeamKindNames), kindLetter);
        // A team with an unknown letter is left out as a whole, with a note naming the first
        // letter that failed.
        if (!behaviour)
            Skip("team", "its behaviour letter " + LetterText(behaviourLetter) +
                             " starts no team behaviour name");
        else if (!kind)
            Skip("team", "its kind letter " + LetterText(kindLetter) + " starts no team kind name");
        else
            AppendTo(model_.Teams, TeamEntry{w[0], *behaviour, *kind, w[3], w[4]}, "team", "teams");
        return true;
    }

    bool Unit() {
        std::array<std::uint16_t, 6> w{};
        if (!Words(w))
            return false;
        // The words are passed on by position, in the order the writer's column table puts them
        // out.
        AppendTo(model_.Units, UnitEntry{w[0], w[1], w[2], w[3], w[4], w[5]}, "unit", "units");
        return true;
    }

    bool Generic() {
        std::array<std::uint16_t, 3> w{};
        if (!Words(w))
            return false;
        AppendTo(model_.GenericStructures, GenericStructureEntry{w[0], w[1], w[2]}, "slab or wall",
                 "slabs and walls");
        return true;
    }

    bool Building() {
        // The first word is the writer's index; structures take the file's order.
        std::array<std::uint16_t, 5> w{};
        if (!Words(w))
            return false;
        // w[0] is left out, so what the file says as an index has no effect on where the structure
        // lands.
        AppendTo(model_.Structures, StructureEntry{w[1], w[2], w[3], w[4]}, "structure",
                 "structures");
        return true;
    }

    bool Reinforcement() {
        std::array<std::uint16_t, 4> w{};
        if (!Words(w))
            return false;
        // Undoes the writer's packing: the high byte is the time, and any low byte but 0 means
        // repeat, not just the plus sign. 0500 gives time 5 without repeat.
        AppendTo(model_.Reinforcements,
                 ReinforcementEntry{w[0], w[1], w[2], HighByte(w[3]),
                                    static_cast<std::uint8_t>(LowByte(w[3]) != 0 ? 1 : 0)},
                 "reinforcement", "reinforcements");
        return true;
    }

    // Each entry that finds its list full gets its own note, and the record still counts as read.
    template <typename List, typename Entry>
    void AppendTo(List& list, const Entry& entry, const char* what, const char* listName) {
        if (!list.Append(entry))
            Skip(what, std::string("the list of ") + listName + " is full (" +
                           std::to_string(List::Capacity) + " entries)");
    }

    BigEndianReader in_;
    ScenarioModel& model_;
    LoadReport& report_;
    // Byte offset of the current record's tag, used in notes and in the damage message.
    std::size_t start_ = 0;
    std::uint16_t tag_ = 0;
};

}  // namespace

LoadReport ReadAmigaScenario(std::string_view bytes, ScenarioModel& model) {
    LoadReport report;
    const std::size_t size = bytes.size();
    // The size is tested first, so `size - 2` cannot wrap round for an empty or one-byte input.
    if (size < 2 || MakeWord(static_cast<std::uint8_t>(bytes[size - 2]),
                             static_cast<std::uint8_t>(bytes[size - 1])) != AmigaEndMarker) {
        report.Result = LoadReport::Outcome::Refused;
        return report;
    }
    // Done only once the file is accepted, so a refusal leaves the model alone. After this point
    // it is filled record by record, also when a later record fails.
    model.Seed = 0;
    model.ClearLists();
    AmigaReader reader(bytes, model, report);
    if (!reader.Run()) {
        report.Result = LoadReport::Outcome::Failed;
        report.Error = "This AMIGA scenario file is damaged: its record at byte " +
                       std::to_string(reader.RecordStart()) +
                       " runs past the end of the file. Nothing was loaded.";
        // Once the file counts as damaged, only the error is reported.
        report.Skipped.clear();
    }
    return report;
}

}  // namespace zarnith

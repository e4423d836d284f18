/*
 * Reads an AMIGA scenario file into a ScenarioModel. ReadAmigaScenario first requires the end
 * marker in the last two bytes, then empties the model's lists and lets AmigaReader walk the file
 * once. Each step reads a tag word, and Record hands it to the handler that knows how many bytes
 * follow. Records carry no common length field, so a handler must consume its record exactly, even
 * when it drops the contents, or the next tag is read from the wrong place. Dropped contents are
 * noted in the report and reading goes on; running out of bytes ends it as Failed.
 */
#include <array>
#include <cstdio>
#include <optional>

#include "formats/AmigaScenario.h"
#include "formats/AmigaTags.h"
#include "formats/ByteOrder.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

using namespace amiga;

namespace {

// Five characters hold four digits and the closing 0: the word 0x0146 gives "0146".
std::string Hex4(std::uint16_t word) {
    std::array<char, 5> text{};
    std::snprintf(text.data(), text.size(), "%04X", word);
    return text.data();
}

// Only visible ASCII, 33 to 126, is quoted; a space or control byte would be unreadable in a
// message, so a space gives "byte 20".
std::string LetterText(std::uint8_t letter) {
    if (letter > ' ' && letter < 127)
        return std::string("\"") + static_cast<char>(letter) + "\"";
    std::array<char, 5> text{};
    std::snprintf(text.data(), text.size(), "%02X", letter);
    return std::string("byte ") + text.data();
}

// The position of the last name that starts with the letter.
std::optional<std::uint16_t> ByFirstLetter(NameList names, std::uint8_t letter) {
    // The loop has no early exit, so a later name wins over an earlier one with the same letter.
    // Empty names are passed over before front() is called on them.
    std::optional<std::uint16_t> found;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && static_cast<std::uint8_t>(names[i].front()) == letter)
            found = static_cast<std::uint16_t>(i);
    return found;
}

// One pass over an accepted file. Each record handler returns false when the
// record runs past the end of the input.
class AmigaReader {
public:
    AmigaReader(std::string_view bytes, ScenarioModel& model, LoadReport& report)
        : in_(bytes), model_(model), report_(report) {}

    // False when the file ended inside a record.
    bool Run() {
        // The end marker counts only where a tag is due; FF FF inside a record is an ordinary
        // value.
        for (;;) {
            // This must come before start_ is moved. If a record at byte 100 has its tag there and
            // takes the marker at 102 as its value, the offset is now 104, but start_ still says
            // 100, the record to blame.
            if (in_.Left() == 0) {
                // Nothing is left for a tag: the record before took the end
                // marker as its value and so is the one that runs past the end.
                return false;
            }
            start_ = in_.Offset();
            if (!in_.Word(tag_))
                return false;
            if (tag_ == AmigaEndMarker)
                return true;
            if (!Record())
                return false;
        }
    }

    // The record that runs past the end, once Run has said so.
    std::size_t RecordStart() const { return start_; }

private:
    // On failure the array may be half filled; the handlers return at once, so no partial entry
    // reaches the model.
    template <std::size_t N>
    bool Words(std::array<std::uint16_t, N>& words) {
        for (auto& word : words)
            if (!in_.Word(word))
                return false;
        return true;
    }

    // The place noted is the byte offset of the record's tag, since a binary file has no lines.
    void Skip(const std::string& what, const std::string& reason) {
        report_.Skipped.push_back(
            {static_cast<long>(start_), what + " (tag " + Hex4(tag_) + ")", reason});
    }

    // The tests are made in this order on the same tag; none passes two of them.
    bool Record() {
        const std::uint8_t group = HighByte(tag_);
        const std::uint8_t code = LowByte(tag_);
        if (tag_ <= CodeBriefPicture)
            return Picture();
        if (tag_ >= CodeTimeOut && tag_ <= CodeWinFlags)
            return Setting();
        if (tag_ == MakeWord(GroupMap, CodeSpiceFields))
            return Cells(model_.SpiceFields, "spice fields");
        if (tag_ == MakeWord(GroupMap, CodeBlooms))
            return Cells(model_.Blooms, "blooms");
        // The seed is signed in the model: the word FFFF becomes -1.
        if (tag_ == MakeWord(GroupMap, CodeSeed)) {
            std::uint16_t seed = 0;
            if (!in_.Word(seed))
                return false;
            model_.Seed = static_cast<std::int16_t>(seed);
            return true;
        }
        // The range test also keeps the index into Houses between 0 and AmigaHouseCount - 1.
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
            // Tested after a character is added, so a length of 0 never matches and only a 0 byte
            // can end such a name.
            if (name.size() == length)
                break;
        }
        // The length covers the 0 byte and any padding behind it. With length 10 and a 0 after 3
        // characters, rest is 7; the 0 is already read, so 6 bytes are skipped. With length 4
        // nothing is left to skip, and with length 0 rest is not positive.
        const long rest = static_cast<long>(length) - static_cast<long>(name.size());
        if (endedAtZero && rest >= 2 && !in_.Skip(static_cast<std::size_t>(rest - 1)))
            return false;
        static constexpr const char* Which[] = {"lose picture", "win picture", "briefing picture"};
        // An unknown name leaves the picture setting as it was and is reported; the record has
        // been consumed either way.
        if (const auto index = IndexOf(Names(PictureNames), name)) {
            BasicSettings& basic = model_.Basic;
            std::uint8_t* const pictures[] = {&basic.LosePicture, &basic.WinPicture,
                                              &basic.BriefPicture};
            *pictures[tag_] = static_cast<std::uint8_t>(*index);
        } else {
            Skip(Which[tag_], "no picture is called \"" + name + "\"");
        }
        return true;
    }

    bool Setting() {
        BasicSettings& basic = model_.Basic;
        // The order must follow the tag codes, as the code's distance from CodeTimeOut is the
        // index.
        std::uint16_t* const fields[] = {&basic.TimeOut,     &basic.MapScale,  &basic.CursorPos,
                                         &basic.TacticalPos, &basic.LoseFlags, &basic.WinFlags};
        return in_.Word(*fields[tag_ - CodeTimeOut]);
    }

    // Cells are added to what the list already holds, so a second record of the same kind extends
    // it.
    bool Cells(SpiceFieldList& list, const char* listName) {
        std::uint16_t count = 0;
        if (!in_.Word(count))
            return false;
        std::size_t dropped = 0;
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t cell = 0;
            if (!in_.Word(cell))
                return false;
            // A full list does not stop the loop: the remaining cells must still be read to reach
            // the next tag. They are counted and reported in one note.
            if (!list.Append({cell}))
                ++dropped;
        }
        if (dropped > 0)
            Skip(listName, std::to_string(dropped) + " of its " + std::to_string(count) +
                               " cells: the list of " + listName + " is full (" +
                               std::to_string(SpiceFieldList::Capacity) + " entries)");
        return true;
    }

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
                // Any word other than the human one means the computer. The names are qualified to
                // keep the file's word apart from the model's value.
                house.Brain = brain == amiga::BrainHuman ? zarnith::BrainHuman : zarnith::BrainCpu;
                return true;
            }
            default:
                // Any other code in a house group carries no value.
                return true;
        }
    }

    // The unit type is the low byte of the tag, so only the amount follows; it is taken as signed.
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
        // Only the low byte of each letter word is looked at. All five words are read before the
        // letters are judged, so a rejected team still leaves the reader at the next tag.
        const std::uint8_t behaviourLetter = LowByte(w[1]);
        const std::uint8_t kindLetter = LowByte(w[2]);
        const auto behaviour = ByFirstLetter(Names(TeamBehaviourNames), behaviourLetter);
        const auto kind = ByFirstLetter(Names(TeamKindNames), kindLetter);
        // One note per team: if both letters are unknown, only the behaviour is reported.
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
        AppendTo(model_.Structures, StructureEntry{w[1], w[2], w[3], w[4]}, "structure",
                 "structures");
        return true;
    }

    bool Reinforcement() {
        std::array<std::uint16_t, 4> w{};
        if (!Words(w))
            return false;
        // The last word packs two values: 052B gives Time 5 and, as its low byte is not 0, Repeat
        // 1.
        AppendTo(model_.Reinforcements,
                 ReinforcementEntry{w[0], w[1], w[2], HighByte(w[3]),
                                    static_cast<std::uint8_t>(LowByte(w[3]) != 0 ? 1 : 0)},
                 "reinforcement", "reinforcements");
        return true;
    }

    // An entry that does not fit is reported by itself and dropped; the caller still returns true,
    // so reading goes on.
    template <typename List, typename Entry>
    void AppendTo(List& list, const Entry& entry, const char* what, const char* listName) {
        if (!list.Append(entry))
            Skip(what, std::string("the list of ") + listName + " is full (" +
                           std::to_string(List::Capacity) + " entries)");
    }

    BigEndianReader in_;
    ScenarioModel& model_;
    LoadReport& report_;
    std::size_t start_ = 0;
    std::uint16_t tag_ = 0;
};

}  // namespace

// Looks at the last two bytes only; whether the records before them are whole shows only in
// reading.
bool EndsWithAmigaEndMarker(std::string_view bytes) {
    const std::size_t size = bytes.size();
    return size >= 2 && MakeWord(static_cast<std::uint8_t>(bytes[size - 2]),
                                 static_cast<std::uint8_t>(bytes[size - 1])) == AmigaEndMarker;
}

// Makes the same test as ReadAmigaScenario, whose Refused report carries no text, and gives the
// reason in words; nullopt means the file would be accepted.
std::optional<std::string> WhyNotAmigaScenario(std::string_view bytes) {
    if (EndsWithAmigaEndMarker(bytes))
        return std::nullopt;
    if (bytes.size() < 2)
        return "it is too short to hold even the end marker FF FF";
    return "it does not end in the end marker FF FF";
}

LoadReport ReadAmigaScenario(std::string_view bytes, ScenarioModel& model) {
    LoadReport report;
    if (!EndsWithAmigaEndMarker(bytes)) {
        report.Result = LoadReport::Outcome::Refused;
        return report;
    }
    // From here on the model is changed in place, while a refused file leaves it untouched. A file
    // without a seed record ends up with seed 0.
    model.Seed = 0;
    model.ClearLists();
    AmigaReader reader(bytes, model, report);
    if (!reader.Run()) {
        report.Result = LoadReport::Outcome::Failed;
        report.Error = "This AMIGA scenario file is damaged: its record at byte " +
                       std::to_string(reader.RecordStart()) +
                       " runs past the end of the file. Nothing was loaded.";
        // The error speaks for the whole file, so notes on single records are dropped.
        report.Skipped.clear();
    }
    return report;
}

}  // namespace zarnith

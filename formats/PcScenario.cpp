/*
 * Converts a ScenarioModel to and from a text of bracketed sections and key=value lines. For
 * saving, PcUnwritableValue looks for a value that has no name in its list, and WritePcScenario
 * builds the text of a model that passed. Loading goes through PcReader, which sorts each line
 * into comment, header or key and fills the model as it goes. What a key means can depend on
 * earlier headers, so the reader carries section state from line to line. An entry with an unknown
 * name, or one for a full list, is skipped and reported, whereas a number that fails to convert
 * ends the load.
 */
#include "PcScenario.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "Vocabulary.h"
#include "misc.h"

namespace zarnith {

namespace {

constexpr std::string_view Eol = "\r\n";

// std::to_chars writes no terminating zero, so the returned pointer marks the end of the text. The
// longest long long takes 20 characters with its sign, so 24 bytes always suffice and the error
// code need not be looked at.
void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The item's text; the number itself should a value ever lie outside the list
// (the save refuses such models before it writes, so this is only a guard).
void AppendName(std::string& out, NameList list, long index) {
    if (const auto name = NameAt(list, index))
        out.append(*name);
    else
        AppendNumber(out, index);
}

// "ID" keys carry at least three digits.
void AppendId(std::string& out, long n) {
    out.append("ID");
    out.append(ZeroPadded(static_cast<std::int32_t>(n), 2));
}

// Writes a list as a single line, such as "Bloom=120,455" for two cells. An empty list writes
// nothing, not even the key, because a bare "Bloom=" would have the reader convert an empty text
// to a number.
template <typename List>
void AppendCellLine(std::string& out, std::string_view key, const List& list) {
    if (list.Empty())
        return;
    out.append(key);
    out.push_back('=');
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
        // A good value and an earlier finding share this exit, and the result is true only while
        // the message is empty. So the first finding is never overwritten, and callers can chain
        // checks with || and return Message() at the first false.
        if (!message_.empty() || NameAt(list, value))
            return message_.empty();
        message_ = "Cannot save in PC format: " + std::string(what) + " is " +
                   std::to_string(value) + ", which is not in the list of " +
                   std::string(listName) + ".";
        return false;
    }
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// Entries count from 1 for the user: Of("owner", "unit", 0) gives "the owner of unit 1". For
// teams, units, buildings and reinforcements this is also the number WritePcScenario puts in the
// key.
std::string Of(std::string_view field, std::string_view entry, std::size_t i) {
    return "the " + std::string(field) + " of " + std::string(entry) + " " + std::to_string(i + 1);
}

}  // namespace

// Adds up the Brain values, so the result is the number of human houses as long as each Brain is 0
// or 1, the two values the reader stores. Two houses with Brain 1 give 2.
int PcHumanCount(const ScenarioModel& model) {
    int sum = 0;
    for (const HouseSettings& house : model.Houses)
        sum += house.Brain;
    return sum;
}

// Returns an empty string when every name can be written, otherwise the message for the first
// value that cannot. Each field WritePcScenario passes to AppendName has its check here. A new
// name field needs one too, or a bad value would be saved as a bare number that the reader then
// looks up as a name.
std::string PcUnwritableValue(const ScenarioModel& model) {
    ValueCheck check;
    const NameList houses = Names(HouseNames);
    const NameList units = Names(UnitNames);
    const NameList structures = Names(StructureNames);
    const NameList pictures = Names(PictureNames);

    if (!check.Named(pictures, model.Basic.LosePicture, "the lose picture", "pictures") ||
        !check.Named(pictures, model.Basic.WinPicture, "the win picture", "pictures") ||
        !check.Named(pictures, model.Basic.BriefPicture, "the briefing picture", "pictures"))
        return check.Message();
    // One index picks both the house and its name, so HouseSettingsNames must follow the order of
    // model.Houses.
    for (std::size_t h = 0; h < model.Houses.size(); ++h)
        if (!check.Named(Names(BrainNames), model.Houses[h].Brain,
                         "the brain of " + std::string(HouseSettingsNames[h]), "brains"))
            return check.Message();
    for (std::size_t i = 0; i < static_cast<std::size_t>(model.Choam.Count()); ++i)
        if (!check.Named(units, model.Choam[i].UnitType, Of("unit type", "starport entry", i),
                         "unit types"))
            return check.Message();
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        if (!check.Named(houses, t.House, Of("house", "team", i), "houses") ||
            !check.Named(Names(TeamBehaviourNames), t.Behaviour, Of("behaviour", "team", i),
                         "team behaviours") ||
            !check.Named(Names(TeamKindNames), t.Kind, Of("kind", "team", i), "team kinds"))
            return check.Message();
    }
    for (std::size_t i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        if (!check.Named(houses, u.Owner, Of("owner", "unit", i), "houses") ||
            !check.Named(units, u.Type, Of("type", "unit", i), "unit types") ||
            !check.Named(Names(UnitBehaviourNames), u.Behaviour, Of("behaviour", "unit", i),
                         "unit behaviours"))
            return check.Message();
    }
    for (std::size_t i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        if (!check.Named(houses, g.Owner, Of("owner", "slab or wall", i), "houses") ||
            !check.Named(structures, g.Type, Of("type", "slab or wall", i), "structure types"))
            return check.Message();
    }
    for (std::size_t i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        if (!check.Named(houses, s.Owner, Of("owner", "building", i), "houses") ||
            !check.Named(structures, s.Type, Of("type", "building", i), "structure types"))
            return check.Message();
    }
    for (std::size_t i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        if (!check.Named(houses, r.House, Of("house", "reinforcement", i), "houses") ||
            !check.Named(units, r.UnitType, Of("unit type", "reinforcement", i), "unit types") ||
            !check.Named(Names(LocationNames), r.Location, Of("location", "reinforcement", i),
                         "locations"))
            return check.Message();
    }
    return {};
}

// Builds the whole text in memory and has no way to report a bad value. The headers are more than
// layout: by them the reader tells a numbered team from a numbered reinforcement, and an ID unit
// from an ID building, so each list must stay under its own header.
std::string WritePcScenario(const ScenarioModel& model, std::string_view scenarioNumber) {
    const NameList houses = Names(HouseNames);
    const NameList units = Names(UnitNames);
    const NameList structures = Names(StructureNames);
    const NameList pictures = Names(PictureNames);

    std::string out;
    // An estimate from a fixed size per entry; ten units add 640 bytes. A longer text still works,
    // since the string grows, at the cost of a reallocation.
    out.reserve(2048 + 8 * (model.Blooms.Count() + model.SpiceFields.Count()) +
                40 * static_cast<std::size_t>(model.Choam.Count()) +
                64 * (model.Teams.Count() + model.Units.Count() + model.GenericStructures.Count() +
                      model.Structures.Count() + model.Reinforcements.Count()));

    // Takes the first house whose Brain is 1. Further human houses go unmentioned, and with none
    // the name stays empty and the line ends in "house .".
    std::string_view human;
    for (std::size_t h = 0; h < model.Houses.size(); ++h)
        if (model.Houses[h].Brain == 1) {
            human = HouseSettingsNames[h];
            break;
        }
    // The reader takes the third blank-separated piece of this line as the scenario number, so ";
    // Scenario 7 control" gives back "7". Words added before the number would break that, and a
    // number containing a blank would come back cut short.
    out.append("; Scenario ").append(scenarioNumber).append(" control for house ");
    out.append(human).append(".").append(Eol).append(Eol);

    const BasicSettings& basic = model.Basic;
    out.append("[BASIC]").append(Eol);
    const auto line = [&out](std::string_view key, long long value) {
        out.append(key).push_back('=');
        AppendNumber(out, value);
        out.append(Eol);
    };
    out.append("LosePicture=");
    AppendName(out, pictures, basic.LosePicture);
    out.append(Eol).append("WinPicture=");
    AppendName(out, pictures, basic.WinPicture);
    out.append(Eol).append("BriefPicture=");
    AppendName(out, pictures, basic.BriefPicture);
    out.append(Eol);
    line("TimeOut", basic.TimeOut);
    line("MapScale", basic.MapScale);
    line("CursorPos", basic.CursorPos);
    line("TacticalPos", basic.TacticalPos);
    line("LoseFlags", basic.LoseFlags);
    line("WinFlags", basic.WinFlags);
    out.append(Eol);

    out.append("[MAP]").append(Eol);
    AppendCellLine(out, "Bloom", model.Blooms);
    AppendCellLine(out, "Field", model.SpiceFields);
    line("Seed", model.Seed);
    out.append(Eol);

    // The header selects the house for the keys below it when the text is read back, so it must
    // come before them.
    for (std::size_t h = 0; h < model.Houses.size(); ++h) {
        const HouseSettings& house = model.Houses[h];
        out.append("[").append(HouseSettingsNames[h]).append("]").append(Eol);
        line("Quota", house.Quota);
        line("Credits", house.Credits);
        out.append("Brain=");
        AppendName(out, Names(BrainNames), house.Brain);
        out.append(Eol);
        line("MaxUnit", house.MaxUnit);
        out.append(Eol);
    }

    out.append("[CHOAM]").append(Eol);
    // The unit type's name is the key here. The amount may be negative, because the reader exempts
    // starport keys from its rule against negative numbers.
    for (std::size_t i = 0; i < static_cast<std::size_t>(model.Choam.Count()); ++i) {
        const ChoamEntry& c = model.Choam[i];
        AppendName(out, units, c.UnitType);
        out.push_back('=');
        AppendNumber(out, c.Amount);
        out.append(Eol);
    }
    out.append(Eol);

    out.append("[TEAMS]").append(Eol);
    for (std::size_t i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        // The number only makes the key. The reader checks that it consists of digits and then
        // takes the entries in the order of their lines.
        AppendNumber(out, static_cast<long long>(i + 1));
        out.push_back('=');
        AppendName(out, houses, t.House);
        out.push_back(',');
        AppendName(out, Names(TeamBehaviourNames), t.Behaviour);
        out.push_back(',');
        AppendName(out, Names(TeamKindNames), t.Kind);
        out.push_back(',');
        AppendNumber(out, t.Min);
        out.push_back(',');
        AppendNumber(out, t.Max);
        out.append(Eol);
    }
    out.append(Eol);

    out.append("[UNITS]").append(Eol);
    for (std::size_t i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        // As with teams, the digits are not read back: the "ID" prefix marks the entry, and its
        // place among the lines gives its place in the list.
        AppendId(out, static_cast<long>(i + 1));
        out.push_back('=');
        AppendName(out, houses, u.Owner);
        out.push_back(',');
        AppendName(out, units, u.Type);
        out.push_back(',');
        AppendNumber(out, u.Health);
        out.push_back(',');
        AppendNumber(out, u.Position);
        out.push_back(',');
        AppendNumber(out, u.Bearing);
        out.push_back(',');
        AppendName(out, Names(UnitBehaviourNames), u.Behaviour);
        out.append(Eol);
    }
    out.append(Eol);

    out.append("[STRUCTURES]").append(Eol);
    // Slabs and walls carry their position in the key, as in "GEN1234=owner,type", and have no
    // health. Buildings follow in the same section under ID keys, with the position as the last
    // piece.
    for (std::size_t i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        out.append("GEN");
        AppendNumber(out, g.Position);
        out.push_back('=');
        AppendName(out, houses, g.Owner);
        out.push_back(',');
        AppendName(out, structures, g.Type);
        out.append(Eol);
    }
    for (std::size_t i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        AppendId(out, static_cast<long>(i + 1));
        out.push_back('=');
        AppendName(out, houses, s.Owner);
        out.push_back(',');
        AppendName(out, structures, s.Type);
        out.push_back(',');
        AppendNumber(out, s.Health);
        out.push_back(',');
        AppendNumber(out, s.Position);
        out.append(Eol);
    }
    out.append(Eol);

    out.append("[REINFORCEMENTS]").append(Eol);
    for (std::size_t i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        AppendNumber(out, static_cast<long long>(i + 1));
        out.push_back('=');
        AppendName(out, houses, r.House);
        out.push_back(',');
        AppendName(out, units, r.UnitType);
        out.push_back(',');
        AppendName(out, Names(LocationNames), r.Location);
        out.push_back(',');
        AppendNumber(out, r.Time);
        // A trailing "+" marks a repeating reinforcement, so time 12 becomes "12+". The reader
        // sets Repeat when the time is not made of digits alone.
        if (r.Repeat == 1)
            out.push_back('+');
        out.append(Eol);
    }
    return out;
}

namespace {

// A name list in capitals, as the reader compares names, with what its items
// are called in the messages about skipped lines.
struct UpperList {
    std::vector<std::string> Items;
    std::string_view What;

    // What is kept as a view, so the text passed in must outlive the list; the string literals in
    // UpperLists do.
    UpperList(NameList list, std::string_view what) : What(what) {
        for (const std::string_view item : list)
            Items.push_back(ToUpperAscii(item));
    }

    // The last matching item wins, as with IndexOfUpper.
    std::optional<int> Find(std::string_view upperText) const {
        // The test compares before it decrements, so the unsigned index runs from the last item
        // down to 0 and an empty list skips the loop. The comparison is exact, hence the text must
        // already be in capitals.
        for (std::size_t i = Items.size(); i-- > 0;)
            if (Items[i] == upperText)
                return static_cast<int>(i);
        return std::nullopt;
    }
};

// An item's place in its list is the index stored in the model, so reading and writing must draw
// on the same Names lists.
struct UpperLists {
    UpperList Houses{Names(HouseNames), "house"};
    UpperList Units{Names(UnitNames), "unit type"};
    UpperList Structures{Names(StructureNames), "structure type"};
    UpperList UnitBehaviours{Names(UnitBehaviourNames), "unit behaviour"};
    UpperList TeamBehaviours{Names(TeamBehaviourNames), "team behaviour"};
    UpperList TeamKinds{Names(TeamKindNames), "team kind"};
    UpperList Locations{Names(LocationNames), "location"};
};

const UpperLists& Lists() {
    // Built at the first call and kept until the program ends. The names are capitalised once
    // rather than for each load, and a PcReader can hold a reference.
    static const UpperLists lists;
    return lists;
}

// An optional "-" and then digits only: the values whose sign the reader looks at.
bool IsIntegerText(std::string_view text) {
    // An empty text and a lone "-" pass as well, since the loop then finds nothing to reject. Key
    // hands such values to Number, which decides whether they convert.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// At least one digit and nothing else.
bool IsDigits(std::string_view text) {
    return DigitsOnly(text, true, false) == text;
}

// Keeps the low 16 bits, so 70000 becomes 4464 and -1 becomes 65535.
std::uint16_t Low16(std::int32_t n) {
    return static_cast<std::uint16_t>(n);
}

// Messages quote a line; the long "Bloom" and "Field" lines only in part.
std::string Quoted(std::string_view line) {
    constexpr std::size_t Longest = 100;
    if (line.size() <= Longest)
        return std::string(line);
    return std::string(line.substr(0, Longest)) + "...";
}

// Reads one text into one model and serves for a single Run: section state, seed and line count
// start with the object, and Run moves the report out. The views in line_ and parts_ may point
// into buffers that the next line overwrites, so nothing may keep them longer than the line they
// came from.
class PcReader {
public:
    PcReader(ScenarioModel& model, std::string* scenarioNumber)
        : model_(model), scenarioNumber_(scenarioNumber), lists_(Lists()) {}

    // Splits the text at each LF and stops early when Line returns false. In that case entries
    // already appended stay in the lists and Seed is not assigned. The memchr calls are avoided
    // for empty input, where data() may be null.
    LoadReport Run(std::string_view bytes) {
        // A byte 26 ends the text, as in the old text files.
        if (const void* end = bytes.empty() ? nullptr : std::memchr(bytes.data(), 26, bytes.size()))
            bytes = bytes.substr(0, static_cast<const char*>(end) - bytes.data());
        model_.ClearLists();

        std::size_t pos = 0;
        for (;;) {
            const char* start = bytes.data() + pos;
            // With no LF left, the rest of the text is the last line, so a text that lacks a final
            // line break is still read to its end.
            const void* lf =
                pos < bytes.size() ? std::memchr(start, '\n', bytes.size() - pos) : nullptr;
            const std::size_t length =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                   : bytes.size() - pos;
            // Counted before the line is handled, so reported line numbers start at 1; blank lines
            // and comments count too.
            ++lineNumber_;
            if (!Line(std::string_view(start, length)))
                return std::move(report_);
            if (!lf)
                break;
            pos += length + 1;
            // An LF at the very end closes the last line and does not open another, empty one.
            if (pos == bytes.size())
                break;
        }
        // Assigned once at the end, so the last Seed line wins and a text without one gives 0. The
        // low 16 bits are read as signed: -5 stays -5, while 40000 becomes -25536.
        model_.Seed = static_cast<std::int16_t>(Low16(seed_));
        return std::move(report_);
    }

private:
    // Returns false when the reading must stop.
    bool Line(std::string_view raw) {
        // Removes the CR of a CR LF line end, so that ordinary lines need no copy; only a CR left
        // after this leads to one.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (raw.find('\r') != std::string_view::npos) {
            // A CR inside a line is dropped.
            withoutCr_.clear();
            for (const char c : raw)
                if (c != '\r')
                    withoutCr_.push_back(c);
            raw = withoutCr_;
        }
        line_ = raw;
        if (raw.empty())
            return true;
        if (raw.front() == ';') {
            Comment(raw);
            return true;
        }
        // The capitalised copy must keep the length and offsets of line_, because Original finds
        // the written text by position. Changing a to z byte by byte does so; trimming here, or a
        // conversion that alters the length, would make the messages quote the wrong text.
        upper_.assign(raw);
        for (char& c : upper_)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        const std::string_view upper = upper_;
        const std::size_t eq = upper.find('=');
        // Only a line with exactly one "=" is a key line. Others go to Header, which ignores what
        // does not start with "[", so "A=B=C" has no effect. Blanks are not trimmed: "Seed =5" has
        // the key "SEED " and is not taken for the seed.
        if (eq == std::string_view::npos || upper.find('=', eq + 1) != std::string_view::npos) {
            Header(upper);
            return true;
        }
        return Key(upper.substr(0, eq), upper.substr(eq + 1));
    }

    // The scenario number is the third piece of the line split at single
    // blanks; every comment sets it, so the last one wins.
    void Comment(std::string_view line) {
        // The caller passes null when it does not want the number.
        if (!scenarioNumber_)
            return;
        const std::size_t first = line.find(' ');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(' ', first + 1);
        // With fewer than two blanks there is no third piece, and the number is cleared even if an
        // earlier comment had set it.
        if (second == std::string_view::npos) {
            scenarioNumber_->clear();
            return;
        }
        // The piece runs to the next blank or the end of the line. Blanks are not merged, so in ";
        // 7 x" the third piece is "x".
        const std::size_t third = line.find(' ', second + 1);
        scenarioNumber_->assign(line.substr(second + 1, third == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : third - second - 1));
    }

    void Header(std::string_view upper) {
        // The position in this array becomes house_, the index into model_.Houses, so the order
        // must match the model's.
        static constexpr std::string_view HouseHeaders[] = {
            "[HARKONNEN]", "[ATREIDES]", "[ORDOS]", "[SARDAUKAR]", "[FREMEN]", "[MERCENARY]"};
        static constexpr std::string_view OtherSections[] = {
            "[BASIC]",          "[MAP]",   "[CHOAM]",     "[TEAMS]",
            "[REINFORCEMENTS]", "[UNITS]", "[STRUCTURES]"};
        if (upper.empty() || upper.front() != '[')
            return;
        bool known = false;
        for (std::size_t h = 0; h < std::size(HouseHeaders); ++h)
            if (upper == HouseHeaders[h]) {
                // The choice outlasts the section: "[MAP]" or "[UNITS]" changes neither house_ nor
                // unknownHouse_, so a later house key still belongs to the last house header.
                house_ = h;
                unknownHouse_.clear();
                known = true;
            }
        for (const std::string_view section : OtherSections)
            known = known || upper == section;
        // A section of a house the game does not have ("[Rebels]") must not
        // pour its settings into the house whose section came before it.
        if (!known && upper.back() == ']')
            unknownHouse_ = line_;
        // Each header line sets inChoam_ anew, but the two flags below change only at their own
        // pair of headers. A numbered key after "[UNITS]" still follows the last "[TEAMS]" or
        // "[REINFORCEMENTS]".
        inChoam_ = upper == "[CHOAM]";
        if (upper == "[TEAMS]")
            numberedAreReinforcements_ = false;
        else if (upper == "[REINFORCEMENTS]")
            numberedAreReinforcements_ = true;
        else if (upper == "[UNITS]")
            idAreStructures_ = false;
        else if (upper == "[STRUCTURES]")
            idAreStructures_ = true;
    }

    // The keys that write to the current house. Key skips them while unknownHouse_ is set, so a
    // new house setting must be added here as well.
    bool HouseKey(std::string_view key) const {
        return key == "QUOTA" || key == "CREDITS" || key == "BRAIN" || key == "MAXUNIT";
    }

    // Handles one line, with key and value in capitals. False means that a number failed to
    // convert and the load ends; skipped and ignored lines return true. The order of the tests
    // matters: fixed keys come first, then unit names, then digits, and the loose GEN and ID
    // prefixes last. Fixed keys and unit names are recognised under other headers too.
    bool Key(std::string_view key, std::string_view value) {
        const std::optional<int> starportUnit = lists_.Units.Find(key);
        // The conversion comes before the key is examined, so an integer text that Number refuses
        // ends the load even under a key that would otherwise be ignored.
        if (IsIntegerText(value)) {
            std::int32_t n = 0;
            if (!Number(value, n))
                return false;
            // The game's own files carry negative seeds and starport amounts;
            // nothing else may be negative.
            if (n < 0 && key != "SEED" && !starportUnit) {
                if (KnownKey(key))
                    Skip("only the seed and starport amounts may be negative");
                else if (inChoam_)
                    SkipStarportName(key);
                return true;
            }
        }

        if (!unknownHouse_.empty() && HouseKey(key)) {
            Skip("the section " + unknownHouse_ + " names no house");
            return true;
        }

        BasicSettings& basic = model_.Basic;
        HouseSettings& house = model_.Houses[house_];
        if (key == "LOSEPICTURE")
            return Picture(value, basic.LosePicture);
        if (key == "WINPICTURE")
            return Picture(value, basic.WinPicture);
        if (key == "BRIEFPICTURE")
            return Picture(value, basic.BriefPicture);
        if (key == "TIMEOUT")
            return Number16(value, basic.TimeOut);
        if (key == "MAPSCALE")
            return Number16(value, basic.MapScale);
        if (key == "CURSORPOS")
            return Number16(value, basic.CursorPos);
        if (key == "TACTICALPOS")
            return Number16(value, basic.TacticalPos);
        if (key == "LOSEFLAGS")
            return Number16(value, basic.LoseFlags);
        if (key == "WINFLAGS")
            return Number16(value, basic.WinFlags);
        if (key == "QUOTA")
            return Number16(value, house.Quota);
        if (key == "CREDITS")
            return Number16(value, house.Credits);
        if (key == "BRAIN") {
            // Any value other than "HUMAN" gives 0 without a report. The 1 is what PcHumanCount
            // adds up and WritePcScenario looks for.
            house.Brain = value == "HUMAN" ? 1 : 0;
            return true;
        }
        if (key == "MAXUNIT")
            return Number16(value, house.MaxUnit);
        if (key == "BLOOM")
            return Cells(value, model_.Blooms, "bloom list");
        if (key == "FIELD")
            return Cells(value, model_.SpiceFields, "spice field list");
        if (key == "SEED")
            return Number(value, seed_);
        if (starportUnit)
            return Starport(*starportUnit, value);
        // The number itself is not passed on; the flag from the last matching header alone decides
        // which list gets the entry.
        if (IsDigits(key))
            return numberedAreReinforcements_ ? Reinforcement(value) : Team(value);
        if (key.starts_with("GEN"))
            return Generic(key.substr(3), value);
        if (key.starts_with("ID"))
            return idAreStructures_ ? Structure(value) : Unit(value);
        // Any other key is ignored, but in the starport section it can only
        // be a misspelt unit.
        if (inChoam_)
            SkipStarportName(key);
        return true;
    }

    void SkipStarportName(std::string_view key) {
        Skip("no unit type is called \"" + std::string(Original(key)) + "\"");
    }

    // A key that one of the rules below would use.
    static bool KnownKey(std::string_view key) {
        // Must be kept in step with the tests in Key. The seed and the unit names are absent
        // because Key has already excluded them when it asks.
        static constexpr std::string_view Keys[] = {
            "LOSEPICTURE", "WINPICTURE",  "BRIEFPICTURE", "TIMEOUT",  "MAPSCALE",
            "CURSORPOS",   "TACTICALPOS", "LOSEFLAGS",    "WINFLAGS", "QUOTA",
            "CREDITS",     "BRAIN",       "MAXUNIT",      "BLOOM",    "FIELD"};
        for (const std::string_view k : Keys)
            if (key == k)
                return true;
        return IsDigits(key) || key.starts_with("GEN") || key.starts_with("ID");
    }

    // The platform's conversion; a failure stops the reading with its message.
    bool Number(std::string_view text, std::int32_t& n) {
        if (const auto converted = TextToInt(text)) {
            n = *converted;
            return true;
        }
        // The one place that marks the load as failed. The false must travel up through Key and
        // Line to stop Run. The text comes from the capitalised copy, so the message shows it in
        // capitals.
        report_.Result = LoadReport::Outcome::Failed;
        report_.Error = "'" + std::string(text) + "' is not a valid integer value";
        return false;
    }

    bool Number16(std::string_view text, std::uint16_t& field) {
        std::int32_t n = 0;
        // On failure the field keeps its old value.
        if (!Number(text, n))
            return false;
        field = Low16(n);
        return true;
    }

    void SplitParts(std::string_view value) {
        parts_.clear();
        for (;;) {
            // For the last piece comma is npos and substr takes the rest. "a,,b" gives three
            // pieces, the middle one empty, and an empty value gives one empty piece.
            const std::size_t comma = value.find(',');
            parts_.push_back(value.substr(0, comma));
            if (comma == std::string_view::npos)
                break;
            value.remove_prefix(comma + 1);
        }
    }

    // Missing pieces read as empty, so the entry methods can ask for fixed positions without
    // checking how many there are.
    std::string_view Part(std::size_t i) const {
        return i < parts_.size() ? parts_[i] : std::string_view();
    }

    // The text of the line as written, for a piece of its capitalised copy.
    std::string_view Original(std::string_view upperPiece) const {
        // Valid only for a view into upper_, since the offset is the distance from its start.
        const auto offset = static_cast<std::size_t>(upperPiece.data() - upper_.data());
        return line_.substr(offset, upperPiece.size());
    }

    void Skip(std::string reason) {
        report_.Skipped.push_back({lineNumber_, Quoted(line_), std::move(reason)});
    }

    // Looks up every name part of an entry; an unknown name skips the entry.
    bool Named(std::initializer_list<std::pair<const UpperList*, std::size_t>> fields,
               std::initializer_list<std::uint16_t*> targets) {
        // Indexes are collected first and stored only once every name is found, so a failed lookup
        // leaves the entry untouched. Fields and targets pair up by position and must be equal in
        // number; found has room for eight, and the callers pass two or three.
        auto target = targets.begin();
        std::uint16_t found[8] = {};
        std::size_t k = 0;
        for (const auto& [list, part] : fields) {
            const std::string_view text = Part(part);
            const std::optional<int> index = list->Find(text);
            if (!index) {
                // This test also keeps a missing piece away from Original, because the view Part
                // returns past the end does not point into upper_.
                if (text.empty())
                    Skip("the " + std::string(list->What) + " is missing");
                else
                    Skip("no " + std::string(list->What) + " is called \"" +
                         std::string(Original(text)) + "\"");
                return false;
            }
            found[k++] = static_cast<std::uint16_t>(*index);
        }
        for (std::size_t i = 0; i < k; ++i, ++target)
            **target = found[i];
        return true;
    }

    // Reports an entry that Append refused; the load goes on with the next line.
    void Full(std::string_view list, std::size_t capacity) {
        Skip("the " + std::string(list) + " is full (" + std::to_string(capacity) + " entries)");
    }

    // An unknown picture is reported and leaves the field as it was. The result is still true, so
    // the reading continues.
    bool Picture(std::string_view value, std::uint8_t& field) {
        if (const auto index = IndexOf(Names(PictureNames), value))
            field = static_cast<std::uint8_t>(*index);
        else
            Skip("no picture is called \"" + std::string(Original(value)) + "\"");
        return true;
    }

    template <typename List>
    bool Cells(std::string_view value, List& list, std::string_view listName) {
        // Counting the refused cells gives one message per line: with room for one more, a line of
        // three cells adds the first and reports 2 left out. Cells are still converted once the
        // list is full, so a bad number there ends the load as well.
        std::size_t dropped = 0;
        for (;;) {
            const std::size_t comma = value.find(',');
            std::int32_t n = 0;
            if (!Number(value.substr(0, comma), n))
                return false;
            if (!list.Append(CellEntry{Low16(n)}))
                ++dropped;
            if (comma == std::string_view::npos)
                break;
            value.remove_prefix(comma + 1);
        }
        if (dropped > 0)
            Skip("the " + std::string(listName) + " is full (" + std::to_string(List::Capacity) +
                 " entries); " + std::to_string(dropped) + " of the line's cells were left out");
        return true;
    }

    bool Starport(int unitType, std::string_view value) {
        std::int32_t amount = 0;
        if (!Number(value, amount))
            return false;
        // Reading the low 16 bits as signed preserves negative amounts: -1 becomes 65535 in Low16
        // and -1 again here.
        const ChoamEntry entry{static_cast<std::uint8_t>(unitType),
                               static_cast<std::int16_t>(Low16(amount))};
        if (!model_.Choam.Append(entry))
            Full("starport list", ChoamList::Capacity);
        return true;
    }

    bool Team(std::string_view value) {
        SplitParts(value);
        TeamEntry entry;
        // The pieces are house, behaviour, kind, minimum and maximum. Numbers are converted before
        // names are looked up, so a line with both a bad number and an unknown name ends the load
        // instead of being skipped. The other entry methods keep this order.
        if (!Number16(Part(3), entry.Min) || !Number16(Part(4), entry.Max))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.TeamBehaviours, 1}, {&lists_.TeamKinds, 2}},
                   {&entry.House, &entry.Behaviour, &entry.Kind}))
            return true;
        if (!model_.Teams.Append(entry))
            Full("team list", TeamList::Capacity);
        return true;
    }

    bool Reinforcement(std::string_view value) {
        SplitParts(value);
        ReinforcementEntry entry;
        // A time with anything after its digits ("12+") repeats.
        std::string_view time = Part(3);
        // "12" gives Repeat 0 and is used whole. "12+" gives Repeat 1 and loses its last
        // character, whatever that is, which leaves 12.
        entry.Repeat = IsDigits(time) ? 0 : 1;
        if (entry.Repeat)
            time = time.substr(0, time.empty() ? 0 : time.size() - 1);
        std::int32_t n = 0;
        if (!Number(time, n))
            return false;
        // Only 8 bits are stored: 255 fits, while 300 becomes 44.
        entry.Time = static_cast<std::uint8_t>(n);
        if (!Named({{&lists_.Houses, 0}, {&lists_.Units, 1}, {&lists_.Locations, 2}},
                   {&entry.House, &entry.UnitType, &entry.Location}))
            return true;
        if (!model_.Reinforcements.Append(entry))
            Full("reinforcement list", ReinforcementList::Capacity);
        return true;
    }

    bool Generic(std::string_view position, std::string_view value) {
        SplitParts(value);
        GenericStructureEntry entry;
        // The position is the part of the key after "GEN", so "GEN1234" gives 1234; the value
        // holds just owner and type.
        if (!Number16(position, entry.Position))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Structures, 1}}, {&entry.Owner, &entry.Type}))
            return true;
        if (!model_.GenericStructures.Append(entry))
            Full("slab and wall list", GenericStructureList::Capacity);
        return true;
    }

    bool Unit(std::string_view value) {
        SplitParts(value);
        UnitEntry entry;
        // The pieces are owner, type, health, position, bearing and behaviour, as WritePcScenario
        // writes them, which is why the last name is looked up at index 5.
        if (!Number16(Part(2), entry.Health) || !Number16(Part(3), entry.Position) ||
            !Number16(Part(4), entry.Bearing))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Units, 1}, {&lists_.UnitBehaviours, 5}},
                   {&entry.Owner, &entry.Type, &entry.Behaviour}))
            return true;
        if (!model_.Units.Append(entry))
            Full("unit list", UnitList::Capacity);
        return true;
    }

    bool Structure(std::string_view value) {
        SplitParts(value);
        StructureEntry entry;
        // A building line has the first four pieces of a unit line; anything after the position is
        // not looked at.
        if (!Number16(Part(2), entry.Health) || !Number16(Part(3), entry.Position))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Structures, 1}}, {&entry.Owner, &entry.Type}))
            return true;
        if (!model_.Structures.Append(entry))
            Full("building list", StructureList::Capacity);
        return true;
    }

    ScenarioModel& model_;
    std::string* scenarioNumber_;
    const UpperLists& lists_;
    LoadReport report_;

    // Starts at 0, so house keys ahead of any house header go to the first house.
    std::size_t house_ = 0;     // HouseSettingsIndex
    std::string unknownHouse_;  // the header of a section that names no house
    bool inChoam_ = false;
    // Until a header says otherwise, numbered keys are teams and ID keys are units.
    bool numberedAreReinforcements_ = false;
    bool idAreStructures_ = false;
    std::int32_t seed_ = 0;

    long lineNumber_ = 0;
    std::string_view line_;  // the current line as written, CRs dropped
    std::string upper_;      // the same in capitals
    // Backs line_ when CRs were dropped from the line, so it must stay unchanged until the line is
    // done.
    std::string withoutCr_;
    // Pieces of the current value, as views into upper_; clearing the vector for each line lets
    // its storage be reused.
    std::vector<std::string_view> parts_;
};

}  // namespace

LoadReport ReadPcScenario(std::string_view bytes, ScenarioModel& model,
                          std::string* scenarioNumber) {
    // Each call gets a fresh reader, so no section state passes from one text to the next. Only
    // comment lines touch scenarioNumber, and a text without any leaves the caller's string as it
    // was. After a failed load the model is partly filled.
    return PcReader(model, scenarioNumber).Run(bytes);
}

}  // namespace zarnith

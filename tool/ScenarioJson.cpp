/*
 * Turns a scenario model into JSON text with hand-written punctuation. WriteScenarioJson walks the
 * model in a fixed order and writes the section keys and the commas between them; JsonList and
 * JsonPositions write the arrays, and a JsonObject gathers the keys of one entry into a string.
 * Object keys and text values go through JsonString for quotes and escapes. The steps share the
 * output stream, so the order of the statements is the order of the output, and its error state is
 * left for the caller to test.
 */
#include "tool/ScenarioJson.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "model/Vocabulary.h"

namespace zarnith {

namespace {

// Returns the text with its quotes, ready to stand as a JSON key or value. Input is taken byte by
// byte as Latin-1, so text that is already UTF-8 would be encoded a second time.
std::string JsonString(std::string_view latin1) {
    std::string text = "\"";
    for (const char c : latin1) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // the test for control characters and index Hex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            text += "\\u00";
            text += Hex[byte >> 4];
            text += Hex[byte & 15];
        } else if (byte < 0x80) {
            text += c;
        } else {
            // The file's text is single-byte; JSON wants UTF-8.
            text += static_cast<char>(0xC0 | (byte >> 6));
            // The top two bits went into the lead byte and the low six go here: 0xE9 gives 0xC3
            // (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text + "\"";
}

// One JSON object on one line, its keys in the order they are added.
class JsonObject {
public:
    JsonObject& Text(std::string_view key, std::string_view text) {
        return Add(key, JsonString(text));
    }
    // Taking a long makes a value from a one-byte field print as digits rather than as a
    // character.
    JsonObject& Number(std::string_view key, long value) { return Add(key, std::to_string(value)); }
    // The number as stored and, under the key with "Name" added, the name it
    // stands for (null for a number outside the list).
    JsonObject& Named(std::string_view key, NameList names, long value) {
        Number(key, value);
        // A number without a name still gets its second key, with a bare null instead of a quoted
        // string, so entries of one kind keep the same set of keys.
        const auto name = NameAt(names, value);
        return Add(std::string(key) + "Name", name ? JsonString(*name) : "null");
    }
    // Adds the braces to a copy, so the object itself is unchanged; with no keys added the result
    // is {}.
    std::string Done() const { return "{" + text_ + "}"; }

private:
    // Expects a finished JSON value: the key is quoted here, but the value is inserted as it is,
    // which lets Named pass null. Returning the object lets calls chain on a temporary, which
    // lives until the full expression ends, long enough for Done to return its own string.
    JsonObject& Add(std::string_view key, const std::string& json) {
        if (!text_.empty())
            text_ += ", ";
        text_ += JsonString(key) + ": " + json;
        return *this;
    }

    std::string text_;
};

// Objects one per line, so that a diff of two scenarios shows whole
// entries; each is written as it is made, so a list of any length costs no
// more memory than one entry.
template <typename Item>
void JsonList(std::ostream& out, std::size_t count, Item item) {
    // Without this case an empty list would come out as brackets around a blank line.
    if (count == 0) {
        out << "[]";
        return;
    }
    out << '[';
    for (std::size_t i = 0; i < count; ++i)
        out << (i ? ",\n    " : "\n    ") << item(i);
    out << "\n  ]";
}

// Writes the positions on one line, such as [12, 34], unlike JsonList; an empty list gives []
// without a special case.
template <typename List>
void JsonPositions(std::ostream& out, const List& list) {
    out << '[';
    for (std::size_t i = 0; i < list.Count(); ++i)
        out << (i ? ", " : "") << list[i].Position;
    out << ']';
}

}  // namespace

void WriteScenarioJson(std::ostream& out, const ScenarioModel& model, ScenarioFormat format,
                       std::string_view scenarioNumber) {
    const NameList houseNames = Names(HouseNames);
    const NameList unitNames = Names(UnitNames);
    const NameList structureNames = Names(StructureNames);
    const NameList pictures = Names(PictureNames);
    const BasicSettings& b = model.Basic;

    // Up to "basic" each entry ends with its own comma and line break. The arrays end without one,
    // so from "spiceFields" on the text before a key begins with the comma that closes the
    // previous section.
    out << "{\n";
    out << "  \"format\": " << JsonString(FormatOf(format).Name()) << ",\n";
    out << "  \"scenarioNumber\": " << JsonString(scenarioNumber) << ",\n";
    out << "  \"seed\": " << model.Seed << ",\n";
    out << "  \"basic\": "
        << JsonObject()
               .Named("LosePicture", pictures, b.LosePicture)
               .Named("WinPicture", pictures, b.WinPicture)
               .Named("BriefPicture", pictures, b.BriefPicture)
               .Number("TimeOut", b.TimeOut)
               .Number("MapScale", b.MapScale)
               .Number("CursorPos", b.CursorPos)
               .Number("TacticalPos", b.TacticalPos)
               .Number("LoseFlags", b.LoseFlags)
               .Number("WinFlags", b.WinFlags)
               .Done()
        << ",\n";
    out << "  \"houses\": ";
    // Houses are written by index, all HouseCount of them. The same index picks the name and the
    // settings, so HouseSettingsNames and model.Houses must keep the same order.
    JsonList(out, HouseCount, [&](std::size_t i) {
        const HouseSettings& h = model.Houses[i];
        return JsonObject()
            .Text("name", HouseSettingsNames[i])
            .Named("Brain", Names(BrainNames), h.Brain)
            .Number("Quota", h.Quota)
            .Number("Credits", h.Credits)
            .Number("MaxUnit", h.MaxUnit)
            .Done();
    });
    out << ",\n  \"spiceFields\": ";
    JsonPositions(out, model.SpiceFields);
    out << ",\n  \"blooms\": ";
    JsonPositions(out, model.Blooms);
    out << ",\n  \"choam\": ";
    JsonList(out, static_cast<std::size_t>(model.Choam.Count()), [&](std::size_t i) {
        return JsonObject()
            .Named("UnitType", unitNames, model.Choam[i].UnitType)
            .Number("Amount", model.Choam[i].Amount)
            .Done();
    });
    out << ",\n  \"teams\": ";
    JsonList(out, model.Teams.Count(), [&](std::size_t i) {
        const TeamEntry& t = model.Teams[i];
        return JsonObject()
            .Named("House", houseNames, t.House)
            .Named("Behaviour", Names(TeamBehaviourNames), t.Behaviour)
            .Named("Kind", Names(TeamKindNames), t.Kind)
            .Number("Min", t.Min)
            .Number("Max", t.Max)
            .Done();
    });
    out << ",\n  \"units\": ";
    JsonList(out, model.Units.Count(), [&](std::size_t i) {
        const UnitEntry u = model.Units[i];
        return JsonObject()
            .Named("Owner", houseNames, u.Owner)
            .Named("Type", unitNames, u.Type)
            .Number("Health", u.Health)
            .Number("Position", u.Position)
            .Number("Bearing", u.Bearing)
            .Named("Behaviour", Names(UnitBehaviourNames), u.Behaviour)
            .Done();
    });
    out << ",\n  \"genericStructures\": ";
    JsonList(out, model.GenericStructures.Count(), [&](std::size_t i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        return JsonObject()
            .Number("Position", g.Position)
            .Named("Owner", houseNames, g.Owner)
            .Named("Type", structureNames, g.Type)
            .Done();
    });
    out << ",\n  \"structures\": ";
    JsonList(out, model.Structures.Count(), [&](std::size_t i) {
        const StructureEntry st = model.Structures[i];
        return JsonObject()
            .Named("Owner", houseNames, st.Owner)
            .Named("Type", structureNames, st.Type)
            .Number("Health", st.Health)
            .Number("Position", st.Position)
            .Done();
    });
    out << ",\n  \"reinforcements\": ";
    JsonList(out, model.Reinforcements.Count(), [&](std::size_t i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        return JsonObject()
            .Named("House", houseNames, r.House)
            .Named("UnitType", unitNames, r.UnitType)
            .Named("Location", Names(LocationNames), r.Location)
            .Number("Time", r.Time)
            .Number("Repeat", r.Repeat)
            .Done();
    });
    // Nothing follows the last list, so no comma is written here; a section added after it must
    // bring its own leading comma.
    out << "\n}\n";
}

std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber) {
    std::ostringstream out;
    WriteScenarioJson(out, model, format, scenarioNumber);
    // From C++20 on, str() on an rvalue stream hands over its buffer instead of copying it; out is
    // not used afterwards.
    return std::move(out).str();
}

}  // namespace zarnith

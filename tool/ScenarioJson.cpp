#include "ScenarioJson.h"

#include <vector>

#include "Vocabulary.h"

namespace zarnith {

namespace {

std::string JsonString(std::string_view latin1) {
    std::string text = "\"";
    for (const char c : latin1) {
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
    JsonObject& Number(std::string_view key, long value) { return Add(key, std::to_string(value)); }
    // The number as stored and, under the key with "Name" added, the name it
    // stands for (null for a number outside the list).
    JsonObject& Named(std::string_view key, NameList names, long value) {
        Number(key, value);
        const auto name = NameAt(names, value);
        return Add(std::string(key) + "Name", name ? JsonString(*name) : "null");
    }
    std::string Done() const { return "{" + text_ + "}"; }

private:
    JsonObject& Add(std::string_view key, const std::string& json) {
        if (!text_.empty())
            text_ += ", ";
        text_ += JsonString(key) + ": " + json;
        return *this;
    }

    std::string text_;
};

// Objects one per line, so that a diff of two scenarios shows whole entries.
std::string JsonList(const std::vector<std::string>& items) {
    if (items.empty())
        return "[]";
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + items[i];
    return text + "\n  ]";
}

template <typename List>
std::string JsonPositions(const List& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.Count(); ++i)
        text += (i ? ", " : "") + std::to_string(list[i].Position);
    return text + "]";
}

}  // namespace

std::string ScenarioJson(const ScenarioModel& model, ScenarioFormat format,
                         std::string_view scenarioNumber) {
    const NameList houseNames = Names(HouseNames);
    const NameList unitNames = Names(UnitNames);
    const NameList structureNames = Names(StructureNames);
    const NameList pictures = Names(PictureNames);
    const BasicSettings& b = model.Basic;
    std::vector<std::string> houses;
    for (int i = 0; i < HouseCount; ++i) {
        const HouseSettings& h = model.Houses[i];
        houses.push_back(JsonObject()
                             .Text("name", HouseSettingsNames[i])
                             .Number("Brain", h.Brain)
                             .Number("Quota", h.Quota)
                             .Number("Credits", h.Credits)
                             .Number("MaxUnit", h.MaxUnit)
                             .Done());
    }
    std::vector<std::string> choam;
    for (int i = 0; i < model.Choam.Count(); ++i)
        choam.push_back(JsonObject()
                            .Named("UnitType", unitNames, model.Choam[i].UnitType)
                            .Number("Amount", model.Choam[i].Amount)
                            .Done());
    std::vector<std::string> teams;
    for (int i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        teams.push_back(JsonObject()
                            .Named("House", houseNames, t.House)
                            .Named("Behaviour", Names(TeamBehaviourNames), t.Behaviour)
                            .Named("Kind", Names(TeamKindNames), t.Kind)
                            .Number("Min", t.Min)
                            .Number("Max", t.Max)
                            .Done());
    }
    std::vector<std::string> units;
    for (int i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        units.push_back(JsonObject()
                            .Named("Owner", houseNames, u.Owner)
                            .Named("Type", unitNames, u.Type)
                            .Number("Health", u.Health)
                            .Number("Position", u.Position)
                            .Number("Bearing", u.Bearing)
                            .Named("Behaviour", Names(UnitBehaviourNames), u.Behaviour)
                            .Done());
    }
    std::vector<std::string> generic;
    for (int i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        generic.push_back(JsonObject()
                              .Number("Position", g.Position)
                              .Named("Owner", houseNames, g.Owner)
                              .Named("Type", structureNames, g.Type)
                              .Done());
    }
    std::vector<std::string> structures;
    for (int i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        structures.push_back(JsonObject()
                                 .Named("Owner", houseNames, s.Owner)
                                 .Named("Type", structureNames, s.Type)
                                 .Number("Health", s.Health)
                                 .Number("Position", s.Position)
                                 .Done());
    }
    std::vector<std::string> reinforcements;
    for (int i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        reinforcements.push_back(JsonObject()
                                     .Named("House", houseNames, r.House)
                                     .Named("UnitType", unitNames, r.UnitType)
                                     .Named("Location", Names(LocationNames), r.Location)
                                     .Number("Time", r.Time)
                                     .Number("Repeat", r.Repeat)
                                     .Done());
    }

    std::string json = "{\n";
    json += "  \"format\": " + JsonString(FormatOf(format).Name()) + ",\n";
    json += "  \"scenarioNumber\": " + JsonString(scenarioNumber) + ",\n";
    json += "  \"seed\": " + std::to_string(model.Seed) + ",\n";
    json += "  \"basic\": " +
            JsonObject()
                .Named("LosePicture", pictures, b.LosePicture)
                .Named("WinPicture", pictures, b.WinPicture)
                .Named("BriefPicture", pictures, b.BriefPicture)
                .Number("TimeOut", b.TimeOut)
                .Number("MapScale", b.MapScale)
                .Number("CursorPos", b.CursorPos)
                .Number("TacticalPos", b.TacticalPos)
                .Number("LoseFlags", b.LoseFlags)
                .Number("WinFlags", b.WinFlags)
                .Done() +
            ",\n";
    json += "  \"houses\": " + JsonList(houses) + ",\n";
    json += "  \"spiceFields\": " + JsonPositions(model.SpiceFields) + ",\n";
    json += "  \"blooms\": " + JsonPositions(model.Blooms) + ",\n";
    json += "  \"choam\": " + JsonList(choam) + ",\n";
    json += "  \"teams\": " + JsonList(teams) + ",\n";
    json += "  \"units\": " + JsonList(units) + ",\n";
    json += "  \"genericStructures\": " + JsonList(generic) + ",\n";
    json += "  \"structures\": " + JsonList(structures) + ",\n";
    json += "  \"reinforcements\": " + JsonList(reinforcements) + "\n";
    return json + "}\n";
}

}  // namespace zarnith

#include "ScenarioJson.h"

#include <initializer_list>
#include <utility>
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

using Field = std::pair<std::string_view, long>;

std::string JsonFields(std::initializer_list<Field> fields, std::string head = {}) {
    std::string text = "{" + head;
    for (const auto& [key, value] : fields) {
        if (text.size() > 1)
            text += ", ";
        text += JsonString(key) + ": " + std::to_string(value);
    }
    return text + "}";
}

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
    const BasicSettings& b = model.Basic;
    std::vector<std::string> houses;
    for (int i = 0; i < HouseCount; ++i) {
        const HouseSettings& h = model.Houses[i];
        houses.push_back(JsonFields({{"Brain", h.Brain},
                                     {"Quota", h.Quota},
                                     {"Credits", h.Credits},
                                     {"MaxUnit", h.MaxUnit}},
                                    "\"name\": " + JsonString(HouseSettingsNames[i])));
    }
    std::vector<std::string> choam;
    for (int i = 0; i < model.Choam.Count(); ++i)
        choam.push_back(
            JsonFields({{"UnitType", model.Choam[i].UnitType}, {"Amount", model.Choam[i].Amount}}));
    std::vector<std::string> teams;
    for (int i = 0; i < model.Teams.Count(); ++i) {
        const TeamEntry& t = model.Teams[i];
        teams.push_back(JsonFields({{"House", t.House},
                                    {"Behaviour", t.Behaviour},
                                    {"Kind", t.Kind},
                                    {"Min", t.Min},
                                    {"Max", t.Max}}));
    }
    std::vector<std::string> units;
    for (int i = 0; i < model.Units.Count(); ++i) {
        const UnitEntry u = model.Units[i];
        units.push_back(JsonFields({{"Owner", u.Owner},
                                    {"Type", u.Type},
                                    {"Health", u.Health},
                                    {"Position", u.Position},
                                    {"Bearing", u.Bearing},
                                    {"Behaviour", u.Behaviour}}));
    }
    std::vector<std::string> generic;
    for (int i = 0; i < model.GenericStructures.Count(); ++i) {
        const GenericStructureEntry g = model.GenericStructures[i];
        generic.push_back(
            JsonFields({{"Position", g.Position}, {"Owner", g.Owner}, {"Type", g.Type}}));
    }
    std::vector<std::string> structures;
    for (int i = 0; i < model.Structures.Count(); ++i) {
        const StructureEntry s = model.Structures[i];
        structures.push_back(JsonFields({{"Owner", s.Owner},
                                         {"Type", s.Type},
                                         {"Health", s.Health},
                                         {"Position", s.Position}}));
    }
    std::vector<std::string> reinforcements;
    for (int i = 0; i < model.Reinforcements.Count(); ++i) {
        const ReinforcementEntry& r = model.Reinforcements[i];
        reinforcements.push_back(JsonFields({{"House", r.House},
                                             {"UnitType", r.UnitType},
                                             {"Location", r.Location},
                                             {"Time", r.Time},
                                             {"Repeat", r.Repeat}}));
    }

    std::string json = "{\n";
    json += "  \"format\": " + JsonString(format == ScenarioFormat::Amiga ? "amiga" : "pc") + ",\n";
    json += "  \"scenarioNumber\": " + JsonString(scenarioNumber) + ",\n";
    json += "  \"seed\": " + std::to_string(model.Seed) + ",\n";
    json += "  \"basic\": " +
            JsonFields({{"LosePicture", b.LosePicture},
                        {"WinPicture", b.WinPicture},
                        {"BriefPicture", b.BriefPicture},
                        {"TimeOut", b.TimeOut},
                        {"MapScale", b.MapScale},
                        {"CursorPos", b.CursorPos},
                        {"TacticalPos", b.TacticalPos},
                        {"LoseFlags", b.LoseFlags},
                        {"WinFlags", b.WinFlags}}) +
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

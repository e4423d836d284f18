// The game forecast: the simulated load of a PC text against what the game
// holds after loading the same files (the conformance table in
// fixtures/game-cases), the reader's mechanics one by one, the findings for
// the cases designers trip over, and the editor's own files, which the game
// must read back as the editor holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "forecast/GameForecast.h"
#include "forecast/GameText.h"
#include "forecast/ScenarioProblems.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"
#include "tests/ScenarioSamples.h"

namespace zarnith {
namespace {

using namespace forecast;

// Opens in binary so that CR LF, a lone CR and a missing last line break reach the simulated
// reader unchanged; several tests turn on exactly these bytes. A file that cannot be opened fails
// the test through EXPECT rather than ASSERT, since an ASSERT cannot leave a function that returns
// a value. The caller then goes on with an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The name is relative to the fixtures folder and may hold a subfolder, as in
// "game/last-line-no-break.ini".
std::string Fixture(const std::string& name) {
    return ReadFile(std::filesystem::path(FIXTURES_DIR) / name);
}

// The last line gets its CR LF too. That matters because the game does not read a last line
// without a break: a test that wants such a line appends it to the result, as
// FindsKeysAsTheGameDoes does with "Seed=7".
std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines)
        text.append(line).append("\r\n");
    return text;
}

// Keeps the order of the findings. Tests compare the whole list, so an extra, missing or reordered
// finding fails them just as a changed wording does.
std::vector<std::string> Texts(const Findings& findings) {
    std::vector<std::string> texts;
    for (const Finding& f : findings)
        texts.push_back(f.Text);
    return texts;
}

// Gives PcForecast no list of lines the editor skipped. Tests whose findings rest on the editor's
// own load report call PcForecast directly and hand it report.Skipped. Without a mission number
// the forecast has to word level-dependent findings conditionally ("from mission 8 on").
std::vector<std::string> Forecast(const std::string& text, int mission = UnknownMission) {
    return Texts(PcForecast(text, mission).All("The file"));
}

// --- A small JSON reader for the conformance table ---------------------------

struct Json {
    // One alternative for each kind of JSON value; the vector and the map let values nest. Null
    // comes first, so a default-made Json is null, which is what object[key] creates in
    // JsonReader::Read just before the value is assigned.
    std::variant<std::nullptr_t, bool, double, std::string, std::vector<Json>,
                 std::map<std::string, Json>>
        Value;
    // A missing key throws from at(), and a value that is no object throws from std::get, so a
    // wrong table ends the test with an exception instead of comparing against a made-up default.
    // The reference points into this value, so the parsed root must outlive it.
    const Json& operator[](const std::string& key) const {
        return std::get<std::map<std::string, Json>>(Value).at(key);
    }
    // Like the other getters, this throws std::bad_variant_access when the value is of another
    // kind.
    const std::vector<Json>& Items() const { return std::get<std::vector<Json>>(Value); }
    // Numbers are stored as double, which is exact for whole numbers of the size the table
    // compares. A fraction would be cut towards zero.
    long Number() const { return static_cast<long>(std::get<double>(Value)); }
    const std::string& Text() const { return std::get<std::string>(Value); }
    bool Bool() const { return std::get<bool>(Value); }
};

// A recursive reader with a single position that moves forward through the text: Read calls itself
// for nested values, and each call leaves the position just behind what it took. It expects
// well-formed JSON. It keeps a view and no copy, so the text must outlive the reader; the
// conformance test keeps the file in a named string for that reason.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // The first character after blanks decides the kind: a brace, a bracket, a quote or one of the
    // three literals; anything else is taken as a number. On return pos_ stands right behind the
    // value, which the object and array loops rely on when they look for a comma.
    Json Read() {
        Skip();
        // Needs at least one character that is not a blank, so an empty text is not a valid input.
        const char c = text_[pos_];
        if (c == '{') {
            std::map<std::string, Json> object;
            ++pos_;
            // Blanks are skipped before each test for the closing brace, both at the start and
            // after a comma, so "{ }" gives an empty map and a line break before the brace does no
            // harm.
            for (Skip(); text_[pos_] != '}'; Skip()) {
                std::string key = ReadString();
                Skip();
                ++pos_;  // ':'
                // The recursive call reads the whole value, nested ones included. Should a key
                // come twice in one object, the later value replaces the earlier.
                object[key] = Read();
                Skip();
                // The comma is optional to the loop; the closing bracket or brace ends it, not the
                // absence of a comma.
                if (text_[pos_] == ',')
                    ++pos_;
            }
            ++pos_;
            return {std::move(object)};
        }
        if (c == '[') {
            std::vector<Json> array;
            ++pos_;
            // Works like the object loop but without keys. The items keep their file order, which
            // counts for the lists the conformance test compares unsorted.
            for (Skip(); text_[pos_] != ']'; Skip()) {
                array.push_back(Read());
                Skip();
                if (text_[pos_] == ',')
                    ++pos_;
            }
            ++pos_;
            return {std::move(array)};
        }
        if (c == '"')
            return {ReadString()};
        // substr shortens its result near the end of the text, so the comparison needs no length
        // test of its own, even for a literal in the last few characters.
        if (text_.substr(pos_, 4) == "true") {
            pos_ += 4;
            return {true};
        }
        if (text_.substr(pos_, 5) == "false") {
            pos_ += 5;
            return {false};
        }
        if (text_.substr(pos_, 4) == "null") {
            pos_ += 4;
            return {nullptr};
        }
        std::size_t used = 0;
        // std::stod needs a std::string, so at most 32 characters are copied instead of the whole
        // rest of the file. It stops at the first character that is no part of the number and
        // reports how many it used: for "1300, 7" that is 4, which leaves pos_ on the comma.
        const double number = std::stod(std::string(text_.substr(pos_, 32)), &used);
        pos_ += used;
        return {number};
    }

private:
    // May run up to the end of the text, as happens after the outermost value. The cast is needed
    // because std::isspace is undefined for a negative char, which bytes above 127 can be.
    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    // Enters on the opening quote and leaves behind the closing one.
    std::string ReadString() {
        std::string s;
        for (++pos_; text_[pos_] != '"'; ++pos_) {
            // A backslash is dropped and the character after it kept as it stands, so an escaped
            // quote does not end the string. This covers escapes that stand for their own second
            // character, a quote or a backslash, so the table should use no others.
            if (text_[pos_] == '\\')
                ++pos_;
            s.push_back(text_[pos_]);
        }
        ++pos_;
        return s;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// --- What the game holds after loading the conformance files ----------------

class GameLoadConformance : public testing::TestWithParam<std::string> {};

// Runs once per .ini file in game-cases and compares the simulation with the .expected.json of the
// same stem. Objects are turned into lines of text on both sides, so a mismatch prints as readable
// lists. Units and buildings are sorted before comparing, while cells, blooms and reinforcements
// must also agree in order.
TEST_P(GameLoadConformance, HoldsWhatTheGameHolds) {
    const std::filesystem::path dir = std::filesystem::path(FIXTURES_DIR) / "game-cases";
    const std::string text = ReadFile(dir / (GetParam() + ".ini"));
    const std::string expectedText = ReadFile(dir / (GetParam() + ".expected.json"));
    const Json expected = JsonReader(expectedText).Read();
    // The mission comes from the file's name where it has one: SCENA005.ini is mission 5, while a
    // name such as brain_hum.ini has none and counts as mission 1. The table repeats the number,
    // and a difference stops the test at once, because the mission decides whether units outside
    // the playable area are removed.
    const int mission = MissionNumber(GetParam() + ".ini").value_or(1);
    ASSERT_EQ(mission, expected["mission"].Number());
    const GameResult r = SimulateGameLoad(text, mission);

    const Json& b = expected["basic"];
    EXPECT_EQ(r.Basic.WinFlags, b["winFlags"].Number());
    EXPECT_EQ(r.Basic.LoseFlags, b["loseFlags"].Number());
    EXPECT_EQ(r.Basic.Seed, b["seed"].Number());
    EXPECT_EQ(r.Basic.TimeOut, b["timeOut"].Number());
    EXPECT_EQ(r.Basic.MapScale, b["mapScale"].Number());
    EXPECT_EQ(r.Basic.TacticalPos, b["tacticalPos"].Number());
    EXPECT_EQ(r.Basic.CursorPos, b["cursorPos"].Number());
    EXPECT_EQ(r.Basic.BriefPicture, b["briefPicture"].Text());
    EXPECT_EQ(r.Basic.WinPicture, b["winPicture"].Text());
    EXPECT_EQ(r.Basic.LosePicture, b["losePicture"].Text());

    // Must be an ASSERT, as the next line dereferences the optional.
    ASSERT_TRUE(r.Player);
    EXPECT_EQ(HouseNames[*r.Player], expected["player"].Text());
    for (const Json& h : expected["houses"].Items()) {
        // Turns the house's name into its index with the forecast's own name lookup. The result is
        // dereferenced unchecked, so the table must spell its house names as HouseNames does.
        const int house = *GameName(Names(HouseNames), h["name"].Text());
        SCOPED_TRACE(h["name"].Text());
        EXPECT_EQ(r.Houses[house].InPlay, h["used"].Bool());
        // InPlay and Human are separate flags: a CPU house is in play without being Human, and a
        // house without a valid Brain is neither.
        EXPECT_EQ(r.Houses[house].Human, h["human"].Bool());
        EXPECT_EQ(r.Houses[house].Credits, h["credits"].Number());
        EXPECT_EQ(r.Houses[house].MaxUnit, h["unitCountMax"].Number());
    }

    // Hit points where the simulation knows the type's maximum ("?" where it
    // does not, which fails against the table's number).
    std::vector<std::string> units, wantUnits;
    // One text per unit with slot, type, house, cell, hit points, bearing and behaviour. A unit
    // waiting as a reinforcement gets " off" at the end, so mixing up a placed unit and a waiting
    // one shows as a difference. The same layout is built from the table below; a change to one
    // must be made to the other.
    for (const GameUnit& u : r.Units)
        units.push_back(std::to_string(u.Slot) + " " + std::string(UnitNames[u.Type]) + " " +
                        std::string(HouseNames[u.House]) + " " + std::to_string(u.Cell) + " " +
                        (u.HitPoints ? std::to_string(*u.HitPoints) : "?") + " hp " +
                        std::to_string(u.Bearing) + " " +
                        std::string(UnitBehaviourNames[u.Behaviour]) + (u.OffMap ? " off" : ""));
    for (const Json& u : expected["units"].Items())
        wantUnits.push_back(std::to_string(u["slot"].Number()) + " " + u["type"].Text() + " " +
                            u["house"].Text() + " " + std::to_string(u["cell"].Number()) + " " +
                            std::to_string(u["hitpoints"].Number()) + " hp " +
                            std::to_string(u["bearing"].Number()) + " " + u["behaviour"].Text() +
                            (u["offMap"].Bool() ? " off" : ""));
    // The sort is by text, so slot 10 comes before slot 2. That is harmless, because both lists
    // are sorted the same way and only their equality counts.
    std::sort(units.begin(), units.end());
    std::sort(wantUnits.begin(), wantUnits.end());
    EXPECT_EQ(units, wantUnits);

    std::vector<std::string> buildings, wantBuildings;
    // The simulation keeps an erased building in its list with a flag, while the table names just
    // what the game still holds at the end, so erased ones are left out here.
    for (const GameBuilding& s : r.Buildings)
        if (!s.Erased)
            buildings.push_back(std::to_string(s.Slot) + " " + std::string(StructureNames[s.Type]) +
                                " " + std::string(HouseNames[s.House]) + " " +
                                std::to_string(s.Cell));
    for (const Json& s : expected["buildings"].Items())
        wantBuildings.push_back(std::to_string(s["slot"].Number()) + " " + s["type"].Text() + " " +
                                s["house"].Text() + " " + std::to_string(s["cell"].Number()));
    std::sort(buildings.begin(), buildings.end());
    std::sort(wantBuildings.begin(), wantBuildings.end());
    EXPECT_EQ(buildings, wantBuildings);

    // An owner below 0 marks a cell without an owner. The walk goes from cell 0 to 4095, the 64 x
    // 64 cells of the map, so the list comes out in rising cell order, and the table must list its
    // cells the same way.
    const auto cells = [](const std::array<std::int16_t, 4096>& owners) {
        std::vector<std::string> list;
        for (int c = 0; c < 4096; ++c)
            if (owners[c] >= 0)
                list.push_back(std::to_string(c) + " " + std::string(HouseNames[owners[c]]));
        return list;
    };
    // Each item in the table is itself an array of two: the cell and then the house's name.
    const auto wantCells = [](const Json& list) {
        std::vector<std::string> want;
        for (const Json& pair : list.Items())
            want.push_back(std::to_string(pair.Items()[0].Number()) + " " + pair.Items()[1].Text());
        return want;
    };
    EXPECT_EQ(cells(r.ConcreteOwner), wantCells(expected["concrete"]));
    EXPECT_EQ(cells(r.WallOwner), wantCells(expected["walls"]));
    // Kept as long, the type Json::Number returns, so the two vectors have the same type and
    // compare directly. They are not sorted: the order of the blooms is part of the check.
    std::vector<long> blooms, wantBlooms;
    for (const std::uint16_t c : r.Blooms.Cells)
        blooms.push_back(c);
    for (const Json& c : expected["blooms"].Items())
        wantBlooms.push_back(c.Number());
    EXPECT_EQ(blooms, wantBlooms);

    std::vector<std::string> reinforcements, wantReinforcements;
    // g.Unit is an index into r.Units, not a slot. The table's unitIndex is the unit's slot in the
    // game, so the index has to be followed to that unit's Slot first. The two numbers differ as
    // soon as the slots are not filled from 0 in file order.
    for (const GameReinforcement& g : r.Reinforcements)
        reinforcements.push_back(
            std::to_string(g.Slot) + " unit " + std::to_string(r.Units[g.Unit].Slot) + " " +
            std::string(UnitNames[g.Type]) + " " + std::string(LocationNames[g.Location]) + " " +
            std::to_string(g.Countdown));
    for (const Json& g : expected["reinforcements"].Items())
        wantReinforcements.push_back(std::to_string(g["slot"].Number()) + " unit " +
                                     std::to_string(g["unitIndex"].Number()) + " " +
                                     g["type"].Text() + " " + g["location"].Text() + " " +
                                     std::to_string(g["timeLeft"].Number()));
    EXPECT_EQ(reinforcements, wantReinforcements);
}

// Runs when the tests are registered, before any of them starts. To add a case, put an .ini and an
// .expected.json of the same stem into game-cases; no code changes. Directory order is
// unspecified, so the names are sorted to keep the order of the tests stable.
std::vector<std::string> ConformanceCases() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FIXTURES_DIR) / "game-cases"))
        if (entry.path().extension() == ".ini")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The file's stem serves as the test's name unchanged. GoogleTest allows just letters, digits and
// underscores there and wants unique names, so the stems in game-cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, GameLoadConformance, testing::ValuesIn(ConformanceCases()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// --- The reader's mechanics -------------------------------------------------

const std::string Houses = Crlf({"[Atreides]", "Brain=Human", "[Ordos]", "Brain=CPU"});

TEST(GameReader, FindsKeysAsTheGameDoes) {
    // Blanks around a key, case, the first of two equal keys, the first
    // section of a name, text after a header, a last line without a break.
    const GameResult r =
        SimulateGameLoad(Crlf({"[basic]", "  winflags = 5", "WinFlags=6", "TimeOut=12x",
                               "CursorPos=0x10", "MapScale=-1", "[BASIC]", "LoseFlags=3",
                               "[Atreides] extra", "Brain=Human", "Credits=65536", "[MAP]"}) +
                             "Seed=7",
                         1);
    EXPECT_EQ(r.Basic.WinFlags, 5);
    EXPECT_EQ(r.Basic.WinFlagsFrom.ValueLine, 2);
    // Digits are read up to the first other character: "12x" gives 12, and "0x10" stops at the x
    // and gives 0.
    EXPECT_EQ(r.Basic.TimeOut, 12);
    EXPECT_EQ(r.Basic.CursorPos, 0);
    // -1 kept in 16 unsigned bits is 65536 - 1 = 65535.
    EXPECT_EQ(r.Basic.MapScale, 65535);
    EXPECT_EQ(r.Basic.LoseFlags, 0);  // the second [BASIC] is never read
    // House 1 is Atreides. Its section is found although text follows the closing bracket of the
    // header.
    EXPECT_TRUE(r.Houses[1].Human);
    EXPECT_EQ(r.Houses[1].Credits, 0);  // 65536 in 16 bits
    EXPECT_EQ(r.Basic.Seed, 0);         // the last line has no line break
    EXPECT_EQ(r.LastLineNotRead, 13);
}

// One line put under [Fremen] and the two flags the house must have after the load.
struct BrainCase {
    const char* Line;
    bool InPlay;
    bool Human;
};

// The values behave like a search for the given text, in any case, inside the joined words
// "Human$CPU". "Hum" and "H" are found in it, so is an empty value, and even "N$C", which
// straddles the two words. "Computer" is not found. Trailing blanks do not matter, but a blank
// after the equals sign does, so "Brain= Human" leaves the house out of play.
TEST(GameReader, TakesABrainWhenItIsAnyPartOfHumanOrCpu) {
    const BrainCase cases[] = {{"Brain=Human", true, true},      {"Brain=Hum", true, true},
                               {"Brain=H", true, true},          {"Brain=", true, true},
                               {"Brain=Human  ", true, true},    {"Brain=cpu", true, false},
                               {"Brain=N$C", true, false},       {"Brain= Human", false, false},
                               {"Brain=Computer", false, false}, {"Credits=5", false, false}};
    for (const BrainCase& c : cases) {
        // The Credits line follows in each case, so the test also shows that a house out of play
        // keeps no credits although the file gives it some.
        const GameResult r = SimulateGameLoad(Crlf({"[Fremen]", c.Line, "Credits=9"}), 1);
        // Index 3 is Fremen.
        EXPECT_EQ(r.Houses[3].InPlay, c.InPlay) << c.Line;
        EXPECT_EQ(r.Houses[3].Human, c.Human) << c.Line;
        EXPECT_EQ(r.Houses[3].Credits, c.InPlay ? 9 : 0) << c.Line;
        // The text has no MaxUnit line, so 39 is the default a house in play gets; a house out of
        // play stays at 0.
        EXPECT_EQ(r.Houses[3].MaxUnit, c.InPlay ? 39 : 0) << c.Line;
    }
}

TEST(GameReader, ReadsAListedSectionByItsKeyList) {
    // ";" is no comment there; a line without "=" runs on to the next key;
    // names are whole words; five commas are needed; the key's number is
    // ignored; cells wrap at 4096.
    const GameResult r = SimulateGameLoad(
        Houses + Crlf({"[UNITS]", ";ID1=Ordos,Trike,256,100,0,Guard", "no equals here", "",
                       "ID2=Ordos,Quad,256,200,300,Guard", "ID3=ordos,QUAD,256,4396,0,guard",
                       "ID4=Ordos ,Quad,256,300,0,Guard", "ID5=Ordos,Quad,256,400,0",
                       "ID6=Ordos,Quad,256,500,0,Guard,fast"}),
        1);
    std::vector<std::pair<int, int>> units;  // type, cell
    for (const GameUnit& u : r.Units)
        units.push_back({u.Type, u.Cell});
    // Positions of the two types in the unit table; other tests here use the bare numbers 13 and
    // 15 for the same types.
    const int Trike = 13, Quad = 15;
    EXPECT_EQ(units, (std::vector<std::pair<int, int>>{
                         {Trike, 100}, {Quad, 200}, {Quad, 200}, {Quad, 300}}));
    // The bearing is kept in 8 bits: 300 - 256 = 44.
    EXPECT_EQ(r.Units[1].Bearing, 44);
    // The key of line 7 starts on line 7 and ends on line 9.
    const auto twice = std::count_if(r.Readings.begin(), r.Readings.end(),
                                     [](const Reading& x) { return x.From.ValueLine == 9; });
    EXPECT_EQ(twice, 2);
}

// Each kind gets one unit more than its range holds, so exactly one reading per kind, six in all,
// must end as RangeFull while the rest are created.
TEST(GameReader, GivesUnitsTheirSlotRanges) {
    // 2 sandworms, 2 saboteurs, 1 frigate, 4 projectiles, 11 air units, then 80 others.
    std::vector<std::string> lines = {"[UNITS]"};
    // The number beside each type is how many lines are written for it, always the range's size
    // plus one: 3 for 2 sandworms, 81 for 80 others.
    const std::pair<const char*, int> kinds[] = {{"Sandworm", 3}, {"Saboteur", 3},  {"Frigate", 2},
                                                 {"Rocket", 5},   {"Carryall", 12}, {"Trike", 81}};
    // The list's length serves as the running ID, from ID1 on, since the header is already in it.
    // The keys must differ, because a repeated key would make the game read the first line's value
    // again. All the units share cell 1000, which does not keep them from being created.
    for (const auto& [name, n] : kinds)
        for (int i = 0; i < n; ++i)
            lines.push_back("ID" + std::to_string(lines.size()) + "=Ordos," + name +
                            ",256,1000,0,Guard");
    std::string text = Houses;
    for (const std::string& line : lines)
        text += line + "\r\n";
    const GameResult r = SimulateGameLoad(text, 1);
    EXPECT_EQ(r.Units.size(), 2u + 2 + 1 + 4 + 11 + 80);
    EXPECT_EQ(std::count_if(r.Readings.begin(), r.Readings.end(),
                            [](const Reading& x) { return x.Result == Outcome::RangeFull; }),
              6);
    // The Trikes come last in the file. Their 80 slots end at 101, so they start at 22.
    EXPECT_EQ(r.Units.back().Slot, 101);
}

// Cell 100 is column 36, row 1 (1 x 64 + 36). Map scale 1 plays on columns and rows 16 to 47, so
// the row puts the unit outside.
TEST(GameReader, RemovesUnitsOutsideThePlayableAreaFromTheFourthLevelOn) {
    const std::string text =
        Houses + Crlf({"[BASIC]", "MapScale=1", "[UNITS]", "ID=Ordos,Trike,256,100,0,Guard"});
    // Missions 7 and 8 are the two sides of the border, the last of level 3 and the first of level
    // 4. With an unknown mission no level can be assumed, so the simulation keeps the unit.
    for (const auto& [mission, kept] : {std::pair{1, true},
                                        {5, true},
                                        {7, true},
                                        {8, false},
                                        {22, false},
                                        {UnknownMission, true}})
        EXPECT_EQ(SimulateGameLoad(text, mission).Units.size(), kept ? 1u : 0u) << mission;
}

// The pairs test the edges of the levels: mission 1 alone is level 1, missions 2 and 4 are level
// 2, 5 and 7 level 3, 8 and 10 level 4, and 22 is level 9. Numbers outside the campaign, 0 and 23,
// fall back to level 1, which switches off the removal of units that starts with level 4.
TEST(GameReader, CampaignLevels) {
    const std::pair<int, int> levels[] = {{1, 1},  {2, 2},  {4, 2},  {5, 3},  {7, 3},  {8, 4},
                                          {10, 4}, {11, 5}, {14, 6}, {17, 7}, {19, 7}, {20, 8},
                                          {21, 8}, {22, 9}, {0, 1},  {23, 1}};
    for (const auto& [mission, level] : levels)
        EXPECT_EQ(CampaignLevel(mission), level) << mission;
    // A mission can be given as a bare number or as a file name in the game's pattern, in either
    // case and with folders before it. A name without the pattern gives no number rather than a
    // guess.
    EXPECT_EQ(MissionNumber("4"), 4);
    EXPECT_EQ(MissionNumber("SCENA004.INI"), 4);
    EXPECT_EQ(MissionNumber("/tmp/missions/scenh022.ini"), 22);
    EXPECT_EQ(MissionNumber(""), std::nullopt);
    EXPECT_EQ(MissionNumber("my mission.ini"), std::nullopt);
}

// The four lines give the readings 0 to 3 in file order, one for each outcome tested: the first
// loses its slot to the second, the third asks for slot 16, which lies outside the list, and
// "Northeast" in the fourth is no location.
TEST(GameReader, ReinforcementsTakeTheSlotOfTheirKey) {
    const GameResult r = SimulateGameLoad(
        Houses + Crlf({"[REINFORCEMENTS]", ";1=Ordos,Tank,North,3", ";2=Ordos,Quad,Air,4+",
                       "16=Ordos,Tank,West,3", "5=Ordos,Trike,Northeast,3"}),
        1);
    // Both commented lines land in slot 0: the later one wins, the earlier
    // unit waits off the map for ever.
    ASSERT_EQ(r.Reinforcements.size(), 1u);
    // Type 15 is the Quad of the second line, which took slot 0 from the Tank. Its time "4+" sets
    // Plus.
    EXPECT_EQ(r.Reinforcements[0].Type, 15);
    EXPECT_TRUE(r.Reinforcements[0].Plus);
    // Replacing the reinforcement does not remove its unit: both the Tank and the Quad still take
    // up a unit slot.
    EXPECT_EQ(r.Units.size(), 2u);
    EXPECT_EQ(r.Readings[0].Result, Outcome::Replaced);
    EXPECT_EQ(r.Readings[2].Result, Outcome::SlotOutside);
    EXPECT_EQ(r.Readings[3].Result, Outcome::UnknownName);
}

// 18 lines with the keys 0 to 17 ask for more teams than the 16 the game holds. The extra line
// with key 9 repeats a key already used, so it adds nothing of its own.
TEST(GameReader, TeamsAndStarport) {
    std::string teams = "[TEAMS]\r\n";
    for (int i = 0; i < 18; ++i)
        teams += std::to_string(i) + "=Ordos,Guard,Foot,1,2\r\n";
    const GameResult r =
        SimulateGameLoad(Houses + teams +
                             Crlf({"9=Ordos,Normal,Track,1,2", "[CHOAM]", "Trike=5", "Thopter=3",
                                   "Quad=0", "trike=7", "Tank=-1"}),
                         1);
    EXPECT_EQ(r.Teams.size(), 16u);
    EXPECT_EQ(r.Teams[0].Behaviour, 4);  // Guard, which the editor's list lacks
    // Both "Trike" and "trike" are the same key to the game, and a lookup finds the first line of
    // that name, so the 7 is never seen.
    EXPECT_EQ(r.Choam[13], 5);           // the first Trike line, read twice
    EXPECT_EQ(r.Choam[15], 0);
    EXPECT_EQ(r.Choam[9], -1);
    // Just Trike (5) and Tank (-1) end up other than 0 among the 27 types. Quad is set to 0 by its
    // line, and "Thopter=3" changes no count.
    EXPECT_EQ(std::count(r.Choam.begin(), r.Choam.end(), 0), 27 - 2);
}

TEST(GameReader, NotesValuesThatOverrunItsBuffers) {
    const GameResult r = SimulateGameLoad(
        Houses + Crlf({"[BASIC]", "MaxUnit=25", "TimeOut=1", "", "", "", "", "", "", "", "[MAP]",
                       "Field=" + std::string(124, '1'), "Bloom=" + std::string(125, '1')}),
        1);
    std::vector<std::pair<long, long>> overruns;
    for (const Overrun& o : r.Overruns)
        overruns.push_back({o.Line, o.Bytes});
    // TimeOut's copy runs over seven blank lines; Field's 124 characters fit.
    EXPECT_EQ(overruns, (std::vector<std::pair<long, long>>{{7, 17}, {17, 127}}));
}

// --- Findings for the cases designers trip over -----------------------------

std::string GameCase(const std::string& name) {
    // Takes the bare stem of a conformance case, so the findings are tested on the same texts
    // whose load is checked against the game's table.
    return Fixture("game-cases/" + name + ".ini");
}

// One file, three answers. Mission 5 is campaign level 3, where the unit at cell 100 stays and
// nothing is reported; mission 8 is level 4 and removes it; without a mission the finding names
// the condition instead of stating the removal.
TEST(GameForecast, OnlyTheFourthCampaignLevelRemovesUnitsOutsideThePlayableArea) {
    EXPECT_EQ(Forecast(GameCase("SCENA005"), 5), std::vector<std::string>{});
    EXPECT_EQ(Forecast(GameCase("SCENA005"), 8),
              std::vector<std::string>{
                  "Line 14 (\"ID000=Ordos,Trike,256,100,0,Guard\"): the game removes it: in "
                  "mission 8 (campaign level 4) it removes units outside the playable area of "
                  "map scale 1 (columns and rows 16 to 47)."});
    EXPECT_EQ(Forecast(GameCase("SCENA005")),
              std::vector<std::string>{
                  "Line 14 (\"ID000=Ordos,Trike,256,100,0,Guard\"): the unit stands outside the "
                  "playable area of map scale 1 (columns and rows 16 to 47): from mission 8 on "
                  "(the fourth campaign level), the game removes it."});
}

TEST(GameForecast, BrainsAsTheGameTakesThemWithNoFindingAgainstAnother) {
    // "Hum" is Human to the game: no "No house is Human", no credits cut.
    EXPECT_EQ(Forecast(GameCase("brain_hum")),
              std::vector<std::string>{
                  "Line 6 (\"Brain=Hum\"): the game makes Atreides Human, while the editor reads "
                  "CPU."});
    // The game strips the blanks around " Brain " and the editor does not, so the two disagree on
    // which houses are Human. The finding about the mission as a whole comes before the one about
    // a line.
    EXPECT_EQ(Forecast(GameCase("brain_blankkey")),
              (std::vector<std::string>{
                  "Atreides and Ordos are both Human: the game makes Ordos, the last of them in "
                  "its house order, the player's house.",
                  "Line 8 (\" Brain =Human\"): the editor left it out (blanks before its key), "
                  "but the game reads it and makes Ordos Human."}));
    EXPECT_EQ(Forecast(Crlf({"[Atreides]", "Brain=Human", "[Ordos]", " Brain =CPU", "[Fremen]",
                             " Brain = Human"})),
              (std::vector<std::string>{
                  "Line 4 (\" Brain =CPU\"): the editor left it out (blanks before its key), but "
                  "the game reads it and makes Ordos CPU.",
                  "Line 6 (\" Brain = Human\"): the editor left it out (blanks before its key), "
                  "but the game reads it and makes Fremen out of play (no credits, MaxUnit 0)."}));
    // Looks at the first finding alone, as the one about the skipped line may follow it.
    EXPECT_EQ(Forecast(Crlf({"[Atreides]", " Brain =CPU"}))[0],
              "No house is Human: the game fails at start.");
}

TEST(GameForecast, ALineWithoutEqualsMakesTheNextEntryCountTwice) {
    EXPECT_EQ(Forecast(GameCase("noeq_units")),
              std::vector<std::string>{
                  "Line 15 (\"ID001=Ordos,Quad,256,1300,0,Guard\"): the game creates it twice: "
                  "once under its own key and once under the key of line 14, which has no \"=\" "
                  "and runs on to this line."});
    EXPECT_EQ(Forecast(GameCase("noeq_struct")),
              (std::vector<std::string>{
                  "The game may cut the 1000 credits of Ordos, a CPU house, to 0 within 15 "
                  "seconds: it owns no refinery or spice silo to store them. Enhanced engines "
                  "cut them.",
                  "Line 15 (\"ID005=Ordos,Windtrap,256,1700\"): the game reads it twice: read "
                  "under the key of line 14, which has no \"=\" and runs on to this line, it "
                  "builds it in slot 0; read under its own key, it drops it: its top-left cell "
                  "lies under the building of this line, read before.",
                  "Line 16 (\"ID000=Atreides,Const Yard,256,1500\"): the game drops it: its slot "
                  "0 already holds the building of line 15."}));
    EXPECT_EQ(Forecast(GameCase("header_trailing_text")).size(), 1u);
}

TEST(GameForecast, SlabsAndWallsBelowACoveringBuildingAreNotBuilt) {
    const Findings findings = PcForecast(GameCase("gen_after_id"), 1).All("The file");
    EXPECT_EQ(Texts(findings),
              (std::vector<std::string>{
                  "Line 15 (\"GEN1565=Atreides,Concrete\"): the game does not build it: the "
                  "building of line 14 covers its cell.",
                  "Line 16 (\"GEN1501=Atreides,Wall\"): the game does not build it: the building "
                  "of line 14 covers its cell."}));
    // Cell and line are also kept as numbers beside the text; callers can use them without taking
    // the sentence apart.
    EXPECT_EQ(findings[0].Cell, 1565);
    EXPECT_EQ(findings[0].Line, 15);
}

TEST(GameForecast, BuildingSlotsComeFromTheFilesIds) {
    EXPECT_EQ(Forecast(GameCase("ids_mod256")),
              std::vector<std::string>{
                  "Line 20 (\"ID005=Ordos,Spice Silo,256,2500\"): the game drops it: its slot 5 "
                  "already holds the building of line 14."});
    EXPECT_EQ(Forecast(GameCase("slot79")),
              std::vector<std::string>{"The game may cut the 1000 credits of Ordos, a "
                                       "CPU house, to 0 within 15 seconds: it owns no "
                                       "refinery or spice silo to store them. Enhanced "
                                       "engines cut them."});
    EXPECT_EQ(Forecast(GameCase("slot79_then_offarea_wall")),
              (std::vector<std::string>{
                  "Line 17 (\"ID079=Atreides,Windtrap,256,1200\"): the game builds it in slot "
                  "79, but line 18 erases it: the game uses that slot to build every Wall, "
                  "Concrete4 or Concrete line.",
                  "Line 18 (\"GEN0=Atreides,Wall\"): the game does not build it: it lies outside "
                  "the playable area of map scale 0 (columns and rows 1 to 62)."}));
    // 5000 - 4096 = 904, and 904 = 14 x 64 + 8, hence column 8, row 14.
    EXPECT_EQ(Forecast(GameCase("building_cell_5000")),
              std::vector<std::string>{
                  "Line 18 (\"ID002=Atreides,Windtrap,256,5000\"): the game builds it in slot 2 "
                  "at cell 904, column 8, row 14, as it takes the cell modulo 4096."});
}

// The empty lists are the whole check: lines the file merely lacks must raise no finding when the
// game's own defaults serve.
TEST(GameForecast, AFileWithoutBasicOrAHouseSectionGetsTheGamesDefaults) {
    EXPECT_EQ(Forecast(GameCase("winflags_missing")), std::vector<std::string>{});
    EXPECT_EQ(Forecast(GameCase("credits_house_nosection")), std::vector<std::string>{});
}

TEST(GameForecast, CommentedAndDuplicatedEntries) {
    EXPECT_EQ(
        Forecast(Crlf({"[Atreides]", "Brain=Human", "[UNITS]",
                       "ID001=Atreides,Sandworm,256,1300,0,Ambush",
                       ";ID016=Fremen,Sandworm,256,2180,64,Guard",
                       "ID001=Atreides,Trike,256,1301,64,Guard"})),
        (std::vector<std::string>{
            "Line 5 (\";ID016=Fremen,Sandworm,256,2180,64,Guard\") starts with \";\", which is no "
            "comment in [UNITS]: the game reads it and creates a Fremen Sandworm at cell 2180, "
            "column 4, row 34.",
            "Line 6 (\"ID001=Atreides,Trike,256,1301,64,Guard\"): the game never reads it: line "
            "4 has the same key (ID001), and the game reads that line's value in its place."}));
    const Findings commented =
        PcForecast(Fixture("game/commented-reinforcements.ini"), 7).All("The file");
    // Stops here when the count is wrong, since an empty list would make the next line read past
    // its end.
    ASSERT_EQ(commented.size(), 10u);
    EXPECT_EQ(commented[0].Text,
              "Line 37 (\";1=Harkonnen,Tank,North,3\") starts with \";\", which is no comment in "
              "[REINFORCEMENTS]: the game reads it and makes a Harkonnen Tank for reinforcement "
              "slot 0.");
}

TEST(GameForecast, LastLinesSecondSectionsAndLongValues) {
    EXPECT_EQ(Forecast(Fixture("game/last-line-no-break.ini")),
              std::vector<std::string>{"Line 37 (\"1=Fremen,Sandworm,Visible,5\") has no line "
                                       "break after it: the game does not read it."});
    // The second [UNITS] gets a single finding on its header, none for the ID002 line inside it.
    // The TimeOut value has 14 characters and its CR LF adds 2, which makes the 16 bytes reported
    // against the 15 the buffer takes.
    EXPECT_EQ(Forecast(Houses + Crlf({"[UNITS]", "ID001=Ordos,Quad,256,1300,64,Guard", "[UNITS]",
                                      "ID002=Ordos,Quad,256,1302,64,Guard", "[BASIC]",
                                      "TimeOut=00000000000012"})),
              (std::vector<std::string>{
                  "Line 7 (\"[UNITS]\") starts a second [UNITS] section: the game reads only "
                  "the first one (line 5) and ignores every line of this one.",
                  "Line 10 (\"TimeOut=00000000000012\") gives the game a value of 16 bytes up to "
                  "the next line, more than the 15 its buffer takes: it overruns the game's "
                  "memory (a crash or worse)."}));
}

TEST(GameForecast, SettingsTheGameReadsOtherwise) {
    // Expects the finding about the mission as a whole first and then the others by line. The seed
    // is the same 16 bits read two ways: 65531 unsigned is 65531 - 65536 = -5 signed.
    EXPECT_EQ(Forecast(Houses +
                       Crlf({"[BASIC]", "TimeOut=0x10", "CursorPos=12x", "BriefPicture=HARVST.WSA",
                             "WinFlags=8", "[MAP]", "Seed=65531", "[Fremen]", "Credits=5"})),
              (std::vector<std::string>{
                  "The game never ends the mission on time-out (WinFlags 8, Timeout reached): it "
                  "never sets the deadline the flag tests. Enhanced engines end the mission at 2 "
                  "minutes.",
                  "Line 6 (\"TimeOut=0x10\"): the game reads TimeOut as 0, the editor as 16.",
                  "Line 7 (\"CursorPos=12x\"): the game reads CursorPos as 12, but the editor "
                  "cannot read the number.",
                  "Line 8 (\"BriefPicture=HARVST.WSA\"): the game has no animation file "
                  "\"HARVST.WSA\" and stops with \"Unable to open file\" when it shows it.",
                  "Line 11 (\"Seed=65531\"): the game builds its map from seed 65531, the editor "
                  "from -5, so the game shows a different map.",
                  "Line 12 (\"[Fremen]\") starts a house section without a Brain line: the game "
                  "leaves Fremen out of play, with no credits and MaxUnit 0."}));
}

// Rules of the game's reader, each as the finding its mechanism gives: the
// text after the four lines of Houses, the mission it is loaded as, and one
// finding the forecast must make (the editor's own reader tells which lines
// it left out, as it does in the tool and the Problems window).
struct RuleCase {
    // Says which rule a case stands for; it appears only in the failure message.
    const char* Rule;
    std::vector<std::string> Lines;
    int Mission;
    std::string Finding;
};

// Joins the case's lines to Houses, lets the editor's reader load the text for its skipped lines,
// and forecasts with that list.
TEST(GameForecast, EachRuleOfTheReaderIsADifferenceOnItsLine) {
    // Two of the numbers, worked out: health 65535 x 400 / 256 = 102398, less 65536 is 36862 hit
    // points, 9215% of 400. Time 10923 gives 6 x 10923 + 1 = 65539 steps, less 65536 leaves 3, so
    // 30 seconds. For C0000102 the fifth and sixth characters give row 1 and the rest column 2,
    // which is cell 1 x 64 + 2 = 66.
    const RuleCase cases[] = {
        {"slabs on ID lines use the working slots",
         {"[STRUCTURES]", "ID079=Ordos,Windtrap,256,1700", "ID003=Ordos,Wall,256,100"},
         1,
         "Line 6 (\"ID079=Ordos,Windtrap,256,1700\"): the game builds it in slot 79, but line 7 "
         "erases it: the game uses that slot to build every Wall, Concrete4 or Concrete line."},
        {"a slab on an ID line passes the line's top-left test first",
         {"[STRUCTURES]", "ID001=Ordos,Windtrap,256,2000", "ID002=Ordos,Concrete4,256,2000"},
         1,
         "Line 7 (\"ID002=Ordos,Concrete4,256,2000\"): the game does not build it: the building "
         "of line 6 covers its cell."},
        {"an empty key ends the key list",
         {"[UNITS]", "ID1=Ordos,Trike,256,1500,64,Guard", "=Ordos,Trike,256,1501,64,Guard",
          "ID3=Ordos,Quad,256,1502,64,Guard"},
         1,
         "Line 8 (\"ID3=Ordos,Quad,256,1502,64,Guard\"): the game never reads it: the empty key "
         "of line 7 ends its list of the keys of [UNITS]."},
        {"the empty key itself",
         {"[UNITS]", " =Ordos,Trike,256,1501,64,Guard", "ID3=Ordos,Quad,256,1502,64,Guard"},
         1,
         "Line 6 (\" =Ordos,Trike,256,1501,64,Guard\") has nothing before its \"=\": an empty "
         "key ends the game's list of the keys of [UNITS], and the game reads none of the "
         "section's later lines."},
        {"a slab at cell 65535 keeps its working slot",
         {"[STRUCTURES]", "GEN-1=Ordos,Concrete", "ID081=Ordos,Windtrap,256,1700"},
         1,
         "Line 7 (\"ID081=Ordos,Windtrap,256,1700\"): the game drops it: its slot 81 is still "
         "held by the Concrete of line 6, which the game placed nowhere."},
        {"the held slot on its own line",
         {"[STRUCTURES]", "GEN65535=Ordos,Wall"},
         1,
         "Line 6 (\"GEN65535=Ordos,Wall\"): the game places nothing at cell 65535, but the "
         "Wall keeps its working slot 79: a building on a later line in slot 79 is dropped."},
        {"a CursorPos line in [MAP] is a cell override without a comma",
         {"[MAP]", "CursorPos=1500"},
         1,
         "Line 6 (\"CursorPos=1500\"): the game reads every key of [MAP] that starts with a "
         "capital C as an override of one cell (its row from the key's fifth and sixth "
         "characters, its column from the seventh on), and with no comma in the value it "
         "misses the cell's second number and crashes. CursorPos belongs in [BASIC]."},
        {"a cell override with both numbers",
         {"[MAP]", "C0000102=3,4", "cursorpos=1"},
         1,
         "Line 6 (\"C0000102=3,4\"): the game reads every key of [MAP] that starts with a "
         "capital C as an override of one cell (its row from the key's fifth and sixth "
         "characters, its column from the seventh on): it sets cell 66, column 2, row 1 to "
         "owner and flags 3 and ground picture 4."},
        {"a picture name of 14 characters runs into the next",
         {"[BASIC]", "BriefPicture=MYVERYLONGNAME.WSA", "WinPicture=WIN1.WSA"},
         1,
         "Line 6 (\"BriefPicture=MYVERYLONGNAME.WSA\"): the editor left it out (no picture is "
         "called \"MYVERYLONGNAME.WSA\"), but the game reads it and keeps 14 characters of the "
         "name and reads on into WinPicture: it looks for \"MYVERYLONGNAMEWIN1.WSA\", no file of "
         "the game, and stops with \"Unable to open file\" when it shows it."},
        {"a sixth comma makes the behaviour unknown",
         {"[UNITS]", "ID1=Ordos,Trike,256,1500,64,Guard,x"},
         1,
         "Line 6 (\"ID1=Ordos,Trike,256,1500,64,Guard,x\"): the game creates nothing: "
         "\"Guard,x\" is no unit behaviour (it takes everything after the fifth comma as the "
         "unit behaviour)."},
        {"hit points wrap in 16 bits",
         {"[UNITS]", "ID1=Atreides,Devastator,-1,1500,0,Guard"},
         1,
         "Line 6 (\"ID1=Atreides,Devastator,-1,1500,0,Guard\"): the game may give the unit 36862 "
         "hit points, 9215% of a Devastator's full 400: it does not cap the health 65535, and "
         "65535 x 400 / 256 = 102398 passes the 16 bits it keeps."},
        {"hit points without the wrap",
         {"[UNITS]", "ID1=Atreides,Trike,512,1500,0,Guard"},
         1,
         "Line 6 (\"ID1=Atreides,Trike,512,1500,0,Guard\"): the game gives the unit 200 hit "
         "points, 200% of a Trike's full 100: it does not cap the health 512."},
        {"the reinforcement countdown wraps",
         {"[REINFORCEMENTS]", "0=Ordos,Trike,North,10923"},
         1,
         "Line 6 (\"0=Ordos,Trike,North,10923\"): the game counts down 6 x Time + 1 steps of 10 "
         "seconds in 16 bits, which wrap from Time 10923 on: Time 10923 gives 3 steps (30 "
         "seconds), not about 10923 minutes."},
        {"missions above 22 are never loaded",
         {"[UNITS]", "ID1=Ordos,Trike,256,1500,64,Guard"},
         23,
         "The campaign offers missions 1 to 22 only: it never loads mission 23, so no campaign "
         "level applies, and the findings remove no unit outside the playable area."},
        {"a Track team is no team to the game either",
         {"[TEAMS]", "1=Ordos,Normal,Track,1,2"},
         1,
         "Line 6 (\"1=Ordos,Normal,Track,1,2\"): the game creates no team from it either: kinds "
         "are whole words, and \"Track\" is none. Changing it to Tracked would add a team that "
         "the mission never had in the game."},
        {"the game creates Guard teams",
         {"[TEAMS]", "1=Ordos,Guard,Foot,1,2"},
         1,
         "Line 6 (\"1=Ordos,Guard,Foot,1,2\"): the editor left it out (no team behaviour is "
         "called \"Guard\"), but the game reads it and creates an Ordos team (Guard, Foot)."},
        {"a CR alone ends no line for the game",
         {"[UNITS]\rID1=Ordos,Trike,256,1500,64,Guard\rID2=Ordos,Quad,256,1501,64,Guard"},
         1,
         "Line 5 (\"[UNITS]\rID1=Ordos,Trike,256,1500,64,Guard\rID2=Ordos,Quad,256...\") holds 2 "
         "line ends of a CR alone: the editor reads 3 lines there, the game one, as it ends a line "
         "only at a LF."},
        {"a starport count of 0 names its unit",
         {"[CHOAM]", "Trike=0"},
         1,
         "The game does not offer Trike at the starport: Line 6 (\"Trike=0\") has the count 0."},
    };
    for (const RuleCase& c : cases) {
        std::string text = Houses;
        for (const std::string& line : c.Lines)
            text += line + "\r\n";
        // A fresh model per case, so nothing an earlier text set can carry over into this load.
        auto m = ScenarioModel::Create();
        m->ResetScenario();
        std::string number;
        const LoadReport report = ReadPcScenario(text, *m, &number);
        // The skipped lines carry the editor's reasons. Findings such as "the editor left it out
        // (no picture is called ...)" take their wording from them and need the list passed on.
        const auto found = Texts(PcForecast(text, c.Mission, report.Skipped).All("The file"));
        // Looks for one finding among those made instead of comparing the list, because a case may
        // well raise others besides the rule it is about. On a failure the full list is printed.
        EXPECT_NE(std::find(found.begin(), found.end(), c.Finding), found.end())
            << c.Rule << "; the findings:\n"
            << testing::PrintToString(found);
    }
}

// Texts no editor writes: every finding still belongs to the game, points at
// a line of the text and gives a cell only on the map.
TEST(GameForecast, OddTextsGiveFindingsOnTheirOwnLines) {
    // These cover empty texts, headers without an end, empty keys and values, numbers too large
    // for any field, negative slots and times, very long lines and mixed line ends. No wording is
    // expected of them; the loop checks just what must hold for any finding.
    const std::string texts[] = {
        "",
        "=",
        "[",
        "[]\r\n=\r\n",
        ";=\r\n[UNITS]\r\n;=\r\n=,,,,,\r\n",
        "[REINFORCEMENTS]\r\n99999999999999999999=Ordos,Tank,North,1\r\n-1=Ordos,Tank,Air,-5\r\n",
        "[MAP]\r\nSeed=-99999999999\r\nBloom=,,,\r\nField=\r\n[MAP]\r\n",
        "[UNITS]\r\nID=Ordos,Quad,,,,Guard\r\nID=Ordos,Quad,,,,Guard\r\n",
        "[Atreides]\r\nBrain=\r\nBrain=Human\r\n[ATREIDES]\r\nBrain=CPU",
        "[STRUCTURES]\r\nGEN=Ordos,Concrete\r\nGENx=Ordos,Wall\r\nID999=Ordos,Palace,1,99999\r\n"
        "ID81=Ordos,Palace,1,4095\r\nGEN4095=Ordos,Concrete4\r\n",
        std::string(5000, '[') + "\r\n" + std::string(5000, '='),
        "\n\n\r\r[TEAMS]\n1=Ordos,Guard,Foot\n2=Ordos,Normal,Foot,1,2\n",
        "[UNITS]\r\nx\r\ny\r\nz\r\n",
    };
    for (const std::string& text : texts) {
        // Counts LFs, as the game ends a line at nothing else, and adds one for the text behind
        // the last LF. An empty text therefore has one line.
        const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
        // Mission 8 is campaign level 4, so the removal of units outside the playable area takes
        // part as well.
        for (const Finding& f : PcForecast(text, 8).All("The file")) {
            EXPECT_EQ(f.Source, Finding::Group::Game) << f.Text;
            EXPECT_FALSE(f.Text.empty());
            // Line and Cell are optional: a finding about the mission as a whole has no line, and
            // one without a place on the map must leave the cell out rather than give one off the
            // map.
            if (f.Line) {
                EXPECT_GE(*f.Line, 1) << f.Text;
                EXPECT_LE(*f.Line, lines) << f.Text;
            }
            if (f.Cell) {
                EXPECT_TRUE(OnMap(*f.Cell)) << f.Text;
            }
        }
    }
}

// --- The editor's own files ----------------------------------------------------

// For any scenario, the game holds exactly the objects of the PC file the
// editor writes, line by line, except on the lines its findings name.
TEST(GameForecast, TheGameHoldsTheEditorsObjectsButWhereAFindingSaysOtherwise) {
    // A fixed seed, so a failing round comes back the same on the next run. The C++ standard fixes
    // the numbers this generator gives.
    std::mt19937 random(20261216);
    // Gives 0 to n - 1. It uses the plain remainder, since the results of the standard
    // distributions may differ from one library to another. The objects below are written as
    // braced lists, which are evaluated from left to right, so the draws also keep their order.
    const auto pick = [&](int n) { return static_cast<std::uint16_t>(random() % n); };
    for (int round = 0; round < 40; ++round) {
        auto m = ScenarioModel::Create();
        m->ResetScenario();
        m->Basic.MapScale = pick(3);
        // Up to 119 units and 89 buildings can be more than the game has slots for, so some rounds
        // also reach the lines that the game drops and the findings must name.
        const int units = pick(120), buildings = pick(90), slabs = pick(40),
                  reinforcements = pick(20);
        // Health runs from 1 to 300 and so also passes 256, the full value, which the game does
        // not cap.
        for (int i = 0; i < units; ++i)
            m->Units.Append(
                {pick(6), pick(27), std::uint16_t(1 + pick(300)), pick(4096), pick(256), pick(14)});
        // Here the position comes first, then the owner, then one of the three types 0, 1 and 14.
        // In the Structures entries below, the owner comes first and the position last.
        for (int i = 0; i < slabs; ++i)
            m->GenericStructures.Append(
                {pick(4096), pick(6), std::array<std::uint16_t, 3>{0, 1, 14}[pick(3)]});
        for (int i = 0; i < buildings; ++i)
            m->Structures.Append({pick(6), std::uint16_t(2 + pick(17)), 256, pick(4096)});
        for (int i = 0; i < reinforcements; ++i)
            m->Reinforcements.Append({pick(6), pick(27), pick(8), std::uint8_t(pick(20)), 0});
        const int mission = 1 + pick(22);
        const std::string text = WritePcScenario(*m, "1");
        const PcForecast forecast(text, mission);
        // The lines that at least one finding is about. The checks below leave them out: there the
        // forecast has already said that the game differs from the file.
        std::set<long> named;
        for (const Finding& f : forecast.All("The file"))
            if (f.Line)
                named.insert(*f.Line);
        const GameResult& r = forecast.Result();
        // Every object from a line no finding names is the object of that line.
        std::map<long, int> objectsOfLine;
        // Counts the objects made from each line. A replaced reinforcement still counts, as its
        // line was read and its unit made. A reading whose key starts on an earlier line than its
        // value is not counted, because it does not belong to that line alone.
        for (const Reading& x : r.Readings)
            if ((x.Result == Outcome::Created || x.Result == Outcome::Replaced) &&
                x.From.KeyLine == x.From.ValueLine)
                ++objectsOfLine[x.From.ValueLine];
        // Goes through the text itself rather than the readings, so an entry the simulation never
        // read is caught as well.
        std::istringstream lines(text);
        std::string line;
        long number = 0;
        std::string section;
        while (std::getline(lines, line)) {
            ++number;
            // getline splits at the LF and leaves the CR of the pair on the line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() == '[') {
                section = line;
                continue;
            }
            // Just these three sections are checked, as they hold the objects this test adds;
            // settings and other lists also contain "=" lines but create no such object.
            const bool entry = line.find('=') != std::string::npos &&
                               (section == "[UNITS]" || section == "[STRUCTURES]" ||
                                section == "[REINFORCEMENTS]");
            if (!entry || named.count(number))
                continue;
            // A line without an object is not in the map yet; the lookup then adds it with 0,
            // which fails the comparison as it should.
            EXPECT_EQ(objectsOfLine[number], 1)
                << "round " << round << ", line " << number << ": " << line;
        }
        // Having counted the objects, this compares the units' contents. Units off the map come
        // from reinforcement lines and have no entry in m->Units, so they are passed over.
        for (const GameUnit& u : r.Units) {
            const long from = r.Readings[u.Reading].From.ValueLine;
            if (named.count(from) || u.OffMap)
                continue;
            // The k-th unit line of the file is the model's k-th unit.
            const UnitEntry& want = m->Units[static_cast<std::size_t>(std::count_if(
                r.Readings.begin(), r.Readings.begin() + u.Reading, [&](const Reading& x) {
                    return r.Sections[x.Section].Kind == SectionKind::Units;
                }))];
            EXPECT_EQ(u.Type, want.Type);
            EXPECT_EQ(u.House, want.Owner);
            EXPECT_EQ(u.Cell, want.Position);
            // Compares the health as written in the file, not the hit points the game works out
            // from it.
            EXPECT_EQ(u.Health, want.Health);
        }
    }
}

// --- The editor's view and the tool's view -----------------------------------

std::unique_ptr<ScenarioModel> Loaded(const std::string& text, std::string& number,
                                      LoadReport& report) {
    // Builds a model as the editor has it after opening a file. The caller supplies number and
    // report because the tests need both later: the number for ScenarioProblems and the skipped
    // lines for LoadedScenarioFile. ScenarioOpen is set by hand after the load.
    auto m = ScenarioModel::Create();
    m->ResetScenario();
    report = ReadPcScenario(text, *m, &number);
    EXPECT_TRUE(report.Ok());
    m->ScenarioOpen = true;
    return m;
}

// Drops the editor's own findings, which ScenarioProblems and FileProblems may also return, so
// that the tests compare just what the forecast contributes.
std::vector<std::string> GameTexts(const Findings& findings) {
    std::vector<std::string> texts;
    for (const Finding& f : findings)
        if (f.Source == Finding::Group::Game)
            texts.push_back(f.Text);
    return texts;
}

TEST(ScenarioProblems, TheEditorAndTheToolAgreeOnAFileTheEditorWrote) {
    auto m = ScenarioModel::Create();
    m->ResetScenario();
    test::AddExampleObjects(*m);
    // With map scale 1 the first two units added below lie outside the playable area: cell 100 is
    // in row 1, and cell 1400 is column 56, row 21. Cell 1500, column 28, row 23, lies inside.
    m->Basic.MapScale = 1;
    m->Units.Append({2, 25, 256, 100, 0, 3});
    m->Units.Append({2, 25, 256, 1400, 0, 3});
    m->Units.Append({2, 25, 256, 1500, 0, 3});
    const std::string text = WritePcScenario(*m, "1");
    std::string number;
    LoadReport report;
    auto loaded = Loaded(text, number, report);
    // The name makes this mission 9, which is campaign level 4, where units outside the playable
    // area are removed. That gives both views something to report.
    const LoadedScenarioFile file{ScenarioFormat::Pc, "/tmp/SCENA009.INI", text, report.Skipped};
    // The editor's view forecasts from the model and the loaded file, the tool's from the file. As
    // the model was not changed after loading, they must agree word for word.
    const auto editor = GameTexts(ScenarioProblems(*loaded, number, &file, {}, file.Name));
    const auto tool = GameTexts(FileProblems(*loaded, number, file));
    EXPECT_EQ(editor, tool);
    // Without this, two empty lists would pass as agreement.
    EXPECT_FALSE(editor.empty());
}

TEST(ScenarioProblems, TheEditorSaysWhatItsSaveWouldWriteThatTheFileLacks) {
    const std::string text = GameCase("winflags_missing");
    std::string number;
    LoadReport report;
    auto m = Loaded(text, number, report);
    m->Basic.WinFlags = 1;   // the editor's start-up value, which the file does not set
    m->Houses[0].Brain = 0;  // Harkonnen, Human at start-up, has no section in the file
    const LoadedScenarioFile file{ScenarioFormat::Pc, "plain.ini", text, report.Skipped};
    const auto editor = GameTexts(ScenarioProblems(*m, number, &file, {}, file.Name));
    ASSERT_FALSE(editor.empty());
    // Checks the beginning and the end of the finding and leaves the part between free, so a
    // change to the explanation of the flag does not break this test.
    EXPECT_NE(std::find_if(editor.begin(), editor.end(),
                           [](const std::string& t) {
                               return t.starts_with("With WinFlags 1") &&
                                      t.ends_with(
                                          " The loaded file has no WinFlags line: this "
                                          "is the editor's own value, which it saves.");
                           }),
              editor.end());
    // The tool forecasts the file itself, where WinFlags is 0.
    EXPECT_EQ(GameTexts(FileProblems(*m, number, file)), std::vector<std::string>{});
}

TEST(ScenarioProblems, TheEditorAddsWhatTheGameReadsInLinesItLeftOut) {
    const std::string text = Fixture("game/commented-reinforcements.ini");
    std::string number;
    LoadReport report;
    auto m = Loaded(text, number, report);
    const LoadedScenarioFile file{ScenarioFormat::Pc, "mission.ini", text, report.Skipped};
    const auto editor = GameTexts(ScenarioProblems(*m, number, &file));
    ASSERT_EQ(editor.size(), 10u);
    EXPECT_EQ(editor[0],
              "Line 37 of the loaded file (\";1=Harkonnen,Tank,North,3\") starts with \";\", "
              "which is no comment in [REINFORCEMENTS]: the game reads it and makes a Harkonnen "
              "Tank for reinforcement slot 0.");
    // Once saved, the file no longer holds them.
    EXPECT_EQ(GameTexts(ScenarioProblems(*m, number, nullptr)), std::vector<std::string>{});
}

// Giving all houses the same Brain means the count of Human houses is none or all, in neither case
// the one the PC format asks for. With no text written there is nothing to simulate, so one
// finding passes on the writer's reason in place of a forecast.
TEST(ScenarioProblems, ASaveThePcFormatRefusesIsTheGamesOnlyFinding) {
    auto m = ScenarioModel::Create();
    m->ResetScenario();
    m->ScenarioOpen = true;
    for (HouseSettings& h : m->Houses)
        h.Brain = 1;
    EXPECT_EQ(GameTexts(ScenarioProblems(*m, "1", nullptr)),
              std::vector<std::string>{
                  "The game's findings need the PC file the editor would save, and the PC save "
                  "refuses this scenario: Number of human players is not 1! Check Houses "
                  "panel."});
}

}  // namespace
}  // namespace zarnith

namespace zarnith {
namespace {

// Long lists are grouped by kind: a game finding about a line by what the
// game does with it, an editor finding by its object, a left-out line as such.
TEST(FindingKinds, NameWhatTheFindingsOfAKindShare) {
    // Builds a finding with just what the kinds depend on here: group, text and whether it has a
    // line. The 7 is arbitrary and need not match the number in the text.
    const auto kind = [](Finding::Group group, std::string text, bool line) {
        Finding f;
        f.Source = group;
        f.Text = std::move(text);
        if (line)
            f.Line = 7;
        return FindingKind(f);
    };
    using G = Finding::Group;
    // The opening with the line number and the quoted line is cut off, and so is the reason behind
    // the next colon. What stays, with a capital, is "The game drops it", so drops for different
    // reasons share a kind.
    EXPECT_EQ(kind(G::Game,
                   "Line 51 (\"ID003=Fremen,Sandworm,256,2090,0,Ambush\"): the game drops it: it "
                   "creates only 2 sandworms.",
                   true),
              "The game drops it");
    EXPECT_EQ(kind(G::Game,
                   "Line 5 of the loaded file (\";ID016=Fremen,Sandworm\") starts with \";\", "
                   "which is no comment in [UNITS]: the game reads it",
                   true),
              "Starts with \";\", which is no comment in [UNITS]");
    // A game finding without a line has one fixed kind, whatever its text says.
    EXPECT_EQ(kind(G::Game, "No house is Human: the game fails at start.", false),
              "The mission as a whole");
    // For an editor finding without a line, the first word names the object, here "unit", and the
    // number and place behind it are dropped.
    EXPECT_EQ(kind(G::Editor, "unit 2 at cell 1300 (column 20, row 20): Tank is blocked", false),
              "Unit");
    EXPECT_EQ(kind(G::Editor, "settings: CursorPos 5000 is off the map", false), "Settings");
    // The same group with a line set means a line the load skipped. Here the line decides, not the
    // first word, which would otherwise give a kind named "Left".
    EXPECT_EQ(kind(G::Editor, "left out \"x=1\": no picture", true), "Left out by the load");
}

}  // namespace
}  // namespace zarnith

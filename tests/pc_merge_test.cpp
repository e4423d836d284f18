// The save of a loaded PC file edits the file: unedited it is the file,
// edited it changes the lines of what changed and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "formats/FileFormat.h"
#include "formats/PcMerge.h"
#include "formats/PcScenario.h"
#include "formats/ScenarioLoad.h"
#include "model/StartUpModel.h"
#include "model/Vocabulary.h"

namespace zarnith {
namespace {

// Binary mode keeps the line ends as they stand in the file. If reading turned "\r\n" into "\n",
// the byte-for-byte comparisons below would compare text the file does not hold.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every PC file among the fixtures.
std::vector<std::filesystem::path> PcFixtures() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FIXTURES_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".ini")
            continue;
        const std::string text = FileText(entry.path());
        // The formats are compared by address, so this relies on RecogniseFormat and FormatOf
        // handing out references to the same object for one format. The second test then drops
        // texts that are recognised as PC but hold no scenario.
        if (&RecogniseFormat(text) == &FormatOf(ScenarioFormat::Pc) &&
            !FormatOf(ScenarioFormat::Pc).NotAScenario(text))
            files.push_back(entry.path());
    }
    // A directory is walked in no set order. The random test draws from one generator across all
    // texts, so a fixed order is needed for each text to get the same edits on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// What a load yields, kept together because the save needs both the model and the number as they
// were loaded, to tell what has changed since. The unique_ptr makes the struct movable but not
// copyable; a test that wants to edit clones the model instead.
struct Loaded {
    std::unique_ptr<ScenarioModel> Model = StartUpModel();
    std::string Number;
    LoadReport Report;
};

Loaded Load(std::string_view text) {
    Loaded loaded;
    loaded.Report = LoadScenario(FormatOf(ScenarioFormat::Pc), text, *loaded.Model, loaded.Number,
                                 {}, ReadOptions{true});
    return loaded;
}

// Cuts after each '\n' and keeps the break in the piece, so the pieces joined are the text again
// and a changed line end counts as a changed line. "a\r\nb" gives "a\r\n" and "b". A lone '\r'
// does not cut, a text ending in a break gives no empty piece after it, and an empty text gives no
// pieces.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        // Without a further '\n' the rest of the text is the last piece, which is then the only
        // one without a break.
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// The loaded model and number are the state to compare against, now and number the state to write.
// Passing the loaded ones for both, as several tests do, is the save of an unedited file.
std::string Save(std::string_view text, const Loaded& loaded, const ScenarioModel& now,
                 std::string_view number) {
    return MergePcScenario(text, *loaded.Model, loaded.Number, now, number);
}

TEST(PcMerge, EveryFixtureIsWrittenBackByteForByteWhenUnedited) {
    const auto files = PcFixtures();
    // An empty or short list would let the loop below pass while checking little or nothing.
    ASSERT_GT(files.size(), 30u);
    for (const auto& file : files) {
        const std::string text = FileText(file);
        const Loaded loaded = Load(text);
        // Stops the test at a failed load, since the comparison after it would say nothing about
        // the save.
        ASSERT_TRUE(loaded.Report.Ok()) << file << ": " << loaded.Report.Error;
        EXPECT_EQ(Save(text, loaded, *loaded.Model, loaded.Number), text) << file;
    }
}

// A text with what hand-made files hold: a byte-order mark, mixed line
// ends, comments, blanks around keys, odd case, an unknown section and key,
// a second section of one house, bytes above 127, no last line break.
constexpr std::string_view Handmade =
    "\xEF\xBB\xBF; Scenario 7 control for house Ordos.\r\n"
    "; Scenario quota=2500 for the notes\n"
    "\r\n"
    "[basic]\r\n"
    "LosePicture=LOSTBILD.WSA\r\n"
    "TimeOut=0256\r\n"
    "MapScale=1\n"
    "[MAP]\r\n"
    "Bloom=100,,200\r\n"
    "Special=300\r\n"
    "Field=400,500\r\n"
    "Seed=-5\r\n"
    "\r\n"
    "[Ordos]\r\n"
    "Credits=111\r\n"
    "Brain=Human\r\n"
    "MaxUnits=20\r\n"
    "[Ordos]\r\n"
    "Credits=333\r\n"
    "[Atreides]\r\n"
    "Brain=CPU\r\n"
    "[Caf\xE9]\r\n"
    "Who=me\r\n"
    "\r\n"
    "[UNITS]\r\n"
    "; the raid\r\n"
    "ID007=Atreides,Trike,256,1300,64,Guard\r\n"
    "id002 = Ordos,Quad,256,1301,64,Guard\r\n"
    "ID002=Ordos,quad,0256,1302,64,Guard\n"
    "ID003=Ordos,Quad,256,12x,64,Guard\r\n"
    "\r\n"
    "[STRUCTURES]\r\n"
    "GEN1234=Ordos,Concrete\r\n"
    "ID005=Ordos,Windtrap,256,1700\r\n"
    "ID001=Atreides,Const Yard,256,1170\r\n"
    "\r\n"
    "[REINFORCEMENTS]\r\n"
    ";1=Ordos,Quad,North,5\r\n"
    "2=Ordos,Trike,West,3+";

TEST(PcMerge, AHandmadeFileIsKeptByteForByteAndReadAsTheGameReadsIt) {
    const Loaded loaded = Load(Handmade);
    ASSERT_TRUE(loaded.Report.Ok()) << loaded.Report.Error;
    // Blanks, odd case, the second [Ordos] section and the lines the load left out must all come
    // back, although the model cannot express them. They can only come from the text handed to the
    // save.
    EXPECT_EQ(Save(Handmade, loaded, *loaded.Model, loaded.Number), Handmade);

    const ScenarioModel& m = *loaded.Model;
    // The first comment of the form "; Scenario N" gives the number.
    EXPECT_EQ(loaded.Number, "7");
    // The first section of a house is read, as the game reads it.
    EXPECT_EQ(m.Houses[2].Credits, 111);
    EXPECT_EQ(m.Houses[2].Brain, BrainHuman);
    // A key the game does not read sets nothing: MaxUnit is the game's own.
    EXPECT_EQ(m.Houses[2].MaxUnit, 39);
    // The value 39 alone does not show where it came from; NotInFile tells a value filled in by
    // default from one the file holds. The file's key is MaxUnits, so MaxUnit counts as absent
    // while Credits does not.
    EXPECT_TRUE(NotInFile(m, 2, HouseField::MaxUnit));
    EXPECT_FALSE(NotInFile(m, 2, HouseField::Credits));
    // No section, no play.
    for (const std::size_t h : {0u, 3u, 4u, 5u})
        EXPECT_EQ(m.Houses[h].Brain, BrainOutOfPlay) << h;
    EXPECT_EQ(m.Houses[1].Brain, BrainCpu);
    // [BASIC] keys the file lacks take the game's values.
    EXPECT_EQ(m.Basic.WinFlags, 0);
    EXPECT_EQ(m.Basic.LoseFlags, 0);
    EXPECT_EQ(NameAt(Names(PictureNames), m.Basic.WinPicture), "WIN1.WSA");
    EXPECT_TRUE(NotInFile(m, BasicField::WinFlags));
    EXPECT_FALSE(NotInFile(m, BasicField::TimeOut));
    // "0256" reads as the number 256, yet the unedited save above still writes the leading zero.
    EXPECT_EQ(m.Basic.TimeOut, 256);
    // The unreadable lines were left out and are listed.
    EXPECT_EQ(m.Units.Count(), 2);
    // The empty entry in "Bloom=100,,200" costs the whole line: neither 100 nor 200 becomes a
    // bloom.
    EXPECT_EQ(m.Blooms.Count(), 0);
    // The Bloom line and the ID003 unit, whose position is 12x, are both of the kind that is
    // skipped and listed.
    EXPECT_GE(loaded.Report.Skipped.size(), 2u);
}

// Each case makes one edit and compares the saved lines with the loaded ones as collections. The
// place of a line is not checked here; the random test further down does that.
TEST(PcMerge, EditsChangeTheirOwnLinesOnly) {
    const std::string text(Handmade);
    const Loaded loaded = Load(text);
    const std::vector<std::string> before = Lines(text);

    // Gone and Added together must account for the full difference. A line the save rewrites
    // appears in both, once in its old form and once in its new one.
    struct Case {
        const char* Name;
        // The number is passed beside the model because it is kept outside it, and the last case
        // edits only the number.
        std::function<void(ScenarioModel&, std::string&)> Edit;
        std::vector<std::string> Gone;   // lines of the loaded file no longer there
        std::vector<std::string> Added;  // lines the save writes anew
    };
    const std::vector<Case> cases = {
        {"one unit's health",
         [](ScenarioModel& m, std::string&) {
             // A unit is copied out, changed and put back through Set. Index 0 is the first unit
             // line of the file, ID007, and only its health field may differ in the saved line.
             UnitEntry u = m.Units[0];
             u.Health = 128;
             m.Units.Set(0, u);
         },
         {"ID007=Atreides,Trike,256,1300,64,Guard\r\n"},
         {"ID007=Atreides,Trike,128,1300,64,Guard\r\n"}},
        {"a unit removed",
         [](ScenarioModel& m, std::string&) { m.Units.Remove(1); },
         {"ID002=Ordos,quad,0256,1302,64,Guard\n"},
         {}},
        {"a unit added",
         [](ScenarioModel& m, std::string&) {
             // The values are owner, type, health, position, bearing and behaviour, so 2 and 0
             // come out as Ordos and Carryall and the final 3 as Guard. The new key is ID008, one
             // past the highest number in the section, although ID001 is unused.
             m.Units.Append(UnitEntry{2, 0, 256, 2000, 64, 3});
         },
         {},
         {"ID008=Ordos,Carryall,256,2000,64,Guard\r\n"}},
        {"a building added takes a free slot",
         [](ScenarioModel& m, std::string&) {
             // Buildings are numbered otherwise than units: ID001 and ID005 are taken, and the new
             // one gets ID002, the gap after 1, not ID006.
             m.Structures.Append(StructureEntry{2, 10, 256, 2100});
         },
         {},
         {"ID002=Ordos,Barracks,256,2100\r\n"}},
        {"a credits value changed keeps its key",
         [](ScenarioModel& m, std::string&) { m.Houses[2].Credits = 500; },
         {"Credits=111\r\n"},
         {"Credits=500\r\n"}},
        {"a setting the file lacks is added to its section",
         [](ScenarioModel& m, std::string&) { m.Houses[2].MaxUnit = 20; },
         {},
         {"MaxUnit=20\r\n"}},
        {"a house out of play loses its section",
         [](ScenarioModel& m, std::string&) { m.Houses[1].Brain = BrainOutOfPlay; },
         {"[Atreides]\r\n", "Brain=CPU\r\n"},
         {}},
        {"a house brought into play gets a section",
         [](ScenarioModel& m, std::string&) { m.Houses[5].Brain = BrainCpu; },
         // The last line had no line break; the new section needs one after it.
         {"2=Ordos,Trike,West,3+"},
         {"2=Ordos,Trike,West,3+\r\n", "\r\n", "[Mercenary]\r\n", "Brain=CPU\r\n"}},
        {"the scenario number",
         [](ScenarioModel&, std::string& number) { number = "12"; },
         {"\xEF\xBB\xBF; Scenario 7 control for house Ordos.\r\n"},
         {"\xEF\xBB\xBF; Scenario 12 control for house Ordos.\r\n"}},
    };
    for (const Case& c : cases) {
        // Each case edits its own clone. The loaded model must stay as it was, since the save
        // compares against it and the next case starts from it.
        auto now = loaded.Model->Clone();
        std::string number = loaded.Number;
        c.Edit(*now, number);
        const std::string saved = Save(text, loaded, *now, number);
        // Starts with every loaded line in gone; each saved line then strikes out one equal line
        // or lands in added. Multisets are needed because lines repeat: the text holds several
        // blank "\r\n" lines, and the new [Mercenary] section adds one more, which a plain set
        // would not notice.
        std::multiset<std::string> gone(before.begin(), before.end()), added;
        for (const std::string& line : Lines(saved)) {
            // Erasing by iterator takes out a single copy. Erasing by value would remove all equal
            // lines at once and make the others look newly added.
            if (const auto it = gone.find(line); it != gone.end())
                gone.erase(it);
            else
                added.insert(line);
        }
        EXPECT_EQ(gone, std::multiset<std::string>(c.Gone.begin(), c.Gone.end())) << c.Name;
        EXPECT_EQ(added, std::multiset<std::string>(c.Added.begin(), c.Added.end())) << c.Name;
    }
}

// What the model holds that a file carries, compared value by value.
void ExpectSameScenario(const ScenarioModel& a, const ScenarioModel& b, const std::string& where) {
    EXPECT_EQ(a.Seed, b.Seed) << where;
    for (std::size_t f = 0; f < BasicFieldCount; ++f)
        EXPECT_EQ(BasicValue(a.Basic, static_cast<BasicField>(f)),
                  BasicValue(b.Basic, static_cast<BasicField>(f)))
            << where << " basic " << f;
    for (std::size_t h = 0; h < HouseCount; ++h) {
        EXPECT_EQ(a.Houses[h].Brain, b.Houses[h].Brain) << where << " house " << h;
        // A house out of play has no section in the saved file, so its other settings have nowhere
        // to be kept and may differ after reading back.
        if (a.Houses[h].Brain == BrainOutOfPlay)
            continue;
        for (std::size_t f = 0; f < HouseFieldCount; ++f)
            EXPECT_EQ(HouseValue(a.Houses[h], static_cast<HouseField>(f)),
                      HouseValue(b.Houses[h], static_cast<HouseField>(f)))
                << where << " house " << h << " field " << f;
    }
    // Compares two lists entry by entry in order, with fields turning an entry into a tuple of the
    // values a file carries. The ASSERT leaves only this lambda when the counts differ: it keeps
    // the loop from indexing past the shorter list, and the remaining lists are still compared.
    const auto same = [&](const auto& x, const auto& y, const char* list, auto fields) {
        ASSERT_EQ(x.Count(), y.Count()) << where << " " << list;
        for (std::size_t i = 0; i < static_cast<std::size_t>(x.Count()); ++i)
            EXPECT_EQ(fields(x[i]), fields(y[i])) << where << " " << list << " " << i;
    };
    same(a.Units, b.Units, "units", [](const UnitEntry& e) {
        return std::tuple(e.Owner, e.Type, e.Health, e.Position, e.Bearing, e.Behaviour);
    });
    same(a.Structures, b.Structures, "buildings",
         [](const StructureEntry& e) { return std::tuple(e.Owner, e.Type, e.Health, e.Position); });
    same(a.GenericStructures, b.GenericStructures, "slabs",
         [](const GenericStructureEntry& e) { return std::tuple(e.Owner, e.Type, e.Position); });
    same(a.Teams, b.Teams, "teams",
         [](const TeamEntry& e) { return std::tuple(e.House, e.Behaviour, e.Kind, e.Min, e.Max); });
    same(a.Reinforcements, b.Reinforcements, "reinforcements", [](const ReinforcementEntry& e) {
        return std::tuple(e.House, e.UnitType, e.Location, e.Time, e.Repeat);
    });
    same(a.Choam, b.Choam, "starport",
         [](const ChoamEntry& e) { return std::tuple(e.UnitType, e.Amount); });
    // A new bloom joins the first Bloom line, the one the game reads, so a
    // file with two reads its cells back in another order.
    const auto cells = [](const auto& list) {
        // A multiset ignores the order but still counts a cell that is listed twice.
        std::multiset<std::uint16_t> all;
        for (std::size_t i = 0; i < list.Count(); ++i)
            all.insert(list[i].Position);
        return all;
    };
    EXPECT_EQ(cells(a.Blooms), cells(b.Blooms)) << where;
    EXPECT_EQ(cells(a.SpiceFields), cells(b.SpiceFields)) << where;
}

// Random edits of every kind on every fixture: read back, the saved text is
// the edited scenario, and every line no edit touched keeps its bytes and
// its place among the others.
TEST(PcMerge, RandomEditScriptsKeepEveryUntouchedLine) {
    // The fixed seed makes a failing script come up again on the next run. The generator is shared
    // by all texts and scripts, so adding a text or a draw changes the edits that come after it.
    std::mt19937 random(20261218);
    // Gives 0 to n - 1, and n must be at least 1. That is why each edit of an existing entry tests
    // the list's count before it picks an index.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& file : PcFixtures())
        texts.emplace_back(file.filename().string(), FileText(file));
    // Hand-made files, one with a byte 26 that ends what is read, and one
    // whose units stand on both sides of other sections.
    texts.emplace_back("handmade", std::string(Handmade));
    texts.emplace_back("end mark", std::string(Handmade.substr(0, 300)) + "\x1a\r\n[UNITS]\r\n");
    texts.emplace_back(
        "scattered",
        "ID001=Ordos,Quad,256,10,64,Guard\n[TEAMS]\n1=Ordos,Normal,Foot,1,2\n"
        "[UNITS]\nID002=Ordos,Quad,256,11,64,Guard\n[MAP]\nSeed=3\nBloom=8,9\n[Ordos]\n"
        "Brain=Human\n[STRUCTURES]\nGEN5=Ordos,Wall\n[TEAMS]\n"
        "2=Ordos,Normal,Foot,1,2\n[MAP]\nBloom=7\n");
    for (const auto& [name, text] : texts) {
        // One load serves all scripts of a text: each script edits a clone, and the loaded model
        // remains the state the save compares with.
        const Loaded loaded = Load(text);
        ASSERT_TRUE(loaded.Report.Ok()) << name;
        const std::vector<std::string> lines = Lines(text);
        // The line after a section's last: the next line starting with "[".
        const auto sectionEnd = [&](std::uint32_t header) {
            std::uint32_t n = header + 1;
            while (n <= lines.size() && (lines[n - 1].empty() || lines[n - 1][0] != '['))
                ++n;
            return n;
        };
        for (int script = 0; script < 8; ++script) {
            auto now = loaded.Model->Clone();
            // Numbers of the loaded lines an edit is allowed to change or remove. The check at the
            // end passes over these and demands all others, so a line marked here without need
            // weakens the test.
            std::set<std::uint32_t> touched;
            const auto touch = [&](std::uint32_t line) {
                if (line)
                    touched.insert(line);
            };
            // One to twelve edits pile up on the same clone, so a later one can change or remove
            // an entry that an earlier one appended.
            for (int step = 0, steps = 1 + pick(12); step < steps; ++step) {
                ScenarioModel& m = *now;
                switch (pick(13)) {
                    case 0:
                        // Appending a unit marks no line: the save has to make room for it without
                        // altering any line already there.
                        m.Units.Append(UnitEntry{static_cast<std::uint16_t>(pick(6)),
                                                 static_cast<std::uint16_t>(pick(27)),
                                                 static_cast<std::uint16_t>(pick(300)),
                                                 static_cast<std::uint16_t>(pick(4096)), 64,
                                                 static_cast<std::uint16_t>(pick(14))});
                        break;
                    case 1:
                        if (m.Units.Count()) {
                            const int i = pick(m.Units.Count());
                            // The line is asked for before the removal, because afterwards index i
                            // no longer means this entry.
                            touch(m.Units.Line(i));
                            m.Units.Remove(i);
                        }
                        break;
                    case 2:
                        if (m.Units.Count()) {
                            const int i = pick(m.Units.Count());
                            UnitEntry u = m.Units[i];
                            u.Position = static_cast<std::uint16_t>(pick(4096));
                            touch(m.Units.Line(i));
                            m.Units.Set(i, u);
                        }
                        break;
                    case 3:
                        // The types run from 2 to 13. Types 0, 1 and 14 are left to case 5, which
                        // puts them in GenericStructures.
                        m.Structures.Append(StructureEntry{static_cast<std::uint16_t>(pick(6)),
                                                           static_cast<std::uint16_t>(2 + pick(12)),
                                                           256,
                                                           static_cast<std::uint16_t>(pick(4096))});
                        break;
                    case 4:
                        if (m.Structures.Count()) {
                            const int i = pick(m.Structures.Count());
                            touch(m.Structures.Line(i));
                            m.Structures.Remove(i);
                        }
                        break;
                    case 5: {
                        const std::uint16_t types[] = {0, 1, 14};
                        m.GenericStructures.Append(GenericStructureEntry{
                            static_cast<std::uint16_t>(pick(4096)),
                            static_cast<std::uint16_t>(pick(6)), types[pick(3)]});
                        break;
                    }
                    case 6:
                        if (m.GenericStructures.Count()) {
                            const int i = pick(m.GenericStructures.Count());
                            touch(m.GenericStructures.Line(i));
                            m.GenericStructures.Remove(i);
                        }
                        break;
                    case 7:
                        // The empty list is tested first, so pick is not called with 0; an empty
                        // list therefore always takes the append.
                        if (m.Teams.Count() && pick(2)) {
                            const int i = pick(m.Teams.Count());
                            touch(m.Teams.Line(i));
                            m.Teams[i].Max = static_cast<std::uint16_t>(pick(50));
                        } else {
                            m.Teams.Append(TeamEntry{static_cast<std::uint16_t>(pick(6)),
                                                     static_cast<std::uint16_t>(pick(4)),
                                                     static_cast<std::uint16_t>(pick(6)), 1, 5});
                        }
                        break;
                    case 8:
                        if (m.Reinforcements.Count() && pick(2)) {
                            const int i = pick(m.Reinforcements.Count());
                            touch(m.Reinforcements.Line(i));
                            m.Reinforcements.Remove(i);
                        } else {
                            m.Reinforcements.Append(
                                ReinforcementEntry{static_cast<std::uint16_t>(pick(6)),
                                                   static_cast<std::uint16_t>(pick(27)),
                                                   static_cast<std::uint16_t>(pick(8)),
                                                   static_cast<std::uint8_t>(pick(256)),
                                                   static_cast<std::uint8_t>(pick(2))});
                        }
                        break;
                    case 9:
                        if (m.Choam.Count() && pick(2)) {
                            const int i = pick(m.Choam.Count());
                            touch(m.Choam.Line(i));
                            // The amounts run from -5 to 14, so negative ones have to survive the
                            // save and the reading back too.
                            m.Choam[i].Amount = static_cast<std::int16_t>(pick(20) - 5);
                        } else {
                            const auto type = static_cast<std::uint8_t>(pick(27));
                            bool there = false;
                            // Looks for the type first so that the edits never give one unit type
                            // a second entry.
                            for (int i = 0; i < m.Choam.Count(); ++i)
                                there = there || m.Choam[i].UnitType == type;
                            if (!there)
                                m.Choam.Append(ChoamEntry{type, 3});
                        }
                        break;
                    case 10: {
                        const auto field = static_cast<BasicField>(pick(BasicFieldCount));
                        // Fields up to BriefPicture draw from 0 to 47, later ones from 0 to 4999.
                        // The comparison depends on the order of the BasicField values.
                        const int value = field <= BasicField::BriefPicture ? pick(48) : pick(5000);
                        // Drawing the value already held is no edit, so the line stays unmarked
                        // and must come back as it was.
                        if (value != BasicValue(m.Basic, field)) {
                            touch(m.Origin.BasicLines[static_cast<std::size_t>(field)]);
                            SetBasicValue(m.Basic, field, value);
                        }
                        break;
                    }
                    case 11: {
                        const std::size_t h = static_cast<std::size_t>(pick(HouseCount));
                        HouseSettings& house = m.Houses[h];
                        const std::uint32_t section = m.Origin.SectionLines[h];
                        if (pick(3) == 0) {
                            const auto brain = static_cast<std::uint8_t>(pick(3));
                            if (brain != house.Brain) {
                                // Taking a house out of play drops its section, as the [Atreides]
                                // case above shows, so each line from its header up to the next
                                // header is marked. A house without a section has nothing to mark.
                                if (brain == BrainOutOfPlay && section)
                                    for (std::uint32_t n = section; n < sectionEnd(section); ++n)
                                        touch(n);
                                // Index 2 is the line of the house's Brain key; it is 0, and
                                // ignored, when the file has none.
                                touch(m.Origin.HouseLines[h][2]);
                                house.Brain = brain;
                            }
                        } else if (house.Brain != BrainOutOfPlay) {
                            // Only houses in play are given other settings, since those of a house
                            // out of play are not written and ExpectSameScenario does not compare
                            // them.
                            const auto field = static_cast<HouseField>(pick(2) ? 1 : 3);
                            touch(m.Origin.HouseLines[h][static_cast<std::size_t>(field)]);
                            SetHouseValue(house, field, pick(3000));
                        }
                        break;
                    }
                    case 12:
                        if (m.Blooms.Count() && pick(2)) {
                            const int i = pick(m.Blooms.Count());
                            touch(m.Blooms.Line(i));
                            m.Blooms.Remove(i);
                        } else {
                            // The new cell may be written into a Bloom line that exists already,
                            // so every line that holds a bloom is marked, not only the one it
                            // joins.
                            for (int i = 0; i < m.Blooms.Count(); ++i)
                                touch(m.Blooms.Line(i));
                            m.Blooms.Append(CellEntry{static_cast<std::uint16_t>(pick(4096))});
                        }
                        break;
                }
            }
            const std::string where = name + " script " + std::to_string(script);
            // The brain edits of case 11 can leave no Human house or several. Such a script ends
            // here without a check.
            if (!FormatOf(ScenarioFormat::Pc).CheckSave(*now))
                continue;  // not exactly one Human house: the save refuses it
            SavedPlaces places;
            // The number is passed unchanged, so the line that holds it counts as untouched. The
            // call goes to MergePcScenario directly because Save has no parameter for the places.
            const std::string saved =
                MergePcScenario(text, *loaded.Model, loaded.Number, *now, loaded.Number, &places);
            const Loaded back = Load(saved);
            ASSERT_TRUE(back.Report.Ok()) << where;
            // Compares what the saved text says with the edited model, not with the loaded one.
            // This shows that the edits arrived; the walk over the lines below shows that nothing
            // else was disturbed.
            ExpectSameScenario(*back.Model, *now, where);
            // The save knows where everything went without reading it back.
            const SavedPlaces read = PlacesOfRead(*back.Model);
            for (std::size_t list = 1; list < 7; ++list)
                EXPECT_EQ(places.Entries[list], read.Entries[list]) << where << " list " << list;
            EXPECT_EQ(places.Origin.BasicLines, read.Origin.BasicLines) << where;
            EXPECT_EQ(places.Origin.SeedLine, read.Origin.SeedLine) << where;
            EXPECT_EQ(places.Origin.SectionLines, read.Origin.SectionLines) << where;
            EXPECT_EQ(places.Origin.HouseLines, read.Origin.HouseLines) << where;
            EXPECT_EQ(places.Origin.NumberLine, read.Origin.NumberLine) << where;

            // Untouched lines, in order, byte for byte.
            const std::vector<std::string> out = Lines(saved);
            // Moves only forward, which is what checks the order. For loaded lines A, B and saved
            // lines A, X, B, it matches A, steps over the added X and matches B. Each match is
            // used up, so two equal loaded lines need two saved ones.
            std::size_t at = 0;
            for (std::uint32_t n = 1; n <= lines.size(); ++n) {
                if (touched.count(n))
                    continue;
                // Lines returns no empty piece, so back() below has a character to look at. The
                // last line is also accepted as the start of a saved line: "2=Ordos,Trike,West,3+"
                // matches the same text followed by "\r\n".
                std::string line = lines[n - 1];
                // A last line without a break gets one when lines follow it.
                while (at < out.size() && out[at] != line &&
                       !(n == lines.size() && line.back() != '\n' &&
                         out[at].compare(0, line.size(), line) == 0))
                    ++at;
                // Reaching the end means the line is missing, altered, or moved ahead of one
                // already matched.
                ASSERT_LT(at, out.size()) << where << ": line " << n << " lost: " << line;
                ++at;
            }
        }
    }
}

// Lines whose numbers the editor cannot convert stop a load; asked to, the
// load leaves them out, lists them and keeps the rest, and the save keeps
// them byte for byte.
TEST(PcMerge, UnreadableLinesAreLeftOutWhenAsked) {
    struct Case {
        const char* Line;
        const char* Section;
        const char* Error;
    };
    // Each message quotes the piece that did not convert, in upper case, so 12x shows as '12X'.
    // For the reinforcement times only the first character is quoted: "-1" gives '-' and " 7"
    // gives a blank.
    const Case cases[] = {
        {"ID002=Ordos,Trike,256,12x,64,Guard", "[UNITS]", "'12X' is not a valid integer value"},
        {"Bloom=100,,200,", "[MAP]", "'' is not a valid integer value"},
        {"2=Ordos,Trike,North,-1", "[REINFORCEMENTS]", "'-' is not a valid integer value"},
        {"2=Ordos,Trike,North, 7", "[REINFORCEMENTS]", "' ' is not a valid integer value"},
        {"ID000=Ordos,Normal,Foot,1,5", "[TEAMS]", "'FOOT' is not a valid integer value"},
        {"GEN302x=Ordos,Wall", "[STRUCTURES]", "'302X' is not a valid integer value"},
        {"TimeOut=", "[BASIC]", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::string text = std::string("[Ordos]\r\nBrain=Human\r\n") + c.Section + "\r\n" +
                                 c.Line + "\r\n[UNITS]\r\nID001=Ordos,Quad,256,1300,64,Guard\r\n";
        Loaded strict;
        strict.Report =
            LoadScenario(FormatOf(ScenarioFormat::Pc), text, *strict.Model, strict.Number, {});
        EXPECT_EQ(strict.Report.Result, LoadReport::Outcome::Failed);
        // The failed load says that leaving lines out would get it through, which the lenient load
        // of the same text then confirms.
        EXPECT_TRUE(strict.Report.CanLeaveOut);
        EXPECT_EQ(strict.Report.ErrorLine, 4);
        EXPECT_EQ(strict.Report.Error, c.Error);

        const Loaded lenient = Load(text);
        ASSERT_TRUE(lenient.Report.Ok()) << lenient.Report.Error;
        ASSERT_EQ(lenient.Report.Skipped.size(), 1u);
        EXPECT_EQ(lenient.Report.Skipped[0].Where, 4);
        EXPECT_EQ(lenient.Report.Skipped[0].Text, c.Line);
        EXPECT_EQ(lenient.Report.Skipped[0].Reason, c.Error);
        // Holds for the Bloom row as well: cell 100, which stands before the empty entry, is not
        // kept on its own.
        EXPECT_EQ(lenient.Model->Blooms.Count(), 0);
        EXPECT_EQ(lenient.Model->Units.Count(), 1);
        EXPECT_EQ(lenient.Model->Houses[2].Brain, BrainHuman);
        EXPECT_EQ(Save(text, lenient, *lenient.Model, lenient.Number), text);
    }
    // A section with CR-only line ends is one line to the editor: left out whole.
    const std::string crOnly =
        "[Ordos]\r\nBrain=Human\r\n[UNITS]\rID001=Ordos,Quad,256,1300,64,Guard\rID002=Ordos,"
        "Quad,256,1301,64,Guard\r\n[MAP]\r\nSeed=7\r\n";
    const Loaded loaded = Load(crOnly);
    ASSERT_TRUE(loaded.Report.Ok());
    // [MAP] follows a real "\n", so it is a header again and its seed is read although the line
    // before it was left out.
    EXPECT_EQ(loaded.Model->Seed, 7);
    EXPECT_EQ(Save(crOnly, loaded, *loaded.Model, loaded.Number), crOnly);
}

// Loads into a model that already holds another scenario. Values from that scenario must not show
// through where the new file is silent.
TEST(PcMerge, ALoadStartsFromNothing) {
    // A file holding Sardaukar's credits, then one that holds nothing of them.
    const Loaded first = Load("[Sardaukar]\r\nCredits=2500\r\nBrain=CPU\r\n[UNITS]\r\n");
    ASSERT_TRUE(first.Report.Ok());
    Loaded second;
    // Gives the second model Sardaukar's credits of 2500 and its CPU brain, so the load below has
    // something to clear away.
    second.Model->CopyFrom(*first.Model);
    const std::string text =
        "; Scenario 1 control for house Atreides.\r\n[Atreides]\r\nBrain=Human\r\n";
    second.Report =
        LoadScenario(FormatOf(ScenarioFormat::Pc), text, *second.Model, second.Number, {});
    ASSERT_TRUE(second.Report.Ok());
    // House 3 is Sardaukar, which the second text does not mention; both its brain and its credits
    // must be reset, not just one of them.
    EXPECT_EQ(second.Model->Houses[3].Brain, BrainOutOfPlay);
    EXPECT_EQ(second.Model->Houses[3].Credits, 0);
    EXPECT_EQ(second.Number, "1");
}

}  // namespace
}  // namespace zarnith

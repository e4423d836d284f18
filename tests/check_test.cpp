/*
 * Tests the findings about a scenario from both of their sources: what a load reports in its
 * Skipped and Cut lists, and what CheckScenario finds in the model itself. The tests start from a
 * model without findings, add known problems and compare exact texts, so a reworded message fails
 * here. The load tests build a file as a string, load it and turn the report into findings, whose
 * line or byte offset must point back into that string.
 */
#include <gtest/gtest.h>

#include "editing/ScenarioCheck.h"
#include "formats/AmigaScenario.h"
#include "formats/ScenarioLoad.h"
#include "model/StartUpModel.h"
#include "tests/VocabularyIndex.h"

namespace zarnith {
namespace {

// A start-up scenario on rock everywhere, so that nothing but what a test
// adds is found.
std::unique_ptr<ScenarioModel> CleanScenario() {
    auto model = StartUpModel();
    // Brain 1 is Human. The Amiga rule wants exactly one Human among the first four houses, so
    // without this line every check made for that format would report the houses.
    model->Houses[0].Brain = 1;
    std::vector<std::uint8_t> rock(CellCount, TerrainRock);
    model->Terrain.Assign(rock.data());
    return model;
}

// Keeps the order of the findings, so comparing the result with a list checks their order and
// number as well as their wording.
std::vector<std::string> Texts(const Findings& findings) {
    std::vector<std::string> texts;
    for (const Finding& finding : findings)
        texts.push_back(finding.Text);
    return texts;
}

TEST(ScenarioCheck, ACleanScenarioHasNoFindings) {
    EXPECT_TRUE(CheckScenario(*CleanScenario()).empty());
    EXPECT_TRUE(EditorFindings(*CleanScenario(), {}).empty());
}

TEST(ScenarioCheck, WhatAPcLoadLeftOutComesFirstWithItsLineNumbers) {
    auto model = CleanScenario();
    std::string number = "1";
    const std::string file =
        "[MAP]\r\nSeed=3\r\n[BASIC]\r\nWinPicture=NOPE.WSA\r\n[TEAMS]\r\n"
        "1=Atreides,Normal,Hover,1,2\r\n[UNITS]\r\nID001=Harkonnen,Tank,256,70,64,Guard\r\n"
        "ID002=Harkonnen,Tank,256,70,64,Guard\r\n[Harkonnen]\r\nBrain=Human\r\n";
    const LoadReport report = LoadScenario(FormatOf(ScenarioFormat::Pc), file, *model, number, {});
    // Lines left out do not fail a load: the report is still Ok and lists them in Skipped.
    ASSERT_TRUE(report.Ok()) << report.Error;

    const Findings findings =
        EditorFindings(*model, LeftOutFindings(report.Skipped, ScenarioFormat::Pc));
    // Two lines left out plus one blocked unit. Of the two tanks on cell 70 (1 * 64 + 6) only the
    // later one is reported; unit 1 gets no finding.
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].Line, 4);
    EXPECT_EQ(findings[0].Text,
              "left out \"WinPicture=NOPE.WSA\": no picture is called \"NOPE.WSA\"");
    EXPECT_EQ(findings[1].Line, 6);
    EXPECT_EQ(findings[1].Text,
              "left out \"1=Atreides,Normal,Hover,1,2\": no team kind is called \"Hover\"");
    // The scenario's own problem: a placement the rules refuse, on its cell.
    EXPECT_EQ(findings[2].Text,
              "unit 2 at cell 70 (column 6, row 1): Tank is blocked by unit 1 (Tank)");
    EXPECT_EQ(findings[2].Cell, 70);
    // This finding comes from the model and not from the file's text, so it has a cell but no
    // line.
    EXPECT_FALSE(findings[2].Line);
    for (const Finding& finding : findings)
        EXPECT_EQ(finding.Source, Finding::Group::Editor);
}

TEST(ScenarioCheck, WhatAnAmigaLoadLeftOutCarriesItsByteOffset) {
    auto saved = CleanScenario();
    saved->Teams.Append({0, 0, 1, 1, 1});
    // The NUL in front of the letter is part of the search, so that another "T" in the file is not
    // taken for the kind. The explicit length 2 is needed because a NUL would otherwise end the
    // literal.
    std::string bytes = WriteAmigaScenario(*saved);
    // The team's kind letter "T" becomes "X", which starts no kind.
    const std::size_t kind = bytes.find(std::string("\0T", 2));
    ASSERT_NE(kind, std::string::npos);
    bytes[kind + 1] = 'X';
    // Searches backwards from the kind letter for the tag 07 01, which gives the start of this
    // team's own record.
    const std::size_t team = bytes.rfind(std::string("\x07\x01", 2), kind);

    // The load goes into a fresh model, so the team appended to the saved one plays no part in the
    // result.
    auto model = CleanScenario();
    std::string number = "1";
    const LoadReport report =
        LoadScenario(FormatOf(ScenarioFormat::Amiga), bytes, *model, number, {});
    ASSERT_TRUE(report.Ok()) << report.Error;
    const Findings findings = LeftOutFindings(report.Skipped, ScenarioFormat::Amiga);
    ASSERT_EQ(findings.size(), 1u);
    // The offset is that of the record's tag, not of the changed letter further on.
    EXPECT_EQ(findings[0].Offset, static_cast<long>(team));
    EXPECT_FALSE(findings[0].Line);
    EXPECT_EQ(findings[0].Text,
              "left out team (tag 0701): its kind letter \"X\" starts no team kind name");
}

// Numbers the model keeps in fewer bits than the file wrote: each becomes a
// finding on its line with the value written and the value kept; a line left
// out for another reason keeps nothing and so tells of no cut.
TEST(ScenarioCheck, NumbersTheLoadCutAreFindingsWithTheValueWrittenAndKept) {
    struct Case {
        const char* line;
        const char* section;
        const char* reason;
    };
    // Each line holds one number that does not fit; its neighbours do, such as the 1300 beside -5.
    // The kept value is the written one wrapped round: 300 - 256 = 44, 70000 - 65536 = 4464, -5 +
    // 65536 = 65531, 40000 - 65536 = -25536.
    const Case cases[] = {
        {"1=Ordos,Quad,EnemyBase,300", "[REINFORCEMENTS]",
         "300 is kept as 44: the editor keeps it as an 8-bit number from 0 to 255"},
        {"Credits=70000", "[Ordos]",
         "70000 is kept as 4464: the editor keeps it as a 16-bit number from 0 to 65535"},
        {"ID001=Ordos,Quad,-5,1300,64,Guard", "[UNITS]",
         "-5 is kept as 65531: the editor keeps it as a 16-bit number from 0 to 65535"},
        {"Seed=65531", "[MAP]",
         "65531 is kept as -5: the editor keeps it as a signed 16-bit number"},
        {"Trike=40000", "[CHOAM]",
         "40000 is kept as -25536: the editor keeps it as a signed 16-bit number"},
        {"Field=1000,70000", "[MAP]",
         "70000 is kept as 4464: the editor keeps it as a 16-bit number from 0 to 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string file = std::string("[BASIC]\r\nTimeOut=1\r\n") + c.section + "\r\n" +
                                 c.line + "\r\n[TEAMS]\r\n1=Rebels,Normal,Foot,70000,2\r\n";
        auto model = CleanScenario();
        std::string number = "1";
        const LoadReport report =
            LoadScenario(FormatOf(ScenarioFormat::Pc), file, *model, number, {});
        ASSERT_TRUE(report.Ok()) << report.Error;
        const Findings cut = CutFindings(report.Cut);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0].Line, 4);
        EXPECT_EQ(cut[0].Text, "cut \"" + std::string(c.line) + "\": " + c.reason);
        EXPECT_EQ(FindingKind(cut[0]), "Cut by the load");
        // The team of no house is left out, not cut.
        ASSERT_EQ(report.Skipped.size(), 1u);
        EXPECT_EQ(report.Skipped[0].Where, 6);
    }
}

TEST(ScenarioCheck, TheFormatOptionKeepsToOneFormatsHouseRule) {
    // Fremen human: right for a PC file, but an Amiga file has no room for Fremen.
    auto model = CleanScenario();
    // Takes the Human away from Harkonnen, so that Fremen (house 4) is the only one left.
    model->Houses[0].Brain = 0;
    model->Houses[4].Brain = 1;
    const std::string amigaRule =
        "houses: 0 of Harkonnen, Atreides, Ordos and Sardaukar are Human; an Amiga file needs "
        "exactly 1";
    // With no format given the rules of both formats apply, so the Amiga one shows up here too.
    EXPECT_EQ(Texts(CheckScenario(*model)), std::vector<std::string>{amigaRule});
    EXPECT_TRUE(CheckScenario(*model, {ScenarioFormat::Pc}).empty());
    EXPECT_EQ(Texts(CheckScenario(*model, {ScenarioFormat::Amiga})),
              std::vector<std::string>{amigaRule});
}

TEST(ScenarioCheck, ALoadedConcrete4IsJudgedOnItsFourCells) {
    constexpr auto Concrete4 =
        static_cast<std::uint16_t>(test::IndexIn(StructureNames, "Concrete4"));
    auto model = CleanScenario();
    std::vector<std::uint8_t> terrain(model->Terrain.Data(), model->Terrain.Data() + CellCount);
    // Only the last of the slab's four cells is sand: from column 36, row 1 it reaches column 37,
    // row 2, which is cell 2 * 64 + 37 = 165. A check of the slab's own cell alone would miss it.
    terrain[CellIndex(37, 2)] = TerrainSand;
    model->Terrain.Assign(terrain.data());
    model->GenericStructures.Append({static_cast<std::uint16_t>(CellIndex(36, 1)), 0, Concrete4});
    // Column 63 is the last one. The next cell number, 384, is column 0 of row 6, so the check has
    // to go by columns and must not just add 1 to the cell.
    model->GenericStructures.Append({static_cast<std::uint16_t>(CellIndex(63, 5)), 0, Concrete4});
    EXPECT_EQ(Texts(CheckScenario(*model)),
              (std::vector<std::string>{
                  "slab/wall 1 at cell 100 (column 36, row 1): Concrete4 (2 x 2) covers cell 165 "
                  "(column 37, row 2) of terrain 0, not 2",
                  "slab/wall 2 at cell 383 (column 63, row 5): Concrete4 (2 x 2) runs off the "
                  "map"}));
}

// A long list reaches its reader in blocks as it is made, and the blocks
// together are the list CheckScenario gives, finding for finding.
TEST(ScenarioCheck, ALongListComesInBlocksThatMakeTheWholeList) {
    auto model = CleanScenario();
    // All units stand on cell 200, which gives 10000 - 1 = 9999 findings.
    for (int i = 0; i < 10000; ++i)  // every unit after the first is blocked
        model->Units.Append({0, 13, 256, 200, 0, 3});
    const Findings whole = CheckScenario(*model);
    ASSERT_EQ(whole.size(), 9999u);

    Findings joined;
    std::vector<std::size_t> sizes;
    CheckScenarioInBlocks(*model, {}, [&](Findings block) {
        sizes.push_back(block.size());
        joined.insert(joined.end(), block.begin(), block.end());
    });
    // Two full blocks and a rest fit only while FindingsBlockSize is from 3333 to 4999; with
    // another size this list needs a different number of entries.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{FindingsBlockSize, FindingsBlockSize,
                                               9999 - 2 * FindingsBlockSize}));
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(joined.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(joined[i].Text, whole[i].Text);
        EXPECT_EQ(joined[i].Cell, whole[i].Cell);
    }

    // With nothing found the reader is not called at all, not even with an empty block.
    std::size_t calls = 0;
    CheckScenarioInBlocks(*CleanScenario(), {}, [&](Findings) { ++calls; });
    EXPECT_EQ(calls, 0u);
}

}  // namespace
}  // namespace zarnith

/*
 * Runs the command-line tool, and in a few tests the editor, as separate programs and checks exit
 * status, both output streams and written files, often to the byte. The usual path is to build a
 * scenario model, save it with a format writer, hand the file to info, convert, render or check,
 * and compare the result with fixed text or with what the writers return. Tests of check first
 * generate the terrain of a fixed seed and choose cells from it, so the models placed on it carry
 * the same seed. The window tests expect the editor to paint and report what the tool does.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <tuple>

#include "app/ProblemsWindow.h"
#include "editing/ScenarioCheck.h"
#include "formats/AmigaScenario.h"
#include "formats/FileFormat.h"
#include "formats/PcScenario.h"
#include "mapview/Terrain.h"
#include "model/StartUpModel.h"
#include "tests/NamedCases.h"
#include "tests/ScenarioSamples.h"
#include "tests/TestFiles.h"
#include "tests/ToolRunner.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// The scenario of the file format examples: seed 4711, human Harkonnen, one
// starport entry, one team, one unit, one slab and one building.
std::unique_ptr<ScenarioModel> ExampleScenario() {
    auto model = StartUpModel();
    // Brain 1 is Human. Both formats are written only with exactly one Human house among those
    // they count, six for PC and the first four for Amiga, and Harkonnen counts in both, so this
    // scenario converts either way.
    model->Houses[0].Brain = 1;
    AddExampleObjects(*model);
    return model;
}

// Gives each test a temporary folder of its own, which QTemporaryDir removes together with the
// fixture. Tests can therefore reuse plain names such as out.ini without meeting the files of
// another test.
class ToolFiles : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The complete output of info, compared as text, so spacing, key order and the final line break
// count as well. Numbers that stand for a list entry are followed by their name. The values come
// from ExampleScenario and the changes in the test below: the reinforcement {2, 15, 6, 12, 1}
// appears as house 2 Ordos, unit type 15 Quad, location 6 EnemyBase, time 12 and repeat 1.
constexpr char ExpectedPcJson[] = R"({
  "format": "pc",
  "scenarioNumber": "7",
  "seed": 4711,
  "basic": {"LosePicture": 3, "LosePictureName": "CONSTRUC.WSA", "WinPicture": 0, "WinPictureName": "4SLAB.WSA", "BriefPicture": 47, "BriefPictureName": "WORM.WSA", "TimeOut": 300, "MapScale": 1, "CursorPos": 65, "TacticalPos": 130, "LoseFlags": 1, "WinFlags": 3},
  "houses": [
    {"name": "Harkonnen", "Brain": 1, "BrainName": "Human", "Quota": 0, "Credits": 1000, "MaxUnit": 25},
    {"name": "Atreides", "Brain": 0, "BrainName": "CPU", "Quota": 0, "Credits": 1000, "MaxUnit": 25},
    {"name": "Ordos", "Brain": 0, "BrainName": "CPU", "Quota": 0, "Credits": 4500, "MaxUnit": 25},
    {"name": "Sardaukar", "Brain": 0, "BrainName": "CPU", "Quota": 0, "Credits": 1000, "MaxUnit": 25},
    {"name": "Fremen", "Brain": 0, "BrainName": "CPU", "Quota": 500, "Credits": 777, "MaxUnit": 25},
    {"name": "Mercenary", "Brain": 0, "BrainName": "CPU", "Quota": 0, "Credits": 1000, "MaxUnit": 25}
  ],
  "spiceFields": [1000],
  "blooms": [300, 301],
  "choam": [
    {"UnitType": 13, "UnitTypeName": "Trike", "Amount": 5}
  ],
  "teams": [
    {"House": 1, "HouseName": "Atreides", "Behaviour": 0, "BehaviourName": "Normal", "Kind": 1, "KindName": "Tracked", "Min": 2, "Max": 5}
  ],
  "units": [
    {"Owner": 0, "OwnerName": "Harkonnen", "Type": 15, "TypeName": "Quad", "Health": 256, "Position": 1300, "Bearing": 64, "Behaviour": 3, "BehaviourName": "Guard"}
  ],
  "genericStructures": [
    {"Position": 1234, "Owner": 0, "OwnerName": "Harkonnen", "Type": 0, "TypeName": "Concrete"}
  ],
  "structures": [
    {"Owner": 0, "OwnerName": "Harkonnen", "Type": 8, "TypeName": "Const Yard", "Health": 256, "Position": 1170}
  ],
  "reinforcements": [
    {"House": 2, "HouseName": "Ordos", "UnitType": 15, "UnitTypeName": "Quad", "Location": 6, "LocationName": "EnemyBase", "Time": 12, "Repeat": 1}
  ]
}
)";

TEST_F(ToolFiles, InfoPrintsTheModelOfBothFormatsAsJson) {
    auto model = ExampleScenario();
    model->Basic.LosePicture = 3;
    model->Basic.BriefPicture = 47;
    model->Basic.TimeOut = 300;
    model->Basic.MapScale = 1;
    model->Basic.TacticalPos = 130;
    model->Houses[2].Credits = 4500;
    // Fremen's quota and credits are moved off the start-up values 0 and 1000 on purpose. The PC
    // file keeps 500 and 777, while the Amiga file has no record for them, so the two outputs must
    // differ here.
    model->Houses[4].Quota = 500;
    model->Houses[4].Credits = 777;
    model->SpiceFields.Append({1000});
    model->Blooms.Append({300});
    model->Blooms.Append({301});
    model->Reinforcements.Append({2, 15, 6, 12, 1});
    WriteBytes(path("pc.ini"), WritePcScenario(*model, "7"));
    WriteBytes(path("amiga.ini"), WriteAmigaScenario(*model));

    const ToolRun pc = Tool({QStringLiteral("info"), path("pc.ini")});
    EXPECT_EQ(pc.Exit, 0) << pc.Err.toStdString();
    EXPECT_EQ(pc.Err, QString());
    EXPECT_EQ(pc.Out.toStdString(), ExpectedPcJson);
    // The comparison above proves only that the text is the expected one; parsing it proves that
    // this text is valid JSON as well.
    EXPECT_FALSE(QJsonDocument::fromJson(pc.Out.toUtf8()).isNull());

    // The Amiga file has no scenario number and no Fremen or Mercenary
    // records: those keep the editor's start-up values.
    QString amigaJson = QString::fromLatin1(ExpectedPcJson);
    // The Amiga expectation is derived from the PC one, so a change to the text above reaches
    // both. Three places differ: the format name, the scenario number, which falls back to 1, and
    // Fremen's quota and credits. Everything else, including the settings under "basic", has to
    // survive the Amiga format unchanged.
    amigaJson.replace(QStringLiteral("\"format\": \"pc\""), QStringLiteral("\"format\": \"amiga\""))
        .replace(QStringLiteral("\"scenarioNumber\": \"7\""),
                 QStringLiteral("\"scenarioNumber\": \"1\""))
        .replace(QStringLiteral("\"Quota\": 500, \"Credits\": 777"),
                 QStringLiteral("\"Quota\": 0, \"Credits\": 1000"));
    const ToolRun amiga = Tool({QStringLiteral("info"), path("amiga.ini")});
    EXPECT_EQ(amiga.Exit, 0) << amiga.Err.toStdString();
    EXPECT_EQ(amiga.Out, amigaJson);
}

TEST_F(ToolFiles, InfoReportsSkippedLinesAndLoadFailuresWhereTheyAre) {
    // Left-out lines and cut numbers in the one form check lists them in, as
    // compilers print.
    WriteBytes(path("skipped.ini"),
               "[MAP]\r\nSeed=3\r\n[CHOAM]\r\nDevistator=2\r\n[BASIC]\r\nTimeOut=70000\r\n");
    const ToolRun skipped = Tool({QStringLiteral("info"), path("skipped.ini")});
    EXPECT_EQ(skipped.Exit, 0);
    EXPECT_EQ(skipped.Err, path("skipped.ini") +
                               QStringLiteral(":4: left out \"Devistator=2\": no unit type is "
                                              "called \"Devistator\"\n") +
                               path("skipped.ini") +
                               QStringLiteral(":6: cut \"TimeOut=70000\": 70000 is kept as 4464: "
                                              "the editor keeps it as a 16-bit number from 0 to "
                                              "65535\n"));
    EXPECT_TRUE(skipped.Out.contains(QStringLiteral("\"seed\": 3,")));

    // A number that stops the reading names its line.
    const ToolRun failed =
        Tool({QStringLiteral("info"), QStringLiteral(FIXTURES_DIR "/pc-bad-number.ini")});
    // A number that cannot be read stops the load, unlike an unknown name, so there is no partial
    // JSON on standard output, only one message that names the file, the line and the text that
    // failed.
    EXPECT_EQ(failed.Exit, 1);
    EXPECT_EQ(failed.Out, QString());
    EXPECT_EQ(failed.Err,
              QStringLiteral("zarnith-tool: " FIXTURES_DIR
                             "/pc-bad-number.ini:8: '12A' is not a valid integer value\n"));
    // The kind of this team is Foot, and TRACKED stands in the next place, where the minimum is
    // expected. It therefore fails as a number instead of being left out as an unknown name. Only
    // the message is compared for both commands, because info and check end with different
    // statuses for a file they cannot load.
    WriteBytes(path("team.ini"), "[MAP]\nSeed=3\n[TEAMS]\n1=Atreides,Normal,Foot,TRACKED,2\n");
    for (const char* command : {"info", "check"}) {
        const ToolRun team = Tool({QString::fromLatin1(command), path("team.ini")});
        EXPECT_EQ(team.Err, QStringLiteral("zarnith-tool: ") + path("team.ini") +
                                QStringLiteral(":4: 'TRACKED' is not a valid integer value\n"))
            << command;
    }

    const ToolRun missing = Tool({QStringLiteral("info"), path("none.ini")});
    EXPECT_EQ(missing.Exit, 1);
    // The message must stay on one line; its wording after the file name is left open, since only
    // the beginning is compared.
    EXPECT_EQ(missing.Err.count(u'\n'), 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("Cannot open file \"") + path("none.ini")))
        << missing.Err.toStdString();
}

TEST_F(ToolFiles, ConvertPcToAmigaAndBackWritesWhatTheEditorsSaveWrites) {
    const auto example = ExampleScenario();
    // The number is 1 because the Amiga format stores none and reads back as 1. With another
    // number the conversion would be refused as a loss, and the PC file at the end could not equal
    // this one.
    WriteBytes(path("example.ini"), WritePcScenario(*example, "1"));
    const QStringList toAmiga = {QStringLiteral("convert"), path("example.ini"), path("a.ini"),
                                 QStringLiteral("--to"), QStringLiteral("amiga")};
    ASSERT_EQ(Tool(toAmiga).Exit, 0);
    // The fixed size is a check that does not depend on the writer. The next line compares the
    // tool with the writer, and a change to the Amiga layout would alter both sides of that
    // comparison alike.
    EXPECT_EQ(FileBytes(path("a.ini")).size(), 191);
    EXPECT_EQ(FileBytes(path("a.ini")), Bytes(WriteAmigaScenario(*example)));
    // This run gives the format as --to=pc, the one before as two words; the tool must accept both
    // spellings.
    ASSERT_EQ(Tool({QStringLiteral("convert"), path("a.ini"), path("back.ini"),
                    QStringLiteral("--to=pc")})
                  .Exit,
              0);
    EXPECT_EQ(FileBytes(path("back.ini")), FileBytes(path("example.ini")));

    // What the Amiga format cannot carry, all at once and with --allow-loss:
    // the file that comes back is the scenario without it.
    auto lossy = ExampleScenario();
    // With the scenario number 7 written below, these changes make four losses: the number, the
    // team kind, Fremen's credits and Mercenary's unit limit. Each takes one line on standard
    // error, hence the count of 4.
    lossy->Teams[0].Kind = 3;  // Wheeled
    lossy->Houses[4].Credits = 777;
    lossy->Houses[5].MaxUnit = 40;
    WriteBytes(path("lossy.ini"), WritePcScenario(*lossy, "7"));
    const ToolRun allowed =
        Tool({QStringLiteral("convert"), path("lossy.ini"), path("lossy-a.ini"),
              QStringLiteral("--to"), QStringLiteral("amiga"), QStringLiteral("--allow-loss")});
    ASSERT_EQ(allowed.Exit, 0) << allowed.Err.toStdString();
    EXPECT_EQ(allowed.Err.count(u'\n'), 4) << allowed.Err.toStdString();
    ASSERT_EQ(Tool({QStringLiteral("convert"), path("lossy-a.ini"), path("lossy-back.ini"),
                    QStringLiteral("--to"), QStringLiteral("pc")})
                  .Exit,
              0);
    // The example is built anew, so Fremen and Mercenary have their start-up values again, as they
    // do after passing through an Amiga file. The team kind alone has to be set, because Wheeled
    // comes back as Winged and not as the example's own kind.
    auto expected = ExampleScenario();
    expected->Teams[0].Kind = 4;  // Winged
    EXPECT_EQ(FileBytes(path("lossy-back.ini")), Bytes(WritePcScenario(*expected, "1")));
}

// Each thing the Amiga format cannot hold stops the conversion on its own and
// is named; --allow-loss writes the file and still names it.
TEST_F(ToolFiles, ConvertToAmigaNamesEachLossAndWritesOnlyWhenAllowed) {
    // One thing the Amiga format cannot hold: the change is applied to a fresh example, the number
    // is the scenario number written to the PC file, and the loss is the exact sentence the tool
    // must print. Every case but the first uses number 1, which costs nothing, so that a single
    // loss is listed.
    struct Case {
        const char* name;
        std::function<void(ScenarioModel&)> change;
        const char* number;
        const char* loss;
    };
    const Case cases[] = {
        {"scenario number", [](ScenarioModel&) {}, "4",
         "The scenario number 4 is not kept: the Amiga format has no place for it; it reads "
         "back as 1."},
        {"Fremen", [](ScenarioModel& m) { m.Houses[4].Quota = 300; }, "1",
         "Fremen's house settings (CPU, quota 300, credits 1000, unit limit 25) are not kept: "
         "the Amiga format holds only Harkonnen, Atreides, Ordos and Sardaukar; they read back "
         "as CPU, quota 0, credits 1000, unit limit 25."},
        {"Mercenary",
         [](ScenarioModel& m) {
             // Mercenary is made Human while Harkonnen stays Human. That is two Human houses for a
             // PC file, but an Amiga file counts only its first four houses and finds exactly one
             // there. The conversion therefore passes the editor's check and gets as far as
             // listing the loss.
             m.Houses[5].Brain = 1;
             m.Houses[0].Brain = 1;
         },
         "1",
         "Mercenary's house settings (Human, quota 0, credits 1000, unit limit 25) are not kept: "
         "the Amiga format holds only Harkonnen, Atreides, Ordos and Sardaukar; they read back "
         "as CPU, quota 0, credits 1000, unit limit 25."},
        {"team kind", [](ScenarioModel& m) { m.Teams[0].Kind = 3; }, "1",
         "Team 1's kind Wheeled reads back as Winged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = ExampleScenario();
        c.change(*model);
        const QString in = path("in.ini");
        const QString out = path("out.ini");
        WriteBytes(in, WritePcScenario(*model, c.number));
        // The output of the previous case has to go first. Convert does not replace an existing
        // file without --force, and the check after the refused run expects that no file is there.
        QFile::remove(out);
        // The loss is reported against the input file, which holds what would be lost; the refusal
        // further down names the output file instead.
        const QString listed = QStringLiteral("zarnith-tool: ") + in + QStringLiteral(": ") +
                               QString::fromLatin1(c.loss) + u'\n';
        const QStringList convert = {QStringLiteral("convert"), in, out, QStringLiteral("--to"),
                                     QStringLiteral("amiga")};

        const ToolRun refused = Tool(convert);
        EXPECT_EQ(refused.Exit, 1);
        EXPECT_EQ(refused.Err,
                  listed + QStringLiteral("zarnith-tool: ") + out +
                      QStringLiteral(": not written: an Amiga file would lose what is listed "
                                     "above; use --allow-loss to write it anyway\n"));
        EXPECT_FALSE(QFile::exists(out));

        // With the option the list on standard error is the same but the refusal line is gone, and
        // the status is 0 although something was lost. The written file must match the writer's
        // result for the changed model byte for byte.
        const ToolRun allowed = Tool(convert + QStringList{QStringLiteral("--allow-loss")});
        EXPECT_EQ(allowed.Exit, 0);
        EXPECT_EQ(allowed.Err, listed);
        EXPECT_EQ(FileBytes(out), Bytes(WriteAmigaScenario(*model)));
    }
}

TEST_F(ToolFiles, ConvertKeepsTheEditorsChecksAndNeverReplacesUnasked) {
    auto fremen = ExampleScenario();
    // Moving the Human player from Harkonnen to Fremen leaves one Human among all six houses but
    // none among the four of the Amiga format. The same file is thus refused for Amiga and
    // accepted for PC further down.
    fremen->Houses[0].Brain = 0;
    fremen->Houses[4].Brain = 1;
    WriteBytes(path("fremen.ini"), WritePcScenario(*fremen, "1"));
    const ToolRun refused = Tool({QStringLiteral("convert"), path("fremen.ini"), path("f.ini"),
                                  QStringLiteral("--to"), QStringLiteral("amiga")});
    EXPECT_EQ(refused.Exit, 1);
    // The tool names the rule itself, not the editor's Houses dialog.
    EXPECT_EQ(refused.Err, QStringLiteral("zarnith-tool: ") + path("fremen.ini") +
                               QStringLiteral(": cannot write an Amiga file: an Amiga file has "
                                              "room for Harkonnen, Atreides, Ordos and Sardaukar "
                                              "only, and exactly one of them must be Human, but "
                                              "none of them is (Human: Fremen)\n"));
    EXPECT_FALSE(QFile::exists(path("f.ini")));

    // The PC format counts all six houses, so the same scenario converts there.
    WriteBytes(path("old.ini"), "old");
    const QStringList toPc = {QStringLiteral("convert"), path("fremen.ini"), path("old.ini"),
                              QStringLiteral("--to"), QStringLiteral("pc")};
    // The scenario itself would pass here, so the existing file is the only reason for the
    // failure. Its old content must still be there afterwards.
    const ToolRun kept = Tool(toPc);
    EXPECT_EQ(kept.Exit, 1);
    EXPECT_TRUE(kept.Err.contains(QStringLiteral("already exists"))) << kept.Err.toStdString();
    EXPECT_EQ(FileBytes(path("old.ini")), QByteArray("old"));

    // With --force the file is replaced, and as a PC file converted to PC is written back as it
    // was read, the result equals the input byte for byte.
    EXPECT_EQ(Tool(toPc + QStringList{QStringLiteral("--force")}).Exit, 0);
    EXPECT_EQ(FileBytes(path("old.ini")), FileBytes(path("fremen.ini")));
}

// A PC file converted to PC is written back as it was read, comments, odd
// keys and the lines the load left out with it; --fresh writes the format's
// own layout, and then loses those lines only when allowed to.
TEST_F(ToolFiles, ConvertWritesAPcFileBackAsItWasAndDropsNothingSilently) {
    const std::string text =
        "; Scenario 4 control for house Ordos.\n; by hand\n[Ordos]\nBrain=human\ncredits=0300\n"
        "[UNITS]\nID009=Ordos,Trike,256,1300,64,Guard\nID010=Ordos,Hovercraft,256,1301,64,Guard\n";
    WriteBytes(path("hand.ini"), text);
    const ToolRun back = Tool({QStringLiteral("convert"), path("hand.ini"), path("back.ini"),
                               QStringLiteral("--to"), QStringLiteral("pc")});
    ASSERT_EQ(back.Exit, 0) << back.Err.toStdString();
    // No --allow-loss is needed here, since the Hovercraft line the load left out is written back
    // with the rest.
    EXPECT_EQ(FileBytes(path("back.ini")), Bytes(text));

    const QStringList fresh = {QStringLiteral("convert"), path("hand.ini"),
                               path("fresh.ini"),         QStringLiteral("--to"),
                               QStringLiteral("pc"),      QStringLiteral("--fresh")};
    const ToolRun refused = Tool(fresh);
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("line 8, which the load left out")))
        << refused.Err.toStdString();
    EXPECT_FALSE(QFile::exists(path("fresh.ini")));
    const ToolRun allowed = Tool(fresh + QStringList{QStringLiteral("--allow-loss")});
    ASSERT_EQ(allowed.Exit, 0) << allowed.Err.toStdString();
    const QByteArray written = FileBytes(path("fresh.ini"));
    // The fresh file keeps the first comment but goes straight on to [BASIC] after it, with CR LF
    // line ends. The values are written in the format's own form: credits=0300 becomes Credits=300
    // and human becomes Human. Quota and MaxUnit were not in the text and are written with the
    // values the load gave them.
    EXPECT_TRUE(written.startsWith("; Scenario 4 control for house Ordos.\r\n\r\n[BASIC]\r\n"));
    EXPECT_TRUE(written.contains("[Ordos]\r\nQuota=0\r\nCredits=300\r\nBrain=Human\r\nMaxUnit=39"));
    // A house without a section is out of play and gets none.
    EXPECT_FALSE(written.contains("[Atreides]"));
}

// Every PC fixture the tool may write comes back byte for byte.
TEST_F(ToolFiles, ConvertWritesEveryPcFixtureBackByteForByte) {
    QDirIterator it(QStringLiteral(FIXTURES_DIR), {QStringLiteral("*.ini")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int written = 0;
    while (it.hasNext()) {
        // Fixtures include files that are meant to fail, so the test first works out for itself
        // whether the tool may write each one. It skips a file that is not recognised as PC, is no
        // scenario, cannot be read or does not pass the check before saving, such as one without
        // exactly one Human house.
        const QString file = it.next();
        const QByteArray bytes = FileBytes(file);
        const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // A new model for each file, so that nothing read from the previous fixture can influence
        // the check before saving.
        const auto read = ScenarioModel::Create();
        if (RecogniseFormat(text).Id() != ScenarioFormat::Pc ||
            FormatOf(ScenarioFormat::Pc).NotAScenario(text) ||
            !ReadPcScenario(text, *read, nullptr).Ok() ||
            !FormatOf(ScenarioFormat::Pc).CheckSave(*read))
            continue;
        const QString out = path("out.ini");
        // The same output name is used for each fixture, so from the second one on the file
        // already exists and --force is required.
        const ToolRun run = Tool({QStringLiteral("convert"), file, out, QStringLiteral("--to"),
                                  QStringLiteral("pc"), QStringLiteral("--force")});
        ASSERT_EQ(run.Exit, 0) << file.toStdString() << run.Err.toStdString();
        EXPECT_EQ(FileBytes(out), bytes) << file.toStdString();
        ++written;
    }
    // Without this count the test would pass even if the filter above skipped all files or the
    // folder were empty. The exact number is left open so that fixtures can be added.
    EXPECT_GT(written, 30);
}

// A command line the tool must reject, with a description for the test's name. PrintTo has to stay
// in the same namespace as this type, because GoogleTest finds it through the type of its
// argument.
struct UsageCase {
    const char* name;
    QStringList arguments;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

class ToolUsage : public ::testing::TestWithParam<UsageCase> {};

// Status 2 is kept for wrong command lines, apart from 1 for a run that failed, so a script can
// tell the two apart. Nothing goes to standard output, where a pipe could take it for a result.
TEST_P(ToolUsage, WrongUsageExitsWithTwoAndOneLine) {
    const QStringList& arguments = GetParam().arguments;
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.Out, QString());
    // Only the call without any words may print more than one line, and its text is not checked.
    if (!arguments.isEmpty()) {
        EXPECT_EQ(run.Err.count(u'\n'), 1) << run.Err.toStdString();
    }
}

// The files named here are not created by these tests. A missing file would end info with 1 and
// check with 4, so getting 2 shows that the command line is judged before a file is opened. The
// last case fits in as well: a picture format that cannot be written is wrong usage, not a failed
// run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolUsage,
    ::testing::Values(
        UsageCase{"no command", {}}, UsageCase{"unknown command", {QStringLiteral("frobnicate")}},
        UsageCase{"info without a file", {QStringLiteral("info")}},
        UsageCase{"info with two files",
                  {QStringLiteral("info"), QStringLiteral("a.ini"), QStringLiteral("b.ini")}},
        UsageCase{"info with an unknown option",
                  {QStringLiteral("info"), QStringLiteral("--bogus"), QStringLiteral("a.ini")}},
        UsageCase{"convert without --to",
                  {QStringLiteral("convert"), QStringLiteral("a.ini"), QStringLiteral("b.ini")}},
        UsageCase{"convert to an unknown format",
                  {QStringLiteral("convert"), QStringLiteral("a.ini"), QStringLiteral("b.ini"),
                   QStringLiteral("--to"), QStringLiteral("c64")}},
        UsageCase{"convert with --to last and no value",
                  {QStringLiteral("convert"), QStringLiteral("a.ini"), QStringLiteral("--to")}},
        UsageCase{"render without -o", {QStringLiteral("render"), QStringLiteral("a.ini")}},
        UsageCase{"render with a scale too large",
                  {QStringLiteral("render"), QStringLiteral("a.ini"), QStringLiteral("-o"),
                   QStringLiteral("a.png"), QStringLiteral("--scale"), QStringLiteral("9")}},
        UsageCase{"render with a scale that is no number",
                  {QStringLiteral("render"), QStringLiteral("a.ini"), QStringLiteral("-o"),
                   QStringLiteral("a.png"), QStringLiteral("--scale=x")}},
        UsageCase{"check with an option of convert",
                  {QStringLiteral("check"), QStringLiteral("a.ini"), QStringLiteral("--force")}},
        UsageCase{"check with unknown rules",
                  {QStringLiteral("check"), QStringLiteral("a.ini"), QStringLiteral("--rules"),
                   QStringLiteral("engine")}},
        UsageCase{"check without a file", {QStringLiteral("check"), QStringLiteral("-q")}},
        UsageCase{"check with an unknown output",
                  {QStringLiteral("check"), QStringLiteral("a.ini"), QStringLiteral("--output"),
                   QStringLiteral("xml")}},
        UsageCase{"check reading standard input twice",
                  {QStringLiteral("check"), QStringLiteral("-"), QStringLiteral("-")}},
        UsageCase{"help for an unknown command",
                  {QStringLiteral("help"), QStringLiteral("frobnicate")}},
        UsageCase{"help for two commands",
                  {QStringLiteral("help"), QStringLiteral("info"), QStringLiteral("check")}},
        UsageCase{"version with more words", {QStringLiteral("--version"), QStringLiteral("info")}},
        UsageCase{"render to a format it cannot write",
                  {QStringLiteral("render"), QStringLiteral("a.ini"), QStringLiteral("-o"),
                   QStringLiteral("a.gif")}}),
    test::ByCaseName());

// A way to ask for help and the beginning of the text it must print. The text after that beginning
// is free to change without touching these cases.
struct HelpCase {
    const char* name;
    QStringList arguments;
    const char* usage;
};

// Tests and CTest show a case by its description, not by its bytes.
void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << c.name;
}

class ToolHelp : public ::testing::TestWithParam<HelpCase> {};

// Help that was asked for is a result: it goes to standard output with status 0, while the usage
// errors above end with 2 and leave standard output empty.
TEST_P(ToolHelp, PrintsTheUsageAndExitsWithZero) {
    const ToolRun run = Tool(GetParam().arguments);
    EXPECT_EQ(run.Exit, 0);
    EXPECT_TRUE(run.Out.startsWith(QString::fromLatin1(GetParam().usage))) << run.Out.toStdString();
}

// Help for a command can be asked for as "info --help" or as "help info", and both must lead to
// the same usage line. The render case uses the short form -h.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolHelp,
    ::testing::Values(HelpCase{"tool", {QStringLiteral("--help")}, "Usage: zarnith-tool COMMAND"},
                      HelpCase{"info",
                               {QStringLiteral("info"), QStringLiteral("--help")},
                               "Usage: zarnith-tool info FILE"},
                      HelpCase{"convert",
                               {QStringLiteral("convert"), QStringLiteral("--help")},
                               "Usage: zarnith-tool convert IN"},
                      HelpCase{"render",
                               {QStringLiteral("render"), QStringLiteral("-h")},
                               "Usage: zarnith-tool render FILE"},
                      HelpCase{"check",
                               {QStringLiteral("check"), QStringLiteral("--help")},
                               "Usage: zarnith-tool check FILE"},
                      HelpCase{"help info",
                               {QStringLiteral("help"), QStringLiteral("info")},
                               "Usage: zarnith-tool info FILE"},
                      HelpCase{"help render",
                               {QStringLiteral("help"), QStringLiteral("render")},
                               "Usage: zarnith-tool render FILE"},
                      HelpCase{"help check",
                               {QStringLiteral("help"), QStringLiteral("check")},
                               "Usage: zarnith-tool check FILE"}),
    test::ByCaseName());

// Both programs tell their version, and answer --help, where there is no display.
TEST(ToolVersion, BothProgramsTellTheProjectsVersionWithoutADisplay) {
    for (const char* version : {"--version", "-v"}) {
        const ToolRun tool = Tool({QString::fromLatin1(version)});
        EXPECT_EQ(tool.Exit, 0);
        // PROJECT_VERSION_TEXT and EDITOR_PATH are macros that expand to string literals, so the
        // compiler joins the version with the text around it. The whole line is compared: no
        // further output may appear before or after it.
        EXPECT_EQ(tool.Out, QStringLiteral("zarnith-tool " PROJECT_VERSION_TEXT "\n"));
        EXPECT_EQ(tool.Err, QString());
        const ToolRun editor =
            RunProgram(QStringLiteral(EDITOR_PATH), {QString::fromLatin1(version)});
        EXPECT_EQ(editor.Exit, 0) << editor.Err.toStdString();
        EXPECT_EQ(editor.Out, QStringLiteral("zarnith-editor " PROJECT_VERSION_TEXT "\n"));
        EXPECT_EQ(editor.Err, QString());
    }
    const ToolRun help = RunProgram(QStringLiteral(EDITOR_PATH), {QStringLiteral("-h")});
    EXPECT_EQ(help.Exit, 0) << help.Err.toStdString();
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Usage: zarnith-editor [OPTION] [FILE]\n")))
        << help.Out.toStdString();
}

// The editor's wrong command lines: a message on standard error, exit 2, and
// no display needed to say so.
TEST(EditorUsage, WrongWordsAreReportedOnStandardError) {
    // Two files where the editor takes one, an option it does not know, and Qt's own -platform
    // option without the value it needs. The last one matters because Qt handles that option
    // itself when an application starts.
    const QStringList cases[] = {
        {QStringLiteral("a.ini"), QStringLiteral("b.ini")},
        {QStringLiteral("--bogus")},
        {QStringLiteral("-platform")},
    };
    for (const QStringList& words : cases) {
        SCOPED_TRACE(words.join(u' ').toStdString());
        const ToolRun run = RunProgram(QStringLiteral(EDITOR_PATH), words);
        // The editor follows the tool's convention: status 2, nothing on standard output and one
        // line on standard error that begins with the program's name.
        EXPECT_EQ(run.Exit, 2);
        EXPECT_EQ(run.Out, QString());
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("zarnith-editor: ")))
            << run.Err.toStdString();
        EXPECT_EQ(run.Err.count(u'\n'), 1) << run.Err.toStdString();
    }
}

// The editor loading the same file through its Load button.
class ToolRender : public EditorFixture {
protected:
    // Files pass between the window and the tool through this folder: one side writes a scenario
    // or a picture and the other reads it.
    QTemporaryDir dir;
};

TEST_F(ToolRender, RenderPaintsWhatTheEditorShowsAfterALoad) {
    // This local model hides the fixture's member of the same name. The window learns of it only
    // by loading the file written below, just as the tool does, so both start from the same bytes.
    auto model = ExampleScenario();
    model->SpiceFields.Append({500});
    model->Blooms.Append({700});
    // Together with the example's objects this puts more than one house and type of unit, wall and
    // building on the map, besides spice and a bloom, so that a difference in painting any of them
    // would show.
    model->Units.Append({4, 9, 256, 1301, 64, 3});
    model->GenericStructures.Append({1235, 2, 14});
    model->Structures.Append({5, 2, 256, 2000});
    model->Basic.MapScale = 1;
    model->Basic.CursorPos = 3000;
    model->Basic.TacticalPos = 1500;
    const QString file = dir.filePath(QStringLiteral("map.ini"));
    WriteBytes(file, WritePcScenario(*model, "1"));

    // The file name has to be queued before the click, because the fixture's prompter answers the
    // Load button's question for a file from this list.
    prompter.OpenNames.push_back(file);
    click(find<QPushButton>("LoadPC"));
    ASSERT_TRUE(prompter.Messages.empty()) << prompter.Messages[0].Text.toStdString();
    // QImage's comparison also looks at the pixel format, and a picture read from a PNG may have
    // another one than the widget's. Both sides are therefore brought to RGB32 before they are
    // compared.
    const QImage editor = find<MapWidget>("Map")->Image().convertToFormat(QImage::Format_RGB32);

    const QString png = dir.filePath(QStringLiteral("map.png"));
    const ToolRun run = Tool({QStringLiteral("render"), file, QStringLiteral("-o"), png});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), editor);

    const QString twice = dir.filePath(QStringLiteral("map2.png"));
    // The long option --output stands for -o here, so both spellings are covered.
    ASSERT_EQ(Tool({QStringLiteral("render"), file, QStringLiteral("--output"), twice,
                    QStringLiteral("--scale"), QStringLiteral("2")})
                  .Exit,
              0);
    const QImage scaled = QImage(twice).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(scaled.size(), editor.size() * 2);
    // At scale 2 each pixel becomes a block of 2 x 2 equal pixels: (0,0), (1,0), (0,1) and (1,1)
    // must all show the editor's pixel (0,0). Halving the coordinates as integers expresses this,
    // and a scaling that smooths the edges would fail. ASSERT stops at the first wrong pixel
    // instead of reporting thousands.
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            ASSERT_EQ(scaled.pixel(x, y), editor.pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_F(ToolRender, ExportWritesThePictureRenderWritesWhateverTheScreenHides) {
    newScenario(QStringLiteral("4711"));
    AddExampleObjects(*model);
    model->Units.Append({2, 9, 256, 1301, 64, 3});
    model->Blooms.Append({700});
    model->Basic.CursorPos = 3000;
    const QString file = dir.filePath(QStringLiteral("map.ini"));
    // The scenario is saved through the editor first. That gives the tool a file to render, gives
    // the export a name to offer and leaves no unsaved changes, which the last line of the test
    // relies on.
    prompter.SaveNames.push_back(file);
    click(find<QPushButton>("SavePC"));
    ASSERT_TRUE(prompter.Messages.empty()) << prompter.Messages[0].Text.toStdString();

    // The screen hides the Harkonnen units and the blooms; the picture does not.
    find<QCheckBox>("LUnit")->setChecked(false);
    find<QCheckBox>("LBloom")->setChecked(false);
    // The picture on the screen is kept while units and blooms are hidden, to be compared with the
    // exported one at the end.
    const QImage screen = find<MapWidget>("Map")->Image().convertToFormat(QImage::Format_RGB32);

    // The export is started with Ctrl+E, and a shortcut reaches a window only while it is active,
    // so the test waits for that before it sends the key.
    cp().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cp()));
    prompter.SaveNames.push_back(dir.filePath(QStringLiteral("exported")));
    QTest::keyClick(&cp(), Qt::Key_E, Qt::ControlModifier);
    // The picture is offered beside the scenario, under its name.
    EXPECT_EQ(prompter.SaveOffered.last(), dir.filePath(QStringLiteral("map.png")));
    // The name was given as "exported" without an extension, and the file is expected as
    // exported.png: the export adds the extension itself.
    const QImage exported(dir.filePath(QStringLiteral("exported.png")));
    ASSERT_FALSE(exported.isNull());

    const QString png = dir.filePath(QStringLiteral("render.png"));
    const ToolRun run = Tool({QStringLiteral("render"), file, QStringLiteral("-o"), png});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32),
              QImage(png).convertToFormat(QImage::Format_RGB32));
    // This keeps the test honest: if the hidden objects made no difference on the screen, the
    // equality above would prove nothing about them.
    EXPECT_NE(exported.convertToFormat(QImage::Format_RGB32), screen);
    // Exporting a picture is not an edit, so the scenario saved above must still count as saved.
    EXPECT_FALSE(cp().Files().HasUnsavedChanges());
}

// The picture's format is the one its extension names, through Qt's writers.
TEST_F(ToolFiles, RenderWritesTheFormatTheExtensionNamesAndRefusesOneItCannotWrite) {
    WriteBytes(path("map.ini"), WritePcScenario(*ExampleScenario(), "1"));
    // The reference picture is made in a lambda that is called at once, which lets it be const. A
    // failure inside is noted with EXPECT because GoogleTest's ASSERT returns without a value and
    // so cannot be used in a function that returns one.
    const QImage png = [&] {
        EXPECT_EQ(
            Tool({QStringLiteral("render"), path("map.ini"), QStringLiteral("-o"), path("map.png")})
                .Exit,
            0);
        return QImage(path("map.png")).convertToFormat(QImage::Format_RGB32);
    }();
    ASSERT_EQ(png.size(), QSize(449, 449));
    // The magic is how a file of the format begins, so it shows what was really written whatever
    // the name says. Lossless tells whether the pixels can be expected to come back unchanged.
    struct Case {
        const char* name;
        QByteArray magic;
        bool lossless;
    };
    // MAP.BMP shows that the case of the extension does not matter, and "map" that a name without
    // one gives a PNG. JPEG changes pixels when it compresses, so for those two names only the
    // beginning of the file and the size are compared.
    for (const Case& c : {Case{"map.bmp", "BM", true}, Case{"MAP.BMP", "BM", true},
                          Case{"map.jpg", "\xFF\xD8\xFF", false},
                          Case{"map.jpeg", "\xFF\xD8\xFF", false}, Case{"map", "\x89PNG", true}}) {
        SCOPED_TRACE(c.name);
        const QString out = path(c.name);
        const ToolRun run =
            Tool({QStringLiteral("render"), path("map.ini"), QStringLiteral("-o"), out});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_TRUE(FileBytes(out).startsWith(c.magic));
        const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), png.size());
        if (c.lossless) {
            EXPECT_EQ(picture, png);
        }
    }

    // GIF is only read here; nothing is written, and an old file stays.
    WriteBytes(path("map.gif"), "old");
    // One name belongs to a file that exists and one to a file that does not. Both must be refused
    // as wrong usage, leaving the first untouched and the second uncreated.
    for (const char* name : {"map.gif", "map.txt"}) {
        SCOPED_TRACE(name);
        const ToolRun run =
            Tool({QStringLiteral("render"), path("map.ini"), QStringLiteral("-o"), path(name)});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("no picture format is named")))
            << run.Err.toStdString();
    }
    EXPECT_EQ(FileBytes(path("map.gif")), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(path("map.txt")));
}

TEST_F(ToolRender, AnExportThatCannotBeWrittenSaysWhyAndAnExistingPictureIsKeptUnlessAllowed) {
    newScenario(QStringLiteral("4711"));
    const QString picture = dir.filePath(QStringLiteral("old.png"));
    WriteBytes(picture, "old");
    prompter.SaveNames.push_back(picture);
    // The prompter answers the question about overwriting with no, so the export has to stop
    // without touching the old file.
    prompter.Answers.push_back(false);
    cp().Files().ExportPicture();
    ASSERT_EQ(prompter.Confirmations.size(), 1u);
    EXPECT_EQ(prompter.Confirmations[0].Text, QStringLiteral("File already exists. Overwrite?"));
    EXPECT_EQ(FileBytes(picture), QByteArray("old"));

    // The folder does not exist, so the file cannot be created and the export has to fail when it
    // writes.
    const QString nowhere = dir.filePath(QStringLiteral("no-such-folder/map.png"));
    prompter.SaveNames.push_back(nowhere);
    cp().Files().ExportPicture();
    // Exactly one message for both exports: the refused overwrite was the user's choice and is not
    // reported as an error, while the failed write is, with the full path.
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.Messages[0].Text.contains(nowhere));
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
}

// Cells of the generated terrain that the check scenarios need.
class ToolCheck : public ToolFiles {
protected:
    // The real generator supplies the terrain before each test. This is done in SetUp rather than
    // in a constructor because ASSERT cannot be used there, and a failure here keeps the test's
    // body from running on a map that was never made.
    void SetUp() override {
        GeneratorSettings settings;
        settings.Program = QStringLiteral(SEEDGEN_PATH);
        ASSERT_TRUE(GenerateTerrain(Seed, terrain, settings).Ok());
    }

public:
    // Tells whether the size x size block with its upper left corner at the cell is all of one
    // terrain. The first test keeps the block on the map: cells are numbered row by row, so on 64
    // columns a block of 2 at cell 63 would go on at cell 64, the start of the next row; 63 + 2 >
    // 64 rules it out. These helpers are public because the functions that build the check cases
    // stand outside the class.
    bool BlockOf(int cell, int size, int value) const {
        if (CellColumn(cell) + size > MapColumns || CellRow(cell) + size > MapRows)
            return false;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                if (terrain.At(cell + r * MapColumns + c) != value)
                    return false;
        return true;
    }

    // The first cell after `from` whose size x size block is all of the value.
    int Find(int value, int size = 1, int from = -1) const {
        // Searches in the order of cell numbers, starting with the cell after from, so the default
        // -1 begins at cell 0. The result is the block's upper left corner and the lowest number
        // that fits.
        for (int cell = from + 1; cell < CellCount; ++cell)
            if (BlockOf(cell, size, value))
                return cell;
        // ADD_FAILURE marks the test as failed but lets it go on. The 0 returned here is just a
        // valid cell number, so that the caller does not index outside the map in the meantime.
        ADD_FAILURE() << "seed " << Seed << " has no " << size << " x " << size << " block of "
                      << value;
        return 0;
    }

    // Words a cell as the tool does in its findings, with columns and rows counted from 0. On 64
    // columns cell 1300 is 20 * 64 + 20 and reads "cell 1300 (column 20, row 20)".
    static std::string At(int cell) {
        return "cell " + std::to_string(cell) + " (column " + std::to_string(CellColumn(cell)) +
               ", row " + std::to_string(CellRow(cell)) + ")";
    }

    // The tool derives the terrain from the seed in the scenario file, so a model placed with Find
    // must carry this same seed. With another one the chosen cells would lie on other terrain and
    // the findings would change.
    static constexpr std::int16_t Seed = 1000;
    TerrainMap terrain;
};

TEST_F(ToolCheck, CheckListsEveryProblemAndPassesACleanScenario) {
    // A palace on a 3 x 3 block of terrain 2, with room for more below it.
    const int palace = Find(2, 5);
    // The palace fills rows 0 to 2 of the 5 x 5 block found above. Three rows down is therefore
    // the first row below it, still inside the block and so still on terrain 2.
    const int free2 = palace + 3 * MapColumns;  // terrain 2, outside the palace
    const int wall = free2 + 1;
    const int rock = Find(3, 2);
    const int sand = Find(0, 2);

    auto clean = StartUpModel();
    clean->Seed = Seed;
    clean->Houses[0].Brain = 1;
    // The fields of a building are owner, type, health and position; those of a unit are the same
    // four followed by bearing and behaviour. A slab or wall has its position first, then owner
    // and type. Type 2 is a Palace as a building and Infantry as a unit, since the two lists are
    // numbered separately.
    clean->Structures.Append({0, 2, 256, static_cast<std::uint16_t>(palace)});
    clean->Units.Append({0, 9, 256, static_cast<std::uint16_t>(free2), 64, 3});
    // A Soldier may stand on terrain 3, where the faulty scenario's Tank may not. Putting one here
    // makes sure that check does not object to the terrain for every unit alike.
    clean->Units.Append({1, 4, 256, static_cast<std::uint16_t>(rock), 64, 3});
    clean->SpiceFields.Append({static_cast<std::uint16_t>(sand)});
    clean->GenericStructures.Append({static_cast<std::uint16_t>(wall), 0, 14});
    WriteBytes(path("clean.ini"), WritePcScenario(*clean, "1"));
    const QStringList editorRules = {QStringLiteral("--rules"), QStringLiteral("editor")};
    // Only the editor's rules are asked for, in this run and in the one on the faulty file, so the
    // game's rules can add nothing to either output.
    const ToolRun passed =
        Tool(QStringList{QStringLiteral("check"), path("clean.ini")} + editorRules);
    EXPECT_EQ(passed.Exit, 0) << passed.Err.toStdString();
    EXPECT_EQ(passed.Out, QString());

    // The Amiga format stores raw numbers, so it can bring values outside the lists.
    auto faulty = StartUpModel();
    faulty->Seed = Seed;
    faulty->Houses[0].Brain = 1;
    // A second Human house breaks two rules at once, one for each format: the PC rule counts all
    // six houses and the Amiga rule the first four. Harkonnen and Atreides are in both groups, so
    // each rule reports 2.
    faulty->Houses[1].Brain = 1;
    faulty->Basic.MapScale = 3;
    faulty->GenericStructures.Append({static_cast<std::uint16_t>(wall), 0, 14});
    faulty->Structures.Append({0, 2, 256, static_cast<std::uint16_t>(palace)});
    // The 2 x 2 Windtrap stands on a block of terrain 3. All four of its cells are wrong, but the
    // finding names just the first, which is also the building's own position.
    faulty->Structures.Append({1, 9, 256, static_cast<std::uint16_t>(rock)});
    // This Tank shares its cell with the Windtrap, yet the expected list has only the terrain
    // against it: a unit is reported once, and the terrain comes before what blocks it.
    faulty->Units.Append({0, 9, 256, static_cast<std::uint16_t>(rock), 64, 3});
    // On 64 columns 65 cells further is one row down and one column right, which is the middle of
    // the 3 x 3 palace. The building must block each cell it covers, not only the one it is placed
    // at.
    faulty->Units.Append({0, 2, 256, static_cast<std::uint16_t>(palace + 65), 64, 3});
    // Two Trikes on one cell give one finding, and it is the later one, unit 4, that is said to be
    // blocked by unit 3.
    faulty->Units.Append({0, 13, 256, static_cast<std::uint16_t>(free2), 64, 3});
    faulty->Units.Append({2, 13, 256, static_cast<std::uint16_t>(free2), 64, 3});
    faulty->Units.Append({0, 4, 256, static_cast<std::uint16_t>(wall), 64, 3});
    faulty->Units.Append({9, 0, 256, static_cast<std::uint16_t>(sand), 64, 3});
    // The map has 4096 cells, so 5000 lies beyond the last one. The finding gives the bare number,
    // as such a cell has no column and row on the map.
    faulty->Units.Append({0, 0, 256, 5000, 64, 3});
    faulty->Blooms.Append({static_cast<std::uint16_t>(palace)});
    faulty->Reinforcements.Append({1, 15, 9, 12, 0});
    WriteBytes(path("faulty.ini"), WriteAmigaScenario(*faulty));

    // Findings come grouped by kind, not in the order in which the model was filled: settings,
    // houses, buildings, units, blooms and reinforcements. Within a group they follow the numbers
    // of the objects, which count from 1. Valid objects, such as the palace and unit 3, do not
    // appear but keep their numbers.
    const std::string expected =
        "settings: MapScale 3 is not a map scale (0 to 1)\n"
        "houses: 2 of the six houses are Human; a PC file needs exactly 1\n"
        "houses: 2 of Harkonnen, Atreides, Ordos and Sardaukar are Human; an Amiga file needs "
        "exactly 1\n"
        "building 2 at " +
        At(rock) + ": Windtrap (2 x 2) covers " + At(rock) +
        " of terrain 3, not 2\n"
        "unit 1 at " +
        At(rock) +
        ": Tank cannot stand on terrain 3\n"
        "unit 2 at " +
        At(palace + 65) +
        ": Infantry is blocked by building 1 (Palace)\n"
        "unit 4 at " +
        At(free2) +
        ": Trike is blocked by unit 3 (Trike)\n"
        "unit 5 at " +
        At(wall) +
        ": Soldier is blocked by slab/wall 1 (Wall)\n"
        "unit 6 at " +
        At(sand) +
        ": owner 9 is not a house (0 to 5)\n"
        "unit 7 at cell 5000: off the map\n"
        "bloom 1 at " +
        At(palace) +
        ": terrain 2, not 0 or 1\n"
        "reinforcement 1: location 9 is not a location (0 to 7)\n";
    const ToolRun found =
        Tool(QStringList{QStringLiteral("check"), path("faulty.ini")} + editorRules);
    EXPECT_EQ(found.Exit, 1) << found.Err.toStdString();
    // Each line starts with the file; none of these findings has a place in it.
    std::string prefixed;
    // Puts the file name before each line of the expected text. The loop takes one line per round,
    // including its line break, so the text has to end with one: without it find would return
    // npos, and adding 1 would bring end back to 0.
    for (std::size_t start = 0; start < expected.size();) {
        const std::size_t end = expected.find('\n', start) + 1;
        prefixed += path("faulty.ini").toStdString() + ": " + expected.substr(start, end - start);
        start = end;
    }
    EXPECT_EQ(found.Out.toStdString(), prefixed);
}

// A clean scenario on the check's terrain, as a PC file; the cases add to it.
std::unique_ptr<ScenarioModel> CleanCheckScenario(std::int16_t seed) {
    // The seed has to be the one the fixture generated its terrain from, or the cells chosen there
    // mean nothing for this scenario. Harkonnen is made Human because both formats need exactly
    // one such house.
    auto model = StartUpModel();
    model->Seed = seed;
    model->Houses[0].Brain = 1;
    return model;
}

// The number the next line of a PC file will have.
long NextLine(const std::string& text) {
    // Counts the line breaks and adds one: a text of two complete lines gives 3, the number of a
    // line appended to it. If the last line has no break, the result is the number of that last
    // line itself, which one of the cases below makes use of.
    return static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// A scenario the game's rules find nothing in either: each side owns a
// building the win conditions count, and the CPU house can store its credits.
std::unique_ptr<ScenarioModel> GameCleanScenario(const ToolCheck& check) {
    auto model = CleanCheckScenario(ToolCheck::Seed);
    const int yard = check.Find(2, 2);
    // The search for the 3 x 3 refinery starts after the cell two rows below the yard's corner.
    // The 2 x 2 yard ends one row below that corner, so every cell of the refinery has a higher
    // number than the yard's cells and the two cannot overlap.
    const int refinery = check.Find(2, 3, yard + 2 * MapColumns);
    // Harkonnen is the Human side and gets the Const Yard; Atreides is the CPU side and gets the
    // refinery, which is the building that stores its credits.
    model->Structures.Append({0, 8, 256, static_cast<std::uint16_t>(yard)});
    model->Structures.Append({1, StructureRefinery, 256, static_cast<std::uint16_t>(refinery)});
    return model;
}

// Ends with a line break so that it can be put in front of findings as it is. Tests that split the
// output into lines take the break off again with chopped(1).
constexpr char GameHeading[] = "What the game will make of it:\n";

// Three sandworms, 17 teams and a slab outside the playable area of map scale
// 1, on terrain where the editor's rules find nothing.
std::pair<std::string, std::string> WormsTeamsSlab(const ToolCheck&) {
    // Returns the file's content and the output expected for it, with FILE in place of the path.
    // The slab's cell 1843 is 28 * 64 + 51, and column 51 is beyond column 47, the last one in
    // play at map scale 1. The unused parameter gives the function the signature of CheckCase's
    // make, so it can stand in the list directly.
    return std::pair{
        FileBytes(QStringLiteral(FIXTURES_DIR "/game/worms-teams-slab.ini")).toStdString(),
        std::string(GameHeading) +
            "FILE:46: Line 46 (\"17=Fremen,Normal,Foot,2,4\"): the game creates no team: it "
            "creates only 16 teams.\n"
            "FILE:51: Line 51 (\"ID003=Fremen,Sandworm,256,2090,0,Ambush\"): the game drops it: "
            "it creates only 2 sandworms.\n"
            "FILE:55: Line 55 (\"GEN1843=Harkonnen,Concrete\"): the game does not build it: it "
            "lies outside the playable area of map scale 1 (columns and rows 16 to 47).\n"};
}

struct CheckCase {
    const char* name;
    // The file, and what check prints for it, on the fixture's terrain.
    std::function<std::pair<std::string, std::string>(const ToolCheck&)> make;
    // The status tells what was found: 0 for nothing, 1 for findings of the editor's rules, with
    // or without the game's, 3 for findings of the game's rules alone and 4 for a file that cannot
    // be read.
    int exit;
    // Left empty, check applies the editor's and the game's rules together. Cases that look at one
    // group of rules name it here, so that the other can add nothing to the output.
    QStringList options = {};
};

// Without this GoogleTest would print the bytes of the whole structure, functions included, as the
// case's value.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the terrain fixture with a parameter. ToolCheck already derives from the plain test class,
// so the parameter comes from WithParamInterface and not from TestWithParam, which would bring in
// the test class a second time.
class CheckExit : public ToolCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckExit, TellsFindingsFromACleanOrUnreadableFile) {
    // The case is made here and not in the list below because the list is built before any test
    // runs, when there is no terrain yet. By now SetUp has generated it and make can look for
    // cells.
    const auto [file, expected] = GetParam().make(*this);
    WriteBytes(path("case.ini"), file);
    const ToolRun run =
        Tool(QStringList{QStringLiteral("check"), path("case.ini")} + GetParam().options);
    EXPECT_EQ(run.Exit, GetParam().exit) << run.Err.toStdString();
    // The cases name the file FILE.
    QString named = QString::fromStdString(expected);
    named.replace(QStringLiteral("FILE"), path("case.ini"));
    EXPECT_EQ(run.Out, named);
}

INSTANTIATE_TEST_SUITE_P(
    ToolCheck, CheckExit,
    ::testing::Values(
        CheckCase{
            "clean",
            [](const ToolCheck& check) {
                return std::pair{WritePcScenario(*GameCleanScenario(check), "1"), std::string()};
            },
            0},
        CheckCase{"left-out lines",
                  [](const ToolCheck&) {
                      std::string text = WritePcScenario(*CleanCheckScenario(1000), "1");
                      // The line the appended text begins on. It holds the [TEAMS] header, so the
                      // team is on line + 1, the [CHOAM] header on line + 2 and its entry on line
                      // + 3.
                      const long line = NextLine(text);
                      text +=
                          "[TEAMS]\r\n1=Atreides,Normal,Hover,1,2\r\n[CHOAM]\r\nDevistator=2\r\n";
                      return std::pair{
                          text, "FILE:" + std::to_string(line + 1) +
                                    ": left out \"1=Atreides,Normal,Hover,1,2\": no team kind is "
                                    "called \"Hover\"\n"
                                    "FILE:" +
                                    std::to_string(line + 3) +
                                    ": left out \"Devistator=2\": no unit type is called "
                                    "\"Devistator\"\n"};
                  },
                  1,
                  {QStringLiteral("--rules"), QStringLiteral("editor")}},
        CheckCase{"an unknown picture in a PC file",
                  [](const ToolCheck&) {
                      std::string text = WritePcScenario(*CleanCheckScenario(1000), "1");
                      // The appended [BASIC] header takes this line, which puts the picture on the
                      // next one. An unknown name leaves out the single entry and does not stop
                      // the load, so the status is 1 and not 4.
                      const long line = NextLine(text);
                      text += "[BASIC]\r\nWinPicture=NOPE.WSA\r\n";
                      return std::pair{text, "FILE:" + std::to_string(line + 1) +
                                                 ": left out \"WinPicture=NOPE.WSA\": no "
                                                 "picture is called \"NOPE.WSA\"\n"};
                  },
                  1,
                  {QStringLiteral("--rules"), QStringLiteral("editor")}},
        CheckCase{"an unknown picture in an Amiga file",
                  [](const ToolCheck&) {
                      // A record of its own before the writer's: "NOPE.WSA" as the win picture.
                      const std::string record = std::string("\x00\x01\x00\x08", 4) + "NOPE.WSA";
                      // The record is a two-byte tag, a two-byte length of 8 and the eight letters
                      // of the name. The length 4 given to std::string is needed because its first
                      // part begins with a zero byte, where a plain C string would end. Amiga
                      // files have no lines, so the finding gives the byte the record starts at.
                      return std::pair{
                          record + WriteAmigaScenario(*CleanCheckScenario(1000)),
                          std::string("FILE: byte 0: left out win picture (tag 0001): no "
                                      "picture is called \"NOPE.WSA\"\n")};
                  },
                  1,
                  {QStringLiteral("--rules"), QStringLiteral("editor")}},
        CheckCase{"a placement problem",
                  [](const ToolCheck& check) {
                      const int rock = check.Find(3);
                      auto model = CleanCheckScenario(1000);
                      model->Units.Append({0, 9, 256, static_cast<std::uint16_t>(rock), 64, 3});
                      return std::pair{WritePcScenario(*model, "1"),
                                       "FILE: unit 1 at " + ToolCheck::At(rock) +
                                           ": Tank cannot stand on terrain 3\n"};
                  },
                  1,
                  {QStringLiteral("--rules"), QStringLiteral("editor")}},
        CheckCase{"a damaged Amiga file",
                  [](const ToolCheck&) {
                      // A record with tag 3 that claims 0xFFFF bytes, in a file that ends right
                      // after the claim. The load fails, so there are no findings to print, only
                      // the status for an unreadable file.
                      return std::pair{std::string("\x00\x03\xFF\xFF", 4), std::string()};
                  },
                  4},
        CheckCase{"only game findings", WormsTeamsSlab, 3},
        CheckCase{"only game findings, game rules",
                  WormsTeamsSlab,
                  3,
                  {QStringLiteral("--rules"), QStringLiteral("game")}},
        CheckCase{"only game findings, editor rules",
                  [](const ToolCheck& check) {
                      // The same file as in the cases above, but with the editor's rules alone.
                      // They find nothing in it, so the game's findings must change neither the
                      // output nor the status.
                      return std::pair{WormsTeamsSlab(check).first, std::string()};
                  },
                  0,
                  {QStringLiteral("--rules"), QStringLiteral("editor")}},
        CheckCase{
            "only editor findings, game rules",
            [](const ToolCheck& check) {
                auto model = GameCleanScenario(check);
                // A Tank on terrain 3 breaks a rule of the editor only. With the game's rules
                // alone it must neither be printed nor change the status.
                model->Units.Append({0, 9, 256, static_cast<std::uint16_t>(check.Find(3)), 64, 3});
                return std::pair{WritePcScenario(*model, "1"), std::string()};
            },
            0,
            {QStringLiteral("--rules"), QStringLiteral("game")}},
        CheckCase{"editor and game findings",
                  [](const ToolCheck& check) {
                      const int rock = check.Find(3);
                      auto model = GameCleanScenario(check);
                      model->Units.Append({0, 9, 256, static_cast<std::uint16_t>(rock), 64, 3});
                      // One team more than the 16 the game creates, so exactly the seventeenth is
                      // reported.
                      for (int team = 0; team < 17; ++team)
                          model->Teams.Append({1, 0, 0, 2, 4});
                      model->Reinforcements.Append({1, 9, 0, 10, 0});
                      std::string text = WritePcScenario(*model, "1");
                      // The game does not read a last line without a line break.
                      text.resize(text.size() - 2);
                      // The last line has just lost its line break, so the count gives the number
                      // of that line and not of the one after it.
                      const long last = NextLine(text);
                      // Finds the start of the line "17=": the search includes the line break
                      // before it, and the 2 steps over CR and LF. The text up to there holds the
                      // lines before it, from which NextLine works out the line's number.
                      const std::size_t team17 = text.find("\r\n17=") + 2;
                      // The editor's findings come first, then an empty line, the heading and the
                      // game's findings. Status 1 wins although the game has findings too, because
                      // 3 is kept for files where the game's are the only ones.
                      return std::pair{
                          text, "FILE: unit 1 at " + ToolCheck::At(rock) +
                                    ": Tank cannot stand on terrain 3\n\n" + GameHeading +
                                    "FILE:" + std::to_string(NextLine(text.substr(0, team17))) +
                                    ": Line " + std::to_string(NextLine(text.substr(0, team17))) +
                                    " (\"17=Atreides,Normal,Foot,2,4\"): the game creates no "
                                    "team: it creates only 16 teams.\n"
                                    "FILE:" +
                                    std::to_string(last) + ": Line " + std::to_string(last) +
                                    " (\"" + text.substr(text.rfind('\n') + 1) +
                                    "\") has no line break after it: the game does not read it.\n"};
                  },
                  1,
                  {QStringLiteral("--rules=all")}}),
    test::ByCaseName());

// Several files in one run: each finding after its file, the worst status,
// one JSON array for all of them, or nothing at all with -q.
TEST_F(ToolCheck, SeveralFilesGiveTheWorstStatusAndOneListOfFindings) {
    const int rock = Find(3);
    // A left-out line and a unit on rock.
    auto placed = GameCleanScenario(*this);
    placed->Units.Append({0, 9, 256, static_cast<std::uint16_t>(rock), 64, 3});
    const std::string text = WritePcScenario(*placed, "1");
    // NextLine gives the line of the [TEAMS] header that is appended below, and the left-out team
    // follows it.
    const long teamLine = NextLine(text) + 1;
    WriteBytes(path("editor.ini"), text + "[TEAMS]\r\n1=Atreides,Normal,Hover,1,2\r\n");
    WriteBytes(path("game.ini"), WormsTeamsSlab(*this).first);
    WriteBytes(path("clean.ini"), WritePcScenario(*GameCleanScenario(*this), "1"));
    // An Amiga file whose first record is left out by the load, put in front of an otherwise clean
    // scenario. It brings in a finding that has a byte instead of a line.
    WriteBytes(path("amiga.ini"), std::string("\x00\x01\x00\x08", 4) + "NOPE.WSA" +
                                      WriteAmigaScenario(*GameCleanScenario(*this)));

    struct Case {
        std::vector<const char*> files;
        int exit;
    };
    // The worst status is not the highest number. From mild to bad the order is 0, 3, 1, 4: the
    // third case has files that give 3, 1 and 0 by themselves and must end with 1. The file
    // none.ini is not created, and an unreadable file outweighs all others wherever it stands in
    // the list.
    for (const Case& c :
         {Case{{"clean.ini"}, 0}, Case{{"clean.ini", "game.ini"}, 3},
          Case{{"game.ini", "editor.ini", "clean.ini"}, 1},
          Case{{"editor.ini", "none.ini", "game.ini"}, 4}, Case{{"none.ini", "clean.ini"}, 4}}) {
        QStringList words{QStringLiteral("check")};
        for (const char* file : c.files)
            words << path(file);
        SCOPED_TRACE(words.join(u' ').toStdString());
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.Exit, c.exit) << run.Err.toStdString();
        // Each file's findings come in the order of the files, each line after its file.
        qsizetype at = 0;
        // Looks for the first output line of each file. Files without output are skipped, and for
        // the others the position must not go back, which shows that the findings keep the order
        // of the command line.
        for (const char* file : c.files)
            if (const qsizetype found = run.Out.indexOf(path(file) + u':'); found >= 0) {
                EXPECT_GE(found, at) << file;
                at = found;
            }
        // A line of the output either begins with the path of a file in the test's folder or is
        // the heading. This holds for runs with several files too, so a finding can be traced to
        // its file from its line alone.
        for (const QString& line : run.Out.split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(dir.path()) ||
                        line == QLatin1String(GameHeading).chopped(1))
                << line.toStdString();
        // With -q the exit status is the only answer. Even the message about the missing none.ini
        // is suppressed, so standard error has to be empty as well.
        const ToolRun quiet = Tool(words + QStringList{QStringLiteral("-q")});
        EXPECT_EQ(quiet.Exit, c.exit);
        EXPECT_EQ(quiet.Out, QString());
        EXPECT_EQ(quiet.Err, QString());
    }

    const ToolRun json =
        Tool({QStringLiteral("check"), path("editor.ini"), path("amiga.ini"), path("game.ini"),
              QStringLiteral("--output"), QStringLiteral("json")});
    EXPECT_EQ(json.Exit, 1) << json.Err.toStdString();
    QJsonParseError error;
    const QJsonArray findings = QJsonDocument::fromJson(json.OutBytes, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.Out.toStdString();
    // Builds a JSON object from pairs of key and value. QJsonObject does not keep the order of
    // insertion, so the pairs can be listed in whatever order reads best.
    const auto object = [](std::initializer_list<std::pair<const char*, QJsonValue>> pairs) {
        QJsonObject o;
        for (const auto& [key, value] : pairs)
            o.insert(QString::fromLatin1(key), value);
        return o;
    };
    const QJsonValue null(QJsonValue::Null);
    // Three forms of a finding: one with a line in a PC file, one about an object, which has a
    // cell but no line, and one with a byte offset, which replaces the line for an Amiga file. A
    // place that does not apply is written as null and not left out, so the objects are compared
    // with these nulls.
    const QJsonObject expected[] = {
        object({{"file", path("editor.ini")},
                {"line", static_cast<qint64>(teamLine)},
                {"cell", null},
                {"group", QStringLiteral("editor")},
                {"kind", QStringLiteral("Left out by the load")},
                {"text", QStringLiteral("left out \"1=Atreides,Normal,Hover,1,2\": no team kind "
                                        "is called \"Hover\"")}}),
        object({{"file", path("editor.ini")},
                {"line", null},
                {"cell", rock},
                {"group", QStringLiteral("editor")},
                {"kind", QStringLiteral("Unit")},
                {"text", QString::fromStdString("unit 1 at " + At(rock) +
                                                ": Tank cannot stand on terrain 3")}}),
        object({{"file", path("amiga.ini")},
                {"byte", 0},
                {"cell", null},
                {"group", QStringLiteral("editor")},
                {"kind", QStringLiteral("Left out by the load")},
                {"text", QStringLiteral("left out win picture (tag 0001): no picture is called "
                                        "\"NOPE.WSA\"")}}),
    };
    for (const QJsonObject& finding : expected)
        EXPECT_TRUE(findings.contains(finding))
            << QJsonDocument(finding).toJson().toStdString() << "is not among\n"
            << json.Out.toStdString();
    // The files' findings come in the order of the files.
    const auto at = [&findings](const QJsonObject& finding) {
        // Gives the position of a finding in the array or -1 if it is not there. The loop above
        // has already reported a missing one, so a -1 does not hide it.
        for (qsizetype i = 0; i < findings.size(); ++i)
            if (findings[i] == finding)
                return i;
        return qsizetype{-1};
    };
    EXPECT_LT(at(expected[1]), at(expected[2]));
    // The game's findings of each file follow its editor's; the last file's
    // are its three game findings, each with its line.
    ASSERT_GE(findings.size(), 6);
    const QJsonObject worms = findings[findings.size() - 3].toObject();
    EXPECT_EQ(worms.value(QStringLiteral("file")).toString(), path("game.ini"));
    EXPECT_EQ(worms.value(QStringLiteral("line")).toInteger(), 46);
    EXPECT_EQ(worms.value(QStringLiteral("group")).toString(), QStringLiteral("game"));
    EXPECT_EQ(worms.value(QStringLiteral("kind")).toString(),
              QStringLiteral("The game creates no team"));
    // Written as the findings come, the array is byte for byte Qt's own
    // indented form of it.
    EXPECT_EQ(json.OutBytes, QJsonDocument(findings).toJson(QJsonDocument::Indented));
}

// Every byte a line can hold reaches the JSON as Qt writes it: quotes,
// backslashes and control bytes escaped, bytes from 128 up as UTF-8.
TEST_F(ToolCheck, JsonCarriesEveryByteOfALine) {
    std::string bytes;
    // Collects the byte values from 1 to 255 except five. Line breaks, the comma and the equals
    // sign would split the line or its fields, and zero is left out because a text with a NUL byte
    // is refused as no scenario. That leaves 250 bytes.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 26 && b != ',' && b != '=')
            bytes += static_cast<char>(b);
    std::string file = "[BASIC]\n[HARKONNEN]\nBrain=Human\n[UNITS]\n";
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += 40) {
        // Each piece of 40 bytes stands where the unit type belongs, so the load leaves the line
        // out and quotes it in full. The 250 bytes make seven lines, the last with 10 bytes.
        lines.push_back("ID1=Ordos," + bytes.substr(at, 40) + ",256,1,0,Guard");
        file += lines.back() + "\n";
    }
    WriteBytes(path("bytes.ini"), file);
    const ToolRun run = Tool({QStringLiteral("check"), path("bytes.ini"),
                              QStringLiteral("--rules=editor"), QStringLiteral("--output=json")});
    EXPECT_EQ(run.Exit, 1) << run.Err.toStdString();
    QJsonParseError error;
    const QJsonArray findings = QJsonDocument::fromJson(run.OutBytes, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    ASSERT_EQ(findings.size(), static_cast<qsizetype>(lines.size()));
    // Latin-1 gives each byte the character with the same number, so byte 200 is expected as
    // U+00C8, which the JSON then holds in UTF-8. Each line's bytes must appear twice in the text:
    // in the quoted line and as the unknown unit type.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(findings[static_cast<qsizetype>(i)].toObject().value(QStringLiteral("text")),
                  QString::fromLatin1("left out \"" + lines[i] + "\": no unit type is called \"" +
                                      bytes.substr(i * 40, 40) + "\""))
            << i;
    EXPECT_EQ(run.OutBytes, QJsonDocument(findings).toJson(QJsonDocument::Indented));

    // Nothing found: an empty array.
    WriteBytes(path("clean.ini"), std::string("[BASIC]\n[HARKONNEN]\nBrain=Human\n"));
    const ToolRun clean = Tool({QStringLiteral("check"), path("clean.ini"),
                                QStringLiteral("--rules=editor"), QStringLiteral("--output=json")});
    EXPECT_EQ(clean.OutBytes, QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}

// The game's findings on an Amiga file name lines of the PC file the editor
// would write from it, not places in the Amiga file.
TEST_F(ToolCheck, AnAmigaFilesGameFindingsGiveNoLineOfIt) {
    auto model = GameCleanScenario(*this);
    // The seventeenth team is the one the game does not create, which gives this Amiga file a game
    // finding to report.
    for (int team = 0; team < 17; ++team)
        model->Teams.Append({1, 0, 0, 2, 4});
    WriteBytes(path("teams.ini"), WriteAmigaScenario(*model));
    const ToolRun run =
        Tool({QStringLiteral("check"), path("teams.ini"), QStringLiteral("--rules=game")});
    EXPECT_EQ(run.Exit, 3) << run.Err.toStdString();
    const QStringList lines = run.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << run.Out.toStdString();
    EXPECT_EQ(lines[0], QLatin1String(GameHeading).chopped(1));
    // A colon and a space directly after the path mean that no line or byte number was put there.
    // The first line is left out of this loop because it is the heading, which has no path.
    for (const QString& line : lines.mid(1))
        EXPECT_TRUE(line.startsWith(path("teams.ini") + QStringLiteral(": ")))
            << line.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("it creates only 16 teams")))
        << run.Out.toStdString();
}

TEST_F(ToolCheck, UnreadableFilesHaveAnExitStatusOfTheirOwn) {
    // The other commands end with 1 for a file they cannot open. Check needs 1 for findings, so it
    // uses 4 here and leaves standard output empty.
    const ToolRun missing = Tool({QStringLiteral("check"), path("none.ini")});
    EXPECT_EQ(missing.Exit, 4);
    EXPECT_EQ(missing.Out, QString());
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("Cannot open file")))
        << missing.Err.toStdString();

    // A record with the length 0xFFFF and no data after it. The message is compared in full: it
    // has to say where the record begins and that nothing was loaded.
    WriteBytes(path("damaged.ini"), std::string("\x00\x03\xFF\xFF", 4));
    const ToolRun damaged = Tool({QStringLiteral("check"), path("damaged.ini")});
    EXPECT_EQ(damaged.Exit, 4);
    EXPECT_EQ(damaged.Err, QStringLiteral("zarnith-tool: ") + path("damaged.ini") +
                               QStringLiteral(": This AMIGA scenario file is damaged: its record "
                                              "at byte 0 runs past the end of the file. Nothing "
                                              "was loaded.\n"));
}

// A PC text the editor's reader stops in is still a file the game loads:
// check names where the load stopped, then forecasts the whole text (the
// third sandworm below the stop is dropped), in both forms, with status 4.
TEST_F(ToolCheck, ATextTheEditorCannotLoadStillGetsTheGamesForecast) {
    struct Refused {
        const char* lines;  // the lines after the units, each with CR LF
        int stop;           // the line the load stops at
        const char* error;
    };
    // The message quotes the text that could not be read as a number, with its letters in upper
    // case: 12x in the file comes back as '12X'. An empty value is quoted as two quotes with
    // nothing between them.
    const Refused cases[] = {
        {"[Ordos]\r\nBrain=\r\n", 10, "'' is not a valid integer value"},
        {"ID4=Fremen,Trike,256,12x,64,Guard\r\n", 9, "'12X' is not a valid integer value"},
        {"[MAP]\r\nBloom=100,,200,\r\n", 10, "'' is not a valid integer value"},
        {"[REINFORCEMENTS]\r\n1=Fremen,Trike,North,-1\r\n", 10, "'-' is not a valid integer value"},
        {"[REINFORCEMENTS]\r\n1=Fremen,Trike,North, 7\r\n", 10, "' ' is not a valid integer value"},
        {"[TEAMS]\r\nID000=Fremen,Normal,Foot,1,2\r\n", 10, "'FOOT' is not a valid integer value"},
        {"[STRUCTURES]\r\nGEN302x=Fremen,Wall\r\n", 10, "'302X' is not a valid integer value"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteBytes(path("refused.ini"),
                   std::string("[Atreides]\r\nBrain=Human\r\n[Fremen]\r\nBrain=CPU\r\n"
                               "[UNITS]\r\nID1=Fremen,Sandworm,256,1000,0,Ambush\r\n"
                               "ID2=Fremen,Sandworm,256,1100,0,Ambush\r\n"
                               "ID3=Fremen,Sandworm,256,1200,0,Ambush\r\n") +
                       c.lines);
        const QString file = path("refused.ini");
        // The sentence for the finding about the stop. The text output puts the file and line in
        // front of it, while the JSON carries it alone in "text" and the line in a field of its
        // own.
        const QString stop = QStringLiteral("the load stops here: ") +
                             QString::fromLatin1(c.error) +
                             QStringLiteral("; the editor cannot open the file");
        const QString dropped = QStringLiteral(
            "Line 8 (\"ID3=Fremen,Sandworm,256,1200,0,Ambush\"): the game drops it: it creates "
            "only 2 sandworms.");
        const QString at = file + u':' + QString::number(c.stop) + QStringLiteral(": ");

        const ToolRun text = Tool({QStringLiteral("check"), file});
        EXPECT_EQ(text.Exit, 4);
        // The stop is reported twice: as a plain error on standard error, as the other commands do
        // it, and as the first finding on standard output.
        EXPECT_EQ(text.Err,
                  QStringLiteral("zarnith-tool: ") + at + QString::fromLatin1(c.error) + u'\n');
        // Empty lines are dropped, so the blank line between the two groups does not count. What
        // remains is the stop, the heading and at least one finding of the game.
        const QStringList lines = text.Out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], at + stop);
        EXPECT_EQ(lines[1], QStringLiteral("What the game will make of it:"));
        EXPECT_TRUE(lines.contains(file + QStringLiteral(":8: ") + dropped))
            << text.Out.toStdString();

        const ToolRun json = Tool({QStringLiteral("check"), file, QStringLiteral("--output=json")});
        EXPECT_EQ(json.Exit, 4);
        const QJsonArray findings = QJsonDocument::fromJson(json.OutBytes).array();
        ASSERT_EQ(findings.size(), lines.size() - 1);  // all but the heading
        EXPECT_EQ(findings[0][QStringLiteral("group")], QStringLiteral("editor"));
        EXPECT_EQ(findings[0][QStringLiteral("kind")], QStringLiteral("Refused by the load"));
        EXPECT_EQ(findings[0][QStringLiteral("line")], c.stop);
        EXPECT_EQ(findings[0][QStringLiteral("text")], stop);
        // The dropped sandworm may stand anywhere among the game's findings, as some cases add
        // findings of their own, so the whole array is searched for it.
        bool droppedToo = false;
        for (const QJsonValue finding : findings)
            droppedToo = droppedToo || finding[QStringLiteral("text")] == dropped;
        EXPECT_TRUE(droppedToo);

        // The game's rules alone: the forecast without the refusal.
        const ToolRun game = Tool(
            {QStringLiteral("check"), file, QStringLiteral("--rules"), QStringLiteral("game")});
        // The status stays 4 even though the forecast itself could be made: that the editor cannot
        // load the file is not hidden by asking for the game's rules alone. The output begins with
        // the heading, so the stop is not among the findings.
        EXPECT_EQ(game.Exit, 4);
        EXPECT_TRUE(game.Out.startsWith(QStringLiteral("What the game will make of it:\n")))
            << game.Out.toStdString();
    }
}

// What is no scenario is refused by every command, from a file and from
// standard input alike, as an unreadable file is.
TEST_F(ToolCheck, WhatIsNoScenarioIsRefusedByEveryCommand) {
    struct Input {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    // The picture's bytes are given with their length, 16, because they contain zeros that would
    // end a plain string. The PNG signature takes the first 8 bytes, offsets 0 to 7, so the first
    // NUL is at offset 8, the offset the message names.
    const Input inputs[] = {
        {"empty", QByteArray(), "not a PC scenario file: it is empty"},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "not a PC scenario file: it holds a NUL byte (at offset 8), which no text file does"},
        {"a text", QByteArray("root:x:0:0:root:/root:/bin/bash\n"),
         "not a PC scenario file: it has none of the sections [BASIC], [MAP], [CHOAM], [TEAMS], "
         "[UNITS], [STRUCTURES], [REINFORCEMENTS], or a house's section such as [HARKONNEN]"},
    };
    struct Command {
        QString name;
        QStringList after;  // the words after FILE
        int exit;
    };
    // The words after the file make each command line complete, so that none of them fails as
    // wrong usage with 2. Check has its own status for a file it cannot read; the other three use
    // 1.
    const Command commands[] = {
        {QStringLiteral("info"), {}, 1},
        {QStringLiteral("convert"), {path("out.ini"), QStringLiteral("--to=pc")}, 1},
        {QStringLiteral("render"), {QStringLiteral("-o"), path("out.png")}, 1},
        {QStringLiteral("check"), {}, 4},
    };
    for (const Input& input : inputs) {
        const QString file = path("input");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(input.bytes);
        f.close();
        for (const Command& command : commands) {
            for (const bool standardInput : {false, true}) {
                SCOPED_TRACE(std::string(input.name) + ", " + command.name.toStdString() +
                             (standardInput ? ", standard input" : ""));
                // The file's place in the command line is taken by "-" in the second round, and
                // the same bytes are then passed on standard input instead.
                const QStringList words =
                    QStringList{command.name, standardInput ? QStringLiteral("-") : file} +
                    command.after;
                const ToolRun run = Tool(words, standardInput ? input.bytes : QByteArray());
                EXPECT_EQ(run.Exit, command.exit);
                EXPECT_EQ(run.Out, QString());
                // Apart from the name of the source the message is the same for all commands and
                // both ways in, and it is the only output.
                EXPECT_EQ(run.Err, QStringLiteral("zarnith-tool: ") +
                                       (standardInput ? QStringLiteral("standard input") : file) +
                                       QStringLiteral(": ") + QString::fromLatin1(input.error) +
                                       u'\n');
                // The input is judged before an output file is made, so convert and render must
                // leave nothing behind.
                EXPECT_FALSE(QFile::exists(path("out.ini")));
                EXPECT_FALSE(QFile::exists(path("out.png")));
            }
        }
    }
}

// A result that cannot be written is a failure with a message naming the
// output, whether it goes to standard output or to a file.
TEST_F(ToolCheck, AnOutputThatCannotBeWrittenFails) {
    WriteBytes(path("clean.ini"), WritePcScenario(*CleanCheckScenario(Seed), "1"));
    const QString in = path("clean.ini");
    // check prints nothing for a clean file; a left-out line gives it a finding to print.
    WriteBytes(path("finding.ini"),
               WritePcScenario(*CleanCheckScenario(Seed), "1") + "[CHOAM]\r\nThopter=5\r\n");
    // A Linux device that can be opened but fails each write as if the disk were full. It gives a
    // failure in the middle of writing, which a missing folder could not, as that fails on
    // opening.
    const QString full = QStringLiteral("/dev/full");
    const QString noStdout = QStringLiteral("zarnith-tool: standard output could not be written");
    struct Case {
        const char* name;
        QStringList words;
        bool toStandardOutput;  // else the output file is /dev/full itself
        int exit;
    };
    // Check ends with 4 here as it does for an unreadable file, since 1 would look like ordinary
    // findings; the other commands end with 1. Converting to the device needs --force because
    // /dev/full already exists.
    const Case cases[] = {
        {"info", {QStringLiteral("info"), in}, true, 1},
        {"check", {QStringLiteral("check"), path("finding.ini")}, true, 4},
        {"convert to -",
         {QStringLiteral("convert"), in, QStringLiteral("-"), QStringLiteral("--to=amiga")},
         true,
         1},
        {"render to -",
         {QStringLiteral("render"), in, QStringLiteral("-o"), QStringLiteral("-")},
         true,
         1},
        {"help", {QStringLiteral("--help")}, true, 1},
        {"convert to the device",
         {QStringLiteral("convert"), in, full, QStringLiteral("--to=pc"),
          QStringLiteral("--force")},
         false,
         1},
        {"render to the device",
         {QStringLiteral("render"), in, QStringLiteral("-o"), full},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the file that receives the tool's standard output; an empty name
        // leaves it to be captured as usual. In the cases with an output file the device is
        // already among the words.
        const ToolRun run = Tool(c.words, {}, c.toStandardOutput ? full : QString());
        EXPECT_EQ(run.Exit, c.exit);
        if (c.toStandardOutput)
            EXPECT_TRUE(run.Err.contains(noStdout)) << run.Err.toStdString();
        else
            EXPECT_TRUE(
                run.Err.startsWith(QStringLiteral("zarnith-tool: /dev/full: could not be written")))
                << run.Err.toStdString();
        // The device is still a device, not a file renamed over it.
        EXPECT_FALSE(QFileInfo(full).isFile());
    }
}

TEST_F(ToolCheck, FormatLimitsTheHumanHouseRuleToOneFormat) {
    auto fremen = CleanCheckScenario(Seed);
    // With Fremen as the only Human house the PC rule is met, one of six, and the Amiga rule is
    // not, none of four. The results below can then differ only through the format that is asked
    // for.
    fremen->Houses[0].Brain = 0;
    fremen->Houses[4].Brain = 1;
    WriteBytes(path("fremen.ini"), WritePcScenario(*fremen, "1"));
    const std::string amigaRule =
        "houses: 0 of Harkonnen, Atreides, Ordos and Sardaukar are Human; an Amiga file needs "
        "exactly 1\n";

    // The game's rules have their own say about a Fremen player.
    const auto check = [this](const QStringList& format) {
        return Tool(QStringList{QStringLiteral("check"), path("fremen.ini"),
                                QStringLiteral("--rules"), QStringLiteral("editor")} +
                    format);
    };
    // Without --format both rules are applied, and as the PC rule is met only the Amiga one
    // appears. The output is therefore the same as with --format=amiga, and the run with pc is the
    // one that tells them apart.
    const ToolRun both = check({});
    EXPECT_EQ(both.Exit, 1);
    const std::string file = path("fremen.ini").toStdString() + ": ";
    EXPECT_EQ(both.Out.toStdString(), file + amigaRule);
    const ToolRun pc = check({QStringLiteral("--format"), QStringLiteral("pc")});
    EXPECT_EQ(pc.Exit, 0) << pc.Out.toStdString();
    EXPECT_EQ(pc.Out, QString());
    const ToolRun amiga = check({QStringLiteral("--format=amiga")});
    EXPECT_EQ(amiga.Exit, 1);
    EXPECT_EQ(amiga.Out.toStdString(), file + amigaRule);
    // A format that does not exist is wrong usage and ends with 2, before the file's findings
    // matter.
    EXPECT_EQ(check({QStringLiteral("--format"), QStringLiteral("c64")}).Exit, 2);
}

// The Problems window lists what the tool prints: the same findings from the
// same file, the game's under their own heading.
TEST_F(ToolRender, TheProblemsWindowFindsWhatCheckFinds) {
    // This local model hides the fixture's own. It only serves to write the file, which the window
    // then loads like any other.
    auto model = CleanCheckScenario(1000);
    model->Units.Append({0, 9, 256, 1300, 64, 3});
    // A second Tank on the cell of the first, so the editor's rules have a placement to report
    // beside the lines the load leaves out.
    model->Units.Append({1, 9, 256, 1300, 64, 3});
    std::string text = WritePcScenario(*model, "1");
    // The appended lines bring an unknown team kind, an unknown picture and a number too large for
    // 16 bits, which is cut to 70000 - 65536 = 4464. The writer's text has a [BASIC] section
    // already, so this one is the second, which the game's rules report.
    text +=
        "[TEAMS]\r\n1=Atreides,Normal,Hover,1,2\r\n[BASIC]\r\nLosePicture=NOPE.WSA\r\n"
        "Bloom=70000\r\n";
    const QString both = dir.filePath(QStringLiteral("both.ini"));
    WriteBytes(both, text);
    // Named as the game names a mission's file, which sets the mission.
    const QString worms = dir.filePath(QStringLiteral("SCENH006.INI"));
    WriteBytes(worms,
               FileBytes(QStringLiteral(FIXTURES_DIR "/game/worms-teams-slab.ini")).toStdString());

    for (const auto& [file, exit, editorWords, cutWords, gameWords] :
         {std::tuple{both, 1, "Tank is blocked by unit 1 (Tank)", "70000 is kept as 4464",
                     "starts a second [BASIC] section"},
          std::tuple{worms, 3, "", "", "it creates only 16 teams"}}) {
        SCOPED_TRACE(file.toStdString());
        prompter.OpenNames.push_back(file);
        click(find<QPushButton>("LoadPC"));
        ProblemsWindow& problems = *cp().Problems();
        // The list is brought up to date with the loaded file before its rows are read.
        problems.Refresh();
        const auto lines = [&problems](Finding::Group group) {
            std::string listed;
            for (const QString& row : problems.Rows(group))
                listed += row.toStdString() + "\n";
            return listed;
        };
        std::string listed = lines(Finding::Group::Editor);
        // Puts the window's two groups together as check prints them: the heading only if the game
        // has findings, and an empty line before it only if the editor has some too.
        if (!problems.Rows(Finding::Group::Game).isEmpty())
            listed += (listed.empty() ? "" : "\n") + std::string(GameHeading) +
                      lines(Finding::Group::Game);

        // The same findings, as the window words them, from check's JSON.
        const ToolRun run = Tool({QStringLiteral("check"), file, QStringLiteral("--output=json")});
        EXPECT_EQ(run.Exit, exit);
        const QJsonArray findings = QJsonDocument::fromJson(run.OutBytes).array();
        // One text for each group, indexed by the group's own number: the editor's findings are 0
        // and the game's 1. A change to the order of Finding::Group would swap the two texts here.
        std::string checked[2];
        for (const QJsonValue& value : findings) {
            const QJsonObject object = value.toObject();
            EXPECT_EQ(object.value(QStringLiteral("file")).toString(), file);
            Finding finding;
            finding.Source =
                object.value(QStringLiteral("group")).toString() == QStringLiteral("game")
                    ? Finding::Group::Game
                    : Finding::Group::Editor;
            finding.Text = object.value(QStringLiteral("text")).toString().toStdString();
            // A null line leaves the finding's line as a new Finding has it, without a place, so
            // that FindingLine words it as the window does for such a finding.
            if (!object.value(QStringLiteral("line")).isNull())
                finding.Line = object.value(QStringLiteral("line")).toInteger();
            // The JSON's kind has to agree with the kind the shared function gives for the rebuilt
            // finding, so the tool and the window cannot name the same finding differently.
            EXPECT_EQ(object.value(QStringLiteral("kind")).toString().toStdString(),
                      FindingKind(finding));
            checked[static_cast<int>(finding.Source)] += FindingLine(finding) + "\n";
        }
        std::string fromCheck = checked[0];
        if (!checked[1].empty())
            fromCheck += (fromCheck.empty() ? "" : "\n") + std::string(GameHeading) + checked[1];
        // The whole list is compared, in order, so a finding that only one side has fails the
        // test. The three searches below make sure that the expected findings are in it and that
        // two equally incomplete lists do not pass.
        EXPECT_EQ(fromCheck, listed);
        EXPECT_NE(listed.find(editorWords), std::string::npos) << listed;
        EXPECT_NE(listed.find(cutWords), std::string::npos) << listed;
        EXPECT_NE(listed.find(gameWords), std::string::npos) << listed;
        // The lines check prints are the same, each after its file.
        EXPECT_EQ(Tool({QStringLiteral("check"), file}).Out.count(file + u':'), findings.size());
    }

    // A new scenario has left nothing out.
    newScenario(QStringLiteral("1000"));
    // The files loaded before had lines left out by the load. Making a new scenario must clear
    // that list, or the old file's lines would be reported for it.
    EXPECT_TRUE(cp().LeftOut().empty());
}

}  // namespace
}  // namespace zarnith::test

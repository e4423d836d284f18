#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formats/AmigaScenario.h"
#include "tests/ScenarioSamples.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

const QString ExampleFile = QStringLiteral(FIXTURES_DIR "/amiga_example.ini");
const QString HumanCheck = QStringLiteral("Number of human players is not 1! Check Houses panel.");

class AmigaFiles : public EditorFixture {
protected:
    // The generator is passed through so that a derived fixture can choose another one; it has to
    // be known before EditorFixture builds the windows.
    explicit AmigaFiles(const QString& generator = QStringLiteral(SEEDGEN_PATH))
        : EditorFixture(generator) {}

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The example scenario made in the editor: New with its seed, then its objects.
    void makeExample() {
        newScenario(QStringLiteral("4711"));
        // The objects go straight into the model, past the windows, so they must follow
        // newScenario, which starts the scenario they belong to.
        AddExampleObjects(*model);
    }

    // The name waits in the queue until the save dialog takes it. When a save is refused before
    // the dialog, the name stays queued, and the test must clear it or a later save would receive
    // it.
    void saveAs(const QString& name) {
        prompter.SaveNames.push_back(name);
        click(find<QPushButton>("SaveAMIGA"));
    }

    void load(const QString& name) {
        prompter.OpenNames.push_back(name);
        click(find<QPushButton>("LoadAMIGA"));
    }

    QTemporaryDir dir;
};

TEST_F(AmigaFiles, TheExampleRoundTripsThroughTheButtons) {
    makeExample();
    // A copy of the 64 x 64 = 4096 cells, needed because the next New overwrites the model's
    // terrain in place.
    const std::vector<std::uint8_t> terrain(model->Terrain.Data(), model->Terrain.Data() + 4096);
    saveAs(path("example"));
    EXPECT_EQ(prompter.Filters.value(0), QStringLiteral("*.ini|*.ini"));
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(FileBytes(path("example.ini")), FileBytes(ExampleFile));

    // Something else entirely, then the file again.
    newScenario(QStringLiteral("99"));
    // The unit, the time-out and the Fremen values all differ from the example, so anything that
    // survives the load below shows up.
    model->Units.Append({2, 2, 10, 10, 0, 0});
    model->Basic.TimeOut = 500;
    model->Houses[4] = {0, 7, 7, 7};
    load(ExampleFile);
    EXPECT_EQ(prompter.OpenTitles, QStringList{QStringLiteral("Load AMIGA Scenario")});
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(model->Seed, 4711);
    // The file holds the seed but no terrain, so equal cells mean the load generated the terrain
    // again from 4711.
    EXPECT_EQ(std::vector<std::uint8_t>(model->Terrain.Data(), model->Terrain.Data() + 4096),
              terrain);
    EXPECT_EQ(model->Basic.TimeOut, 0);
    EXPECT_EQ(model->Units.Count(), 1);
    EXPECT_EQ(model->Units[0].Position, 1300);
    // The format has no Fremen record: a load starts from the start-up
    // values, never from the scenario before.
    EXPECT_EQ(model->Houses[4].Credits, 1000);
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_TRUE(find<QPushButton>("SaveAMIGA")->isEnabled());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());

    // Nothing the file did not hold comes along, so nothing is lost: no question.
    saveAs(path("again.ini"));
    EXPECT_TRUE(prompter.Confirmations.empty());
    EXPECT_EQ(FileBytes(path("again.ini")), FileBytes(ExampleFile));
    // After a load the dialog offers the loaded file.
    EXPECT_EQ(prompter.SaveOffered.value(1), ExampleFile);
}

TEST_F(AmigaFiles, OnlyTheFourStoredHousesCountAsHumans) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 6> brains;  // HouseSettingsIndex order
        bool saved;
    };
    const Case cases[] = {
        {"Fremen alone", {0, 0, 0, 0, 1, 0}, false},
        {"Mercenary alone", {0, 0, 0, 0, 0, 1}, false},
        {"two humans", {1, 0, 1, 0, 0, 0}, false},
        {"Harkonnen and Fremen", {1, 0, 0, 0, 1, 0}, true},
        {"Sardaukar", {0, 0, 0, 1, 0, 0}, true},
    };
    // One scenario serves the whole table; each case only changes the brains, and so has to clear
    // the records and the file that the case before it left.
    newScenario(QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Messages.clear();
        prompter.SaveOffered.clear();
        QFile::remove(path("h.ini"));
        for (int h = 0; h < HouseCount; ++h)
            model->Houses[h].Brain = c.brains[h];
        // A Human Fremen does not come back from an Amiga file: that loss is accepted.
        prompter.Answers = {true};
        saveAs(path("h.ini"));
        EXPECT_EQ(QFile::exists(path("h.ini")), c.saved);
        if (c.saved) {
            EXPECT_TRUE(prompter.Messages.empty());
        } else {
            // The refusal comes before the dialog, so the name queued by saveAs was not taken. It
            // is dropped here so that it does not pile up for the next case.
            prompter.SaveNames.clear();
            EXPECT_TRUE(prompter.SaveOffered.empty());  // no dialog was shown
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_EQ(prompter.Messages[0].Text, HumanCheck);
            EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
        }
    }
}

TEST_F(AmigaFiles, NamesGetIniAndExistingFilesAreOnlyReplacedOnOk) {
    makeExample();
    saveAs(path("plain"));
    // The extension is compared with its case: "shout.INI" does not count as ending in ".ini" and
    // becomes "shout.INI.ini".
    saveAs(path("shout.INI"));
    EXPECT_TRUE(QFile::exists(path("plain.ini")));
    EXPECT_TRUE(QFile::exists(path("shout.INI.ini")));
    EXPECT_TRUE(prompter.Confirmations.empty());

    WriteBytes(path("old.ini"), "old");
    prompter.Answers = {false};
    saveAs(path("old.ini"));
    // One confirmation in total: the two saves to new names above asked nothing, so this one
    // belongs to old.ini.
    ASSERT_EQ(prompter.Confirmations.size(), 1u);
    EXPECT_EQ(prompter.Confirmations[0].Text,
              QStringLiteral("File already exists. Overwrite?\n\n\"%1\"").arg(path("old.ini")));
    EXPECT_EQ(FileBytes(path("old.ini")), QByteArray("old"));

    prompter.Answers = {true};
    // Given without its extension, the name still ends at old.ini, and the answer OK lets the
    // example replace the three bytes there.
    saveAs(path("old"));
    EXPECT_EQ(FileBytes(path("old.ini")), FileBytes(ExampleFile));

    // A save that cannot be made says where and why and leaves no file.
    WriteBytes(path("notafolder"), "x");
    // "notafolder" is an ordinary file, so nothing can be created beneath it and the write has to
    // fail.
    saveAs(path("notafolder/new.ini"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_TRUE(prompter.Messages[0].Text.contains(QStringLiteral("notafolder")))
        << prompter.Messages[0].Text.toStdString();
}

TEST_F(AmigaFiles, NumbersWithoutANameRefuseTheSaveAndSayWhich) {
    makeExample();
    // Team kinds run from 0 to 5, so 6 is the first number without a name. The message counts
    // teams from 1, which makes index 0 "team 1".
    model->Teams[0].Kind = 6;
    saveAs(path("kind.ini"));
    EXPECT_FALSE(QFile::exists(path("kind.ini")));
    prompter.SaveNames.clear();
    EXPECT_TRUE(prompter.SaveOffered.empty());
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text,
              QStringLiteral("Cannot save in AMIGA format: the kind of team 1 is 6, which is not "
                             "in the list of team kinds."));
}

// Files that must leave the editor exactly as it was.
TEST_F(AmigaFiles, RefusedAndDamagedFilesChangeNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // the one message shown, with %1 for the file's path
    };
    // The first two files fail the test for the end marker. The third passes it, since its last
    // word is FFFF, but the 0146 record at byte 4 takes that word as a count of 65535 cells, far
    // more than the file holds.
    const Case cases[] = {
        {"a PC scenario", "; Scenario 1 control for house Harkonnen.\r\n\r\n[BASIC]\r\n",
         "\"%1\" is not an Amiga scenario file: it does not end in the end marker FF FF."},
        {"an empty file", "",
         "\"%1\" is not an Amiga scenario file: it is too short to hold even the end marker FF "
         "FF."},
        {"the end marker read as a count", Words({0x0003, 9, 0x0146, 0xFFFF}),
         "This AMIGA scenario file is damaged: its record at byte 4 runs past the end of the "
         "file. Nothing was loaded."},
    };
    // The round without a scenario must come first, because makeExample is not undone afterwards.
    for (const bool open : {false, true}) {
        if (open)
            makeExample();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (open ? ", scenario open" : ", no scenario"));
            prompter.Messages.clear();
            WriteBytes(path("in.ini"), c.bytes);
            // The writer's output serves as a fingerprint of everything the format carries, so one
            // comparison after the load covers all the lists and settings.
            const std::string before = WriteAmigaScenario(*model);
            const std::int16_t seed = model->Seed;
            load(path("in.ini"));
            EXPECT_EQ(WriteAmigaScenario(*model), before);
            EXPECT_EQ(model->Seed, seed);
            EXPECT_EQ(model->ScenarioOpen, open ? 1 : 0);
            EXPECT_EQ(find<QPushButton>("SaveAMIGA")->isEnabled(), open);
            EXPECT_TRUE(find<QPushButton>("LoadAMIGA")->isEnabled());
            if (c.message) {
                ASSERT_EQ(prompter.Messages.size(), 1u);
                EXPECT_EQ(prompter.Messages[0].Text,
                          QString::fromLatin1(c.message).arg(path("in.ini")));
            } else {
                EXPECT_TRUE(prompter.Messages.empty());
            }
        }
    }
}

TEST_F(AmigaFiles, LeftOutTeamsAreReportedAfterTheLoad) {
    // The seed record fills bytes 0 to 3, so the first team starts at byte 4, the position the
    // report names. Its letter Q fits no behaviour; the second team, with N and F, is kept.
    WriteBytes(path("teams.ini"),
               Words({0x0153, 4711, 0x0701, 1, 'Q', 'F', 1, 1, 0x0702, 1, 'N', 'F', 1, 1, 0xFFFF}));
    load(path("teams.ini"));
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_EQ(model->Teams.Count(), 1);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text,
              QStringLiteral("The scenario was loaded, but 1 record was left out:\n\n"
                             "Record at byte 4: team (tag 0701)\n"
                             "    its behaviour letter \"Q\" starts no team behaviour name\n\n"
                             "The Problems window (F8) lists every record."));
}

// Words outside every list are kept as they are; drawing and saving cope.
TEST_F(AmigaFiles, OutOfListValuesLoadDrawAndSave) {
    // Each record type gets at least one word outside its list or the map, whose last cell is
    // 4095: owner 9, type 40, cells 5000 and 65535. The second unit has type 40 too, but lies on
    // cell 4095 for house 0, so that it can be drawn and pointed at.
    const std::string bytes =
        Words({0x0153, 4711, 0x0242, 'H', 0x0005, 9000, 0x0006, 65535, 0x0004, 7}) +
        Words({0x0800, 9, 40, 256, 5000, 64, 99, 0x0801, 0, 40, 256, 4095, 64, 3}) +
        Words({0x0949, 0, 1, 40, 256, 100, 0x0949, 1, 9, 8, 256, 5000}) +
        Words({0x0947, 4095, 0, 1, 0x0947, 60000, 3, 40, 0x0146, 2, 4095, 65535}) +
        Words({0x0142, 1, 5000, 0x06FF, 1, 0x0701, 9, 'N', 'F', 0, 0}) +
        Words({0x0A01, 9, 40, 9, 0x0101, 0xFFFF});
    WriteBytes(path("odd.ini"), bytes);
    load(path("odd.ini"));
    ASSERT_EQ(model->ScenarioOpen, 1);
    ASSERT_EQ(model->Units.Count(), 2);
    EXPECT_EQ(model->Units[0].Owner, 9);
    EXPECT_EQ(model->Units[0].Type, 40);
    EXPECT_EQ(model->Units[0].Position, 5000);
    EXPECT_EQ(model->Structures[0].Type, 40);

    // Units and buildings are switched on for every house, otherwise a hidden layer could keep the
    // odd values from being drawn at all.
    for (int h = 0; h < HouseCount; ++h)
        model->UnitLayer[h] = model->BuildingLayer[h] = 1;
    cp().RedrawMap();
    // The unit of type 40 at the last cell is drawn in its house's colour.
    MapWidget* map = find<MapWidget>("Map");
    const QImage& image = map->Image();
    // Cell 4095 is column 63, row 63. At 7 pixels a cell it starts at 441, and adding 3 gives its
    // middle pixel, 444.
    EXPECT_EQ(image.pixel(7 * 63 + 3, 7 * 63 + 3), HouseColour[0].Argb());

    // The hint and the chooser name what lies on that cell, type 40 included.
    cp().activateWindow();
    QTest::mouseMove(map, QPoint(7 * 63 + 3, 7 * 63 + 3));
    // The timer's handler is called directly, so the test does not depend on how long the hint
    // takes to appear.
    cp().Tools().HintTimerTimer();
    const QLabel* hint = find<QLabel>("HintWindow");
    EXPECT_TRUE(hint->text().contains(QStringLiteral("40"))) << hint->text().toStdString();
    cp().Tools().ChooserRelease(Qt::LeftButton);
    // The chooser's window is put away and the main window enabled by hand, because the clicks
    // that follow insist on an enabled button.
    windows->fSELECT->hide();
    cp().setEnabled(true);

    saveAs(path("odd-again.ini"));
    EXPECT_TRUE(prompter.Messages.empty());
    // The saved file is compared with the writer's output and not with the input, whose records
    // stand in another order.
    EXPECT_EQ(FileBytes(path("odd-again.ini")).toStdString(), WriteAmigaScenario(*model));

    // The PC format writes names, so it refuses the values that have none and says which.
    const qsizetype dialogs = prompter.SaveOffered.size();
    click(find<QPushButton>("SavePC"));
    EXPECT_EQ(prompter.SaveOffered.size(), dialogs);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_TRUE(prompter.Messages[0].Text.startsWith(QStringLiteral("Cannot save in PC format:")))
        << prompter.Messages[0].Text.toStdString();

    auto back = ScenarioModel::Create();
    ASSERT_EQ(ReadAmigaScenario(FileBytes(path("odd-again.ini")).toStdString(), *back).Result,
              LoadReport::Outcome::Read);
    EXPECT_EQ(back->Units[0].Position, 5000);
    EXPECT_EQ(back->Reinforcements[0].Location, 9);
}

class AmigaFilesFakeGenerator : public AmigaFiles {
protected:
    AmigaFilesFakeGenerator() : AmigaFiles(QStringLiteral(FAKEGEN_PATH)) {}
};

// The stand-in generator leaves no terrain for the seed 4.
TEST_F(AmigaFilesFakeGenerator, AGeneratorFailureChangesNothing) {
    newScenario(QStringLiteral("1"));
    model->Units.Append({0, 2, 256, 70, 64, 3});
    const std::string before = WriteAmigaScenario(*model);
    // Besides the failing seed 4 the file sets a time-out of 77, so a load that was only partly
    // undone would show in the comparison below.
    WriteBytes(path("seed4.ini"), Words({0x0153, 4, 0x0003, 77, 0xFFFF}));
    load(path("seed4.ini"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_TRUE(prompter.Messages[0].Text.startsWith(
        QStringLiteral("The terrain generator left no terrain file")))
        << prompter.Messages[0].Text.toStdString();
    EXPECT_EQ(WriteAmigaScenario(*model), before);
    EXPECT_EQ(model->Seed, 1);
    EXPECT_EQ(model->Terrain.At(1), 1);
    EXPECT_TRUE(find<QPushButton>("SaveAMIGA")->isEnabled());
}

}  // namespace
}  // namespace zarnith::test

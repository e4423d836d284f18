/*
 * Drives the editor's PC load and save buttons through the window fixture and checks the files,
 * the model and the prompts that result. A test queues a file name and an answer in the prompter,
 * clicks a button, then reads the messages and questions the prompter recorded; the queueing has
 * to come before the click. The fixture's state() packs the scenario into one byte string, so a
 * restored or untouched scenario is proved by a single comparison. The last test runs the PC
 * scenarios among the fixture files through load and save and expects their bytes back.
 */
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "dialogs/uINIT.h"
#include "formats/FileFormat.h"
#include "formats/PcScenario.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// The size is passed along with the pointer, so a zero byte inside the text does not cut the copy
// short.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class PcFiles : public EditorFixture {
protected:
    // The generator program is a parameter so that a derived fixture can run the same helpers with
    // another one.
    explicit PcFiles(const QString& generator = QStringLiteral(SEEDGEN_PATH))
        : EditorFixture(generator) {}

    // The name is joined to the temporary folder without a check that the file exists, so it
    // serves for files still to be written as well as for missing ones.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A scenario with something in every list, as a user would have built it.
    void buildScenario(const QString& seed) {
        // The brains stay as newScenario sets them. A PC save wants exactly one human house, and
        // the tests that save after this rely on finding one.
        newScenario(seed);
        model->Blooms.Append({300});
        model->SpiceFields.Append({1000});
        // Unit fields run owner, type, health, position, bearing, behaviour, the order of the
        // parts in an ID line of the file.
        model->Units.Append({1, 1, 256, 1300, 64, 3});
        model->Units.Append({4, 14, 128, 1301, 96, 11});
        // Here the position comes first, then owner and type, because the file puts the position
        // in the key: 1234 becomes GEN1234.
        model->GenericStructures.Append({1234, 0, 14});
        model->Structures.Append({0, 8, 256, 1170});
        model->Choam.Append({13, -2});
        model->Teams.Append({1, 0, 1, 2, 5});
        model->Reinforcements.Append({2, 15, 6, 12, 1});
        model->Basic.TimeOut = 300;
        model->Houses[2].Credits = 4500;
        // The scenario number lives in the window and not in the model, which is why the writer
        // takes it as a separate argument and state() adds it by itself.
        windows->fINIT->SetScenarioNumber(QStringLiteral("7"));
    }

    // Everything a load may change, in a form that compares whole.
    QByteArray state() const {
        // The number is left empty in the written text, as it is appended below from the window.
        // The terrain goes in as raw bytes because the text carries the map only as a seed.
        QByteArray all = Bytes(WritePcScenario(*model, "")) +
                         QByteArray(reinterpret_cast<const char*>(model->Terrain.Data()),
                                    static_cast<qsizetype>(model->Terrain.Size()));
        all += windows->fINIT->ScenarioNumber().toLatin1();
        // Turns the flag into one digit, so an open scenario adds '1' and states that differ only
        // in this flag compare unequal.
        all += char('0' + model->ScenarioOpen);
        return all;
    }

    // The answer is queued even where no question is expected. A test that saves repeatedly with
    // different answers has to clear Answers in between, or an unused one could serve a later
    // question.
    void save(const QString& name, bool overwrite = true) {
        prompter.SaveNames.push_back(name);
        prompter.Answers.push_back(overwrite);
        click(find<QPushButton>("SavePC"));
    }

    // An empty name stands for a cancelled dialog.
    void load(const QString& name) {
        prompter.OpenNames.push_back(name);
        click(find<QPushButton>("LoadPC"));
    }

    // The folder is made anew for each test and removed with it, so a test may count the files in
    // it.
    QTemporaryDir dir;
};

// Covers both ways to miss the rule, no human and two humans. Neither may get as far as the file
// dialog, so at the end no name has been offered.
TEST_F(PcFiles, SaveRefusesUnlessExactlyOneHouseIsHuman) {
    newScenario(QStringLiteral("4711"));
    const std::pair<int, int> humans[] = {{-1, -1}, {0, 4}};  // none; Harkonnen and Fremen
    for (const auto& [first, second] : humans) {
        // Without this reset the first round would keep the human house of the new scenario and
        // the save would go ahead.
        for (HouseSettings& house : model->Houses)
            house.Brain = 0;
        // The pair -1, -1 means no human and must not be used as an index; testing the first value
        // is enough, since the two are negative together.
        if (first >= 0) {
            model->Houses[first].Brain = 1;
            model->Houses[second].Brain = 1;
        }
        prompter.Messages.clear();
        click(find<QPushButton>("SavePC"));
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Text,
                  QStringLiteral("Number of human players is not 1! Check Houses panel."));
        EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
    }
    EXPECT_TRUE(prompter.SaveOffered.isEmpty());
}

TEST_F(PcFiles, SaveRefusesAValueThatHasNoName) {
    newScenario(QStringLiteral("4711"));
    model->Units.Append({0, 0, 256, 5, 0, 3});
    // The unit before this one is valid, which shows that the message counts from 1: the entry at
    // index 1 is called unit 2.
    model->Units.Append({9, 0, 256, 6, 0, 3});
    click(find<QPushButton>("SavePC"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text,
              QStringLiteral("Cannot save in PC format: the owner of unit 2 is 9, which is not in "
                             "the list of houses."));
    EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.SaveOffered.isEmpty());
}

TEST_F(PcFiles, SaveDialogNameRuleAndOverwriteQuestion) {
    buildScenario(QStringLiteral("4711"));
    // The "7" matches the number buildScenario puts in the window. The bytes are taken once before
    // the saves, so a save that altered the model would fail a later case.
    const QByteArray expected = Bytes(WritePcScenario(*model, "7"));
    WriteBytes(path("old.ini"), "old");
    struct Case {
        const char* chosen;   // "" cancels the dialog
        bool overwrite;       // the answer if asked
        const char* written;  // the file that must hold the scenario, if any
        bool asked;
    };
    // The extension is matched by exact case: "plain" gains .ini, "kept.ini" stays, and
    // "upper.INI" becomes "upper.INI.ini". It is added before the check for an existing file, so
    // "old" asks about old.ini. The declined case has to come before the accepted one, which
    // replaces the old content.
    const Case cases[] = {
        {"", true, nullptr, false},
        {"plain", true, "plain.ini", false},
        {"kept.ini", true, "kept.ini", false},
        {"upper.INI", true, "upper.INI.ini", false},
        {"old.ini", false, nullptr, true},
        {"old", true, "old.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        prompter.Confirmations.clear();
        // The first character of "" is zero, so that case passes a null string and cancels the
        // dialog.
        save(*c.chosen ? path(c.chosen) : QString(), c.overwrite);
        prompter.Answers.clear();
        EXPECT_EQ(prompter.Filters.last(), QStringLiteral("*.ini|*.ini"));
        if (c.asked) {
            ASSERT_EQ(prompter.Confirmations.size(), 1u);
            // In the declined case nothing is written, so the name expected in the question comes
            // from the chosen one, which already has its extension.
            EXPECT_EQ(prompter.Confirmations[0].Text,
                      QStringLiteral("File already exists. Overwrite?\n\n\"%1\"")
                          .arg(path(c.written ? c.written : c.chosen)));
        } else {
            EXPECT_TRUE(prompter.Confirmations.empty());
        }
        if (c.written) {
            EXPECT_EQ(FileBytes(path(c.written)), expected);
        }
        if (c.asked && !c.overwrite) {
            EXPECT_EQ(FileBytes(path(c.chosen)), QByteArray("old"));
        }
    }
    // The declined overwrite left the old file alone until it was accepted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(prompter.Messages.empty());
    // The dialog offers the last name, with its extension.
    EXPECT_EQ(prompter.SaveOffered.last(), path("old.ini"));
}

// Each save dialog names the format it writes, and offers the loaded file's
// name as it was written, with that format's usual extension.
TEST_F(PcFiles, SaveDialogsNameTheirFormatAndOfferTheLoadedNameWithItsExtension) {
    buildScenario(QStringLiteral("4711"));
    const struct {
        const char* loaded;
        const char* offered;
    } names[] = {{"SCENA001.INI", "SCENA001.ini"},
                 {"Mission.Ini", "Mission.ini"},
                 {"kept.ini", "kept.ini"},
                 {"scena002", "scena002.ini"}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.loaded);
        // The file has to exist under the exact spelling in the table, as the offered name is
        // derived from the name that was loaded.
        WriteBytes(path(name.loaded), WritePcScenario(*model, "1"));
        load(path(name.loaded));
        ASSERT_TRUE(prompter.Messages.empty());
        const QString offered = path(name.offered);
        // No name is queued for these clicks, so both dialogs are cancelled, yet their titles and
        // offered names are recorded. The first cancelled save must not disturb the name offered
        // by the second.
        for (const auto& [button, title] : {std::pair{"SavePC", "Save PC scenario"},
                                            std::pair{"SaveAMIGA", "Save Amiga scenario"}}) {
            click(find<QPushButton>(button));  // cancelled
            EXPECT_EQ(prompter.SaveTitles.last(), QString::fromLatin1(title));
            EXPECT_EQ(prompter.SaveOffered.last(), offered);
        }
        // Taken as offered, the name is kept as it stands.
        save(offered, true);
        prompter.Answers.clear();
        EXPECT_TRUE(QFileInfo::exists(offered));
        // A file such as SCENA001.ini.ini would mean that the extension was added a second time.
        EXPECT_FALSE(QFileInfo::exists(offered + QStringLiteral(".ini")));
    }
}

// The question before a file is replaced names it, says when the file there
// is a scenario of the other format, and leaves it alone unless answered OK.
TEST_F(PcFiles, TheOverwriteQuestionNamesTheFileAndAFileOfTheOtherFormat) {
    buildScenario(QStringLiteral("4711"));
    const QByteArray pc = Bytes(WritePcScenario(*model, "7"));
    const QByteArray amiga = FileBytes(QStringLiteral(FIXTURES_DIR "/amiga_example.ini"));
    const QString amigaThere = QStringLiteral(
        "\n\nThe file there is an Amiga scenario file; it would be replaced by a PC scenario "
        "file.");
    const QString pcThere = QStringLiteral(
        "\n\nThe file there is a PC scenario file; it would be replaced by an Amiga scenario "
        "file.");
    // "there" is the content in place before the click, and the button decides the format to be
    // written. The note is expected just where the two formats differ; "notes\n" belongs to
    // neither, so it gets the plain question.
    const struct {
        const char* name;
        QByteArray there;
        const char* button;
        QString note;
    } cases[] = {
        {"PC over PC", pc, "SavePC", QString()},
        {"PC over Amiga", amiga, "SavePC", amigaThere},
        {"Amiga over PC", pc, "SaveAMIGA", pcThere},
        {"Amiga over Amiga", amiga, "SaveAMIGA", QString()},
        {"PC over no scenario", QByteArray("notes\n"), "SavePC", QString()},
        {"Amiga over no scenario", QByteArray("notes\n"), "SaveAMIGA", QString()},
    };
    const QString target = path("target.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh in each round, so that a file wrongly replaced in one case cannot spoil
        // the next.
        WriteBytes(target, c.there.toStdString());
        prompter.Confirmations.clear();
        prompter.SaveNames.push_back(target);
        prompter.Answers.push_back(false);
        click(find<QPushButton>(c.button));
        ASSERT_EQ(prompter.Confirmations.size(), 1u);
        EXPECT_EQ(prompter.Confirmations[0].Text,
                  QStringLiteral("File already exists. Overwrite?\n\n\"%1\"").arg(target) + c.note);
        EXPECT_EQ(prompter.Confirmations[0].Caption, QStringLiteral("Zarnith Editor"));
        EXPECT_TRUE(prompter.Confirmations[0].CancelIsDefault);
        EXPECT_EQ(FileBytes(target), c.there);
    }
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(PcFiles, LoadRestoresTheScenarioTheMapAndTheNumber) {
    buildScenario(QStringLiteral("4711"));
    // buildScenario appends straight to the model, so the map is redrawn before its picture is
    // taken for the comparison.
    cp().RedrawMap();
    // copy() makes a deep copy, which later drawing in the widget cannot change.
    const QImage savedMap = find<MapWidget>("Map")->Image().copy();
    const QByteArray saved = state();
    save(path("mission.ini"));
    const QByteArray file = FileBytes(path("mission.ini"));

    // Another scenario is open when the file comes back.
    newScenario(QStringLiteral("99"));
    windows->fINIT->SetScenarioNumber(QStringLiteral("3"));
    // Guards the test itself: if the second scenario had the same state, the equality after the
    // load would prove nothing.
    ASSERT_NE(state(), saved);
    load(path("mission.ini"));
    EXPECT_EQ(prompter.OpenTitles.last(), QStringLiteral("Load PC Scenario"));
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(state(), saved);
    EXPECT_EQ(find<MapWidget>("Map")->Image(), savedMap);
    EXPECT_TRUE(find<QPushButton>("SavePC")->isEnabled());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());

    // And saves again to the same bytes.
    save(path("again.ini"));
    EXPECT_EQ(FileBytes(path("again.ini")), file);
}

TEST_F(PcFiles, LoadIntoAFreshEditorOpensTheScenario) {
    // A minimal file: the number comes from the comment line and the seed from its key, with no
    // houses or lists given.
    WriteBytes(path("seed.ini"), "; Scenario 5 control for house Ordos.\n[MAP]\nSeed=4711\n");
    load(path("seed.ini"));
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_EQ(model->Seed, 4711);
    EXPECT_EQ(windows->fINIT->ScenarioNumber(), QStringLiteral("5"));
    EXPECT_TRUE(find<QListWidget>("UBox")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("NewS")->isEnabled());
}

TEST_F(PcFiles, LoadReportsSkippedLinesOnceAfterward) {
    buildScenario(QStringLiteral("4711"));
    load(QStringLiteral(FIXTURES_DIR "/pc-handwritten.ini"));
    EXPECT_EQ(model->Seed, -12345);
    EXPECT_EQ(model->Units.Count(), 2);
    // Ten skipped lines give one message, not ten.
    ASSERT_EQ(prompter.Messages.size(), 1u);
    const QString& text = prompter.Messages[0].Text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("The scenario was loaded, but 10 lines were left out:")))
        << text.toStdString();
    // The message quotes five of the ten lines and counts the others, hence "and 5 more".
    EXPECT_TRUE(text.contains(QStringLiteral("Line 33: quota=7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("and 5 more"))) << text.toStdString();
    // The rest are not lost to the user: the report says where they are.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nThe Problems window (F8) lists every line.")))
        << text.toStdString();
}

TEST_F(PcFiles, AFailedOrCancelledLoadChangesNothing) {
    const MapWidget* mapView = find<MapWidget>("Map");
    const QPushButton* savePC = find<QPushButton>("SavePC");
    // The order matters: the fixture starts with no scenario open, and the second round opens one
    // that stays open.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open)
            buildScenario(QStringLiteral("4711"));
        const QByteArray before = state();
        const QImage map = mapView->Image().copy();
        const bool editing = savePC->isEnabled();

        prompter.Messages.clear();
        prompter.LeaveOutQuestions.clear();
        // The reader could leave the line out: the refusal is a question,
        // whose default answer refuses.
        load(QStringLiteral(FIXTURES_DIR "/pc-bad-number.ini"));
        ASSERT_EQ(prompter.LeaveOutQuestions.size(), 1u);
        EXPECT_TRUE(prompter.LeaveOutQuestions[0].Text.startsWith(
            QStringLiteral("'12A' is not a valid integer value\n\n")));
        EXPECT_TRUE(prompter.Messages.empty());
        // A missing file has no line that could be left out, so it ends in a plain message and not
        // in a question.
        load(path("missing.ini"));
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_TRUE(prompter.Messages[0].Text.contains(path("missing.ini")));
        load(QString());  // cancelled
        // Both counts stay at one, so cancelling adds neither a message nor a question.
        EXPECT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.LeaveOutQuestions.size(), 1u);

        EXPECT_EQ(state(), before);
        EXPECT_EQ(mapView->Image(), map);
        EXPECT_EQ(savePC->isEnabled(), editing);
        EXPECT_EQ(find<QTimer>("HintTimer")->isActive(), editing);
        EXPECT_TRUE(find<QPushButton>("LoadPC")->isEnabled());
    }
}

class PcFilesFakeGenerator : public PcFiles {
protected:
    PcFilesFakeGenerator() : PcFiles(QStringLiteral(FAKEGEN_PATH)) {}
};

TEST_F(PcFilesFakeGenerator, ALoadWhoseTerrainFailsChangesNothing) {
    buildScenario(QStringLiteral("1"));
    const QByteArray before = state();
    // The stand-in generator leaves no terrain for the seed 4.
    WriteBytes(path("nomap.ini"), "Seed=4\n[UNITS]\nID001=Ordos,Quad,256,12,64,Guard\n");
    // The text itself reads without trouble and the failure comes from the terrain, so the unit
    // just read must not turn up in the open scenario.
    load(path("nomap.ini"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(find<QPushButton>("SavePC")->isEnabled());
}

TEST_F(PcFiles, AFailedSaveSaysWhereAndWhyAndKeepsWhatWasThere) {
    buildScenario(QStringLiteral("4711"));
    WriteBytes(path("plainfile"), "not a folder");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    // The first target uses a plain file as if it were a folder, the second is a name already
    // taken by a folder.
    const QString cases[] = {path("plainfile") + QStringLiteral("/mission.ini"),
                             path("folder.ini")};
    for (const QString& target : cases) {
        SCOPED_TRACE(target.toStdString());
        prompter.Messages.clear();
        save(target);
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
        EXPECT_TRUE(prompter.Messages[0].Text.contains(QDir::toNativeSeparators(target)))
            << prompter.Messages[0].Text.toStdString();
    }
    EXPECT_EQ(FileBytes(path("plainfile")), QByteArray("not a folder"));
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
}

TEST_F(PcFiles, AFailedSaveIntoAReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not stop the superuser";
    buildScenario(QStringLiteral("4711"));
    const QString folder = path("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString target = folder + QStringLiteral("/mission.ini");
    WriteBytes(target, "the old scenario");
    // Read and execute still let the folder be listed and entered; without write permission no
    // file can be created in it or renamed into it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    save(target);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // the temporary folder could then not be cleared away.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_TRUE(prompter.Messages[0].Text.contains(QDir::toNativeSeparators(target)));
    EXPECT_EQ(FileBytes(target), QByteArray("the old scenario"));
}

}  // namespace
}  // namespace zarnith::test

namespace zarnith::test {
namespace {

// The PC files among the fixtures that the editor opens and may save.
QStringList PcFixtures() {
    QStringList files;
    QDirIterator it(QStringLiteral(FIXTURES_DIR), {QStringLiteral("*.ini")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QByteArray bytes = FileBytes(file);
        const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // A new model for each file, so nothing read from one can affect whether the next is
        // accepted.
        const auto read = ScenarioModel::Create();
        // The order counts: CheckSave looks at the model that ReadPcScenario has just filled, and
        // the read is tried only on text recognised as a PC scenario. The null pointer says that
        // the scenario number is not wanted.
        if (RecogniseFormat(text).Id() == ScenarioFormat::Pc &&
            !FormatOf(ScenarioFormat::Pc).NotAScenario(text) &&
            ReadPcScenario(text, *read, nullptr).Ok() &&
            FormatOf(ScenarioFormat::Pc).CheckSave(*read))
            files.push_back(file);
    }
    // The directory iterator promises no order. Each file is loaded over the one before it, so
    // sorting keeps a failure repeatable.
    files.sort();
    return files;
}

// What the editor saves of a file it loaded and nobody edited is the file,
// byte for byte, whatever was loaded before it.
TEST_F(PcFiles, AnUneditedSaveWritesTheLoadedBytes) {
    const QStringList files = PcFixtures();
    // Keeps the loop from passing on an empty or nearly empty list, as when the folder is not
    // found or the filter rejects too much.
    ASSERT_GT(files.size(), 30);
    buildScenario(QStringLiteral("4711"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        prompter.Messages.clear();
        load(file);
        ASSERT_TRUE(model->ScenarioOpen);
        // A load must not count as an edit, since the promise of identical bytes is for a document
        // nobody has changed.
        ASSERT_FALSE(windows->Document->Modified());
        const QString copy = path("copy.ini");
        // With the last copy gone no overwrite question comes up, and a save that wrote nothing
        // cannot pass by means of an earlier round's file.
        QFile::remove(copy);
        save(copy);
        EXPECT_EQ(FileBytes(copy), FileBytes(file));
    }
}

}  // namespace
}  // namespace zarnith::test

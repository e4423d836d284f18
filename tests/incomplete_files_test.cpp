/*
 * Drives the real editor window through loading and saving scenario files it cannot read, or can
 * read only in part, and checks what the user is told and what stays unchanged. A scripted
 * prompter stands in for the dialogs: a test queues file names and answers before it clicks, then
 * looks at the messages and questions the prompter recorded. Files are written to a temporary
 * folder and reach the editor by a direct open call, the Load buttons or a drop. Model, window
 * title, unsaved state and bytes on disk are then compared with what they were. Most checks depend
 * on order, since one editor runs through a whole test and keeps its scenario from one step to the
 * next.
 */
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <optional>

#include "formats/FileFormat.h"
#include "formats/PcScenario.h"
#include "model/StartUpModel.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// The fixed tail of the window title; a loaded file's name and a dash go in front of it.
const QString Caption = QStringLiteral("Korvane - Ostrevar - https://zarnith-editor.example.org");
// Row of the unit list that placeTank() clicks; a PC save writes the unit placed from it as
// "Tank".
constexpr int Tank = 9;

// Adds a scratch folder and a way to place one unit by mouse to the shared editor fixture.
// GoogleTest builds a new fixture object for each test, so no file carries over from one test to
// another.
class Files : public EditorFixture {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString title() const { return windows->CP->windowHandle()->title(); }

    // Places a unit the way a user does, which also makes the scenario count as changed. A map
    // cell is 7 pixels wide and high and the 3 hits its middle: CellIndex(10, 10) is cell 650, and
    // the mouse goes to (73, 73).
    void placeTank(int cell) {
        QCheckBox* anywhere = find<QCheckBox>("CheckBox1");
        // A click toggles the box, so it is clicked only when unchecked; a second call would
        // otherwise switch free placement off again.
        if (!anywhere->isChecked())
            clickBox(anywhere);
        clickRow(find<QListWidget>("UBox"), Tank);
        // The move has to come before the click, because the click takes its point from the map
        // tools' own mouse position and not from the cell.
        QTest::mouseMove(find<MapWidget>("Map"),
                         QPoint(7 * CellColumn(cell) + 3, 7 * CellRow(cell) + 3));
        QTest::mouseClick(find<MapWidget>("Map"), Qt::LeftButton, {},
                          cp().Tools().MapMousePosition());
        // The map ends at x 448 and the lists begin at x 456, so this click falls on the window
        // between them and places nothing more.
        QTest::mouseClick(&cp(), Qt::LeftButton, {}, QPoint(451, 300));
    }

    // Removes the folder and its files when the fixture is destroyed.
    QTemporaryDir dir;
};

// --- What is no scenario ---------------------------------------------------

enum class Way { CommandLine, LoadPc, LoadAmiga, Drop };

// Runs three inputs by four ways in two editor states, 24 attempts in all. Each must give exactly
// one message with the reason that fits the format asked for, and change nothing else.
TEST_F(Files, WhatIsNoScenarioIsNamedAndTheEditorKeepsWhatItHad) {
    // The PC reader's reason for text without a section it knows; the passwd input is plain text
    // and so gets this far, while the picture is refused for its NUL byte.
    const QString sections = QStringLiteral(
        "it has none of the sections [BASIC], [MAP], [CHOAM], [TEAMS], [UNITS], "
        "[STRUCTURES], [REINFORCEMENTS], or a house's section such as [HARKONNEN]");
    struct Input {
        const char* name;
        QByteArray bytes;
        QString asPc;     // why it is no PC file
        QString asAmiga;  // why it is no Amiga file
    };
    // The picture needs its length of 16 spelled out, since a QByteArray made from a plain C
    // string would end at the first NUL. The bytes before that NUL fill offsets 0 to 7, which is
    // why the message names offset 8.
    const Input inputs[] = {
        {"passwd", QByteArray("root:x:0:0:root:/root:/bin/bash\n"), sections,
         QStringLiteral("it does not end in the end marker FF FF")},
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         QStringLiteral("it holds a NUL byte (at offset 8), which no text file does"),
         QStringLiteral("it does not end in the end marker FF FF")},
        {"empty.ini", QByteArray(), QStringLiteral("it is empty"),
         QStringLiteral("it is too short to hold even the end marker FF FF")},
    };
    const std::pair<Way, const char*> ways[] = {{Way::CommandLine, "command line"},
                                                {Way::LoadPc, "PC Load"},
                                                {Way::LoadAmiga, "Amiga Load"},
                                                {Way::Drop, "drop"}};
    // First into the empty editor, then over a scenario saved to a file.
    for (const bool open : {false, true}) {
        const QString scenario = path("scenario.ini");
        // The empty pass has to run first: nothing closes the scenario afterwards, so the editor
        // could not get back to the empty state.
        if (open) {
            newScenario(QStringLiteral("4711"));
            placeTank(CellIndex(10, 10));
            model->Houses[0].Brain = 1;
            // The name is queued before the click because the save asks for it while the click is
            // being handled.
            prompter.SaveNames.push_back(scenario);
            click(find<QPushButton>("SavePC"));
        }
        // Taken after the save, so in the second pass it is the title of a saved scenario, which a
        // refused load must not replace.
        const QString before = title();
        for (const Input& input : inputs) {
            const QString file = path(input.name);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(input.bytes);
            // Closing flushes the bytes to disk before the editor opens the file by its name.
            f.close();
            for (const auto& [way, wayName] : ways) {
                SCOPED_TRACE(std::string(input.name) + " by " + wayName +
                             (open ? " over a scenario" : " into the empty editor"));
                // Without this the count of one below would include the messages of earlier
                // attempts.
                prompter.Messages.clear();
                bool amiga = false;
                switch (way) {
                    case Way::CommandLine:
                        EXPECT_FALSE(cp().Files().OpenScenarioFile(file));
                        break;
                    case Way::LoadPc:
                        prompter.OpenNames.push_back(file);
                        click(find<QPushButton>("LoadPC"));
                        break;
                    case Way::LoadAmiga:
                        // Only this button reads the file as Amiga; the other three ways must give
                        // the PC reason.
                        amiga = true;
                        prompter.OpenNames.push_back(file);
                        click(find<QPushButton>("LoadAMIGA"));
                        break;
                    case Way::Drop:
                        // The drop itself is expected to be taken even for these files; the
                        // refusal shows only in the message.
                        EXPECT_TRUE(drop(file));
                        break;
                }
                // An assertion and not an expectation, because the next lines index the first
                // message.
                ASSERT_EQ(prompter.Messages.size(), 1u);
                // The three-argument form of arg() fills all places in one pass, so a percent sign
                // in the temporary path is not taken for another place.
                EXPECT_EQ(
                    prompter.Messages[0].Text,
                    QStringLiteral("\"%1\" is not %2 scenario file: %3.")
                        .arg(file, amiga ? QStringLiteral("an Amiga") : QStringLiteral("a PC"),
                             amiga ? input.asAmiga : input.asPc));
                EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Zarnith Editor"));
                EXPECT_EQ(model->ScenarioOpen, open ? 1 : 0);
                // The one unit is the tank placed before the save; a load that cleared the model
                // before it judged the file would lose it.
                EXPECT_EQ(model->Units.Count(), open ? 1 : 0);
                EXPECT_EQ(find<QPushButton>("SavePC")->isEnabled(), open);
                EXPECT_EQ(title(), before);
                // The second pass starts from a saved scenario, so a refused load must not mark it
                // as changed either.
                EXPECT_FALSE(cp().Files().HasUnsavedChanges());
            }
        }
    }
}

// --- A file whose load stops on a line it could leave out ------------------

TEST_F(Files, ALoadThatStopsOnALineItCouldLeaveOutAsksWhetherToOpenWithoutIt) {
    const QByteArray bytes = FileBytes(QStringLiteral(FIXTURES_DIR "/pc-bad-number.ini"));
    const std::string text = bytes.toStdString();
    // The file is first read into a model of its own, which yields the reader's exact error text
    // for the expected question and leaves the editor's model alone.
    auto scratch = ScenarioModel::Create();
    std::string number;
    const LoadReport refused = FormatOf(ScenarioFormat::Pc).Read(text, *scratch, number);
    // The whole test rests on this flag: it tells a load that stops on a line that can be skipped
    // from one that has to be refused.
    ASSERT_TRUE(refused.CanLeaveOut);
    const QString question =
        QString::fromStdString(refused.Error) +
        QStringLiteral(
            "\n\nThe editor can open the file with the lines it cannot read left out. The "
            "Problems window (F8) then lists them with the other lines left out, and a PC save "
            "keeps them as they are in the file.\n\nOpen the file without them?");
    const QString file = path("scena004.ini");
    WriteBytes(file, text);
    const std::pair<Way, const char*> ways[] = {
        {Way::CommandLine, "command line"}, {Way::LoadPc, "PC Load"}, {Way::Drop, "drop"}};
    // Unscripted is the default answer, Enter or Escape.
    const std::pair<std::optional<bool>, const char*> answers[] = {
        {std::nullopt, "default"}, {false, "Cancel"}, {true, "Open without them"}};
    // Each way goes through default, Cancel and then opening. The refusals of the first way
    // therefore meet an empty editor, and those of the later ways meet the scenario the previous
    // way opened; both must be kept.
    for (const auto& [way, wayName] : ways) {
        for (const auto& [answer, answerName] : answers) {
            SCOPED_TRACE(std::string(wayName) + ", " + answerName);
            const int openBefore = model->ScenarioOpen;
            const QString titleBefore = title();
            prompter.Messages.clear();
            prompter.LeaveOutQuestions.clear();
            // With no answer queued the prompter falls back on its default, which is the case
            // under test.
            if (answer)
                prompter.LeaveOutAnswers.push_back(*answer);
            switch (way) {
                case Way::CommandLine:
                    cp().Files().OpenScenarioFile(file);
                    break;
                case Way::LoadPc:
                    prompter.OpenNames.push_back(file);
                    click(find<QPushButton>("LoadPC"));
                    break;
                default:
                    EXPECT_TRUE(drop(file));
                    break;
            }
            ASSERT_EQ(prompter.LeaveOutQuestions.size(), 1u);
            EXPECT_EQ(prompter.LeaveOutQuestions[0].Text, question);
            EXPECT_EQ(prompter.LeaveOutQuestions[0].Caption, QStringLiteral("Zarnith Editor"));
            // No answer and an explicit Cancel must end alike, so both take this branch.
            if (!answer.value_or(false)) {
                // The editor keeps what it had, and the question took the
                // place of the refusal's message.
                EXPECT_EQ(model->ScenarioOpen, openBefore);
                EXPECT_EQ(title(), titleBefore);
                EXPECT_TRUE(prompter.Messages.empty());
                continue;
            }
            EXPECT_EQ(model->ScenarioOpen, 1);
            EXPECT_TRUE(find<QPushButton>("SavePC")->isEnabled());
            // The line is left out and listed, the rest is read.
            EXPECT_EQ(model->Units.Count(), 2);
            // The fixture holds one line that cannot be read, so one entry is listed beside the
            // two units that were.
            EXPECT_EQ(cp().LeftOut().size(), 1u);
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_TRUE(prompter.Messages[0].Text.endsWith(
                QStringLiteral("\n\nThe Problems window (F8) lists every line.")));
            EXPECT_EQ(title(), QStringLiteral("scena004.ini \u2014 ") + Caption);
            // Leaving lines out while loading does not count as an edit.
            EXPECT_FALSE(cp().Files().HasUnsavedChanges());
        }
    }
}

// --- Saving over a file the editor could not read whole --------------------

enum class Flow { CtrlS, SaveOntoTheSameName, SaveInTheUnsavedQuestion };
// GoogleTest finds this by its name and argument type and uses it to print a parameter; the suite
// below also takes its test names from it.
void PrintTo(Flow flow, std::ostream* out) {
    // Indexed by the enumerator's value, so the names must stay in the order of the enum.
    static const char* flows[] = {"CtrlS", "SaveOntoTheSameName", "SaveInTheUnsavedQuestion"};
    *out << flows[static_cast<int>(flow)];
}

// Used by TEST_P and TEST_F alike. A TEST_F has no parameter, so SetUp() must not call GetParam();
// the flow is passed to save() instead.
class SavingOverAnIncompleteLoad : public Files, public ::testing::WithParamInterface<Flow> {
protected:
    // A scenario file with two lines the editor cannot read, loaded and edited.
    void SetUp() override {
        auto scenario = StartUpModel();
        scenario->Seed = 4711;
        scenario->Houses[0].Brain = 1;
        // Each of the two added sections holds one line the reader leaves out, which makes the two
        // entries asserted below. They end in CR LF like the rest, so the file can be compared
        // byte for byte.
        original = WritePcScenario(*scenario, "4") +
                   "[CHOAM]\r\nThopter=5\r\n[TEAMS]\r\n1=Atreides,Normal,Track,2,5\r\n";
        file = path("scena004.ini");
        WriteBytes(file, original);
        ASSERT_TRUE(cp().Files().OpenScenarioFile(file));
        ASSERT_EQ(cp().LeftOut().size(), 2u);
        // The edit gives the save something to write, and it makes New ask about unsaved changes
        // in the third flow.
        placeTank(CellIndex(10, 10));
        // Drops the load's own report, so that a message seen later comes from the save.
        prompter.Messages.clear();
    }

    // Reaches the same file by three routes. Ctrl+S needs no answer, Save PC needs the name and a
    // yes to overwriting, and New needs Save as the answer to its question on unsaved changes.
    void save(Flow flow) {
        switch (flow) {
            case Flow::CtrlS:
                QTest::keyClick(&cp(), Qt::Key_S, Qt::ControlModifier);
                break;
            case Flow::SaveOntoTheSameName:
                prompter.SaveNames.push_back(file);
                prompter.Answers.push_back(true);  // overwrite
                click(find<QPushButton>("SavePC"));
                break;
            case Flow::SaveInTheUnsavedQuestion:
                prompter.SaveAnswers.push_back(SaveAnswer::Save);
                click(find<QPushButton>("NewS"));
                break;
        }
    }

    // The file's bytes before the editor touched it, against which both tests compare.
    std::string original;
    QString file;
};

// A PC save edits the loaded file: the lines the load left out stay as they
// are, so nothing is lost and nothing is asked; the new unit is one line more.
TEST_P(SavingOverAnIncompleteLoad, KeepsTheLinesItLeftOutAndAsksNothing) {
    save(GetParam());
    EXPECT_TRUE(prompter.ReplaceQuestions.empty());
    EXPECT_TRUE(prompter.Messages.empty());
    const QByteArray saved = FileBytes(file);
    // What is left after the original lines are taken out is what the save added. removeOne()
    // drops a single match, so repeated lines such as empty ones are paired one to one.
    QList<QByteArray> added = saved.split('\n');
    for (const QByteArray& line : QByteArray::fromStdString(original).split('\n'))
        added.removeOne(line);
    ASSERT_EQ(added.size(), 1) << saved.toStdString();
    // 650 is the cell, 64 * 10 + 10. The line still ends in CR because the split was at LF only.
    EXPECT_TRUE(added[0].startsWith("ID001=") && added[0].contains(",Tank,256,650,64,Guard\r"))
        << added[0].toStdString();
    // Looked for separately, since the subtraction above shows only added lines and not lost ones.
    EXPECT_TRUE(
        saved.contains("[CHOAM]\r\nThopter=5\r\n[TEAMS]\r\n1=Atreides,Normal,Track,2,5\r\n"));
    // New goes on to the seed choice once its save is done, so the seed box is open in that flow
    // alone.
    EXPECT_EQ(find<QLineEdit>("SeedBox")->isEnabled(),
              GetParam() == Flow::SaveInTheUnsavedQuestion);
}

INSTANTIATE_TEST_SUITE_P(EachFlow, SavingOverAnIncompleteLoad,
                         ::testing::Values(Flow::CtrlS, Flow::SaveOntoTheSameName,
                                           Flow::SaveInTheUnsavedQuestion),
                         [](const auto& info) {
                             // Names the tests after their flow, where GoogleTest would number
                             // them; its names may hold only letters, digits and underscores,
                             // which the flow names keep to.
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// An Amiga save over that file would lose the lines: asked first, and Cancel
// keeps the file as it was.
TEST_F(SavingOverAnIncompleteLoad, AnAmigaSaveOverItAsksFirst) {
    prompter.SaveNames.push_back(file);
    // Overwriting is agreed to, so it is the Cancel to the question about lost lines that has to
    // stop the save.
    prompter.Answers.push_back(true);  // overwrite
    prompter.ReplaceAnswers.push_back(ReplaceAnswer::Cancel);
    click(find<QPushButton>("SaveAMIGA"));
    ASSERT_EQ(prompter.ReplaceQuestions.size(), 1u);
    EXPECT_EQ(prompter.ReplaceQuestions[0].Text,
              QStringLiteral("The editor could not read 2 lines of \"scena004.ini\" and left them "
                             "out when it loaded the file. Saving over the file now would lose "
                             "them for good.\n\nThe Problems window (F8) lists them. Save As… "
                             "keeps this file as it is and saves the scenario under another "
                             "name."));
    EXPECT_EQ(FileBytes(file).toStdString(), original);
}

TEST_F(Files, AFileReadWholeOrSavedElsewhereIsNotAskedAbout) {
    auto scenario = StartUpModel();
    // The start-up model has every house played by the computer; 1 makes house 0 the human one.
    scenario->Houses[0].Brain = 1;
    const QString whole = path("whole.ini");
    WriteBytes(whole, WritePcScenario(*scenario, "1"));
    ASSERT_TRUE(cp().Files().OpenScenarioFile(whole));
    placeTank(CellIndex(10, 10));
    // The first case: the load left nothing out, so saving over the same file has nothing to ask.
    ASSERT_TRUE(cp().Files().SaveToCurrentFile());
    EXPECT_TRUE(prompter.ReplaceQuestions.empty());

    // An incomplete load saved under another name leaves that name's own file alone.
    const QString partial = path("partial.ini");
    // The second case: one line is left out, but the save goes to a name that does not exist yet,
    // so no answer to an overwrite question is queued.
    WriteBytes(partial, WritePcScenario(*scenario, "1") + "[CHOAM]\r\nThopter=5\r\n");
    ASSERT_TRUE(cp().Files().OpenScenarioFile(partial));
    prompter.SaveNames.push_back(path("other.ini"));
    click(find<QPushButton>("SavePC"));
    EXPECT_TRUE(prompter.ReplaceQuestions.empty());
    EXPECT_TRUE(QFile::exists(path("other.ini")));
}

// --- The Amiga save names what the format cannot hold ------------------------

TEST_F(Files, TheAmigaSaveAsksBeforeItLosesSomethingAndNamesIt) {
    newScenario(QStringLiteral("4711"));
    model->Houses[0].Brain = 1;
    const QString whole = path("whole.ini");
    prompter.SaveNames.push_back(whole);
    click(find<QPushButton>("SaveAMIGA"));
    // Fremen still has its start values here, which are those an Amiga file reads back, so nothing
    // would be lost and nothing is asked.
    EXPECT_TRUE(prompter.Confirmations.empty());
    EXPECT_TRUE(QFile::exists(whole));

    // One value off the 1000 that would be read back is enough to bring up the question.
    model->Houses[4].Credits = 777;  // Fremen
    const QString lossy = path("lossy.ini");
    // Cancel comes first, while the file does not exist yet; after the OK pass it would be there
    // whatever Cancel did.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        prompter.Confirmations.clear();
        prompter.SaveNames.push_back(lossy);
        prompter.Answers.push_back(ok);
        click(find<QPushButton>("SaveAMIGA"));
        ASSERT_EQ(prompter.Confirmations.size(), 1u);
        EXPECT_EQ(prompter.Confirmations[0].Text,
                  QStringLiteral(
                      "The AMIGA format cannot hold everything in this scenario. Saved in it, "
                      "the scenario would lose this:\n\nFremen's house settings (CPU, quota 0, "
                      "credits 777, unit limit 25) are not kept: the Amiga format holds only "
                      "Harkonnen, Atreides, Ordos and Sardaukar; they read back as CPU, quota 0, "
                      "credits 1000, unit limit 25.\n\nSave it in AMIGA format anyway?"));
        EXPECT_EQ(QFile::exists(lossy), ok);
    }
}

}  // namespace
}  // namespace zarnith::test

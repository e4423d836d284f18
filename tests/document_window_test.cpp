/*
 * Drives the editor's main window through its buttons, keys, map and file drops, and checks when
 * it asks about unsaved work, what it saves and loads, and what its title shows. The fixtures
 * build on Documents, which adds helpers for mouse work and files in a temporary folder. A
 * prompter stands in for the message and file dialogs: it hands out queued answers and records
 * what was asked. Answers therefore have to be queued before the click, key or call that needs
 * them; afterwards the tests compare the records, the model and the bytes on disk.
 */
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <tuple>

#include "dialogs/uBASIC.h"
#include "dialogs/uCHOAM.h"
#include "dialogs/uINIT.h"
#include "dialogs/uRF.h"
#include "dialogs/uTEAMZ.h"
#include "formats/AmigaScenario.h"
#include "formats/FileFormat.h"
#include "formats/PcScenario.h"
#include "model/StartUpModel.h"
#include "objectwindows/uSEL.h"
#include "objectwindows/uUNITZ.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// The fixed end of the window title. The tests put the file name, an asterisk for unsaved changes
// and a dash in front of it.
const QString Caption = QStringLiteral("Korvane - Ostrevar - https://zarnith-editor.example.org");
const QString Question =
    QStringLiteral("The scenario has unsaved changes.\nDo you want to save them?");
// Used both as the row to click in the unit palette and as the type in a unit entry written by
// hand.
constexpr int Tank = 9;
const int TankCell = CellIndex(10, 10);

// The length is passed along, so a zero byte inside a file's contents does not cut the comparison
// short.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// An editor whose scenario is made, edited, saved and loaded the way a user
// does it, with files in a folder of its own.
class Documents : public EditorFixture {
protected:
    // Joins the names without looking at the disk, so it also serves for files that do not exist
    // yet or are meant to be missing.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The title as the window system shows it, the marker resolved.
    QString title() const { return windows->CP->windowHandle()->title(); }
    // The marker as the title timer leaves it.
    bool marked() {
        // Calls the timer's handler directly, so the marker is up to date at once and the test
        // need not wait for the timer.
        cp().TitleTimerTimer();
        return cp().isWindowModified();
    }

    void hover(int cell) {
        // Aims at the middle of a cell 7 pixels wide and high: column 10 gives 7 * 10 + 3 = 73,
        // within the cell's pixels 70 to 76.
        QTest::mouseMove(find<MapWidget>("Map"),
                         QPoint(7 * CellColumn(cell) + 3, 7 * CellRow(cell) + 3));
    }
    void clickMap(Qt::MouseButton button) {
        // Clicks at the position the tools report for the mouse, so hover() has to come first to
        // choose the cell.
        QTest::mouseClick(find<MapWidget>("Map"), button, {}, cp().Tools().MapMousePosition());
    }
    // A click on the window's own surface, which puts an armed tool down.
    void clickSurface() { QTest::mouseClick(&cp(), Qt::LeftButton, {}, QPoint(451, 300)); }

    // A Tank from the palette, placed with the mouse; the tool is put down after.
    void placeTank(int cell = TankCell) {
        // The box stays checked after the first call. Clicking it without looking would switch it
        // off again when a test places a second Tank.
        QCheckBox* anywhere = find<QCheckBox>("CheckBox1");
        if (!anywhere->isChecked())
            clickBox(anywhere);
        clickRow(find<QListWidget>("UBox"), Tank);
        hover(cell);
        clickMap(Qt::LeftButton);
        // With the tool still armed, a later left click on the map, as in the UnitDialog edit,
        // would meet the tool and not the Tank on the cell.
        clickSurface();
    }

    // A settings dialog opened from its button, its refresh done.
    void open(QPushButton* button, QTimer* refresh) {
        click(button);
        if (refresh) {
            // Waiting runs the event loop, which the timer needs in order to fire. A failed ASSERT
            // leaves just this function, and the calling test runs on.
            ASSERT_TRUE(QTest::qWaitFor([refresh] { return !refresh->isActive(); }));
        }
    }

    void savePc(const QString& name) {
        prompter.SaveNames.push_back(name);
        // A yes is kept ready in case the save asks for a confirmation. It is cleared after the
        // click, so that an unused one cannot answer a later question.
        prompter.Answers.push_back(true);
        click(find<QPushButton>("SavePC"));
        prompter.Answers.clear();
    }

    // A scenario file of either format that holds no objects and number 5.
    QString writeOther(ScenarioFormat format) {
        auto other = StartUpModel();
        // Differs from the 4711 the tests use for their own scenario, so the seed tells which of
        // the two is in the editor.
        other->Seed = 99;
        const QString name =
            path(format == ScenarioFormat::Pc ? "other-pc.ini" : "other-amiga.ini");
        WriteBytes(name, format == ScenarioFormat::Pc ? WritePcScenario(*other, "5")
                                                      : WriteAmigaScenario(*other));
        return name;
    }

    // Goes away with the fixture, and the files in it too. GoogleTest makes a new fixture for each
    // test, so none finds the files of another.
    QTemporaryDir dir;
};

// --- The question -----------------------------------------------------------

enum class Action { Close, New, LoadPc, LoadAmiga, OpenFile };
// The last four all answer the question with Save and differ in what happens next: the file is
// written, the file dialog is cancelled, the path cannot be written, or the scenario is turned
// down before a name is asked for.
enum class Reply { Cancel, Discard, Save, SaveDialogCancelled, SaveFails, SaveRefused };

// The names go into test names as well as failure messages. There is no default case, so a
// compiler can warn about an enumerator without a name; the return at the end is for values
// outside the enum.
std::string Name(Action action) {
    switch (action) {
        case Action::Close:
            return "Close";
        case Action::New:
            return "New";
        case Action::LoadPc:
            return "LoadPc";
        case Action::LoadAmiga:
            return "LoadAmiga";
        case Action::OpenFile:
            return "OpenFile";
    }
    return {};
}

std::string Name(Reply reply) {
    switch (reply) {
        case Reply::Cancel:
            return "Cancel";
        case Reply::Discard:
            return "Discard";
        case Reply::Save:
            return "Save";
        case Reply::SaveDialogCancelled:
            return "SaveDialogCancelled";
        case Reply::SaveFails:
            return "SaveFails";
        case Reply::SaveRefused:
            return "SaveRefused";
    }
    return {};
}

// GoogleTest finds this overload through the namespace of the type, so it has to stay in the same
// namespace as the enum.
void PrintTo(Action action, std::ostream* os) {
    *os << Name(action);
}
void PrintTo(Reply reply, std::ostream* os) {
    *os << Name(reply);
}

// Shared by the two suites below, so an action added here, in the enum, in Name() and in perform()
// is tried both with and without unsaved changes.
const auto AllActions = ::testing::Values(Action::Close, Action::New, Action::LoadPc,
                                          Action::LoadAmiga, Action::OpenFile);

class Losing : public Documents {
protected:
    // Runs the action with the file it loads, and tells whether it went ahead.
    bool perform(Action action) {
        // Each action shows in its own way that it went ahead: the window closed, the seed box
        // opened for input, an open dialog came up, or the file was loaded.
        switch (action) {
            case Action::Close:
                return cp().close();
            case Action::New:
                click(find<QPushButton>("NewS"));
                return find<QLineEdit>("SeedBox")->isEnabled();
            case Action::LoadPc:
            case Action::LoadAmiga: {
                const bool pc = action == Action::LoadPc;
                // The name has to be waiting before the click. If the user cancels at the
                // question, the open dialog is not reached and the name is left in the queue.
                prompter.OpenNames.push_back(
                    writeOther(pc ? ScenarioFormat::Pc : ScenarioFormat::Amiga));
                // Compared with the count before the click, as an earlier load may have left a
                // title: in the AfterLoad state the list already has one, and a second must join
                // it.
                const qsizetype dialogs = prompter.OpenTitles.size();
                click(pc ? find<QPushButton>("LoadPC") : find<QPushButton>("LoadAMIGA"));
                return prompter.OpenTitles.size() > dialogs;
            }
            case Action::OpenFile:
                return cp().Files().OpenScenarioFile(writeOther(ScenarioFormat::Pc));
        }
        return false;
    }
};

class AskedBeforeLosingWork : public Losing,
                              public ::testing::WithParamInterface<std::tuple<Action, Reply>> {};

TEST_P(AskedBeforeLosingWork, AndOnlySaveOrDiscardGoOn) {
    const auto [action, reply] = GetParam();
    newScenario(QStringLiteral("4711"));
    placeTank();
    ASSERT_EQ(model->Units.Count(), 1);
    ASSERT_TRUE(cp().Files().HasUnsavedChanges());
    // Without a Brain in the first house the save is refused with HumanCountMessage. This is
    // written straight into the model, before the expected bytes are made.
    if (reply == Reply::SaveRefused)
        model->Houses[0].Brain = 0;
    // Made before the action, because after a successful save New or a load goes on to replace the
    // scenario. "1" is the number a new scenario has.
    const QByteArray expected = Bytes(WritePcScenario(*model, "1"));

    prompter.SaveAnswers.push_back(reply == Reply::Cancel    ? SaveAnswer::Cancel
                                   : reply == Reply::Discard ? SaveAnswer::Discard
                                                             : SaveAnswer::Save);
    const QString saved =
        reply == Reply::SaveFails ? path("no-such-folder/saved.ini") : path("saved.ini");
    // An empty name stands for a cancelled save dialog. The other replies queue a name too, even
    // those that do not get as far as asking for it.
    prompter.SaveNames.push_back(reply == Reply::SaveDialogCancelled ? QString() : saved);

    const bool wentOn = perform(action);

    // An ASSERT and not an EXPECT, since the next lines read the first element.
    ASSERT_EQ(prompter.SaveQuestions.size(), 1u);
    EXPECT_EQ(prompter.SaveQuestions[0].Text, Question);
    EXPECT_EQ(prompter.SaveQuestions[0].Caption, ApplicationTitle);
    const bool shouldGoOn = reply == Reply::Save || reply == Reply::Discard;
    EXPECT_EQ(wentOn, shouldGoOn);
    if (reply == Reply::Save) {
        EXPECT_EQ(FileBytes(saved), expected);
    } else {
        // Also covers SaveFails, where the path lies in a folder that does not exist and must not
        // be created by the attempt.
        EXPECT_FALSE(QFileInfo::exists(saved));
    }
    switch (reply) {
        case Reply::SaveFails:
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error"));
            EXPECT_TRUE(prompter.Messages[0].Text.contains(saved));
            break;
        case Reply::SaveRefused:
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_EQ(prompter.Messages[0].Text, QString::fromLatin1(HumanCountMessage));
            // The refusal comes before the file dialog, so the user is not asked for a name in
            // vain.
            EXPECT_TRUE(prompter.SaveOffered.isEmpty());
            break;
        default:
            EXPECT_TRUE(prompter.Messages.empty());
    }
    if (!shouldGoOn) {
        // Everything as it was: the Tank, the unsaved state, the editing controls.
        EXPECT_EQ(model->Units.Count(), 1);
        EXPECT_TRUE(cp().Files().HasUnsavedChanges());
        EXPECT_TRUE(cp().isVisible());
        EXPECT_TRUE(find<QPushButton>("SavePC")->isEnabled());
        EXPECT_FALSE(find<QLineEdit>("SeedBox")->isEnabled());
        EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
        // The question comes before the open dialog: who cancels has not been asked to choose a
        // file first.
        EXPECT_TRUE(prompter.OpenTitles.isEmpty());
    }
}

// Five actions with six replies make 30 tests, with names such as LoadPc_SaveFails.
INSTANTIATE_TEST_SUITE_P(
    Documents, AskedBeforeLosingWork,
    ::testing::Combine(AllActions, ::testing::Values(Reply::Cancel, Reply::Discard, Reply::Save,
                                                     Reply::SaveDialogCancelled, Reply::SaveFails,
                                                     Reply::SaveRefused)),
    [](const auto& info) {
        return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param));
    });

// States in which the scenario is just as it was created, loaded or saved.
enum class Clean { AtStart, AfterNew, AfterLoad, AfterSave, AfterUndo, AfterViewChanges };

std::string Name(Clean state) {
    switch (state) {
        case Clean::AtStart:
            return "AtStart";
        case Clean::AfterNew:
            return "AfterNew";
        case Clean::AfterLoad:
            return "AfterLoad";
        case Clean::AfterSave:
            return "AfterSave";
        case Clean::AfterUndo:
            return "AfterUndo";
        case Clean::AfterViewChanges:
            return "AfterViewChanges";
    }
    return {};
}

void PrintTo(Clean state, std::ostream* os) {
    *os << Name(state);
}

class NothingAskedWithoutChanges : public Losing,
                                   public ::testing::WithParamInterface<std::tuple<Clean, Action>> {
};

TEST_P(NothingAskedWithoutChanges, AndTheActionGoesOn) {
    const auto [state, action] = GetParam();
    // AtStart is the one state with no scenario open at all; the others begin with a new one and
    // go on from there in the switch.
    if (state != Clean::AtStart)
        newScenario(QStringLiteral("4711"));
    switch (state) {
        case Clean::AfterLoad:
            prompter.OpenNames.push_back(writeOther(ScenarioFormat::Amiga));
            click(find<QPushButton>("LoadAMIGA"));
            break;
        case Clean::AfterSave:
            placeTank();
            savePc(path("saved.ini"));
            break;
        case Clean::AfterUndo:
            placeTank();
            // Takes the placement back, which leaves the scenario as it was created.
            click(find<QPushButton>("Button1"));
            break;
        case Clean::AfterViewChanges:
            // Tools, layers and the placement switch are not part of the scenario.
            clickBox(find<QCheckBox>("CheckBox1"));
            clickBox(find<QCheckBox>("LTerrain"));
            clickBox(find<QCheckBox>("LUnit"));
            clickRow(find<QListWidget>("BBox"), 9);
            break;
        default:
            break;
    }
    // Checked before the action, because with a change present perform() would run into a question
    // that has no answer queued, and the failure would be harder to read.
    ASSERT_FALSE(cp().Files().HasUnsavedChanges());
    EXPECT_FALSE(marked());
    EXPECT_TRUE(perform(action));
    EXPECT_TRUE(prompter.SaveQuestions.empty());
    EXPECT_TRUE(prompter.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, NothingAskedWithoutChanges,
                         ::testing::Combine(::testing::Values(Clean::AtStart, Clean::AfterNew,
                                                              Clean::AfterLoad, Clean::AfterSave,
                                                              Clean::AfterUndo,
                                                              Clean::AfterViewChanges),
                                            AllActions),
                         [](const auto& info) {
                             return Name(std::get<0>(info.param)) + "_" +
                                    Name(std::get<1>(info.param));
                         });

TEST_F(Documents, SaveInTheQuestionUsesTheScenariosFileAndFormat) {
    const QString file = path("mission.ini");
    // The example is copied into the test's own folder first, as the save below writes over the
    // file that was loaded.
    WriteBytes(file, FileBytes(QStringLiteral(FIXTURES_DIR "/amiga_example.ini")).toStdString());
    prompter.OpenNames.push_back(file);
    click(find<QPushButton>("LoadAMIGA"));
    ASSERT_EQ(model->ScenarioOpen, 1);
    placeTank();

    prompter.SaveAnswers.push_back(SaveAnswer::Save);
    EXPECT_TRUE(cp().close());
    // Written over its own file in its own format, with no dialog and no
    // question about overwriting it.
    EXPECT_EQ(FileBytes(file), Bytes(WriteAmigaScenario(*model)));
    EXPECT_TRUE(prompter.SaveOffered.isEmpty());
    EXPECT_TRUE(prompter.Confirmations.empty());
    EXPECT_FALSE(cp().Files().HasUnsavedChanges());
}

TEST_F(Documents, ClosingWithADialogOpenAsksAndCancelLeavesTheDialogAsItWas) {
    newScenario(QStringLiteral("4711"));
    placeTank();
    TfINIT& houses = *windows->fINIT;
    open(find<QPushButton>("Button2"), Find<QTimer>(houses, "slti"));
    ASSERT_FALSE(cp().isEnabled());

    prompter.SaveAnswers.push_back(SaveAnswer::Cancel);
    // Closes the main window from code, which works although the open dialog has disabled it for
    // the user.
    EXPECT_FALSE(cp().close());
    EXPECT_EQ(prompter.SaveQuestions.size(), 1u);
    EXPECT_TRUE(cp().isVisible());
    EXPECT_TRUE(houses.isVisible());
    EXPECT_FALSE(cp().isEnabled());
    // The hint stays off until the dialog hands the window back.
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());

    // The answers are queued one at a time, so the first close can meet nothing but Cancel, and
    // this one goes through the save dialog to a file.
    prompter.SaveAnswers.push_back(SaveAnswer::Save);
    prompter.SaveNames.push_back(path("closing.ini"));
    EXPECT_TRUE(cp().close());
    EXPECT_EQ(FileBytes(path("closing.ini")), Bytes(WritePcScenario(*model, "1")));
}

// --- What counts as a change ----------------------------------------------

class EveryEditCounts;

// The edits work on the fixture and the fixture takes an Edit as its parameter. The forward
// declaration above is enough here, as the function takes a reference.
struct Edit {
    const char* name;
    std::function<void(EveryEditCounts&)> apply;
};

void PrintTo(const Edit& edit, std::ostream* os) {
    *os << edit.name;
}

// The edits are lambdas outside the class and cannot reach its protected helpers. The using
// declarations and the small forwarding functions make those they need public.
class EveryEditCounts : public Documents, public ::testing::WithParamInterface<Edit> {
public:
    using Documents::clickBox;
    using Documents::clickMap;
    using Documents::clickRow;
    using Documents::hover;
    using Documents::open;
    using Documents::placeTank;
    using Documents::retype;
    TCP& main() { return cp(); }
    EditorWindows& all() { return *windows; }
    void clickButton(QWidget* button) { click(button); }
};

TEST_P(EveryEditCounts, AsAnUnsavedChange) {
    newScenario(QStringLiteral("4711"));
    placeTank();
    // Saving with the Tank in place sets the state to compare with. That is why even Undo counts
    // as a change: it removes a Tank the file has.
    savePc(path("saved.ini"));
    ASSERT_FALSE(cp().Files().HasUnsavedChanges());
    ASSERT_EQ(title(), QStringLiteral("saved.ini \u2014 ") + Caption);

    GetParam().apply(*this);
    EXPECT_TRUE(cp().Files().HasUnsavedChanges());
    // Has to come before the title is read, since it runs the handler that sets the marker.
    EXPECT_TRUE(marked());
    EXPECT_EQ(title(), QStringLiteral("saved.ini* \u2014 ") + Caption);
}

// Opens the dialog from the main window's button, lets its refresh timer run
// out (when it has one), makes the edit and closes the dialog.
void SettingsDialogEdit(EveryEditCounts& t, const char* button, QWidget& dialog,
                        const char* refresh, const std::function<void()>& edit) {
    t.open(Find<QPushButton>(t.main(), button), refresh ? Find<QTimer>(dialog, refresh) : nullptr);
    // The change is looked for after the dialog has closed, so an edit may take effect while
    // typing, at a button or on closing.
    edit();
    dialog.close();
}

// Each edit starts from a saved scenario with one Tank on TankCell and must leave something
// different from the file; writing a value that is already there would fail the test.
const Edit Edits[] = {
    {"Placement", [](EveryEditCounts& t) { t.placeTank(TankCell + 1); }},
    {"RightClickDeletion",
     [](EveryEditCounts& t) {
         t.hover(TankCell);
         t.clickMap(Qt::RightButton);
     }},
    {"Undo", [](EveryEditCounts& t) { t.clickButton(Find<QPushButton>(t.main(), "Button1")); }},
    {"UnitDialog",
     [](EveryEditCounts& t) {
         // With no tool armed, a left click on the Tank brings up a list of what is on the cell.
         // Its first row and its button lead to the unit dialog, where the edit is made and
         // confirmed.
         t.hover(TankCell);
         t.clickMap(Qt::LeftButton);
         TfSELECT& chooser = *t.all().fSELECT;
         t.clickRow(Find<QListWidget>(chooser, "sellist"), 0);
         t.clickButton(Find<QPushButton>(chooser, "Button1"));
         TfUNITZ& unit = *t.all().fUNITZ;
         // ASSERT returns from the lambda alone, which it can because the lambda returns nothing.
         // The test then goes on to its own checks.
         ASSERT_TRUE(unit.isVisible());
         t.retype(Find<QLineEdit>(unit, "hlt"), QStringLiteral("100"));
         t.clickButton(Find<QPushButton>(unit, "Button1"));
     }},
    {"HousesDialog",
     [](EveryEditCounts& t) {
         TfINIT& houses = *t.all().fINIT;
         SettingsDialogEdit(t, "Button2", houses, "slti", [&] {
             t.retype(Find<QLineEdit>(houses, "Edit2"), QStringLiteral("4321"));
         });
     }},
    {"ScenarioNumber",
     [](EveryEditCounts& t) {
         TfINIT& houses = *t.all().fINIT;
         SettingsDialogEdit(t, "Button2", houses, "slti", [&] {
             // The number is handed to the writer beside the model and is not read from it, so it
             // needs an edit of its own. A new scenario has 1.
             t.retype(Find<QLineEdit>(houses, "Edit4"), QStringLiteral("42"));
         });
     }},
    {"ScenarioDialog",
     [](EveryEditCounts& t) {
         TbsINIT& scenario = *t.all().bsINIT;
         SettingsDialogEdit(t, "Button3", scenario, nullptr, [&] {
             t.retype(Find<QLineEdit>(scenario, "Edit1"), QStringLiteral("300"));
         });
     }},
    {"StarportDialog",
     [](EveryEditCounts& t) {
         TfCHOAM& starport = *t.all().fCHOAM;
         SettingsDialogEdit(t, "CHOAMBU", starport, "sltc", [&] {
             t.clickRow(Find<QListWidget>(starport, "CHOAMUnits"), 13);
             t.retype(Find<QLineEdit>(starport, "CHOAMount"), QStringLiteral("5"));
             t.clickButton(Find<QPushButton>(starport, "CADD"));
         });
     }},
    {"ReinforcementsDialog",
     [](EveryEditCounts& t) {
         TrfINIT& reinforcements = *t.all().rfINIT;
         SettingsDialogEdit(t, "Button4", reinforcements, "sltc", [&] {
             // The lists and the field are filled in first, as the button makes the entry out of
             // what is chosen at that moment.
             t.clickRow(Find<QListWidget>(reinforcements, "ListBox3"), 4);
             t.clickRow(Find<QListWidget>(reinforcements, "ListBox2"), 15);
             t.clickRow(Find<QListWidget>(reinforcements, "ListBox1"), 4);
             t.retype(Find<QLineEdit>(reinforcements, "Edit1"), QStringLiteral("12"));
             t.clickButton(Find<QPushButton>(reinforcements, "Button1"));
         });
     }},
    {"TeamsDialog",
     [](EveryEditCounts& t) {
         TfTEAMZ& teams = *t.all().fTEAMZ;
         SettingsDialogEdit(t, "Button7", teams, "sltc", [&] {
             t.clickRow(Find<QListWidget>(teams, "ListBox2"), 3);
             t.clickRow(Find<QListWidget>(teams, "ListBox1"), 4);
             t.retype(Find<QLineEdit>(teams, "Edit2"), QStringLiteral("5"));
             t.retype(Find<QLineEdit>(teams, "Edit1"), QStringLiteral("2"));
             t.clickButton(Find<QPushButton>(teams, "Button1"));
         });
     }},
    {"MapPos",
     [](EveryEditCounts& t) {
         // The button arms a tool and the next click on the map sets the position. The cell has to
         // differ from the one a new scenario starts with.
         t.clickButton(Find<QPushButton>(t.main(), "Button5"));
         t.hover(CellIndex(30, 30));
         t.clickMap(Qt::LeftButton);
     }},
    {"Cursor",
     [](EveryEditCounts& t) {
         t.clickButton(Find<QPushButton>(t.main(), "Button6"));
         t.hover(CellIndex(30, 30));
         t.clickMap(Qt::LeftButton);
     }},
};

INSTANTIATE_TEST_SUITE_P(Documents, EveryEditCounts, ::testing::ValuesIn(Edits),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The title -----------------------------------------------------------

TEST_F(Documents, TheTitleNamesTheFileAndMarksChanges) {
    // The title is the same with no scenario open and with a new one that has no file yet.
    EXPECT_EQ(title(), QStringLiteral("Untitled \u2014 ") + Caption);
    newScenario(QStringLiteral("4711"));
    EXPECT_EQ(title(), QStringLiteral("Untitled \u2014 ") + Caption);
    placeTank();
    // The title timer finds the change on its own.
    QTRY_VERIFY_WITH_TIMEOUT(cp().isWindowModified(), 2000);
    EXPECT_EQ(title(), QStringLiteral("Untitled* \u2014 ") + Caption);

    // The name is given without an extension; the title shows that the save added .ini.
    savePc(path("mission"));
    EXPECT_EQ(title(), QStringLiteral("mission.ini \u2014 ") + Caption);
    placeTank(TankCell + 1);
    EXPECT_TRUE(marked());
    EXPECT_EQ(title(), QStringLiteral("mission.ini* \u2014 ") + Caption);
    // Taking the change back is no change.
    click(find<QPushButton>("Button1"));
    // The marker follows a comparison with the saved state, so an undo that leads back to it
    // clears the marker without another save.
    EXPECT_FALSE(marked());
    EXPECT_EQ(title(), QStringLiteral("mission.ini \u2014 ") + Caption);

    // No answer is queued here: the undo left nothing unsaved, so the new scenario replaces the
    // old one without a question.
    newScenario(QStringLiteral("5"));
    EXPECT_EQ(title(), QStringLiteral("Untitled \u2014 ") + Caption);

    prompter.OpenNames.push_back(writeOther(ScenarioFormat::Amiga));
    click(find<QPushButton>("LoadAMIGA"));
    EXPECT_EQ(title(), QStringLiteral("other-amiga.ini \u2014 ") + Caption);

    // A load that fails keeps the scenario and its title.
    prompter.OpenNames.push_back(path("missing.ini"));
    click(find<QPushButton>("LoadPC"));
    EXPECT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(title(), QStringLiteral("other-amiga.ini \u2014 ") + Caption);
}

// --- Files from outside ----------------------------------------------------

TEST_F(Documents, AFileFromOutsideOpensInTheFormatItShows) {
    struct Case {
        const char* name;
        std::string bytes;
        ScenarioFormat format;
    };
    auto scenario = StartUpModel();
    scenario->Seed = 4711;
    // Needed for the save at the end of each case, which refuses a scenario without the right
    // Brain settings, as the SaveRefused reply shows.
    scenario->Houses[0].Brain = 1;
    scenario->Units.Append({2, Tank, 256, 1300, 64, 3});
    // The format has to come from the contents: .ini occurs with both formats, and the Amiga bytes
    // occur under both extensions.
    const Case cases[] = {
        {"pc.ini", WritePcScenario(*scenario, "7"), ScenarioFormat::Pc},
        {"amiga.ini", WriteAmigaScenario(*scenario), ScenarioFormat::Amiga},
        {"amiga.scn", WriteAmigaScenario(*scenario), ScenarioFormat::Amiga},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        WriteBytes(file, c.bytes);
        // Puts an empty scenario in place of the previous case's, so the one unit found after
        // opening must come from this file. Nothing is unsaved at this point, so no question comes
        // up.
        newScenario(QStringLiteral("1"));
        ASSERT_TRUE(cp().Files().OpenScenarioFile(file));
        EXPECT_TRUE(prompter.Messages.empty());
        EXPECT_EQ(model->Units.Count(), 1);
        EXPECT_EQ(model->Units[0].Position, 1300);
        EXPECT_TRUE(find<QPushButton>("SavePC")->isEnabled());
        EXPECT_EQ(title(), QString::fromLatin1(c.name) + QStringLiteral(" \u2014 ") + Caption);

        // It is saved back in the format it came in; the number 7 an Amiga
        // file cannot hold is a loss the user accepts.
        model->Basic.TimeOut = 20;
        // Assigned and not appended, so a yes that the PC case had no use for does not pile up for
        // the next one.
        prompter.Answers = {true};
        ASSERT_TRUE(cp().Files().SaveToCurrentFile());
        const std::string expected = c.format == ScenarioFormat::Pc ? WritePcScenario(*model, "7")
                                                                    : WriteAmigaScenario(*model);
        EXPECT_EQ(FileBytes(file), Bytes(expected));
        EXPECT_TRUE(prompter.SaveOffered.isEmpty());
    }
}

TEST_F(Documents, AFileFromOutsideThatFailsLeavesAnEmptyEditor) {
    struct Case {
        const char* name;
        std::string bytes;  // none: the file does not exist
        QString message;    // a part of the message
        const char* caption;
    };
    // The damaged bytes begin with a zero byte, so their length 4 is given. Made from the pointer
    // alone, the string would be empty and the case would be taken for a missing file.
    const Case cases[] = {
        // Named relative to the folder the editor was started in, shown in full.
        {"missing.ini", {}, path("missing.ini"), "Error"},
        {"damaged.ini", std::string("\x00\x03\xFF\xFF", 4), QStringLiteral("damaged"),
         "Zarnith Editor"},
    };
    const QString started = QDir::currentPath();
    // The current folder belongs to the whole process. The guard sets it back even when an ASSERT
    // ends the test early, and before the fixture removes the temporary folder.
    const auto back = qScopeGuard([&started] { QDir::setCurrent(started); });
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Messages.clear();
        if (!c.bytes.empty())
            WriteBytes(path(c.name), c.bytes);
        // Passes the bare name, which is looked up in the current folder set above, while the
        // message for the missing file must hold the full path.
        EXPECT_FALSE(cp().Files().OpenScenarioFile(QString::fromLatin1(c.name)));
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_TRUE(prompter.Messages[0].Text.contains(c.message))
            << prompter.Messages[0].Text.toStdString();
        EXPECT_EQ(prompter.Messages[0].Caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(model->ScenarioOpen, 0);
        EXPECT_FALSE(find<QPushButton>("SavePC")->isEnabled());
        EXPECT_FALSE(find<MapWidget>("Map")->isEnabled());
        EXPECT_TRUE(find<QPushButton>("LoadPC")->isEnabled());
        EXPECT_EQ(title(), QStringLiteral("Untitled \u2014 ") + Caption);
    }
}

// Files dropped on the main window, with the fixture's drop().
class Dropping : public Documents {};

TEST_F(Dropping, AFileDroppedOnTheWindowOpensAfterTheQuestion) {
    newScenario(QStringLiteral("4711"));
    placeTank();
    const QString file = writeOther(ScenarioFormat::Amiga);

    prompter.SaveAnswers.push_back(SaveAnswer::Cancel);
    // The drop itself is accepted whatever the answer to the question is; that Cancel was heeded
    // shows in the Tank that is still there.
    EXPECT_TRUE(drop(file));
    EXPECT_EQ(prompter.SaveQuestions.size(), 1u);
    EXPECT_EQ(model->Units.Count(), 1);

    prompter.SaveAnswers.push_back(SaveAnswer::Discard);
    EXPECT_TRUE(drop(file));
    EXPECT_EQ(prompter.SaveQuestions.size(), 2u);
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_EQ(model->Seed, 99);
    EXPECT_EQ(title(), QStringLiteral("other-amiga.ini \u2014 ") + Caption);
}

TEST_F(Dropping, NothingIsTakenWhileTheLoadButtonsAreOff) {
    // Starts the choice of a seed, during which loading is off. The drop has to be turned down as
    // well, or it would get round the disabled buttons.
    click(find<QPushButton>("NewS"));
    EXPECT_FALSE(drop(writeOther(ScenarioFormat::Pc)));
    EXPECT_EQ(model->ScenarioOpen, 0);
}

// --- Folders ---------------------------------------------------------------

TEST_F(Documents, DialogsOpenWhereTheFileIsOrWhereTheLastOneWas) {
    click(find<QPushButton>("LoadPC"));  // cancelled
    // Holds as long as no folder is remembered from an earlier run, so the test has to start
    // without stored settings.
    EXPECT_EQ(prompter.OpenFolders.last(), QString());

    // A second folder, so that the folder of the loaded file can be told from that of the later
    // save.
    QTemporaryDir other;
    const QString file = QDir(other.path()).filePath(QStringLiteral("mission.scn"));
    WriteBytes(file, FileBytes(QStringLiteral(FIXTURES_DIR "/amiga_example.ini")).toStdString());
    prompter.OpenNames.push_back(file);
    click(find<QPushButton>("LoadAMIGA"));
    ASSERT_EQ(model->ScenarioOpen, 1);

    // The open file's folder, and its name with the extension of the format saved.
    click(find<QPushButton>("LoadPC"));
    EXPECT_EQ(prompter.OpenFolders.last(), other.path());
    click(find<QPushButton>("SavePC"));
    // The file was loaded as mission.scn, so the name offered for a PC save changes its extension.
    // No name is queued, so this dialog counts as cancelled and the open file stays the same.
    EXPECT_EQ(prompter.SaveOffered.last(),
              QDir(other.path()).filePath(QStringLiteral("mission.ini")));

    // A save elsewhere moves both dialogs there.
    savePc(path("moved.ini"));
    click(find<QPushButton>("LoadAMIGA"));
    EXPECT_EQ(prompter.OpenFolders.last(), dir.path());
    click(find<QPushButton>("SaveAMIGA"));
    EXPECT_EQ(prompter.SaveOffered.last(), path("moved.ini"));

    // Without a file, in the next run, the dialogs start in the last folder.
    windows.reset();
    // The windows were built on the old model, so they are taken down before it is replaced. The
    // last folder has to outlive both.
    model = ScenarioModel::Create();
    windows = std::make_unique<EditorWindows>(*model, prompter);
    click(Find<QPushButton>(*windows->CP, "LoadPC"));
    EXPECT_EQ(prompter.OpenFolders.last(), dir.path());
}

// --- Keys ------------------------------------------------------------------

class Keys : public Documents {
protected:
    Keys() {
        cp().activateWindow();
        // Shortcuts reach the active window, so the tests wait for it to become active. ASSERT
        // cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&cp()));
    }
    void press(QKeyCombination key) { QTest::keyClick(&cp(), key.key(), key.keyboardModifiers()); }
};

TEST_F(Keys, EachKeyDoesWhatItsButtonDoes) {
    newScenario(QStringLiteral("4711"));
    placeTank();
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(model->Units.Count(), 0);

    placeTank();
    // The key deletes what is under the mouse, so the mouse has to be over the Tank first.
    hover(TankCell);
    press(QKeyCombination(Qt::Key_Delete));
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_TRUE(prompter.Messages.empty());

    // Ctrl+S with no file yet is the PC Save; then it writes to that file.
    placeTank();
    prompter.SaveNames.push_back(path("keys.ini"));
    press(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(prompter.SaveOffered.size(), 1);
    EXPECT_EQ(FileBytes(path("keys.ini")), Bytes(WritePcScenario(*model, "1")));
    // Changes the model so that the file on disk is out of date. The second Ctrl+S must bring it
    // up to date while the number of save dialogs stays at one.
    model->Basic.TimeOut = 9;
    press(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(prompter.SaveOffered.size(), 1);
    EXPECT_EQ(FileBytes(path("keys.ini")), Bytes(WritePcScenario(*model, "1")));
    EXPECT_FALSE(cp().Files().HasUnsavedChanges());

    // Ctrl+Shift+S always asks for a name.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    EXPECT_EQ(prompter.SaveOffered.size(), 2);
    // The current file is offered as the name. None is queued, so the dialog counts as cancelled
    // and the file is left alone.
    EXPECT_EQ(prompter.SaveOffered.last(), path("keys.ini"));

    press(QKeyCombination(Qt::Key_F1));
    ASSERT_EQ(prompter.Documents.size(), 1);
    EXPECT_TRUE(prompter.Documents[0].endsWith(QStringLiteral("/manual.htm")));

    press(Qt::CTRL | Qt::Key_O);
    EXPECT_EQ(prompter.OpenTitles, QStringList{QStringLiteral("Load PC Scenario")});

    press(Qt::CTRL | Qt::Key_N);
    EXPECT_TRUE(find<QLineEdit>("SeedBox")->isEnabled());
    // Leaves the choice of the seed, so that the map can be edited again for the last part.
    click(find<QPushButton>("CANewMap"));

    placeTank();
    prompter.SaveAnswers.push_back(SaveAnswer::Cancel);
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_TRUE(cp().isVisible());
    prompter.SaveAnswers.push_back(SaveAnswer::Discard);
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(cp().isVisible());
    // Both questions come from Ctrl+Q. Ctrl+O and Ctrl+N asked nothing, as the scenario was saved
    // by then.
    EXPECT_EQ(prompter.SaveQuestions.size(), 2u);
}

TEST_F(Keys, KeysFollowTheirButtonsState) {
    // Nothing to undo, save, export or delete before there is a scenario.
    for (const QKeyCombination key :
         {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::SHIFT | Qt::Key_S,
          Qt::CTRL | Qt::Key_E, QKeyCombination(Qt::Key_Delete)})
        press(key);
    EXPECT_TRUE(prompter.SaveOffered.isEmpty());
    EXPECT_TRUE(prompter.Messages.empty());
    // Shows that Ctrl+Z and Delete left no undo record behind either.
    EXPECT_EQ(model->Undo.Action, ActionNone);

    // While the seed is chosen there is no loading.
    press(Qt::CTRL | Qt::Key_N);
    ASSERT_TRUE(find<QLineEdit>("SeedBox")->isEnabled());
    press(Qt::CTRL | Qt::Key_O);
    EXPECT_TRUE(prompter.OpenTitles.isEmpty());
}

TEST_F(Keys, ButtonsNameTheirKeys) {
    // SavePC names Ctrl+Shift+S because it asks for a file name, as that key does; plain Ctrl+S
    // writes to the current file once there is one.
    const std::pair<QWidget*, const char*> buttons[] = {
        {find<QPushButton>("Button1"), "Ctrl+Z"}, {find<QPushButton>("NewS"), "Ctrl+N"},
        {find<QPushButton>("LoadPC"), "Ctrl+O"},  {find<QPushButton>("SavePC"), "Ctrl+Shift+S"},
        {find<QPushButton>("Button11"), "F1"},
    };
    for (const auto& [button, key] : buttons)
        EXPECT_TRUE(button->toolTip().contains(QString::fromLatin1(key)))
            << button->objectName().toStdString() << ": " << button->toolTip().toStdString();
}

}  // namespace
}  // namespace zarnith::test

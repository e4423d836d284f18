// What a person does on a real desktop, shown headless: every way of
// choosing a list row or a radio item, the keyboard in the seed row, closing
// the main window, numbers wider than their box, pasting past a typing limit,
// and captions that fit their controls and frames.

#include <QAbstractButton>
#include <QClipboard>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <functional>

#include "editing/Placement.h"
#include "tests/WindowFixture.h"
#include "widgets/QtPrompter.h"

namespace zarnith::test {
namespace {

// The ways a person makes a row of a list the one the list stands on.
enum class Gesture {
    Click,
    PressOnOneRowReleaseOnTheNext,
    DragAcrossRows,
    ArrowDown,
    ArrowUp,
    End,
    Home,
    PageDown,
    FirstLetter,
    CtrlClickOnTheChosenRow,
};

const char* GestureName(Gesture gesture) {
    switch (gesture) {
        case Gesture::Click:
            return "Click";
        case Gesture::PressOnOneRowReleaseOnTheNext:
            return "PressOnOneRowReleaseOnTheNext";
        case Gesture::DragAcrossRows:
            return "DragAcrossRows";
        case Gesture::ArrowDown:
            return "ArrowDown";
        case Gesture::ArrowUp:
            return "ArrowUp";
        case Gesture::End:
            return "End";
        case Gesture::Home:
            return "Home";
        case Gesture::PageDown:
            return "PageDown";
        case Gesture::FirstLetter:
            return "FirstLetter";
        case Gesture::CtrlClickOnTheChosenRow:
            return "CtrlClickOnTheChosenRow";
    }
    return "";
}

class Desktop : public EditorFixture {
protected:
    void SetUp() override { newScenario(QStringLiteral("4711")); }
};

// Opens a window from its button and lets its one-shot refresh run.
void Open(QPushButton* button, QTimer* refresh = nullptr) {
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    if (refresh) {
        ASSERT_TRUE(QTest::qWaitFor([refresh] { return !refresh->isActive(); }));
    }
}

QPoint RowCentre(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowCentre(list, row));
}

// Presses on the first row, moves over each next row with the button held
// and releases on the last.
void Drag(QListWidget* list, int from, int to) {
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowCentre(list, from));
    for (int row = from + 1; row <= to; ++row)
        QTest::mouseMove(list->viewport(), RowCentre(list, row));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCentre(list, to));
}

// A list of a window: how to get to it, and which row the window works on.
struct ListCase {
    const char* Name;
    std::function<void(ScenarioModel&, EditorWindows&)> Show;
    std::function<QListWidget*(EditorWindows&)> List;
    // The row whose values the window shows and edits, or -1.
    std::function<int(const ScenarioModel&, EditorWindows&)> WorksOn;
    // Runs once a starting row is chosen, before the gesture.
    std::function<void(EditorWindows&)> BeforeGesture = [](EditorWindows&) {};
};

const std::vector<ListCase>& ListCases() {
    // The palette's tool is disarmed before the gesture, so that an armed
    // tool afterwards shows that the handler ran.
    static const auto disarm = [](EditorWindows& w) { w.CP->Tools().FormClick(); };
    static const std::vector<ListCase> cases = {
        {"PaletteUnits", [](ScenarioModel&, EditorWindows&) {},
         [](EditorWindows& w) { return Find<QListWidget>(*w.CP, "UBox"); },
         [](const ScenarioModel& m, EditorWindows& w) {
             const bool armed = Find<QTimer>(*w.CP, "PT")->isActive() && m.EditTool == ToolUnit;
             return armed ? Find<QListWidget>(*w.CP, "UBox")->currentRow() : -1;
         },
         disarm},
        {"PaletteBuildings", [](ScenarioModel&, EditorWindows&) {},
         [](EditorWindows& w) { return Find<QListWidget>(*w.CP, "BBox"); },
         [](const ScenarioModel& m, EditorWindows& w) {
             const int row = Find<QListWidget>(*w.CP, "BBox")->currentRow();
             const Footprint size = StructureFootprint(row);
             const bool armed =
                 Find<QTimer>(*w.CP, "PT")->isActive() && m.EditTool == ToolStructure;
             return armed && m.PreviewWidth == size.Width && m.PreviewHeight == size.Height ? row
                                                                                            : -1;
         },
         disarm},
        {"Houses",
         [](ScenarioModel& m, EditorWindows& w) {
             for (std::size_t i = 0; i < HouseCount; ++i)
                 m.Houses[i].Credits = static_cast<std::uint16_t>(100 + i);
             Open(Find<QPushButton>(*w.CP, "Button2"), Find<QTimer>(*w.fINIT, "slti"));
         },
         [](EditorWindows& w) { return Find<QListWidget>(*w.fINIT, "ListBox1"); },
         [](const ScenarioModel&, EditorWindows& w) {
             return Find<QLineEdit>(*w.fINIT, "Edit2")->text().toInt() - 100;
         }},
        {"ScenarioPictures",
         [](ScenarioModel&, EditorWindows& w) {
             Open(Find<QPushButton>(*w.CP, "Button3"));
             Find<RadioGroup>(*w.bsINIT, "RadioGroup1")->SetItemIndex(1);  // "Lose"
         },
         [](EditorWindows& w) { return Find<QListWidget>(*w.bsINIT, "ListBox1"); },
         [](const ScenarioModel& m, EditorWindows&) { return int{m.Basic.LosePicture}; }},
        {"Starport",
         [](ScenarioModel& m, EditorWindows& w) {
             for (int i = 0; i < 6; ++i)
                 m.Choam.Append({static_cast<std::uint8_t>(i), static_cast<std::int16_t>(100 + i)});
             Open(Find<QPushButton>(*w.CP, "CHOAMBU"), Find<QTimer>(*w.fCHOAM, "sltc"));
         },
         [](EditorWindows& w) { return Find<QListWidget>(*w.fCHOAM, "CHOAMList"); },
         [](const ScenarioModel&, EditorWindows& w) {
             return Find<QLineEdit>(*w.fCHOAM, "CHOAMount")->text().toInt() - 100;
         }},
        {"Reinforcements",
         [](ScenarioModel& m, EditorWindows& w) {
             for (int i = 0; i < 6; ++i)
                 m.Reinforcements.Append(
                     {static_cast<std::uint16_t>(i), 2, 0, static_cast<std::uint8_t>(10 + i), 0});
             Open(Find<QPushButton>(*w.CP, "Button4"), Find<QTimer>(*w.rfINIT, "sltc"));
         },
         [](EditorWindows& w) { return Find<QListWidget>(*w.rfINIT, "ListBox4"); },
         [](const ScenarioModel&, EditorWindows& w) {
             return Find<QLineEdit>(*w.rfINIT, "Edit1")->text().toInt() - 10;
         }},
        {"Teams",
         [](ScenarioModel& m, EditorWindows& w) {
             for (int i = 0; i < 6; ++i)
                 m.Teams.Append(
                     {static_cast<std::uint16_t>(i), 0, 0, 0, static_cast<std::uint16_t>(100 + i)});
             Open(Find<QPushButton>(*w.CP, "Button7"), Find<QTimer>(*w.fTEAMZ, "sltc"));
         },
         [](EditorWindows& w) { return Find<QListWidget>(*w.fTEAMZ, "ListBox3"); },
         [](const ScenarioModel&, EditorWindows& w) {
             return Find<QLineEdit>(*w.fTEAMZ, "Edit2")->text().toInt() - 100;
         }},
    };
    return cases;
}

class ListRows : public Desktop, public ::testing::WithParamInterface<std::tuple<int, Gesture>> {};

// Every way of changing a list's row runs the row's handler, so the row the
// list shows chosen is always the row the window works on; a Ctrl+click
// never leaves a single-choice list without a choice.
TEST_P(ListRows, TheChosenRowIsTheRowTheWindowWorksOn) {
    const ListCase& c = ListCases()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const Gesture gesture = std::get<1>(GetParam());
    c.Show(*model, *windows);
    QListWidget* list = c.List(*windows);
    ASSERT_GE(list->count(), 6);

    int start = 1;
    if (gesture == Gesture::DragAcrossRows || gesture == Gesture::PageDown ||
        gesture == Gesture::FirstLetter)
        start = 0;
    else if (gesture == Gesture::ArrowUp || gesture == Gesture::Home ||
             gesture == Gesture::CtrlClickOnTheChosenRow)
        start = 2;
    ClickRow(list, start);
    ASSERT_EQ(c.WorksOn(*model, *windows), start) << "a click chooses the row";
    c.BeforeGesture(*windows);

    int expected = -1;
    switch (gesture) {
        case Gesture::Click:
            ClickRow(list, 3);
            expected = 3;
            break;
        case Gesture::PressOnOneRowReleaseOnTheNext:
            Drag(list, 2, 3);
            expected = 3;
            break;
        case Gesture::DragAcrossRows:
            Drag(list, 1, 4);
            expected = 4;
            break;
        case Gesture::ArrowDown:
            QTest::keyClick(list, Qt::Key_Down);
            expected = 2;
            break;
        case Gesture::ArrowUp:
            QTest::keyClick(list, Qt::Key_Up);
            expected = 1;
            break;
        case Gesture::End:
            QTest::keyClick(list, Qt::Key_End);
            expected = list->count() - 1;
            break;
        case Gesture::Home:
            QTest::keyClick(list, Qt::Key_Home);
            expected = 0;
            break;
        case Gesture::PageDown:
            QTest::keyClick(list, Qt::Key_PageDown);
            expected = list->currentRow();
            ASSERT_GT(expected, start);
            break;
        case Gesture::FirstLetter: {
            const QChar letter = list->item(3)->text().front();
            QTest::keyClicks(list, QString(letter));
            expected = list->currentRow();
            ASSERT_GT(expected, start);
            EXPECT_TRUE(list->item(expected)->text().startsWith(letter, Qt::CaseInsensitive));
            break;
        }
        case Gesture::CtrlClickOnTheChosenRow:
            ClickRow(list, start, Qt::ControlModifier);
            expected = start;
            break;
    }
    EXPECT_EQ(list->currentRow(), expected);
    EXPECT_EQ(selectedRow(list), expected) << "the highlighted row is the chosen one";
    EXPECT_EQ(c.WorksOn(*model, *windows), expected) << "the window works on the chosen row";
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, ListRows,
    ::testing::Combine(::testing::Range(0, static_cast<int>(ListCases().size())),
                       ::testing::Values(Gesture::Click, Gesture::PressOnOneRowReleaseOnTheNext,
                                         Gesture::DragAcrossRows, Gesture::ArrowDown,
                                         Gesture::ArrowUp, Gesture::End, Gesture::Home,
                                         Gesture::PageDown, Gesture::FirstLetter,
                                         Gesture::CtrlClickOnTheChosenRow)),
    [](const ::testing::TestParamInfo<ListRows::ParamType>& info) {
        return std::string(ListCases()[static_cast<std::size_t>(std::get<0>(info.param))].Name) +
               "_" + GestureName(std::get<1>(info.param));
    });

// Rows that code selects still run no handler: New and a refresh move no
// values.
TEST_F(Desktop, RowsSelectedByCodeRunNoHandler) {
    EXPECT_FALSE(find<QTimer>("PT")->isActive())
        << "New selects the palette's first rows, arming nothing";
    Open(find<QPushButton>("CHOAMBU"), Find<QTimer>(*windows->fCHOAM, "sltc"));
    QLineEdit* amount = Find<QLineEdit>(*windows->fCHOAM, "CHOAMount");
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("55"));
    model->Choam.Append({3, 7});
    windows->fCHOAM->RefreshChoamList();
    EXPECT_EQ(selectedRow(Find<QListWidget>(*windows->fCHOAM, "CHOAMList")), 0);
    EXPECT_EQ(amount->text(), QStringLiteral("55"));
}

// An arrow key that moves to another item of a radio group chooses it, the
// first and last items wrapping round.
TEST_F(Desktop, AnArrowKeyInARadioGroupChoosesTheItemItMovesTo) {
    Open(find<QPushButton>("Button2"), Find<QTimer>(*windows->fINIT, "slti"));
    RadioGroup* brain = Find<RadioGroup>(*windows->fINIT, "RadioGroup1");
    ASSERT_EQ(brain->ItemIndex(), 1);  // Harkonnen is human after New
    const struct {
        Qt::Key key;
        int item;
    } brainKeys[] = {{Qt::Key_Up, 0},    {Qt::Key_Up, 2},   {Qt::Key_Down, 0},
                     {Qt::Key_Right, 1}, {Qt::Key_Left, 0}, {Qt::Key_Down, 1}};
    for (const auto& step : brainKeys) {
        QTest::keyClick(brain->Button(brain->ItemIndex()), step.key);
        EXPECT_EQ(brain->ItemIndex(), step.item) << step.key;
        EXPECT_EQ(model->Houses[0].Brain, step.item) << step.key;
    }
    windows->fINIT->close();

    model->Basic.WinPicture = 5;
    model->Basic.LosePicture = 20;
    model->Basic.BriefPicture = 30;
    Open(find<QPushButton>("Button3"));
    RadioGroup* picture = Find<RadioGroup>(*windows->bsINIT, "RadioGroup1");
    const QListWidget* pictures = Find<QListWidget>(*windows->bsINIT, "ListBox1");
    const struct {
        Qt::Key key;
        int item;
        int row;
    } pictureKeys[] = {
        {Qt::Key_Down, 1, 20}, {Qt::Key_Down, 2, 30}, {Qt::Key_Down, 0, 5}, {Qt::Key_Up, 2, 30}};
    for (const auto& step : pictureKeys) {
        QTest::keyClick(picture->Button(picture->ItemIndex()), step.key);
        EXPECT_EQ(picture->ItemIndex(), step.item) << step.key;
        EXPECT_EQ(selectedRow(pictures), step.row) << step.key;
    }
    // Choosing by key went through the handler, which only shows the picture.
    EXPECT_EQ(model->Basic.WinPicture, 5);
    EXPECT_EQ(model->Basic.LosePicture, 20);
    EXPECT_EQ(model->Basic.BriefPicture, 30);
}

using SeedRow = EditorFixture;

// After New the seed can be typed at once; Return answers as OK does and
// Escape as Cancel does.
TEST_F(SeedRow, TypedSeedReturnAndEscape) {
    QPushButton* newS = find<QPushButton>("NewS");
    QLineEdit* seedBox = find<QLineEdit>("SeedBox");
    QPushButton* savePC = find<QPushButton>("SavePC");
    click(newS);
    EXPECT_EQ(cp().focusWidget(), seedBox);
    QTest::keyClicks(seedBox, QStringLiteral("x1"));
    QTest::keyClick(seedBox, Qt::Key_Return);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("Invalid seed number."));
    EXPECT_TRUE(seedBox->isEnabled());

    QTest::keyClick(seedBox, Qt::Key_Escape);
    EXPECT_FALSE(seedBox->isEnabled());
    EXPECT_TRUE(newS->isEnabled());
    EXPECT_EQ(model->ScenarioOpen, 0);

    click(newS);
    EXPECT_EQ(cp().focusWidget(), seedBox);
    seedBox->clear();
    QTest::keyClicks(seedBox, QStringLiteral("4711"));
    QTest::keyClick(seedBox, Qt::Key_Return);
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_EQ(model->Seed, 4711);
    EXPECT_TRUE(savePC->isEnabled());
    EXPECT_FALSE(seedBox->isEnabled());

    // Escape after a scenario exists goes back to it unchanged.
    click(newS);
    QTest::keyClick(seedBox, Qt::Key_Escape);
    EXPECT_TRUE(savePC->isEnabled());
    EXPECT_EQ(model->Seed, 4711);
}

// Closing the main window ends the program, whatever window is open.
class Closing : public Desktop, public ::testing::WithParamInterface<const char*> {};

TEST_P(Closing, TheMainWindowEndsTheProgram) {
    const std::string open = GetParam();
    QWidget* shown = nullptr;
    if (open == "Houses") {
        Open(find<QPushButton>("Button2"), Find<QTimer>(*windows->fINIT, "slti"));
        shown = windows->fINIT.get();
    } else if (open == "Teams") {
        Open(find<QPushButton>("Button7"), Find<QTimer>(*windows->fTEAMZ, "sltc"));
        shown = windows->fTEAMZ.get();
    } else {
        model->Blooms.Append({CellIndex(3, 3)});
        MapWidget* map = find<MapWidget>("Map");
        QTest::mouseMove(map, QPoint(7 * 3 + 3, 7 * 3 + 3));
        QTest::mouseClick(map, Qt::LeftButton, {}, cp().Tools().MapMousePosition());
        shown = windows->fSELECT.get();
    }
    ASSERT_TRUE(shown->isVisible());
    ASSERT_FALSE(cp().isEnabled());

    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(5000);
    QTimer::singleShot(0, &cp(), [this] { cp().close(); });
    EXPECT_EQ(QApplication::exec(), 0) << "the program kept running";
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(cp().isVisible());
}

INSTANTIATE_TEST_SUITE_P(WithAWindowOpen, Closing, ::testing::Values("Houses", "Teams", "Chooser"));

// The flag boxes and the teams' min and max have room for five figures;
// typing still follows the cursor.
TEST_F(Desktop, FiveFigureNumbersShowWhole) {
    // A box holds its text in its tool tip only when the text does not fit.
    model->Basic.WinFlags = 65535;
    model->Basic.LoseFlags = 65535;
    Open(find<QPushButton>("Button3"));
    for (const char* name : {"WF", "LF"}) {
        QLineEdit* box = Find<QLineEdit>(*windows->bsINIT, name);
        EXPECT_EQ(box->text(), QStringLiteral("65535")) << name;
        EXPECT_EQ(box->toolTip(), QString()) << name;
    }
    windows->bsINIT->close();

    model->Teams.Append({0, 0, 0, 12345, 54321});
    Open(find<QPushButton>("Button7"), Find<QTimer>(*windows->fTEAMZ, "sltc"));
    ClickRow(Find<QListWidget>(*windows->fTEAMZ, "ListBox3"), 0);
    QLineEdit* min = Find<QLineEdit>(*windows->fTEAMZ, "Edit1");
    QLineEdit* max = Find<QLineEdit>(*windows->fTEAMZ, "Edit2");
    for (QLineEdit* box : {min, max})
        EXPECT_EQ(box->toolTip(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(min->text(), QStringLiteral("12345"));
    EXPECT_EQ(max->text(), QStringLiteral("54321"));

    // While the user types, the box follows the cursor as ever.
    max->selectAll();
    QTest::keyClicks(max, QStringLiteral("99999"));
    EXPECT_EQ(max->text(), QStringLiteral("65535"));
    QTest::keyClick(max, Qt::Key_Backspace);
    EXPECT_EQ(max->text(), QStringLiteral("6553"));
}

// A paste into a box with a typing limit keeps the pasted text's first
// characters up to the limit, as typing it would.
TEST_F(Desktop, APasteKeepsItsFirstCharactersUpToTheLimit) {
    struct Case {
        const char* name;
        std::function<void(ScenarioModel&, EditorWindows&)> show;
        std::function<QLineEdit*(EditorWindows&)> box;
        const char* before;
        int cursor;  // -1: the whole text is selected and replaced
        const char* pasted;
        const char* after;
    };
    const auto houses = [](ScenarioModel&, EditorWindows& w) {
        Open(Find<QPushButton>(*w.CP, "Button2"), Find<QTimer>(*w.fINIT, "slti"));
    };
    const Case cases[] = {
        {"scenario number", houses,
         [](EditorWindows& w) { return Find<QLineEdit>(*w.fINIT, "Edit4"); }, "1", -1, "123", "12"},
        {"quota, in the middle", houses,
         [](EditorWindows& w) { return Find<QLineEdit>(*w.fINIT, "Edit1"); }, "12", 1, "99999",
         "19992"},
        {"timeout",
         [](ScenarioModel&, EditorWindows& w) { Open(Find<QPushButton>(*w.CP, "Button3")); },
         [](EditorWindows& w) { return Find<QLineEdit>(*w.bsINIT, "Edit1"); }, "0", -1, "123456",
         "1234"},
        {"amount",
         [](ScenarioModel&, EditorWindows& w) {
             Open(Find<QPushButton>(*w.CP, "CHOAMBU"), Find<QTimer>(*w.fCHOAM, "sltc"));
         },
         [](EditorWindows& w) { return Find<QLineEdit>(*w.fCHOAM, "CHOAMount"); }, "0", -1,
         "-123456", "-1234"},
        {"time",
         [](ScenarioModel&, EditorWindows& w) {
             Open(Find<QPushButton>(*w.CP, "Button4"), Find<QTimer>(*w.rfINIT, "sltc"));
         },
         [](EditorWindows& w) { return Find<QLineEdit>(*w.rfINIT, "Edit1"); }, "0", -1, "789",
         "78"},
        {"full box", houses, [](EditorWindows& w) { return Find<QLineEdit>(*w.fINIT, "Edit2"); },
         "12345", 5, "6", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*model, *windows);
        QLineEdit* box = c.box(*windows);
        box->setText(QString::fromLatin1(c.before));
        if (c.cursor < 0)
            box->selectAll();
        else
            box->setCursorPosition(c.cursor);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keySequence(box, QKeySequence::Paste);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.after));
        box->window()->close();
    }
    // A text the program puts in stays whole, and typing past the limit is
    // still refused.
    Open(find<QPushButton>("CHOAMBU"), Find<QTimer>(*windows->fCHOAM, "sltc"));
    QLineEdit* amount = Find<QLineEdit>(*windows->fCHOAM, "CHOAMount");
    amount->setText(QStringLiteral("-32768"));
    EXPECT_EQ(amount->text(), QStringLiteral("-32768"));
    amount->end(false);
    QTest::keyClick(amount, Qt::Key_1);
    EXPECT_EQ(amount->text(), QStringLiteral("-32768"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), QStringLiteral("-3276"));
}

// After a message box, the window that opened it is the active window
// again, so its keyboard and the hint work without another click.
TEST_F(Desktop, TheWindowThatOpenedAMessageBoxIsActiveAgainAfterIt) {
    QtPrompter boxes;
    Open(find<QPushButton>("CHOAMBU"), Find<QTimer>(*windows->fCHOAM, "sltc"));
    for (QWidget* owner : {static_cast<QWidget*>(windows->fCHOAM.get()),
                           static_cast<QWidget*>(Find<QLineEdit>(*windows->fCHOAM, "CHOAMount"))}) {
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        boxes.Message(owner, QStringLiteral("No more entries."), QStringLiteral("Error."));
        QWidget* dialog = windows->fCHOAM.get();
        EXPECT_TRUE(
            QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 1000));
    }
}

// The questions before a file is replaced and before a file is opened with
// lines left out: Enter and Escape give Cancel, which keeps things as they
// are; only the other button goes on.
TEST_F(Desktop, EnterAndEscapeDeclineTheQuestionsThatReplaceOrLeaveOut) {
    QtPrompter boxes;
    const std::pair<const char*, std::function<bool()>> questions[] = {
        {"overwrite",
         [&] {
             return boxes.ConfirmReplace(&cp(), QStringLiteral("File already exists. Overwrite?"),
                                         ApplicationTitle);
         }},
        {"leave out", [&] {
             return boxes.AskToLeaveOut(&cp(), QStringLiteral("Line 7: not a number."),
                                        ApplicationTitle);
         }}};
    enum class Answer { Return, Escape, OtherButton };
    for (const auto& [name, ask] : questions) {
        for (const Answer answer : {Answer::Return, Answer::Escape, Answer::OtherButton}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(answer)));
            QString defaultButton;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return;
                poll.stop();
                defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                if (answer == Answer::OtherButton) {
                    for (QAbstractButton* button : box->buttons())
                        if (box->buttonRole(button) == QMessageBox::AcceptRole)
                            button->click();
                } else {
                    QTest::keyClick(box,
                                    answer == Answer::Return ? Qt::Key_Return : Qt::Key_Escape);
                }
            });
            poll.start(20);
            EXPECT_EQ(ask(), answer == Answer::OtherButton);
            EXPECT_EQ(defaultButton.remove(QLatin1Char('&')), QStringLiteral("Cancel"));
        }
    }
}

QList<QWidget*> AllWindows(EditorWindows& w) {
    return {w.CP.get(),     w.fCHOAM.get(),    w.fINIT.get(),   w.bsINIT.get(), w.rfINIT.get(),
            w.fTEAMZ.get(), w.fbuildset.get(), w.fSELECT.get(), w.fUNITZ.get()};
}

// Each window's title is exactly its caption.
TEST_F(Desktop, WindowTitlesAreTheCaptions) {
    const QStringList titles = {
        QStringLiteral("Untitled \u2014 Korvane - Ostrevar - https://zarnith-editor.example.org"),
        QStringLiteral("Starport"),
        QStringLiteral("Houses"),
        QStringLiteral("Scenario"),
        QStringLiteral("Reinforcements"),
        QStringLiteral("Teams"),
        QStringLiteral("Building properties"),
        QStringLiteral("Selected field contains:"),
        QStringLiteral("Unit properties")};
    QStringList shown;
    // "[*]" is where the main window's unsaved marker goes; with nothing
    // changed the window system shows nothing there.
    for (QWidget* window : AllWindows(*windows))
        shown << window->windowTitle().remove(QStringLiteral("[*]"));
    EXPECT_EQ(shown, titles);
}

// No caption is clipped: every button, check box and radio button has room
// for its whole caption, every label lies inside its window, and every
// control of a group box sits inside the group's frame, below its caption.
TEST_F(Desktop, EveryCaptionFitsAndEveryControlSitsInsideItsFrame) {
    for (QWidget* window : AllWindows(*windows)) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            const std::string name =
                window->objectName().toStdString() + "." + control->objectName().toStdString();
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const QRect room =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                // A pixel to spare on each side, so that no letter touches the edge.
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width() - 2)
                    << name;
            } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
                if (box->text().isEmpty())
                    continue;
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
                const QRect room = box->style()->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                    box);
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room.width()) << name;
                // Room for the whole round or square mark too: rows squeezed
                // into a small group overlap their marks.
                EXPECT_GE(box->height(),
                          box->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                                          : QStyle::PM_IndicatorHeight,
                                                    &option, box))
                    << name;
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                if (label->isWindow())
                    continue;
                EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry())) << name;
            } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
                QStyleOptionGroupBox option;
                option.initFrom(group);
                option.text = group->title();
                option.lineWidth = 1;
                option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                const QRect inside = group->style()->subControlRect(
                    QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
                for (QWidget* child :
                     group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    EXPECT_TRUE(inside.contains(child->geometry()))
                        << name << "." << child->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zarnith::test

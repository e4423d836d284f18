/*
 * Drives the Houses, Scenario, Starport, Reinforcements and Teams dialogs through their widgets
 * and checks three things against each other: what a box or list shows, what lands in the model,
 * and finally what the saved PC file contains. Each test starts from a new scenario, opens a
 * dialog with a main window button, finds controls by object name and then clicks, types or
 * pastes. Values that typing cannot produce are put straight into the model, as a loaded file
 * would leave them. The main window is disabled while a dialog is open, so a dialog is closed
 * before New, Save or another dialog is used. Messages collect in the shared prompter and are
 * cleared once checked.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <string>

#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// An editor with a new scenario, whose dialogs are opened from the main
// window's buttons and driven with the mouse and the keyboard.
class Dialogs : public EditorFixture {
protected:
    // The defaults that the tests expect come from this New: Harkonnen human with 1000 credits,
    // win word 3 and lose word 1.
    void SetUp() override { newScenario(QStringLiteral("4711")); }

    // Opens a dialog with the main window's button and lets the dialog's
    // one-shot refresh timer run, as the user sees it.
    void open(const char* button, const QWidget& dialog, const char* refresh = nullptr) {
        // The button belongs to the main window, which has to be enabled at this point; reopen
        // checks that before it calls here.
        click(find<QPushButton>(button));
        if (refresh) {
            // The timer has to be running straight after the click and then run out. Waiting for
            // it means that later checks read the lists after the refresh, not before it. A dialog
            // opened without a timer name is read at once.
            QTimer* timer = Find<QTimer>(dialog, refresh);
            EXPECT_TRUE(timer->isActive());
            EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }));
        }
    }
    // Closes the dialog with its close box and opens it again, as after a load.
    void reopen(QWidget& dialog, const char* button, const char* refresh = nullptr) {
        dialog.close();
        // Closing must hand control back to the main window, or the button could not be clicked. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(cp().isEnabled());
        open(button, dialog, refresh);
    }
    // The Scenario dialog's ten condition boxes, CheckBox1 to CheckBox10; the
    // first five build the win word, the last five the lose word.
    static QCheckBox* conditionBox(const QWidget& dialog, int index) {
        // The index counts from 0 and the object names from 1, so index 5 is CheckBox6, the first
        // box of the lose word.
        const std::string name = "CheckBox" + std::to_string(index + 1);
        return Find<QCheckBox>(dialog, name.c_str());
    }

    // Selects all of the box's text and pastes over it.
    static void paste(QLineEdit* box, const QString& text) {
        // Pasted text reaches the box as one change, so the tests can tell a rule for whole texts
        // from one that acts key by key. The application's clipboard is overwritten on the way.
        QApplication::clipboard()->setText(text);
        box->selectAll();
        box->paste();
    }
    void expectMessage(const char* text, const QString& caption) {
        // Exactly one message must be waiting. The ASSERT leaves before back() could be called on
        // an empty list, and the clear at the end lets the next check start from none.
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages.back().Text, QString::fromLatin1(text));
        EXPECT_EQ(prompter.Messages.back().Caption, caption);
        prompter.Messages.clear();
    }
};

// Houses.

TEST_F(Dialogs, HousesNumberBoxesFilterClampAndStoreIntoTheSelectedRecord) {
    TfINIT& d = *windows->fINIT;
    QLineEdit* quota = Find<QLineEdit>(d, "Edit1");
    QLineEdit* credits = Find<QLineEdit>(d, "Edit2");
    QLineEdit* maxUnit = Find<QLineEdit>(d, "Edit3");
    open("Button2", d, "slti");
    // Fremen, the fifth record of the dialog's own order.
    clickRow(Find<QListWidget>(d, "ListBox1"), 4);
    // The pointer to member lets one loop check Quota, Credits and MaxUnit alike. Both the text
    // left in the box and the stored number are compared, since either could be wrong alone.
    struct Case {
        QLineEdit* box;
        std::uint16_t HouseSettings::*field;
        const char* typed;
        const char* shown;
        std::uint16_t stored;
        bool pasted = false;
    };
    // Typing and pasting meet different limits. A sixth typed digit is dropped, so 123456 ends as
    // 12345 and not as the maximum, while five digits above the range, such as 99999 or a pasted
    // 70000, become 65535. A minus is filtered out, and a box left without digits shows and stores
    // 0.
    const Case cases[] = {
        {quota, &HouseSettings::Quota, "1a2", "12", 12},
        {credits, &HouseSettings::Credits, "99999", "65535", 65535},
        {maxUnit, &HouseSettings::MaxUnit, "-5", "5", 5, true},
        {maxUnit, &HouseSettings::MaxUnit, "-", "0", 0},
        {credits, &HouseSettings::Credits, "", "0", 0},
        {quota, &HouseSettings::Quota, "123456", "12345", 12345},
        {quota, &HouseSettings::Quota, "70000", "65535", 65535, true},
    };
    for (const Case& c : cases) {
        if (c.pasted)
            paste(c.box, QString::fromLatin1(c.typed));
        else
            retype(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(model->Houses[4].*c.field, c.stored) << c.typed;
    }
    // Sardaukar, Fremen's place in the main order, is untouched.
    EXPECT_EQ(model->Houses[3].Quota, 0);
    EXPECT_EQ(model->Houses[3].Credits, 1000);
}

TEST_F(Dialogs, HousesBrainAndSelectionFollowTheDialogsHouseOrder) {
    TfINIT& d = *windows->fINIT;
    QListWidget* houses = Find<QListWidget>(d, "ListBox1");
    RadioGroup* brain = Find<RadioGroup>(d, "RadioGroup1");
    QLineEdit* quota = Find<QLineEdit>(d, "Edit1");
    QLineEdit* credits = Find<QLineEdit>(d, "Edit2");
    QLineEdit* maxUnit = Find<QLineEdit>(d, "Edit3");
    open("Button2", d, "slti");
    // Pins the dialog's own order: list row 3 is Sardaukar and belongs to Houses[3], just as row 4
    // belongs to Houses[4]. The row is the record's index, with no mapping between them.
    EXPECT_EQ(houses->item(3)->text(), QStringLiteral("Sardaukar"));
    EXPECT_EQ(brain->ItemIndex(), 1);  // Harkonnen is human after New
    EXPECT_EQ(credits->text(), QStringLiteral("1000"));
    EXPECT_EQ(maxUnit->text(), QStringLiteral("25"));

    // The choice must go to the selected record alone, so the neighbouring record and Harkonnen's
    // are checked along with Fremen's.
    clickRow(houses, 4);
    clickBox(brain->Button(1));
    EXPECT_EQ(model->Houses[4].Brain, 1);
    EXPECT_EQ(model->Houses[3].Brain, 0);
    EXPECT_EQ(model->Houses[0].Brain, 1);  // two humans are the save's business

    // A record changed behind the dialog's back shows at the next opening.
    model->Houses[4] = {0, 300, 4000, 40};
    // Row 4 stays selected across closing, and the refresh reads its record anew. Credits is
    // checked in the model afterwards because filling the boxes must not write anything back.
    reopen(d, "Button2", "slti");
    EXPECT_EQ(selectedRow(houses), 4);
    EXPECT_EQ(brain->ItemIndex(), 0);
    EXPECT_EQ(quota->text(), QStringLiteral("300"));
    EXPECT_EQ(credits->text(), QStringLiteral("4000"));
    EXPECT_EQ(maxUnit->text(), QStringLiteral("40"));
    EXPECT_EQ(model->Houses[4].Credits, 4000);

    // A brain outside the two choices shows no choice and is kept.
    model->Houses[1].Brain = 7;
    // The index -1 means that no button is down. Showing the record must not replace the 7 with
    // one of the listed choices.
    clickRow(houses, 1);
    EXPECT_EQ(brain->ItemIndex(), -1);
    EXPECT_EQ(model->Houses[1].Brain, 7);

    // After New the list is back on Harkonnen, with its reset values.
    d.close();
    // New is a main window action, so the dialog was closed first. Row 1 was selected until then,
    // which makes the return to row 0 a real change.
    newScenario(QStringLiteral("4711"));
    open("Button2", d, "slti");
    EXPECT_EQ(selectedRow(houses), 0);
    EXPECT_EQ(brain->ItemIndex(), 1);
    EXPECT_EQ(quota->text(), QStringLiteral("0"));
}

TEST_F(Dialogs, HousesBrainSetsAndShowsAHouseOutOfPlay) {
    TfINIT& d = *windows->fINIT;
    QListWidget* houses = Find<QListWidget>(d, "ListBox1");
    RadioGroup* brain = Find<RadioGroup>(d, "RadioGroup1");
    open("Button2", d, "slti");
    // Grown downward for its third item, up to "Scenario #" and no further.
    EXPECT_EQ(brain->geometry(), QRect(64, 8, 73, 56));
    // QRect::bottom() is top plus height minus 1, here 8 + 56 - 1 = 63, so the label may start at
    // 63 or lower.
    EXPECT_LE(brain->geometry().bottom(), Find<QLabel>(d, "Label5")->y());
    QStringList items;
    for (int i = 0; i < 3; ++i) {
        QRadioButton* button = brain->Button(i);
        items << button->text();
        // Each item lies whole inside the frame, below the one before it.
        EXPECT_TRUE(brain->contentsRect().contains(button->geometry())) << i;
        if (i > 0) {
            EXPECT_GE(button->y(), brain->Button(i - 1)->geometry().bottom()) << i;
        }
    }
    // The order of the items matters as well as their text: the checks below expect item 0 to
    // store BrainCpu and item 2 to store BrainOutOfPlay.
    EXPECT_EQ(items, (QStringList{QStringLiteral("CPU"), QStringLiteral("Human"),
                                  QStringLiteral("Not in play")}));

    clickRow(houses, 4);  // Fremen
    clickBox(brain->Button(2));
    EXPECT_EQ(model->Houses[4].Brain, BrainOutOfPlay);
    // Going to Harkonnen and back shows that the third item is set from Fremen's record and is not
    // just left over from the click.
    clickRow(houses, 0);
    EXPECT_EQ(brain->ItemIndex(), 1);
    clickRow(houses, 4);
    EXPECT_EQ(brain->ItemIndex(), 2);
    // The keys walk through all three items.
    QTest::keyClick(brain->Button(2), Qt::Key_Down);
    // Down on the last item wraps round to the first, so Brain goes from out of play to CPU.
    EXPECT_EQ(model->Houses[4].Brain, BrainCpu);
    // Up on the first item wraps the other way, back to the last.
    QTest::keyClick(brain->Button(0), Qt::Key_Up);
    EXPECT_EQ(model->Houses[4].Brain, BrainOutOfPlay);
}

// A loaded file's record of which settings it holds, set here as the reader
// leaves it: the house and [BASIC] settings it has no line for.
void LoadedWithout(ScenarioModel& model, std::initializer_list<std::pair<int, HouseField>> houses,
                   std::initializer_list<BasicField> basic) {
    FileOrigin& origin = model.Origin;
    // Starting from an empty record keeps anything left by an earlier load out of the test.
    origin = FileOrigin{};
    origin.FromPcFile = true;
    std::uint32_t line = 1;
    // Every setting first gets its own non-zero line number, counting from 2, and the missing ones
    // are set back to 0 below. Zero stands for a setting without a line, so the fill has to come
    // before the blanking or it would undo it.
    for (auto& lines : origin.HouseLines)
        for (std::uint32_t& l : lines)
            l = ++line;
    for (std::uint32_t& l : origin.BasicLines)
        l = ++line;
    for (const auto& [house, field] : houses)
        origin.HouseLines[house][static_cast<std::size_t>(field)] = 0;
    for (const BasicField field : basic)
        origin.BasicLines[static_cast<std::size_t>(field)] = 0;
    // The loaded values are copied from the model as it stands now. A test therefore sets its
    // starting values before this call, as the Houses test does with Fremen's Brain.
    origin.LoadedHouses = model.Houses;
    origin.LoadedBasic = model.Basic;
}

// The tool tip a control shows where the pointer rests on it (on the first
// item of a group), or nothing.
QString ShownToolTip(QWidget* control) {
    // A group is asked through its first button, because the pointer would rest on an item and not
    // on the frame around it. Any other widget, a single radio button included, is asked directly.
    auto* group = qobject_cast<RadioGroup*>(control);
    QWidget* under = group ? group->Button(0) : control;
    const QPoint at = under->rect().center();
    // A tip takes a moment to go.
    QToolTip::hideText();
    // Without this wait a tip still fading from the previous control would be read as this
    // control's own.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // The help event is what Qt sends when the pointer has rested on a widget. Sending it directly
    // avoids moving the mouse and waiting for the delay, and sendEvent returns after the widget
    // has handled it, so the tip can be read on the next line.
    QHelpEvent help(QEvent::ToolTip, at, under->mapToGlobal(at));
    QApplication::sendEvent(under, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Whether a control shows the mark of a setting the file does not hold.
bool Marked(QWidget* control) {
    // A group greys its items, and keeps its caption as it was.
    const auto* group = qobject_cast<const RadioGroup*>(control);
    // A caption in the disabled text colour is reported as a failure here, whatever answer the
    // caller expects, and the group then counts as unmarked.
    if (group && group->palette().color(QPalette::WindowText) ==
                     group->palette().color(QPalette::Disabled, QPalette::Text)) {
        ADD_FAILURE() << "the caption of " << control->objectName().toStdString() << " greys";
        return false;
    }
    const QPalette& palette = group ? group->Button(0)->palette() : control->palette();
    // Both foreground roles must match the disabled text colour, as Text and WindowText serve
    // different kinds of widget. Changing just one of them does not count as grey.
    const bool grey = palette.color(QPalette::Active, QPalette::Text) ==
                          palette.color(QPalette::Disabled, QPalette::Text) &&
                      palette.color(QPalette::Active, QPalette::WindowText) ==
                          palette.color(QPalette::Disabled, QPalette::Text);
    const bool tip =
        ShownToolTip(control) == QStringLiteral("Not in the file: the game takes this value");
    // The colour and the tip have to appear and vanish together. A control with only one of them
    // fails here, even where the caller expects no mark.
    EXPECT_EQ(grey, tip) << control->objectName().toStdString();
    return grey && tip;
}

TEST_F(Dialogs, HousesMarkWhatTheFileDoesNotHoldUntilItIsChanged) {
    TfINIT& d = *windows->fINIT;
    QListWidget* houses = Find<QListWidget>(d, "ListBox1");
    RadioGroup* brain = Find<RadioGroup>(d, "RadioGroup1");
    QLineEdit* quota = Find<QLineEdit>(d, "Edit1");
    QLineEdit* credits = Find<QLineEdit>(d, "Edit2");
    QLineEdit* maxUnit = Find<QLineEdit>(d, "Edit3");
    // The answers come in the order brain, quota, credits, maxUnit, which is not the order of the
    // fields listed below. Comparing them as one vector prints all four when one is wrong.
    const auto marks = [&] {
        return std::vector<bool>{Marked(brain), Marked(quota), Marked(credits), Marked(maxUnit)};
    };
    // Fremen has no section and is out of play; Ordos's section gives no
    // Quota and no MaxUnit.
    model->Houses[4].Brain = BrainOutOfPlay;
    LoadedWithout(*model,
                  {{4, HouseField::Quota},
                   {4, HouseField::Credits},
                   {4, HouseField::Brain},
                   {4, HouseField::MaxUnit},
                   {2, HouseField::Quota},
                   {2, HouseField::MaxUnit}},
                  {});
    open("Button2", d, "slti");
    // No setting of house 0 was listed as missing, so its controls stay plain.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false}));  // Harkonnen
    clickRow(houses, 2);
    // The second and fourth answers are Quota and MaxUnit, the two settings listed for house 2.
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, true}));
    clickRow(houses, 4);
    EXPECT_EQ(brain->ItemIndex(), 2);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, true}));

    // A setting the designer sets loses its mark; the others keep theirs.
    retype(credits, QStringLiteral("2500"));
    // The third answer, credits, has turned false while the record still has no line for the
    // setting: the edit removes the mark, and only for that field.
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, false, true}));
    clickBox(brain->Button(0));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, true}));
    // The control looks as it did before the mark once it is gone.
    EXPECT_EQ(credits->palette().color(QPalette::Text),
              quota->parentWidget()->palette().color(QPalette::Text));
    EXPECT_EQ(ShownToolTip(credits), QString());

    // A new scenario comes from no file.
    d.close();
    newScenario(QStringLiteral("4711"));
    open("Button2", d, "slti");
    // Rows 2 and 4 carried marks before. New must therefore forget which lines the file had,
    // besides resetting the values.
    for (int row : {0, 2, 4}) {
        clickRow(houses, row);
        EXPECT_EQ(marks(), (std::vector<bool>{false, false, false, false})) << row;
    }
}

TEST_F(Dialogs, HousesNoticeAndScenarioNumber) {
    TfINIT& d = *windows->fINIT;
    QPlainTextEdit* notes = Find<QPlainTextEdit>(d, "Memo1");
    open("Button2", d, "slti");
    // The trailing spaces are part of the comparison, so trimming or rewrapping the notice fails
    // the test.
    EXPECT_EQ(
        notes->toPlainText().split(QLatin1Char('\n')),
        QStringList({"Warning!", "Amiga scenarios do not ", "supports the Mercenary ",
                     "and Fremen settings. It ", "means you cannot play ",
                     "with them, so if you set ", "HUMAN to Fremen or ", "Mercenary then you ",
                     "cannot save your ", "scenario to Amiga ", "format."}));
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_FALSE(notes->isEnabled());

    // Three typed characters leave two in the box, while the three digits set by code below all
    // stay. The limit belongs to typing and not to the number itself.
    retype(Find<QLineEdit>(d, "Edit4"), QStringLiteral("x7!"));
    EXPECT_EQ(d.ScenarioNumber(), QStringLiteral("x7"));
    // A file may bring a longer number than a user can type; it stays whole.
    d.SetScenarioNumber(QStringLiteral("123"));
    EXPECT_EQ(d.ScenarioNumber(), QStringLiteral("123"));
}

// Scenario.

TEST_F(Dialogs, ScenarioOpensWithTheModelsValues) {
    TbsINIT& d = *windows->bsINIT;
    QLineEdit* winWord = Find<QLineEdit>(d, "WF");
    QLineEdit* loseWord = Find<QLineEdit>(d, "LF");
    RadioGroup* mapScale = Find<RadioGroup>(d, "RadioGroup2");
    QLineEdit* timeout = Find<QLineEdit>(d, "Edit1");
    QListWidget* pictures = Find<QListWidget>(d, "ListBox1");
    // No timer is named here, so the controls must already hold the model's values when the click
    // returns.
    open("Button3", d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(cp().isEnabled());
    // Within each half the boxes weigh 1, 2, 4, 8 and 16. A win word of 3 is 1 + 2, the first two
    // boxes, and a lose word of 1 is the sixth box alone.
    const bool checkedAfterNew[] = {true, true,  false, false, false,
                                    true, false, false, false, false};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(conditionBox(d, i)->isChecked(), checkedAfterNew[i]) << i;
    EXPECT_EQ(winWord->text(), QStringLiteral("3"));
    EXPECT_EQ(loseWord->text(), QStringLiteral("1"));
    EXPECT_EQ(mapScale->ItemIndex(), 0);
    EXPECT_TRUE(mapScale->isEnabled());
    EXPECT_EQ(timeout->text(), QStringLiteral("0"));
    EXPECT_EQ(selectedRow(pictures), 0);
    EXPECT_EQ(pictures->count(), 48);

    // As after loading a scenario.
    model->Basic.WinFlags = 35;
    model->Basic.LoseFlags = 8;
    model->Basic.TimeOut = 12345;
    model->Basic.MapScale = 1;
    model->Basic.WinPicture = 44;
    reopen(d, "Button3");
    // The lose word 8 is the fourth box of the second half, index 8.
    const bool checkedAfterLoad[] = {true,  true,  false, false, false,
                                     false, false, false, true,  false};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(conditionBox(d, i)->isChecked(), checkedAfterLoad[i]) << i;
    EXPECT_EQ(model->Basic.WinFlags, 35);  // loading the boxes stored nothing
    EXPECT_EQ(winWord->text(), QStringLiteral("35"));
    EXPECT_EQ(loseWord->text(), QStringLiteral("8"));
    EXPECT_EQ(timeout->text(), QStringLiteral("12345"));
    EXPECT_EQ(model->Basic.TimeOut, 12345);
    EXPECT_EQ(mapScale->ItemIndex(), 1);
    // The list shows the picture of the chosen kind, which is Win at this point, so row 44 comes
    // from WinPicture.
    EXPECT_EQ(selectedRow(pictures), 44);

    // The first click rebuilds both words from the boxes alone.
    clickBox(conditionBox(d, 5));
    // The click was on a lose box, yet the win word changes too: 35 loses the 32 that has no box
    // and becomes 3. The lose word gains the weight of box 5, 8 + 1 = 9.
    EXPECT_EQ(model->Basic.WinFlags, 3);
    EXPECT_EQ(model->Basic.LoseFlags, 9);
    EXPECT_EQ(winWord->text(), QStringLiteral("3"));
    EXPECT_EQ(loseWord->text(), QStringLiteral("9"));
}

TEST_F(Dialogs, ScenarioMarksWhatTheFileDoesNotHoldUntilItIsChanged) {
    TbsINIT& d = *windows->bsINIT;
    RadioGroup* picture = Find<RadioGroup>(d, "RadioGroup1");
    QListWidget* pictures = Find<QListWidget>(d, "ListBox1");
    RadioGroup* mapScale = Find<RadioGroup>(d, "RadioGroup2");
    QLineEdit* timeout = Find<QLineEdit>(d, "Edit1");
    QLineEdit* winWord = Find<QLineEdit>(d, "WF");
    QLineEdit* loseWord = Find<QLineEdit>(d, "LF");
    LoadedWithout(*model, {},
                  {BasicField::BriefPicture, BasicField::TimeOut, BasicField::MapScale,
                   BasicField::LoseFlags});
    open("Button3", d);
    // These are single buttons and not the group, so Marked looks at each one's own colours and
    // tip. The three picture settings can then be marked apart from each other.
    EXPECT_FALSE(Marked(picture->Button(0)));  // Win
    EXPECT_FALSE(Marked(picture->Button(1)));  // Lose
    EXPECT_TRUE(Marked(picture->Button(2)));   // Brief
    EXPECT_FALSE(Marked(pictures));            // the list shows Win
    EXPECT_TRUE(Marked(timeout));
    EXPECT_TRUE(Marked(mapScale));
    EXPECT_FALSE(Marked(winWord));
    EXPECT_TRUE(Marked(loseWord));
    // The five lose boxes share one setting, LoseFlags, so they are marked together, and the win
    // boxes not at all.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Marked(conditionBox(d, i)), i >= 5) << i;

    // Choosing Brief makes the list show BriefPicture, which has no line, so the mark now appears
    // on the list as well.
    clickBox(picture->Button(2));
    EXPECT_TRUE(Marked(pictures));
    // One choice in the list settles the setting for both controls that show its mark, the list
    // and the Brief button.
    clickRow(pictures, 7);
    EXPECT_FALSE(Marked(pictures));
    EXPECT_FALSE(Marked(picture->Button(2)));
    retype(timeout, QStringLiteral("5"));
    EXPECT_FALSE(Marked(timeout));
    clickBox(mapScale->Button(1));
    EXPECT_FALSE(Marked(mapScale));
    // Box 7 is the third lose box and weighs 4. Changing the word through one box clears the mark
    // of the other four too, since they belong to the same setting.
    clickBox(conditionBox(d, 7));  // lose word 1 becomes 5
    EXPECT_FALSE(Marked(loseWord));
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Marked(conditionBox(d, i))) << i;
}

TEST_F(Dialogs, ScenarioFlagBoxesBuildBothWords) {
    TbsINIT& d = *windows->bsINIT;
    QLineEdit* winWord = Find<QLineEdit>(d, "WF");
    QLineEdit* loseWord = Find<QLineEdit>(d, "LF");
    open("Button3", d);
    struct Case {
        int box;
        std::uint16_t win, lose;
    };
    // The cases build on each other, starting from 3 and 1, and cannot be reordered. Box 8 adds 8
    // to the lose word, 1 + 8 = 9; box 0 goes off, 3 - 1 = 2; box 4 adds 16, 2 + 16 = 18; box 5
    // goes off, 9 - 1 = 8.
    const Case cases[] = {
        {8, 3, 9},   // "Timeout reached", right column
        {0, 2, 9},   // "AI has no buildings", left column, off
        {4, 18, 9},  // "Unused", left column
        {5, 18, 8},
    };
    for (const Case& c : cases) {
        clickBox(conditionBox(d, c.box));
        EXPECT_EQ(model->Basic.WinFlags, c.win) << c.box;
        EXPECT_EQ(model->Basic.LoseFlags, c.lose) << c.box;
        EXPECT_EQ(winWord->text(), QString::number(c.win));
        EXPECT_EQ(loseWord->text(), QString::number(c.lose));
    }
}

TEST_F(Dialogs, ScenarioPicturesTimeoutAndMapScale) {
    TbsINIT& d = *windows->bsINIT;
    RadioGroup* picture = Find<RadioGroup>(d, "RadioGroup1");
    RadioGroup* mapScale = Find<RadioGroup>(d, "RadioGroup2");
    QListWidget* pictures = Find<QListWidget>(d, "ListBox1");
    QLineEdit* timeout = Find<QLineEdit>(d, "Edit1");
    open("Button3", d);
    // The radio button decides which of the three picture settings the list shows and writes. The
    // checks below switch between Win and Lose to see that neither row leaks into the other.
    clickBox(picture->Button(1));  // "Lose"
    clickRow(pictures, 20);
    EXPECT_EQ(model->Basic.LosePicture, 20);
    EXPECT_EQ(model->Basic.WinPicture, 0);
    clickBox(picture->Button(0));
    EXPECT_EQ(selectedRow(pictures), 0);
    clickBox(picture->Button(1));
    EXPECT_EQ(selectedRow(pictures), 20);
    // A picture number outside the list leaves the list without a selection.
    model->Basic.BriefPicture = 60;
    clickBox(picture->Button(2));
    EXPECT_EQ(selectedRow(pictures), -1);
    // Showing a number that has no row must not store a replacement for it.
    EXPECT_EQ(model->Basic.BriefPicture, 60);

    struct Case {
        const char* typed;
        const char* shown;
        std::uint16_t stored;
    };
    // Unlike the number boxes of the Houses dialog, this box keeps its text as typed and only the
    // stored value is cleaned. The digits are joined across the letter, so 12x4 stores 124, and a
    // text without digits stores 0.
    const Case cases[] = {
        {"12x4", "12x4", 124}, {"", "", 0}, {"9999", "9999", 9999}, {"abc", "abc", 0}};
    for (const Case& c : cases) {
        retype(timeout, QString::fromLatin1(c.typed));
        EXPECT_EQ(timeout->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(model->Basic.TimeOut, c.stored) << c.typed;
    }

    QTimer* redrawer = find<QTimer>("Redrawer");
    // The timer is stopped first, so that finding it active afterwards can only come from the
    // change of map scale.
    redrawer->stop();
    clickBox(mapScale->Button(1));
    EXPECT_EQ(model->Basic.MapScale, 1);
    EXPECT_TRUE(redrawer->isActive());

    // New puts the controls back.
    d.close();
    newScenario(QStringLiteral("4711"));
    open("Button3", d);
    // The group stood on Brief before the dialog was closed, so this checks that New resets the
    // dialog's own choice as well as the model.
    EXPECT_EQ(picture->ItemIndex(), 0);
    EXPECT_EQ(mapScale->ItemIndex(), 0);
    EXPECT_EQ(timeout->text(), QStringLiteral("0"));
    EXPECT_EQ(selectedRow(pictures), 0);
}

// Starport.

TEST_F(Dialogs, StarportAmountBox) {
    TfCHOAM& d = *windows->fCHOAM;
    QLineEdit* amount = Find<QLineEdit>(d, "CHOAMount");
    open("CHOAMBU", d, "sltc");
    // The amounts are signed, with 32767 as the upper end. A minus counts only at the start: 5-
    // keeps just the 5. A pasted -9999 arrives whole and so gets no extra zero, unlike the typed
    // -12.
    struct Case {
        const char* typed;
        const char* shown;
        bool pasted = false;
    };
    // Typing a minus first gives "-0", so further digits go after that zero.
    const Case cases[] = {{"99999", "32767"},       {"-", "-0"}, {"-12", "-012"}, {"1a2", "12"},
                          {"-9999", "-9999", true}, {"", ""},    {"5-", "5"}};
    for (const Case& c : cases) {
        if (c.pasted)
            paste(amount, QString::fromLatin1(c.typed));
        else
            retype(amount, QString::fromLatin1(c.typed));
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // Typing in the box alone creates no entry; that takes the Add button.
    EXPECT_EQ(model->Choam.Count(), 0);
}

TEST_F(Dialogs, StarportAddEditDelete) {
    TfCHOAM& d = *windows->fCHOAM;
    QListWidget* units = Find<QListWidget>(d, "CHOAMUnits");
    QLineEdit* amount = Find<QLineEdit>(d, "CHOAMount");
    QPushButton* addButton = Find<QPushButton>(d, "CADD");
    QPushButton* editButton = Find<QPushButton>(d, "CEDIT");
    QPushButton* delButton = Find<QPushButton>(d, "CDEL");
    QListWidget* entries = Find<QListWidget>(d, "CHOAMList");
    open("CHOAMBU", d, "sltc");
    auto add = [&](int unit, const char* typed) {
        clickRow(units, unit);
        retype(amount, QString::fromLatin1(typed));
        click(addButton);
    };
    add(13, "5");
    EXPECT_EQ(rows(entries), QStringList({"Trike = 5;"}));
    EXPECT_EQ(selectedRow(entries), 0);
    add(15, "-2");
    add(2, "-");  // a lone minus adds 0
    EXPECT_EQ(rows(entries), QStringList({"Trike = 5;", "Quad = -2;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(entries), 2);

    // An empty amount box refuses with the conversion message.
    retype(amount, QString());
    // Emptying the box gives no 0 here, unlike the lone minus before, so the conversion has
    // nothing to read and Add is refused.
    click(addButton);
    expectMessage("'' is not a valid integer value.", ApplicationTitle);
    // Selecting a row fills the amount box from its entry, so the box has to be emptied after the
    // click and not before it.
    clickRow(entries, 1);
    retype(amount, QString());
    click(editButton);
    expectMessage("'' is not a valid integer value.", ApplicationTitle);
    // Both refusals must leave the list alone: still three entries, with the Quad's amount still
    // -2.
    EXPECT_EQ(model->Choam.Count(), 3);
    EXPECT_EQ(model->Choam[1].Amount, -2);

    // Selecting a row loads it; Edit overwrites it and keeps it selected.
    clickRow(entries, 0);
    EXPECT_EQ(selectedRow(units), 13);
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
    clickRow(entries, 1);
    // Unit 26 is the last of the 27 names, which count from 0. Both the unit and the amount of
    // entry 1 are replaced.
    clickRow(units, 26);
    retype(amount, QStringLiteral("7"));
    click(editButton);
    EXPECT_EQ(rows(entries), QStringList({"Trike = 5;", "Frigate = 7;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(entries), 1);

    // Deleting the middle entry keeps the order and selects the last row.
    click(delButton);
    EXPECT_EQ(rows(entries), QStringList({"Trike = 5;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(entries), 1);
    // Infantry, unit 2, has moved up from index 2 into the gap, and the model agrees with the rows
    // shown.
    EXPECT_EQ(model->Choam[1].UnitType, 2);

    // Without a selected row Edit changes nothing and Del only rebuilds the list.
    entries->clearSelection();
    // Edit is clicked before Del for a reason: Del rebuilds the list and selects its last row, so
    // an Edit after it would have a row to overwrite.
    click(editButton);
    click(delButton);
    EXPECT_EQ(model->Choam.Count(), 2);
    EXPECT_EQ(model->Choam[0].Amount, 5);
    EXPECT_EQ(selectedRow(entries), 1);
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(Dialogs, StarportRefreshFullListAndOutOfRangeUnits) {
    TfCHOAM& d = *windows->fCHOAM;
    QListWidget* units = Find<QListWidget>(d, "CHOAMUnits");
    QLineEdit* amount = Find<QLineEdit>(d, "CHOAMount");
    QListWidget* entries = Find<QListWidget>(d, "CHOAMList");
    // As after loading a scenario: an amount of -32768 and a unit number beyond the 27 names.
    model->Choam.Append({13, -32768});
    model->Choam.Append({200, 9});
    open("CHOAMBU", d, "sltc");
    // A unit number without a name is shown as the number itself.
    EXPECT_EQ(rows(entries), QStringList({"Trike = -32768;", "200 = 9;"}));
    EXPECT_EQ(selectedRow(entries), 1);
    clickRow(entries, 0);
    EXPECT_EQ(amount->text(), QStringLiteral("-32768"));
    clickRow(entries, 1);
    // Unit 200 has no row to select. The Edit below then runs without a chosen unit and must keep
    // 200 while it takes the new amount.
    EXPECT_EQ(selectedRow(units), -1);
    retype(amount, QStringLiteral("4"));
    click(Find<QPushButton>(d, "CEDIT"));
    EXPECT_EQ(model->Choam[1].UnitType, 200);
    EXPECT_EQ(model->Choam[1].Amount, 4);

    // The entries go straight into the model, so the list on screen still has two rows when Add is
    // clicked.
    while (!model->Choam.Full())
        model->Choam.Append({0, 1});
    click(Find<QPushButton>(d, "CADD"));
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Choam.Count(), 32767);
    // The refused Add has still rebuilt the list: the last of 32767 rows is selected, where there
    // were two rows before.
    EXPECT_EQ(selectedRow(entries), 32766);
}

// Reinforcements.

TEST_F(Dialogs, ReinforcementsAddEditDeleteAndSelect) {
    TrfINIT& d = *windows->rfINIT;
    QListWidget* owners = Find<QListWidget>(d, "ListBox3");
    QListWidget* units = Find<QListWidget>(d, "ListBox2");
    QListWidget* locations = Find<QListWidget>(d, "ListBox1");
    QLineEdit* time = Find<QLineEdit>(d, "Edit1");
    QCheckBox* repeat = Find<QCheckBox>(d, "CheckBox1");
    QPushButton* addButton = Find<QPushButton>(d, "Button1");
    QPushButton* editButton = Find<QPushButton>(d, "Button2");
    QPushButton* delButton = Find<QPushButton>(d, "Button3");
    QListWidget* entries = Find<QListWidget>(d, "ListBox4");
    open("Button4", d, "sltc");
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The box takes two characters, so 123 ends as 12. That case has to stay last, because the
    // first entry added below uses the 12 it leaves in the box.
    for (const Case& c : {Case{"7x", "7"}, Case{"", "0"}, Case{"a", "0"}, Case{"123", "12"}}) {
        retype(time, QString::fromLatin1(c.typed));
        EXPECT_EQ(time->text(), QString::fromLatin1(c.shown)) << c.typed;
    }

    clickRow(owners, 4);  // Sardaukar
    clickRow(units, 15);
    clickRow(locations, 4);
    clickBox(repeat);
    click(addButton);
    // A row gives the house's first letter, the unit, the location and the time, with + for a
    // repeated entry and * for a single one.
    EXPECT_EQ(rows(entries), QStringList({"S,Quad,Air,12+"}));
    EXPECT_EQ(selectedRow(entries), 0);
    EXPECT_EQ(model->Reinforcements[0].House, 4);
    EXPECT_EQ(model->Reinforcements[0].Repeat, 1);

    clickRow(owners, 0);
    clickRow(units, 13);
    clickRow(locations, 0);
    retype(time, QStringLiteral("5"));
    // The box kept its check after the first Add, so this click turns it off, and the second row
    // ends in *.
    clickBox(repeat);
    click(addButton);
    EXPECT_EQ(rows(entries), QStringList({"S,Quad,Air,12+", "H,Trike,North,5*"}));
    EXPECT_EQ(selectedRow(entries), 1);

    // Selecting a row restores all five controls.
    clickRow(entries, 0);
    EXPECT_EQ(selectedRow(owners), 4);
    EXPECT_EQ(selectedRow(units), 15);
    EXPECT_EQ(selectedRow(locations), 4);
    EXPECT_EQ(time->text(), QStringLiteral("12"));
    EXPECT_TRUE(repeat->isChecked());
    // Selecting the row has just checked the box again, so the click clears it and Edit turns the
    // + into *.
    clickBox(repeat);
    click(editButton);
    EXPECT_EQ(rows(entries), QStringList({"S,Quad,Air,12*", "H,Trike,North,5*"}));
    EXPECT_EQ(selectedRow(entries), 0);

    // With no row selected neither button touches an entry, but Del leaves the last row selected.
    // The two Del clicks that follow rely on that.
    entries->clearSelection();
    click(editButton);
    click(delButton);
    EXPECT_EQ(model->Reinforcements.Count(), 2);
    EXPECT_EQ(selectedRow(entries), 1);
    click(delButton);
    // The previous Del selected the last row that remained, so this click removes the first entry
    // without a new selection.
    click(delButton);
    EXPECT_TRUE(rows(entries).isEmpty());
    EXPECT_EQ(selectedRow(entries), -1);
    EXPECT_EQ(model->Reinforcements.Count(), 0);
}

TEST_F(Dialogs, ReinforcementsRefreshFullListAndOutOfRangeEntries) {
    TrfINIT& d = *windows->rfINIT;
    QLineEdit* time = Find<QLineEdit>(d, "Edit1");
    QListWidget* entries = Find<QListWidget>(d, "ListBox4");
    // The values are house, unit, location, time and repeat, in that order. The time of 255 is
    // longer than the box lets a user type, yet it must be shown whole.
    model->Reinforcements.Append({1, 0, 7, 255, 0});
    model->Reinforcements.Append({9, 40, 12, 3, 1});
    open("Button4", d, "sltc");
    EXPECT_EQ(rows(entries), QStringList({"A,Carryall,HomeBase,255*", "9,40,12,3+"}));
    EXPECT_EQ(selectedRow(entries), 1);
    clickRow(entries, 0);
    EXPECT_EQ(time->text(), QStringLiteral("255"));
    clickRow(entries, 1);
    // House 9, unit 40 and location 12 have no rows, so the three lists show no selection. Edit
    // must then keep those numbers and change just the time, from 3 to 8.
    EXPECT_EQ(selectedRow(Find<QListWidget>(d, "ListBox3")), -1);
    EXPECT_EQ(selectedRow(Find<QListWidget>(d, "ListBox2")), -1);
    EXPECT_EQ(selectedRow(Find<QListWidget>(d, "ListBox1")), -1);
    retype(time, QStringLiteral("8"));
    click(Find<QPushButton>(d, "Button2"));
    const ReinforcementEntry& kept = model->Reinforcements[1];
    EXPECT_EQ(kept.House, 9);
    EXPECT_EQ(kept.UnitType, 40);
    EXPECT_EQ(kept.Location, 12);
    EXPECT_EQ(kept.Time, 8);

    while (!model->Reinforcements.Full())
        model->Reinforcements.Append({});
    reopen(d, "Button4", "sltc");
    // Opening selects the last row. Clearing it first makes the -1 below meaningful: had the
    // refused Add rebuilt the list, a row would be selected again.
    entries->clearSelection();
    click(Find<QPushButton>(d, "Button1"));
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Reinforcements.Count(), 255);
    EXPECT_EQ(selectedRow(entries), -1);  // the list was left as it was

    d.close();
    newScenario(QStringLiteral("4711"));
    // The dialog is not opened again here, so New itself must have emptied the list.
    EXPECT_EQ(entries->count(), 0);
}

// Teams.

TEST_F(Dialogs, TeamsMinMaxRuleRunsOnEveryKeystroke) {
    TfTEAMZ& d = *windows->fTEAMZ;
    QLineEdit* min = Find<QLineEdit>(d, "Edit1");
    QLineEdit* max = Find<QLineEdit>(d, "Edit2");
    open("Button7", d, "sltc");
    struct Step {
        QLineEdit* box;
        const char* typed;
    };
    // The steps name Max before Min because Min is held at or below Max: with Max at 0, typing 5
    // into Min leaves 0.
    struct Case {
        std::vector<Step> steps;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {{{max, "0"}, {min, "5"}}, "0", "0"},
        {{{max, "8"}, {min, "5"}}, "5", "8"},
        {{{max, "8"}, {min, "5"}, {max, "3"}}, "3", "3"},
        // The Max is 1 for a moment while 10 is typed.
        {{{max, "8"}, {min, "5"}, {max, "10"}}, "1", "10"},
        {{{max, "99999"}}, "1", "65535"},
        {{{max, "12"}, {min, "x"}}, "0", "12"},
        {{{max, ""}}, "0", "0"},
    };
    // The boxes are not reset between cases. The Min of 1 expected with 99999 is the one left by
    // the case before, where typing the 1 of 10 pulled Min from 5 down to 1 and the following 0
    // did not raise it again.
    for (const Case& c : cases) {
        for (const Step& s : c.steps)
            retype(s.box, QString::fromLatin1(s.typed));
        EXPECT_EQ(min->text(), QString::fromLatin1(c.min)) << c.steps.back().typed;
        EXPECT_EQ(max->text(), QString::fromLatin1(c.max)) << c.steps.back().typed;
    }
}

TEST_F(Dialogs, TeamsAddEditDeleteAndSelect) {
    TfTEAMZ& d = *windows->fTEAMZ;
    QListWidget* kinds = Find<QListWidget>(d, "ListBox1");
    QListWidget* behaviours = Find<QListWidget>(d, "ListBox2");
    QLineEdit* min = Find<QLineEdit>(d, "Edit1");
    QLineEdit* max = Find<QLineEdit>(d, "Edit2");
    QPushButton* addButton = Find<QPushButton>(d, "Button1");
    QPushButton* editButton = Find<QPushButton>(d, "Button2");
    QPushButton* delButton = Find<QPushButton>(d, "Button3");
    QComboBox* owner = Find<QComboBox>(d, "ComboBox1");
    QListWidget* entries = Find<QListWidget>(d, "ListBox3");
    EXPECT_FALSE(Find<QTimer>(d, "sltc")->isActive());  // no refresh at start-up
    open("Button7", d, "sltc");
    click(addButton);
    // Add works with nothing chosen in the lists and takes the first house, behaviour and kind,
    // all 0.
    EXPECT_EQ(rows(entries), QStringList({"Harkonnen,N,F,0,0"}));
    // Add leaves no row selected here, unlike in the Starport and Reinforcements dialogs.
    EXPECT_EQ(selectedRow(entries), -1);

    owner->setCurrentIndex(2);
    clickRow(behaviours, 3);
    clickRow(kinds, 4);
    // Max goes first: it is still 0, and a Min of 2 typed now would be cut down to 0.
    retype(max, QStringLiteral("5"));
    retype(min, QStringLiteral("2"));
    click(addButton);
    // The letters stand for the behaviour and then the kind, although the kind was clicked last.
    EXPECT_EQ(rows(entries), QStringList({"Harkonnen,N,F,0,0", "Ordos,K,W,2,5"}));
    const TeamEntry added = model->Teams[1];
    EXPECT_EQ(added.House, 2);
    EXPECT_EQ(added.Behaviour, 3);
    EXPECT_EQ(added.Kind, 4);

    // Both boxes are moved away from the entry's 2 and 5, so finding those values again proves
    // that the row's click restored them.
    retype(max, QStringLiteral("9"));
    retype(min, QStringLiteral("9"));
    clickRow(entries, 1);
    EXPECT_EQ(min->text(), QStringLiteral("2"));
    EXPECT_EQ(max->text(), QStringLiteral("5"));
    EXPECT_EQ(owner->currentIndex(), 2);
    EXPECT_EQ(selectedRow(behaviours), 3);
    EXPECT_EQ(selectedRow(kinds), 4);

    clickRow(kinds, 3);
    click(editButton);
    // The row reads the same as before, because kinds 3 and 4 share the letter W. Only the model
    // shows that Edit stored the new kind.
    EXPECT_EQ(rows(entries), QStringList({"Harkonnen,N,F,0,0", "Ordos,K,W,2,5"}));
    EXPECT_EQ(model->Teams[1].Kind, 3);
    EXPECT_EQ(selectedRow(entries), 1);

    entries->clearSelection();
    // Without a selection neither button changes an entry, and Del does not select a row by itself
    // as it does in the Starport and Reinforcements dialogs.
    click(delButton);
    click(editButton);
    EXPECT_EQ(model->Teams.Count(), 2);
    clickRow(entries, 0);
    click(delButton);
    EXPECT_EQ(rows(entries), QStringList({"Ordos,K,W,2,5"}));
    EXPECT_EQ(selectedRow(entries), -1);
}

TEST_F(Dialogs, TeamsRefreshFullListAndOutOfRangeEntries) {
    TfTEAMZ& d = *windows->fTEAMZ;
    QListWidget* entries = Find<QListWidget>(d, "ListBox3");
    model->Teams.Append({0, 0, 0, 2, 5});
    model->Teams.Append(
        {9, 7, 12, 8, 3});  // from a file: a house, behaviour and kind beyond the lists
    open("Button7", d, "sltc");
    // The row shows the entry as stored, with Min 8 above Max 3; it is the boxes that apply the
    // rule when the row is selected.
    EXPECT_EQ(rows(entries), QStringList({"Harkonnen,N,F,2,5", "9,7,12,8,3"}));
    EXPECT_EQ(selectedRow(entries), -1);
    clickRow(entries, 1);
    EXPECT_EQ(Find<QComboBox>(d, "ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(selectedRow(Find<QListWidget>(d, "ListBox2")), -1);
    EXPECT_EQ(selectedRow(Find<QListWidget>(d, "ListBox1")), -1);
    QLineEdit* min = Find<QLineEdit>(d, "Edit1");
    EXPECT_EQ(min->text(), QStringLiteral("3"));  // a Min above the Max shows the Max
    // Edit stores what the controls show where they show something, so Min changes from 8 to 3.
    // House, behaviour and kind have no selection and keep their numbers.
    click(Find<QPushButton>(d, "Button2"));
    const TeamEntry kept = model->Teams[1];
    EXPECT_EQ(kept.House, 9);
    EXPECT_EQ(kept.Behaviour, 7);
    EXPECT_EQ(kept.Kind, 12);
    EXPECT_EQ(kept.Min, 3);

    while (!model->Teams.Full())
        model->Teams.Append({});
    // The entries were added behind the dialog's back, so it is opened again to list all 255
    // before Add is refused.
    reopen(d, "Button7", "sltc");
    click(Find<QPushButton>(d, "Button1"));
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Teams.Count(), 255);
    EXPECT_EQ(entries->count(), 255);

    d.close();
    newScenario(QStringLiteral("4711"));
    EXPECT_EQ(entries->count(), 0);
}

// What was edited in the five dialogs is what the PC file carries.
TEST_F(Dialogs, PcFileHoldsWhatTheDialogsEdited) {
    TfINIT& houses = *windows->fINIT;
    RadioGroup* brain = Find<RadioGroup>(houses, "RadioGroup1");
    open("Button2", houses, "slti");
    retype(Find<QLineEdit>(houses, "Edit4"), QStringLiteral("42"));
    clickBox(brain->Button(0));  // Harkonnen to CPU
    // Harkonnen was changed while its row was still the selected one. From here on the controls
    // write to Fremen, which becomes the one human house.
    clickRow(Find<QListWidget>(houses, "ListBox1"), 4);
    clickBox(brain->Button(1));
    retype(Find<QLineEdit>(houses, "Edit2"), QStringLiteral("4321"));
    houses.close();

    TbsINIT& scenario = *windows->bsINIT;
    open("Button3", scenario);
    clickBox(Find<RadioGroup>(scenario, "RadioGroup1")->Button(1));
    clickRow(Find<QListWidget>(scenario, "ListBox1"), 20);
    retype(Find<QLineEdit>(scenario, "Edit1"), QStringLiteral("300"));
    clickBox(Find<RadioGroup>(scenario, "RadioGroup2")->Button(1));
    // This adds 8 to the lose word of 1 and gives the LoseFlags=9 expected in the file.
    clickBox(conditionBox(scenario, 8));
    scenario.close();

    TfCHOAM& starport = *windows->fCHOAM;
    open("CHOAMBU", starport, "sltc");
    clickRow(Find<QListWidget>(starport, "CHOAMUnits"), 13);
    retype(Find<QLineEdit>(starport, "CHOAMount"), QStringLiteral("5"));
    click(Find<QPushButton>(starport, "CADD"));
    starport.close();

    TrfINIT& reinforcements = *windows->rfINIT;
    open("Button4", reinforcements, "sltc");
    clickRow(Find<QListWidget>(reinforcements, "ListBox3"), 4);
    clickRow(Find<QListWidget>(reinforcements, "ListBox2"), 15);
    clickRow(Find<QListWidget>(reinforcements, "ListBox1"), 4);
    retype(Find<QLineEdit>(reinforcements, "Edit1"), QStringLiteral("12"));
    clickBox(Find<QCheckBox>(reinforcements, "CheckBox1"));
    click(Find<QPushButton>(reinforcements, "Button1"));
    reinforcements.close();

    TfTEAMZ& teams = *windows->fTEAMZ;
    open("Button7", teams, "sltc");
    Find<QComboBox>(teams, "ComboBox1")->setCurrentIndex(2);
    clickRow(Find<QListWidget>(teams, "ListBox2"), 3);
    clickRow(Find<QListWidget>(teams, "ListBox1"), 4);
    // Max is typed before Min again, since a Min of 2 would not survive a Max of 0.
    retype(Find<QLineEdit>(teams, "Edit2"), QStringLiteral("5"));
    retype(Find<QLineEdit>(teams, "Edit1"), QStringLiteral("2"));
    click(Find<QPushButton>(teams, "Button1"));
    teams.close();

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("edited.ini"));
    // The save takes its file name from this queue, so the name has to be there before the button
    // is clicked. The directory is deleted when the test ends.
    prompter.SaveNames.push_back(name);
    click(find<QPushButton>("SavePC"));
    EXPECT_TRUE(prompter.Messages.empty());
    QFile file(name);
    // The file is opened without the text flag, so the line ends stay as written and the \r\n in
    // the expected pieces are really checked.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Pieces of several lines also fix the order of the keys and that nothing stands between them.
    // The last piece stops after the + and so says nothing about what follows it. WinFlags and
    // WinPicture were not edited and must appear with their values from New.
    for (const char* expected :
         {"; Scenario 42 control for house Fremen.\r\n", "LosePicture=LOSTBILD.WSA\r\n",
          "WinPicture=4SLAB.WSA\r\n", "TimeOut=300\r\n", "MapScale=1\r\n", "LoseFlags=9\r\n",
          "WinFlags=3\r\n", "[Harkonnen]\r\nQuota=0\r\nCredits=1000\r\nBrain=CPU\r\n",
          "[Fremen]\r\nQuota=0\r\nCredits=4321\r\nBrain=Human\r\nMaxUnit=25\r\n",
          "[CHOAM]\r\nTrike=5\r\n", "[TEAMS]\r\n1=Ordos,Kamikaze,Winged,2,5\r\n",
          "[REINFORCEMENTS]\r\n1=Sardaukar,Quad,Air,12+"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
}

}  // namespace
}  // namespace zarnith::test

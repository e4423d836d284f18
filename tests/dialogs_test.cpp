#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "WindowFixture.h"

namespace zarnith::test {
namespace {

// An editor with a new scenario, whose dialogs are opened from the main
// window's buttons and driven with the mouse and the keyboard.
class Dialogs : public EditorFixture {
protected:
    void SetUp() override { newScenario(QStringLiteral("4711")); }

    // Opens a dialog and lets its one-shot refresh run, as the user sees it.
    void open(QPushButton* button, QTimer* refresh = nullptr) {
        click(button);
        if (refresh) {
            EXPECT_TRUE(refresh->isActive());
            EXPECT_TRUE(QTest::qWaitFor([refresh] { return !refresh->isActive(); }));
        }
    }
    // Closes the dialog with its close box and opens it again, as after a load.
    void reopen(QWidget* dialog, QPushButton* button, QTimer* refresh = nullptr) {
        dialog->close();
        ASSERT_TRUE(cp().isEnabled());
        open(button, refresh);
    }

    static void clickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
    // Clicks the indicator of a radio button or check box.
    static void clickBox(QAbstractButton* button) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Selects all of the box's text and types over it; an empty text deletes it.
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    // Selects all of the box's text and pastes over it.
    static void paste(QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->selectAll();
        box->paste();
    }
    static QStringList rows(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static int selectedRow(const QListWidget* list) {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    void expectMessage(const char* text, const QString& caption) {
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages.back().Text, QString::fromLatin1(text));
        EXPECT_EQ(prompter.Messages.back().Caption, caption);
        prompter.Messages.clear();
    }
};

// Houses.

TEST_F(Dialogs, HousesNumberBoxesFilterClampAndStoreIntoTheSelectedRecord) {
    TfINIT& d = *windows->fINIT;
    open(cp().Button2, d.slti);
    clickRow(d.ListBox1, 4);  // Fremen, the fifth record of the dialog's own order
    struct Case {
        QLineEdit* box;
        std::uint16_t HouseSettings::*field;
        const char* typed;
        const char* shown;
        std::uint16_t stored;
        bool pasted = false;
    };
    const Case cases[] = {
        {d.Edit1, &HouseSettings::Quota, "1a2", "12", 12},
        {d.Edit2, &HouseSettings::Credits, "99999", "65535", 65535},
        {d.Edit3, &HouseSettings::MaxUnit, "-5", "5", 5, true},
        {d.Edit3, &HouseSettings::MaxUnit, "-", "0", 0},
        {d.Edit2, &HouseSettings::Credits, "", "0", 0},
        {d.Edit1, &HouseSettings::Quota, "123456", "12345", 12345},
        {d.Edit1, &HouseSettings::Quota, "70000", "65535", 65535, true},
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
    open(cp().Button2, d.slti);
    EXPECT_EQ(d.ListBox1->item(3)->text(), QStringLiteral("Sardaukar"));
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);  // Harkonnen is human after New
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("1000"));
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("25"));

    clickRow(d.ListBox1, 4);
    clickBox(d.RadioGroup1->Button(1));
    EXPECT_EQ(model->Houses[4].Brain, 1);
    EXPECT_EQ(model->Houses[3].Brain, 0);
    EXPECT_EQ(model->Houses[0].Brain, 1);  // two humans are the save's business

    // A record changed behind the dialog's back shows at the next opening.
    model->Houses[4] = {0, 300, 4000, 40};
    reopen(&d, cp().Button2, d.slti);
    EXPECT_EQ(selectedRow(d.ListBox1), 4);
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("300"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("4000"));
    EXPECT_EQ(d.Edit3->text(), QStringLiteral("40"));
    EXPECT_EQ(model->Houses[4].Credits, 4000);

    // A brain outside the two choices shows no choice and is kept.
    model->Houses[1].Brain = 7;
    clickRow(d.ListBox1, 1);
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(model->Houses[1].Brain, 7);

    // After New the list is back on Harkonnen, with its reset values.
    d.close();
    newScenario(QStringLiteral("4711"));
    open(cp().Button2, d.slti);
    EXPECT_EQ(selectedRow(d.ListBox1), 0);
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
}

TEST_F(Dialogs, HousesNoticeAndScenarioNumber) {
    TfINIT& d = *windows->fINIT;
    open(cp().Button2, d.slti);
    EXPECT_EQ(
        d.Memo1->toPlainText().split(QLatin1Char('\n')),
        QStringList({"Warning!", "Amiga scenarios do not ", "supports the Mercenary ",
                     "and Fremen settings. It ", "means you cannot play ",
                     "with them, so if you set ", "HUMAN to Fremen or ", "Mercenary then you ",
                     "cannot save your ", "scenario to Amiga ", "format."}));
    EXPECT_TRUE(d.Memo1->isReadOnly());
    EXPECT_FALSE(d.Memo1->isEnabled());

    retype(d.Edit4, QStringLiteral("x7!"));
    EXPECT_EQ(d.ScenarioNumber(), QStringLiteral("x7"));
    // A file may bring a longer number than a user can type; it stays whole.
    d.SetScenarioNumber(QStringLiteral("123"));
    EXPECT_EQ(d.ScenarioNumber(), QStringLiteral("123"));
}

// Scenario.

TEST_F(Dialogs, ScenarioOpensWithTheModelsValues) {
    TbsINIT& d = *windows->bsINIT;
    open(cp().Button3);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(cp().isEnabled());
    const bool checkedAfterNew[] = {true, true,  false, false, false,
                                    true, false, false, false, false};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.CheckBoxes[i]->isChecked(), checkedAfterNew[i]) << i;
    EXPECT_EQ(d.WF->text(), QStringLiteral("3"));
    EXPECT_EQ(d.LF->text(), QStringLiteral("1"));
    EXPECT_EQ(d.RadioGroup2->ItemIndex(), 0);
    EXPECT_TRUE(d.RadioGroup2->isEnabled());
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(selectedRow(d.ListBox1), 0);
    EXPECT_EQ(d.ListBox1->count(), 48);

    // As after loading a scenario.
    model->Basic.WinFlags = 35;
    model->Basic.LoseFlags = 8;
    model->Basic.TimeOut = 12345;
    model->Basic.MapScale = 1;
    model->Basic.WinPicture = 44;
    reopen(&d, cp().Button3);
    const bool checkedAfterLoad[] = {true,  true,  false, false, false,
                                     false, false, false, true,  false};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.CheckBoxes[i]->isChecked(), checkedAfterLoad[i]) << i;
    EXPECT_EQ(model->Basic.WinFlags, 35);  // loading the boxes stored nothing
    EXPECT_EQ(d.WF->text(), QStringLiteral("35"));
    EXPECT_EQ(d.LF->text(), QStringLiteral("8"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("12345"));
    EXPECT_EQ(model->Basic.TimeOut, 12345);
    EXPECT_EQ(d.RadioGroup2->ItemIndex(), 1);
    EXPECT_EQ(selectedRow(d.ListBox1), 44);

    // The first click rebuilds both words from the boxes alone.
    clickBox(d.CheckBoxes[5]);
    EXPECT_EQ(model->Basic.WinFlags, 3);
    EXPECT_EQ(model->Basic.LoseFlags, 9);
    EXPECT_EQ(d.WF->text(), QStringLiteral("3"));
    EXPECT_EQ(d.LF->text(), QStringLiteral("9"));
}

TEST_F(Dialogs, ScenarioFlagBoxesBuildBothWords) {
    TbsINIT& d = *windows->bsINIT;
    open(cp().Button3);
    struct Case {
        int box;
        std::uint16_t win, lose;
    };
    const Case cases[] = {
        {8, 3, 9},   // "Timeout reached", right column
        {0, 2, 9},   // "AI has no buildings", left column, off
        {4, 18, 9},  // "Unused", left column
        {5, 18, 8},
    };
    for (const Case& c : cases) {
        clickBox(d.CheckBoxes[c.box]);
        EXPECT_EQ(model->Basic.WinFlags, c.win) << c.box;
        EXPECT_EQ(model->Basic.LoseFlags, c.lose) << c.box;
        EXPECT_EQ(d.WF->text(), QString::number(c.win));
        EXPECT_EQ(d.LF->text(), QString::number(c.lose));
    }
}

TEST_F(Dialogs, ScenarioPicturesTimeoutAndMapScale) {
    TbsINIT& d = *windows->bsINIT;
    open(cp().Button3);
    clickBox(d.RadioGroup1->Button(1));  // "Lose"
    clickRow(d.ListBox1, 20);
    EXPECT_EQ(model->Basic.LosePicture, 20);
    EXPECT_EQ(model->Basic.WinPicture, 0);
    clickBox(d.RadioGroup1->Button(0));
    EXPECT_EQ(selectedRow(d.ListBox1), 0);
    clickBox(d.RadioGroup1->Button(1));
    EXPECT_EQ(selectedRow(d.ListBox1), 20);
    // A picture number outside the list leaves the list without a selection.
    model->Basic.BriefPicture = 60;
    clickBox(d.RadioGroup1->Button(2));
    EXPECT_EQ(selectedRow(d.ListBox1), -1);
    EXPECT_EQ(model->Basic.BriefPicture, 60);

    struct Case {
        const char* typed;
        const char* shown;
        std::uint16_t stored;
    };
    const Case cases[] = {
        {"12x4", "12x4", 124}, {"", "", 0}, {"9999", "9999", 9999}, {"abc", "abc", 0}};
    for (const Case& c : cases) {
        retype(d.Edit1, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(model->Basic.TimeOut, c.stored) << c.typed;
    }

    cp().Redrawer->stop();
    clickBox(d.RadioGroup2->Button(1));
    EXPECT_EQ(model->Basic.MapScale, 1);
    EXPECT_TRUE(cp().Redrawer->isActive());

    // New puts the controls back.
    d.close();
    newScenario(QStringLiteral("4711"));
    open(cp().Button3);
    EXPECT_EQ(d.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(d.RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(selectedRow(d.ListBox1), 0);
}

// Starport.

TEST_F(Dialogs, StarportAmountBox) {
    TfCHOAM& d = *windows->fCHOAM;
    open(cp().CHOAMBU, d.sltc);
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
            paste(d.CHOAMount, QString::fromLatin1(c.typed));
        else
            retype(d.CHOAMount, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.CHOAMount->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(model->Choam.Count(), 0);
}

TEST_F(Dialogs, StarportAddEditDelete) {
    TfCHOAM& d = *windows->fCHOAM;
    open(cp().CHOAMBU, d.sltc);
    auto add = [&](int unit, const char* amount) {
        clickRow(d.CHOAMUnits, unit);
        retype(d.CHOAMount, QString::fromLatin1(amount));
        click(d.CADD);
    };
    add(13, "5");
    EXPECT_EQ(rows(d.CHOAMList), QStringList({"Trike = 5;"}));
    EXPECT_EQ(selectedRow(d.CHOAMList), 0);
    add(15, "-2");
    add(2, "-");  // a lone minus adds 0
    EXPECT_EQ(rows(d.CHOAMList), QStringList({"Trike = 5;", "Quad = -2;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(d.CHOAMList), 2);

    // An empty amount box refuses with the conversion message.
    retype(d.CHOAMount, QString());
    click(d.CADD);
    expectMessage("'' is not a valid integer value.", ApplicationTitle);
    clickRow(d.CHOAMList, 1);
    retype(d.CHOAMount, QString());
    click(d.CEDIT);
    expectMessage("'' is not a valid integer value.", ApplicationTitle);
    EXPECT_EQ(model->Choam.Count(), 3);
    EXPECT_EQ(model->Choam[1].Amount, -2);

    // Selecting a row loads it; Edit overwrites it and keeps it selected.
    clickRow(d.CHOAMList, 0);
    EXPECT_EQ(selectedRow(d.CHOAMUnits), 13);
    EXPECT_EQ(d.CHOAMount->text(), QStringLiteral("5"));
    clickRow(d.CHOAMList, 1);
    clickRow(d.CHOAMUnits, 26);
    retype(d.CHOAMount, QStringLiteral("7"));
    click(d.CEDIT);
    EXPECT_EQ(rows(d.CHOAMList), QStringList({"Trike = 5;", "Frigate = 7;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(d.CHOAMList), 1);

    // Deleting the middle entry keeps the order and selects the last row.
    click(d.CDEL);
    EXPECT_EQ(rows(d.CHOAMList), QStringList({"Trike = 5;", "Infantry = 0;"}));
    EXPECT_EQ(selectedRow(d.CHOAMList), 1);
    EXPECT_EQ(model->Choam[1].UnitType, 2);

    // Without a selected row Edit changes nothing and Del only rebuilds the list.
    d.CHOAMList->clearSelection();
    click(d.CEDIT);
    click(d.CDEL);
    EXPECT_EQ(model->Choam.Count(), 2);
    EXPECT_EQ(model->Choam[0].Amount, 5);
    EXPECT_EQ(selectedRow(d.CHOAMList), 1);
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(Dialogs, StarportRefreshFullListAndOutOfRangeUnits) {
    TfCHOAM& d = *windows->fCHOAM;
    // As after loading a scenario: an amount of -32768 and a unit number beyond the 27 names.
    model->Choam.Append({13, -32768});
    model->Choam.Append({200, 9});
    open(cp().CHOAMBU, d.sltc);
    EXPECT_EQ(rows(d.CHOAMList), QStringList({"Trike = -32768;", "200 = 9;"}));
    EXPECT_EQ(selectedRow(d.CHOAMList), 1);
    clickRow(d.CHOAMList, 0);
    EXPECT_EQ(d.CHOAMount->text(), QStringLiteral("-32768"));
    clickRow(d.CHOAMList, 1);
    EXPECT_EQ(selectedRow(d.CHOAMUnits), -1);
    retype(d.CHOAMount, QStringLiteral("4"));
    click(d.CEDIT);
    EXPECT_EQ(model->Choam[1].UnitType, 200);
    EXPECT_EQ(model->Choam[1].Amount, 4);

    while (!model->Choam.Full())
        model->Choam.Append({0, 1});
    click(d.CADD);
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Choam.Count(), 32767);
    EXPECT_EQ(selectedRow(d.CHOAMList), 32766);
}

// Reinforcements.

TEST_F(Dialogs, ReinforcementsAddEditDeleteAndSelect) {
    TrfINIT& d = *windows->rfINIT;
    open(cp().Button4, d.sltc);
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"7x", "7"}, Case{"", "0"}, Case{"a", "0"}, Case{"123", "12"}}) {
        retype(d.Edit1, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.shown)) << c.typed;
    }

    clickRow(d.ListBox3, 4);  // Sardaukar
    clickRow(d.ListBox2, 15);
    clickRow(d.ListBox1, 4);
    clickBox(d.CheckBox1);
    click(d.Button1);
    EXPECT_EQ(rows(d.ListBox4), QStringList({"S,Quad,Air,12+"}));
    EXPECT_EQ(selectedRow(d.ListBox4), 0);
    EXPECT_EQ(model->Reinforcements[0].House, 4);
    EXPECT_EQ(model->Reinforcements[0].Repeat, 1);

    clickRow(d.ListBox3, 0);
    clickRow(d.ListBox2, 13);
    clickRow(d.ListBox1, 0);
    retype(d.Edit1, QStringLiteral("5"));
    clickBox(d.CheckBox1);
    click(d.Button1);
    EXPECT_EQ(rows(d.ListBox4), QStringList({"S,Quad,Air,12+", "H,Trike,North,5*"}));
    EXPECT_EQ(selectedRow(d.ListBox4), 1);

    // Selecting a row restores all five controls.
    clickRow(d.ListBox4, 0);
    EXPECT_EQ(selectedRow(d.ListBox3), 4);
    EXPECT_EQ(selectedRow(d.ListBox2), 15);
    EXPECT_EQ(selectedRow(d.ListBox1), 4);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(d.CheckBox1->isChecked());
    clickBox(d.CheckBox1);
    click(d.Button2);
    EXPECT_EQ(rows(d.ListBox4), QStringList({"S,Quad,Air,12*", "H,Trike,North,5*"}));
    EXPECT_EQ(selectedRow(d.ListBox4), 0);

    d.ListBox4->clearSelection();
    click(d.Button2);
    click(d.Button3);
    EXPECT_EQ(model->Reinforcements.Count(), 2);
    EXPECT_EQ(selectedRow(d.ListBox4), 1);
    click(d.Button3);
    click(d.Button3);
    EXPECT_TRUE(rows(d.ListBox4).isEmpty());
    EXPECT_EQ(selectedRow(d.ListBox4), -1);
    EXPECT_EQ(model->Reinforcements.Count(), 0);
}

TEST_F(Dialogs, ReinforcementsRefreshFullListAndOutOfRangeEntries) {
    TrfINIT& d = *windows->rfINIT;
    model->Reinforcements.Append({1, 0, 7, 255, 0});
    model->Reinforcements.Append({9, 40, 12, 3, 1});
    open(cp().Button4, d.sltc);
    EXPECT_EQ(rows(d.ListBox4), QStringList({"A,Carryall,HomeBase,255*", "9,40,12,3+"}));
    EXPECT_EQ(selectedRow(d.ListBox4), 1);
    clickRow(d.ListBox4, 0);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("255"));
    clickRow(d.ListBox4, 1);
    EXPECT_EQ(selectedRow(d.ListBox3), -1);
    EXPECT_EQ(selectedRow(d.ListBox2), -1);
    EXPECT_EQ(selectedRow(d.ListBox1), -1);
    retype(d.Edit1, QStringLiteral("8"));
    click(d.Button2);
    const ReinforcementEntry& kept = model->Reinforcements[1];
    EXPECT_EQ(kept.House, 9);
    EXPECT_EQ(kept.UnitType, 40);
    EXPECT_EQ(kept.Location, 12);
    EXPECT_EQ(kept.Time, 8);

    while (!model->Reinforcements.Full())
        model->Reinforcements.Append({});
    reopen(&d, cp().Button4, d.sltc);
    d.ListBox4->clearSelection();
    click(d.Button1);
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Reinforcements.Count(), 255);
    EXPECT_EQ(selectedRow(d.ListBox4), -1);  // the list was left as it was

    d.close();
    newScenario(QStringLiteral("4711"));
    EXPECT_EQ(d.ListBox4->count(), 0);
}

// Teams.

TEST_F(Dialogs, TeamsMinMaxRuleRunsOnEveryKeystroke) {
    TfTEAMZ& d = *windows->fTEAMZ;
    open(cp().Button7, d.sltc);
    struct Step {
        QLineEdit* box;
        const char* typed;
    };
    struct Case {
        std::vector<Step> steps;
        const char* min;
        const char* max;
    };
    const Case cases[] = {
        {{{d.Edit2, "0"}, {d.Edit1, "5"}}, "0", "0"},
        {{{d.Edit2, "8"}, {d.Edit1, "5"}}, "5", "8"},
        {{{d.Edit2, "8"}, {d.Edit1, "5"}, {d.Edit2, "3"}}, "3", "3"},
        // The Max is 1 for a moment while 10 is typed.
        {{{d.Edit2, "8"}, {d.Edit1, "5"}, {d.Edit2, "10"}}, "1", "10"},
        {{{d.Edit2, "99999"}}, "1", "65535"},
        {{{d.Edit2, "12"}, {d.Edit1, "x"}}, "0", "12"},
        {{{d.Edit2, ""}}, "0", "0"},
    };
    for (const Case& c : cases) {
        for (const Step& s : c.steps)
            retype(s.box, QString::fromLatin1(s.typed));
        EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.min)) << c.steps.back().typed;
        EXPECT_EQ(d.Edit2->text(), QString::fromLatin1(c.max)) << c.steps.back().typed;
    }
}

TEST_F(Dialogs, TeamsAddEditDeleteAndSelect) {
    TfTEAMZ& d = *windows->fTEAMZ;
    EXPECT_FALSE(d.sltc->isActive());  // no refresh at start-up
    open(cp().Button7, d.sltc);
    click(d.Button1);
    EXPECT_EQ(rows(d.ListBox3), QStringList({"Harkonnen,N,F,0,0"}));
    EXPECT_EQ(selectedRow(d.ListBox3), -1);

    d.ComboBox1->setCurrentIndex(2);
    clickRow(d.ListBox2, 3);
    clickRow(d.ListBox1, 4);
    retype(d.Edit2, QStringLiteral("5"));
    retype(d.Edit1, QStringLiteral("2"));
    click(d.Button1);
    EXPECT_EQ(rows(d.ListBox3), QStringList({"Harkonnen,N,F,0,0", "Ordos,K,W,2,5"}));
    const TeamEntry added = model->Teams[1];
    EXPECT_EQ(added.House, 2);
    EXPECT_EQ(added.Behaviour, 3);
    EXPECT_EQ(added.Kind, 4);

    retype(d.Edit2, QStringLiteral("9"));
    retype(d.Edit1, QStringLiteral("9"));
    clickRow(d.ListBox3, 1);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("2"));
    EXPECT_EQ(d.Edit2->text(), QStringLiteral("5"));
    EXPECT_EQ(d.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(selectedRow(d.ListBox2), 3);
    EXPECT_EQ(selectedRow(d.ListBox1), 4);

    clickRow(d.ListBox1, 3);
    click(d.Button2);
    EXPECT_EQ(rows(d.ListBox3), QStringList({"Harkonnen,N,F,0,0", "Ordos,K,W,2,5"}));
    EXPECT_EQ(model->Teams[1].Kind, 3);
    EXPECT_EQ(selectedRow(d.ListBox3), 1);

    d.ListBox3->clearSelection();
    click(d.Button3);
    click(d.Button2);
    EXPECT_EQ(model->Teams.Count(), 2);
    clickRow(d.ListBox3, 0);
    click(d.Button3);
    EXPECT_EQ(rows(d.ListBox3), QStringList({"Ordos,K,W,2,5"}));
    EXPECT_EQ(selectedRow(d.ListBox3), -1);
}

TEST_F(Dialogs, TeamsRefreshFullListAndOutOfRangeEntries) {
    TfTEAMZ& d = *windows->fTEAMZ;
    model->Teams.Append({0, 0, 0, 2, 5});
    model->Teams.Append(
        {9, 7, 12, 8, 3});  // from a file: a house, behaviour and kind beyond the lists
    open(cp().Button7, d.sltc);
    EXPECT_EQ(rows(d.ListBox3), QStringList({"Harkonnen,N,F,2,5", "9,7,12,8,3"}));
    EXPECT_EQ(selectedRow(d.ListBox3), -1);
    clickRow(d.ListBox3, 1);
    EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(selectedRow(d.ListBox2), -1);
    EXPECT_EQ(selectedRow(d.ListBox1), -1);
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("3"));  // a Min above the Max shows the Max
    click(d.Button2);
    const TeamEntry kept = model->Teams[1];
    EXPECT_EQ(kept.House, 9);
    EXPECT_EQ(kept.Behaviour, 7);
    EXPECT_EQ(kept.Kind, 12);
    EXPECT_EQ(kept.Min, 3);

    while (!model->Teams.Full())
        model->Teams.Append({});
    reopen(&d, cp().Button7, d.sltc);
    click(d.Button1);
    expectMessage("No more entries.", QStringLiteral("Error."));
    EXPECT_EQ(model->Teams.Count(), 255);
    EXPECT_EQ(d.ListBox3->count(), 255);

    d.close();
    newScenario(QStringLiteral("4711"));
    EXPECT_EQ(d.ListBox3->count(), 0);
}

// What was edited in the five dialogs is what the PC file carries.
TEST_F(Dialogs, PcFileHoldsWhatTheDialogsEdited) {
    TfINIT& houses = *windows->fINIT;
    open(cp().Button2, houses.slti);
    retype(houses.Edit4, QStringLiteral("42"));
    clickBox(houses.RadioGroup1->Button(0));  // Harkonnen to CPU
    clickRow(houses.ListBox1, 4);
    clickBox(houses.RadioGroup1->Button(1));
    retype(houses.Edit2, QStringLiteral("4321"));
    houses.close();

    TbsINIT& scenario = *windows->bsINIT;
    open(cp().Button3);
    clickBox(scenario.RadioGroup1->Button(1));
    clickRow(scenario.ListBox1, 20);
    retype(scenario.Edit1, QStringLiteral("300"));
    clickBox(scenario.RadioGroup2->Button(1));
    clickBox(scenario.CheckBoxes[8]);
    scenario.close();

    TfCHOAM& starport = *windows->fCHOAM;
    open(cp().CHOAMBU, starport.sltc);
    clickRow(starport.CHOAMUnits, 13);
    retype(starport.CHOAMount, QStringLiteral("5"));
    click(starport.CADD);
    starport.close();

    TrfINIT& reinforcements = *windows->rfINIT;
    open(cp().Button4, reinforcements.sltc);
    clickRow(reinforcements.ListBox3, 4);
    clickRow(reinforcements.ListBox2, 15);
    clickRow(reinforcements.ListBox1, 4);
    retype(reinforcements.Edit1, QStringLiteral("12"));
    clickBox(reinforcements.CheckBox1);
    click(reinforcements.Button1);
    reinforcements.close();

    TfTEAMZ& teams = *windows->fTEAMZ;
    open(cp().Button7, teams.sltc);
    teams.ComboBox1->setCurrentIndex(2);
    clickRow(teams.ListBox2, 3);
    clickRow(teams.ListBox1, 4);
    retype(teams.Edit2, QStringLiteral("5"));
    retype(teams.Edit1, QStringLiteral("2"));
    click(teams.Button1);
    teams.close();

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("edited.ini"));
    prompter.SaveNames.push_back(name);
    click(cp().SavePC);
    EXPECT_TRUE(prompter.Messages.empty());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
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

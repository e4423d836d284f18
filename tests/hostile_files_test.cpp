/*
 * Two tests drive the editor windows through a scripted prompter that supplies file names and
 * records messages. The first walks a table of cases: each fills a fresh model, turns it into
 * Amiga bytes, loads them and goes through the map cells and settings dialogs. Those bytes are the
 * yardstick: the model must yield them after loading and after the windows, and the final Amiga
 * save must equal them. The second test sets picture numbers on the model itself. Prompter
 * messages and queued names outlast a step, so they are cleared before they can be mistaken for a
 * later one's.
 */
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <functional>

#include "editing/Objects.h"
#include "editing/PowerStats.h"
#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

// Amiga files whose words lie outside every list, loaded through the Load
// button and then taken through every window that shows or edits what they
// hold. Nothing may crash or change a value the user did not touch.

namespace zarnith::test {
namespace {

// Narrows the index to a 16-bit word so that it can stand in the brace lists below, where C++
// refuses to narrow an int that is not a constant.
std::uint16_t Cell(int column, int row) {
    return static_cast<std::uint16_t>(CellIndex(column, row));
}

// One row of the table. The fill function runs on a newly created model, and the name serves both
// as the trace label and, with spaces turned into hyphens, as the file name, so it has to be
// unique and usable in a path.
struct Case {
    const char* name;
    std::function<void(ScenarioModel&)> fill;
    const char* pcRefusal;  // the message the PC save shows, or nullptr when it saves
};

// Each refusal is compared as a whole text, so it depends on which bad value the PC check reports
// first. The messages count entries from 1: owner 6 sits in the first unit appended, hence "unit
// 1". Adding or reordering entries can change the expected message.
const Case Cases[] = {
    {"owners",
     [](ScenarioModel& m) {
         m.Units.Append({6, 2, 256, Cell(10, 10), 64, 3});
         m.Units.Append({65535, 9, 256, Cell(11, 10), 64, 3});
         m.Structures.Append({6, 9, 256, Cell(20, 20)});
         m.Structures.Append({65535, 2, 256, Cell(30, 30)});
         m.GenericStructures.Append({Cell(5, 5), 65535, 14});
         m.GenericStructures.Append({Cell(6, 5), 6, 0});
     },
     "Cannot save in PC format: the owner of unit 1 is 6, which is not in the list of houses."},
    {"types",
     [](ScenarioModel& m) {
         // All three units share column 10, row 10, so that one cell has several rows to choose
         // from and a row with a type outside the list can be picked next to the others.
         m.Units.Append({0, 27, 256, Cell(10, 10), 64, 3});
         m.Units.Append({1, 65535, 256, Cell(10, 10), 64, 3});
         m.Units.Append({2, 25, 256, Cell(10, 10), 64, 3});
         m.Structures.Append({0, 19, 256, Cell(40, 40)});
         m.Structures.Append({1, 65535, 256, Cell(41, 40)});
         m.GenericStructures.Append({Cell(7, 7), 0, 9});
         m.GenericStructures.Append({Cell(8, 7), 0, 65535});
     },
     "Cannot save in PC format: the type of unit 1 is 27, which is not in the list of unit "
     "types."},
    {"behaviours and bearings",
     [](ScenarioModel& m) {
         // The fifth value runs past 255 here, yet the expected message passes over units 1 and 2
         // and names unit 3, whose last value, 16, is the first behaviour outside the list.
         m.Units.Append({0, 2, 256, Cell(12, 12), 256, 3});
         m.Units.Append({1, 2, 256, Cell(13, 12), 300, 3});
         m.Units.Append({2, 2, 256, Cell(14, 12), 65535, 16});
         m.Units.Append({3, 2, 256, Cell(15, 12), 0, 65535});
     },
     "Cannot save in PC format: the behaviour of unit 3 is 16, which is not in the list of unit "
     "behaviours."},
    {"positions",
     [](ScenarioModel& m) {
         // Cells run from 0 to 4095, column 63 of row 63 being the last, so 4096 is the first one
         // off the map and 65535 the largest a word can hold. The expected PC message is not about
         // these cells but about type 40 in the fifth building.
         m.Units.Append({0, 2, 256, 4096, 64, 3});
         m.Units.Append({1, 2, 256, 65535, 64, 3});
         m.Units.Append({2, 2, 256, 4095, 64, 3});
         m.Structures.Append({0, 2, 256, 4096});
         m.Structures.Append({1, 2, 256, 65535});
         // Footprints that would run past the right and the bottom edge.
         m.Structures.Append({2, 2, 256, Cell(63, 10)});
         m.Structures.Append({3, 11, 256, Cell(62, 63)});
         m.Structures.Append({4, 40, 256, 4095});
         m.GenericStructures.Append({4096, 0, 14});
         m.GenericStructures.Append({65535, 0, 0});
         m.SpiceFields.Append({4096});
         m.SpiceFields.Append({65535});
         m.SpiceFields.Append({4095});
         m.Blooms.Append({65535});
         m.Blooms.Append({Cell(0, 63)});
     },
     "Cannot save in PC format: the type of building 5 is 40, which is not in the list of "
     "structure types."},
    {"teams, reinforcements and starport",
     [](ScenarioModel& m) {
         m.Teams.Append({6, 0, 0, 1, 5});
         m.Teams.Append({65535, 3, 5, 65535, 0});
         m.Reinforcements.Append({6, 2, 0, 10, 1});
         m.Reinforcements.Append({0, 27, 8, 255, 0});
         m.Reinforcements.Append({65535, 65535, 65535, 0, 1});
         m.Choam.Append({27, 5});
         m.Choam.Append({255, -32768});
         // Teams, reinforcements and starport entries occupy no cell. This ordinary unit gives
         // visitOccupiedCells the one occupied cell it insists on finding.
         m.Units.Append({0, 2, 256, Cell(1, 1), 64, 3});
     },
     "Cannot save in PC format: the unit type of starport entry 1 is 27, which is not in the "
     "list of unit types."},
    {"settings",
     [](ScenarioModel& m) {
         m.Basic.MapScale = 65535;
         m.Basic.CursorPos = 4096;
         m.Basic.TacticalPos = 65535;
         m.Basic.TimeOut = 65535;
         m.Basic.WinFlags = 65535;
         m.Basic.LoseFlags = 65535;
         m.Houses[1] = {0, 65535, 65535, 65535};
         // Puts something on the map for the same reason as the unit in the case before: without
         // it no cell would be visited and the count check would fail.
         m.Blooms.Append({Cell(2, 2)});
     },
     nullptr},
};

class HostileFiles : public EditorFixture {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // The name must be queued before the click, because the open prompt is answered while the
    // click is being handled.
    void load(const QString& name) {
        prompter.OpenNames.push_back(name);
        click(find<QPushButton>("LoadAMIGA"));
    }

    // Moves the mouse to the middle of a cell drawn 7 pixels wide and high: column 10, row 12
    // gives x = 7 * 10 + 3 = 73 and y = 7 * 12 + 3 = 87. A different drawing scale would make this
    // point at the wrong cell.
    void hover(int cell) {
        QTest::mouseMove(find<MapWidget>("Map"),
                         QPoint(7 * CellColumn(cell) + 3, 7 * CellRow(cell) + 3));
    }

    // Every cell something covers: redrawn, hinted, listed, and each row of
    // its chooser opened and taken with OK.
    void visitOccupiedCells() {
        cp().activateWindow();
        QApplication::processEvents();
        int visited = 0;
        for (int cell = 0; cell < CellCount; ++cell) {
            // Taken once per cell and used for all its rows. Since the chooser is compared with
            // this list again on every pass, an OK that altered an object's text or the order
            // would show up at the next row.
            const std::vector<CellObject> objects = ObjectsOnCell(*model, cell);
            if (objects.empty())
                continue;
            SCOPED_TRACE(::testing::Message() << "cell " << cell);
            ++visited;
            hover(cell);
            // The timer handler is called directly, so the hint appears at once instead of after
            // the timer's delay.
            cp().Tools().HintTimerTimer();
            EXPECT_EQ(find<QLabel>("HintWindow")->text().toStdString(), CellHintText(*model, cell));

            for (std::size_t row = 0; row < objects.size(); ++row) {
                hover(cell);
                cp().Tools().ChooserRelease(Qt::LeftButton);
                TfSELECT& chooser = *windows->fSELECT;
                ASSERT_TRUE(chooser.isVisible());
                QStringList expected;
                for (const CellObject& o : objects)
                    expected << QString::fromStdString(o.Text);
                QListWidget* list = Find<QListWidget>(chooser, "sellist");
                EXPECT_EQ(rows(list), expected);
                QListWidgetItem* item = list->item(static_cast<int>(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                click(Find<QPushButton>(chooser, "Button1"));
                // The property dialog, or for a spice field or bloom the
                // deletion question, which the scripted user declines.
                if (windows->fUNITZ->isVisible())
                    click(Find<QPushButton>(*windows->fUNITZ, "Button1"));
                else if (windows->fbuildset->isVisible())
                    click(Find<QPushButton>(*windows->fbuildset, "Button1"));
                EXPECT_TRUE(cp().isEnabled());
                cp().RedrawerTimer();
            }
        }
        EXPECT_GT(visited, 0);
    }

    // Opens each settings dialog, selects every row of every list in it as a
    // click does, then the row that was selected at first again (the picture
    // list assigns what it selects), and closes the dialog.
    void visitSettingsDialogs() {
        const std::pair<QPushButton*, QWidget*> dialogs[] = {
            {find<QPushButton>("CHOAMBU"), windows->fCHOAM.get()},
            {find<QPushButton>("Button2"), windows->fINIT.get()},
            {find<QPushButton>("Button3"), windows->bsINIT.get()},
            {find<QPushButton>("Button4"), windows->rfINIT.get()},
            {find<QPushButton>("Button7"), windows->fTEAMZ.get()}};
        for (const auto& [button, dialog] : dialogs) {
            SCOPED_TRACE(dialog->objectName().toStdString());
            click(button);
            ASSERT_TRUE(dialog->isVisible());
            // Lets the event loop run until each timer in the dialog has stopped, so that none
            // fires in the middle of the clicking below. A timer that keeps running fails the
            // check when the wait times out.
            for (QTimer* refresh : dialog->findChildren<QTimer*>())
                EXPECT_TRUE(QTest::qWaitFor([refresh] { return !refresh->isActive(); }));
            for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
                // These pointers belong to the list, so restoring the selection relies on the
                // click handlers leaving the items in place.
                const QList<QListWidgetItem*> first = list->selectedItems();
                for (int row = 0; row < list->count(); ++row) {
                    list->setCurrentRow(row);
                    // Changing the current row from code does not emit itemClicked, so the signal
                    // is sent by hand to reach the click handlers.
                    emit list->itemClicked(list->item(row));
                }
                if (!first.isEmpty()) {
                    list->setCurrentItem(first.front());
                    emit list->itemClicked(first.front());
                }
            }
            dialog->close();
            EXPECT_TRUE(cp().isEnabled());
        }
    }

    QTemporaryDir dir;
};

TEST_F(HostileFiles, ValuesOutsideEveryListSurviveEveryWindowAndRoundTrip) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        auto source = ScenarioModel::Create();
        source->Houses[0].Brain = 1;
        c.fill(*source);
        const std::string bytes = WriteAmigaScenario(*source);
        const QString name = path(QString::fromLatin1(c.name).replace(' ', '-') + ".ini");
        WriteBytes(name, bytes);

        prompter.Messages.clear();
        load(name);
        ASSERT_EQ(model->ScenarioOpen, 1);
        EXPECT_TRUE(prompter.Messages.empty());
        // Checked before any window opens, so that a value lost in loading is not blamed on the
        // windows later.
        ASSERT_EQ(WriteAmigaScenario(*model), bytes);

        for (int h = 0; h < HouseCount; ++h)
            model->UnitLayer[h] = model->BuildingLayer[h] = 1;
        cp().RedrawMap();
        // An ASSERT inside a helper returns only from that helper. This wrapper stops the test as
        // well, rather than going on with a dialog that never opened.
        ASSERT_NO_FATAL_FAILURE(visitOccupiedCells());
        ASSERT_NO_FATAL_FAILURE(visitSettingsDialogs());

        prompter.Messages.clear();
        click(find<QPushButton>("Button8"));
        ASSERT_EQ(prompter.Messages.size(), 1u);
        EXPECT_EQ(prompter.Messages[0].Text.toStdString(),
                  PowerStatsText(ComputePowerTotals(*model)));

        // Nothing the windows showed changed a value.
        EXPECT_EQ(WriteAmigaScenario(*model), bytes);

        prompter.Messages.clear();
        const qsizetype dialogs = prompter.SaveOffered.size();
        const QString pcName = path(QStringLiteral("pc.ini"));
        // The same two output names serve every case, so a file left by the previous case is
        // removed first; otherwise it could pass for the result of this save.
        QFile::remove(pcName);
        prompter.SaveNames.push_back(pcName);
        click(find<QPushButton>("SavePC"));
        if (c.pcRefusal) {
            // A refusal has to come before the file prompt. The queued name is then still unused
            // and must be dropped, or it would be waiting when the Amiga save below asks for its
            // own.
            EXPECT_EQ(prompter.SaveOffered.size(), dialogs);
            prompter.SaveNames.clear();
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_EQ(prompter.Messages[0].Text, QString::fromLatin1(c.pcRefusal));
            EXPECT_FALSE(QFile::exists(pcName));
        } else {
            EXPECT_TRUE(prompter.Messages.empty());
            EXPECT_TRUE(QFile::exists(pcName));
        }

        prompter.Messages.clear();
        const QString again = path(QStringLiteral("again.ini"));
        QFile::remove(again);
        prompter.SaveNames.push_back(again);
        click(find<QPushButton>("SaveAMIGA"));
        EXPECT_TRUE(prompter.Messages.empty());
        // Compares the file itself with the starting bytes, which also shows that the PC save in
        // between left the model as it was.
        EXPECT_EQ(FileBytes(again).toStdString(), bytes);
    }
}

// Neither reader can bring a picture past the list (both look names up), so
// the model is given one directly, as any other source of scenarios could.
TEST_F(HostileFiles, APictureOutsideTheListIsShownAsNothingAndRefusedByBothSaves) {
    newScenario(QStringLiteral("4711"));
    model->Basic.WinPicture = 200;
    model->Basic.BriefPicture = 48;
    click(find<QPushButton>("Button3"));
    ASSERT_TRUE(windows->bsINIT->isVisible());
    EXPECT_TRUE(Find<QListWidget>(*windows->bsINIT, "ListBox1")->selectedItems().isEmpty());
    windows->bsINIT->close();
    EXPECT_EQ(model->Basic.WinPicture, 200);

    // No save names are queued, because both saves must refuse before prompting. The messages
    // arrive in click order: PC first, then Amiga.
    click(find<QPushButton>("SavePC"));
    click(find<QPushButton>("SaveAMIGA"));
    EXPECT_TRUE(prompter.SaveOffered.isEmpty());
    ASSERT_EQ(prompter.Messages.size(), 2u);
    EXPECT_EQ(prompter.Messages[0].Text,
              QStringLiteral("Cannot save in PC format: the win picture is 200, which is not in "
                             "the list of pictures."));
    EXPECT_EQ(prompter.Messages[1].Text, QString::fromStdString(CheckAmigaValues(*model).Error()));
    // The line above takes its expected text from the checker itself, so this one makes sure the
    // message really mentions the offending number.
    EXPECT_TRUE(prompter.Messages[1].Text.contains(QStringLiteral("200")));
}

}  // namespace
}  // namespace zarnith::test

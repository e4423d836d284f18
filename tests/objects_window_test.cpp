/*
 * Drives the map window and its three object windows with mouse and key events, then compares
 * widgets, timers, model and undo record. A left click on an occupied cell opens the chooser; its
 * "OK" leads to the unit or building dialog, or to a question for a bloom or spice field. A right
 * click deletes the first row without asking. While a window is open, the main window is disabled
 * and the hint timer stopped; closing it must restore both. Hint ticks are called directly, so no
 * test waits for a timer.
 */
#include <QFontMetrics>
#include <QListWidget>
#include <QTemporaryDir>
#include <cmath>

#include "formats/PcScenario.h"
#include "model/StartUpModel.h"
#include "model/Vocabulary.h"
#include "objectwindows/uBUILDSET.h"
#include "objectwindows/uSEL.h"
#include "objectwindows/uUNITZ.h"
#include "tests/TestFiles.h"
#include "tests/VocabularyIndex.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

constexpr int Harkonnen = test::IndexIn(HouseNames, "Harkonnen");
constexpr int Atreides = test::IndexIn(HouseNames, "Atreides");
constexpr int Ordos = test::IndexIn(HouseNames, "Ordos");
constexpr int Fremen = test::IndexIn(HouseNames, "Fremen");
constexpr int Mercenary = test::IndexIn(HouseNames, "Mercenary");
constexpr int Tank = test::IndexIn(UnitNames, "Tank");
constexpr int Windtrap = test::IndexIn(StructureNames, "Windtrap");
constexpr int Wall = test::IndexIn(StructureNames, "Wall");

// The colour found in the middle of a cell that holds a bloom; comparing one pixel tells whether
// the map was redrawn.
constexpr QRgb BloomColour = qRgb(192, 192, 0);

// Adds the three object windows and mouse helpers to the editor fixture. Tests use the helpers in
// the order a user would act: hover, click, choose a row, confirm.
class ObjectWindows : public EditorFixture {
protected:
    // The hint shows only while the main window is active, so it is activated here, and the
    // pending events are processed for the activation to arrive.
    ObjectWindows() {
        newScenario(QStringLiteral("4711"));
        cp().activateWindow();
        QApplication::processEvents();
    }

    TfSELECT& chooser() { return *windows->fSELECT; }
    TfUNITZ& unitz() { return *windows->fUNITZ; }
    Tfbuildset& buildset() { return *windows->fbuildset; }

    // The pixel of the map image in the middle of a cell.
    static QPoint middle(int cell) {
        // Cells are 7 pixels wide, so column 20 gives x = 7 * 20 + 3 = 143, well clear of the grid
        // lines.
        return {CellEdgePixel(CellColumn(cell)) + CellPixels / 2,
                CellEdgePixel(CellRow(cell)) + CellPixels / 2};
    }

    // Puts the mouse pointer over the middle of a cell.
    void hover(int cell) { QTest::mouseMove(find<MapWidget>("Map"), middle(cell)); }

    // A click on the map with no tool armed, the pointer on the cell: the
    // press and release go through MapMouseDown and MapMouseUp.
    void release(int cell, Qt::MouseButton button) {
        // The move has to come first, since clickMap clicks wherever the tools last saw the
        // pointer.
        hover(cell);
        clickMap(button);
    }

    void clickMap(Qt::MouseButton button) {
        // Takes the position from the tools instead of a cell, so a test can also click beside the
        // grid after moving the mouse itself.
        QTest::mouseClick(find<MapWidget>("Map"), button, {}, cp().Tools().MapMousePosition());
    }

    // Clicks the chooser row with this text, as a user picks it.
    void pick(const QString& text) {
        // Of several rows with the same text the first is taken. A failed ASSERT returns from this
        // helper only, and the caller goes on.
        QListWidget* list = Find<QListWidget>(chooser(), "sellist");
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // The click goes to the viewport because that is the widget showing the rows, and
        // visualItemRect is given in its coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }

    // Opens the chooser on the cell and takes the row's "OK".
    void open(int cell, const QString& row) {
        // For units, slabs and buildings this ends with a dialog open. For blooms and spice it
        // ends with the question already answered, so prompter.Answers must be filled beforehand.
        release(cell, Qt::LeftButton);
        pick(row);
        click(Find<QPushButton>(chooser(), "Button1"));
    }

    QRgb pixel(int cell) const {
        // Reads the map's stored image, so a change in the model shows up only after a redraw.
        return Find<MapWidget>(*windows->CP, "Map")->Image().pixel(middle(cell));
    }

    // The state after any object window has closed. Pass true where the way out starts the
    // Redrawer timer, and false where it must not, as after a cancel.
    void expectBackOnTheMap(bool redraw) {
        EXPECT_FALSE(chooser().isVisible());
        EXPECT_FALSE(unitz().isVisible());
        EXPECT_FALSE(buildset().isVisible());
        EXPECT_TRUE(cp().isEnabled());
        EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
        EXPECT_EQ(find<QTimer>("Redrawer")->isActive(), redraw);
    }

    static std::uint16_t at(int column, int row) {
        // Narrows the index to the 16 bits in which entries store a position.
        return static_cast<std::uint16_t>(CellIndex(column, row));
    }
};

TEST_F(ObjectWindows, ChooserListsTheMixedCellAndRightClickDeletesTheBloomFirst) {
    const std::uint16_t cell = at(20, 10);
    // Takes index 0, so that the tank on the tested cell has to appear as u1.
    model->Units.Append({Harkonnen, 0, 256, at(1, 1), 64, 3});
    model->Structures.Append({Ordos, Windtrap, 256, cell});
    model->Units.Append({Atreides, Tank, 256, cell, 64, 3});
    model->SpiceFields.Append({cell});
    model->Blooms.Append({cell});
    // An older record, there to show that opening and cancelling the chooser leaves it alone.
    model->Undo.Action = ActionUnitPlaced;

    release(cell, Qt::LeftButton);
    EXPECT_TRUE(chooser().isVisible());
    EXPECT_EQ(chooser().windowTitle(), QStringLiteral("Selected field contains:"));
    EXPECT_FALSE(cp().isEnabled());
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());
    EXPECT_FALSE(find<QLabel>("HintWindow")->isVisible());
    EXPECT_EQ(rows(Find<QListWidget>(chooser(), "sellist")),
              (QStringList{"Bloom", "Spice", "Atreides Tank", "Ordos Windtrap"}));
    // A hidden list runs parallel to the visible one: row n holds the tag of the object named in
    // row n, which links a text to its entry.
    QListWidget* indexlist = Find<QListWidget>(chooser(), "indexlist");
    EXPECT_EQ(rows(indexlist), (QStringList{"b0", "s0", "u1", "i0"}));
    EXPECT_FALSE(indexlist->isVisible());
    // The preview position is the clicked pixel, here x = 143 and y = 73, not the cell's column
    // and row.
    EXPECT_EQ(model->PreviewX, 7 * 20 + 3);
    EXPECT_EQ(model->PreviewY, 7 * 10 + 3);

    // "OK" with no row chosen does nothing; "Cancel" changes nothing.
    click(Find<QPushButton>(chooser(), "Button1"));
    EXPECT_TRUE(chooser().isVisible());
    click(Find<QPushButton>(chooser(), "Button2"));
    expectBackOnTheMap(false);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);

    // The right button skips the chooser and deletes the first row. That is the bloom, although it
    // was appended last.
    release(cell, Qt::RightButton);
    EXPECT_FALSE(chooser().isVisible());
    EXPECT_EQ(model->Blooms.Count(), 0);
    EXPECT_EQ(model->SpiceFields.Count(), 1);
    EXPECT_EQ(model->Units.Count(), 2);
    EXPECT_EQ(model->Structures.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
    EXPECT_EQ(model->Undo.Position, cell);
}

TEST_F(ObjectWindows, RightClickRedrawsAtOnceAndEmptyCellsOrOtherButtonsDoNothing) {
    const std::uint16_t cell = at(5, 5);
    model->Blooms.Append({cell});
    // The bloom went straight into the model, so the image has to be drawn before its pixel can be
    // compared.
    cp().RedrawMap();
    ASSERT_EQ(pixel(cell), BloomColour);

    release(at(6, 5), Qt::RightButton);
    release(at(6, 5), Qt::LeftButton);
    release(cell, Qt::MiddleButton);
    EXPECT_FALSE(chooser().isVisible());
    EXPECT_EQ(model->Blooms.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionNone);

    // Beside the map: the last grid line names no cell.
    QTest::mouseMove(find<MapWidget>("Map"), QPoint(448, 7 * 5 + 3));
    // Not release(), which would first move the pointer back onto a cell.
    clickMap(Qt::RightButton);
    EXPECT_EQ(model->Blooms.Count(), 1);

    release(cell, Qt::RightButton);
    EXPECT_EQ(model->Blooms.Count(), 0);
    // The pixel has changed with no timer tick in between, so the right click redraws by itself.
    EXPECT_NE(pixel(cell), BloomColour);

    // Button1 of the main window is the undo button; it too redraws at once.
    click(find<QPushButton>("Button1"));
    EXPECT_EQ(model->Blooms.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionNone);
    EXPECT_EQ(pixel(cell), BloomColour);
}

TEST_F(ObjectWindows, UndoIntoAFullListSaysSoAndChangesNothing) {
    model->Blooms.Append({at(3, 3)});
    release(at(3, 3), Qt::RightButton);
    // Fills the list to its limit after the delete, so the deleted bloom has no place to return
    // to.
    while (model->Blooms.Append({at(9, 9)})) {
    }
    click(find<QPushButton>("Button1"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("Cannot undo: the list is full."));
    EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error."));
    EXPECT_EQ(model->Blooms.Count(), 65535);
    // The record survives the refusal, so the undo can be repeated once there is room.
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
}

TEST_F(ObjectWindows, UnitDialogShowsAndStoresTheUnit) {
    const std::uint16_t cell = at(12, 12);
    // Bearing 100 is deliberately not a multiple of 32: the items stand for steps of 32, and 100
    // falls to item 3, "SE", which is 96.
    model->Units.Append({Ordos, Tank, 200, cell, 100, 5});
    model->Undo.Action = ActionStructurePlaced;

    open(cell, QStringLiteral("Ordos Tank"));
    EXPECT_FALSE(chooser().isVisible());
    ASSERT_TRUE(unitz().isVisible());
    EXPECT_FALSE(cp().isEnabled());
    QComboBox* owner = Find<QComboBox>(unitz(), "own");
    EXPECT_EQ(owner->currentText(), QStringLiteral("Ordos"));
    EXPECT_EQ(Find<QComboBox>(unitz(), "beh")->currentText(), QStringLiteral("Harvest"));
    EXPECT_EQ(Find<QComboBox>(unitz(), "rot")->currentText(), QStringLiteral("SE"));
    EXPECT_EQ(Find<QLineEdit>(unitz(), "hlt")->text(), QStringLiteral("200"));
    QLineEdit* index = Find<QLineEdit>(unitz(), "Edit1");
    // The hidden box shows the unit's index in its list.
    EXPECT_EQ(index->text(), QStringLiteral("0"));
    EXPECT_FALSE(index->isVisible());

    owner->setCurrentIndex(Fremen);
    click(Find<QPushButton>(unitz(), "Button1"));
    expectBackOnTheMap(true);
    const UnitEntry unit = model->Units[0];
    // "OK" stores the bearing of the item shown, so 100 becomes 96 although the box was not
    // touched.
    EXPECT_EQ(unit.Bearing, 96);
    EXPECT_EQ(unit.Owner, Fremen);
    EXPECT_EQ(unit.Behaviour, 5);
    EXPECT_EQ(unit.Health, 200);
    EXPECT_EQ(unit.Type, Tank);
    // A change of properties is not recorded for undo.
    EXPECT_EQ(model->Undo.Action, ActionStructurePlaced);
}

TEST_F(ObjectWindows, ValuesOutsideTheListsShowNoItemAndStayUnlessChosen) {
    const std::uint16_t cell = at(14, 14);
    // Owner 9, type 40, bearing 300 and behaviour 20 all lie outside the lists, so no box can show
    // them as an item.
    model->Units.Append({9, 40, 256, cell, 300, 20});
    model->GenericStructures.Append({at(15, 14), 7, Wall});

    open(cell, QStringLiteral("9 40"));
    EXPECT_EQ(Find<QComboBox>(unitz(), "own")->currentIndex(), -1);
    QComboBox* behaviour = Find<QComboBox>(unitz(), "beh");
    EXPECT_EQ(behaviour->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(unitz(), "rot")->currentIndex(), -1);
    // Only this box gets a choice. "OK" must skip the boxes still at -1, or it would overwrite
    // owner 9 and bearing 300 with something the user never picked.
    behaviour->setCurrentIndex(11);
    click(Find<QPushButton>(unitz(), "Button1"));
    const UnitEntry unit = model->Units[0];
    EXPECT_EQ(unit.Owner, 9);
    EXPECT_EQ(unit.Behaviour, 11);
    EXPECT_EQ(unit.Bearing, 300);

    open(at(15, 14), QStringLiteral("7 Wall"));
    EXPECT_EQ(Find<QComboBox>(buildset(), "ComboBox1")->currentIndex(), -1);
    click(Find<QPushButton>(buildset(), "Button1"));
    // The building dialog follows the same rule: without a choice, owner 7 stays.
    EXPECT_EQ(model->GenericStructures[0].Owner, 7);
}

TEST_F(ObjectWindows, HealthBoxesKeepDigitsUpTo256) {
    struct Case {
        const char* typed;  // empty: the box is cleared
        const char* shown;
    };
    // Non-digits are dropped, so "3a0" becomes 30; 999 and 257 exceed the bound and become 256; a
    // box left without digits reads 0.
    const Case cases[] = {{"3a0", "30"}, {"999", "256"}, {"257", "256"},
                          {"", "0"},     {"x", "0"},     {"12", "12"}};
    // The unit and the building share this cell, so both rounds start from the same click and
    // differ only in the row picked.
    const std::uint16_t cell = at(30, 20);
    model->Units.Append({Harkonnen, Tank, 256, cell, 0, 3});
    model->Structures.Append({Harkonnen, Windtrap, 256, cell});

    for (const bool building : {false, true}) {
        open(cell,
             building ? QStringLiteral("Harkonnen Windtrap") : QStringLiteral("Harkonnen Tank"));
        QLineEdit* box =
            building ? Find<QLineEdit>(buildset(), "Edit1") : Find<QLineEdit>(unitz(), "hlt");
        ASSERT_TRUE(box->isVisible());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(building ? "building " : "unit ") + c.typed);
            // With the old text selected, the first key replaces it, so a case does not depend on
            // the one before.
            box->selectAll();
            // An empty string has no keys to type, so Backspace clears the selected text instead.
            if (*c.typed)
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
            else
                QTest::keyClick(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        }
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("77"));
        click(building ? Find<QPushButton>(buildset(), "Button1")
                       : Find<QPushButton>(unitz(), "Button1"));
        // What the box shows is what "OK" stores, here checked with a value inside the range.
        EXPECT_EQ(building ? model->Structures[0].Health : model->Units[0].Health, 77);
    }

    // A health beyond the box's bound, as a file may bring, shows as the bound.
    model->Units.Set(0, {Harkonnen, Tank, 999, cell, 0, 3});
    open(cell, QStringLiteral("Harkonnen Tank"));
    EXPECT_EQ(Find<QLineEdit>(unitz(), "hlt")->text(), QStringLiteral("256"));
}

TEST_F(ObjectWindows, BuildingDialogForASlabOrWallChangesOnlyItsOwner) {
    const std::uint16_t wall = at(40, 8);
    const std::uint16_t trap = at(42, 8);
    // The wall and the Windtrap are both at index 0 of their own lists, so an edit that reached
    // the wrong list would change the other one.
    model->GenericStructures.Append({wall, Fremen, Wall});
    model->Structures.Append({Ordos, Windtrap, 128, trap});

    open(wall, QStringLiteral("Fremen Wall"));
    ASSERT_TRUE(buildset().isVisible());
    EXPECT_EQ(buildset().windowTitle(), QStringLiteral("Building properties"));
    QLineEdit* health = Find<QLineEdit>(buildset(), "Edit1");
    // Slab and wall entries have no health field, so the box is disabled and shows a dash.
    EXPECT_FALSE(health->isEnabled());
    EXPECT_EQ(health->text(), QStringLiteral("-"));
    QComboBox* owner = Find<QComboBox>(buildset(), "ComboBox1");
    EXPECT_EQ(owner->currentText(), QStringLiteral("Fremen"));
    QLineEdit* index = Find<QLineEdit>(buildset(), "Edit2");
    EXPECT_FALSE(index->isVisible());
    owner->setCurrentIndex(Mercenary);
    click(Find<QPushButton>(buildset(), "Button1"));
    expectBackOnTheMap(true);
    const GenericStructureEntry slab = model->GenericStructures[0];
    EXPECT_EQ(slab.Owner, Mercenary);
    EXPECT_EQ(slab.Type, Wall);
    EXPECT_EQ(slab.Position, wall);
    // The building at the same index keeps its owner, so the edit went to the right list.
    EXPECT_EQ(model->Structures[0].Owner, Ordos);

    // One row down and one column right of the Windtrap's corner, still inside its footprint. It
    // is the same window as before, so the health box must be enabled again after showing a wall.
    open(trap + 65, QStringLiteral("Ordos Windtrap"));
    EXPECT_TRUE(health->isEnabled());
    EXPECT_EQ(health->text(), QStringLiteral("128"));
    EXPECT_EQ(index->text(), QStringLiteral("0"));
}

// The hidden boxes show which object a window edits, but the window keeps it
// itself: text that lands in a hidden box cannot send an edit elsewhere.
TEST_F(ObjectWindows, TextInAHiddenBoxCannotRedirectAnEdit) {
    // Two equal units and two equal buildings: only the index tells them apart, so an edit sent to
    // the wrong one would show.
    model->Units.Append({Atreides, Tank, 180, at(20, 20), 32, 4});
    model->Units.Append({Atreides, Tank, 180, at(23, 20), 32, 4});
    model->Structures.Append({Ordos, Windtrap, 100, at(20, 24)});
    model->Structures.Append({Ordos, Windtrap, 100, at(23, 24)});

    open(at(23, 20), QStringLiteral("Atreides Tank"));
    QLineEdit* unitIndex = Find<QLineEdit>(unitz(), "Edit1");
    ASSERT_EQ(unitIndex->text(), QStringLiteral("1"));
    // The window was opened for unit 1. If it read its target back from this box, "OK" would
    // change unit 0.
    unitIndex->setText(QStringLiteral("0"));
    Find<QComboBox>(unitz(), "own")->setCurrentIndex(Fremen);
    click(Find<QPushButton>(unitz(), "Button1"));
    EXPECT_EQ(model->Units[0].Owner, Atreides);
    EXPECT_EQ(model->Units[1].Owner, Fremen);

    open(at(23, 24), QStringLiteral("Ordos Windtrap"));
    QLineEdit* buildingIndex = Find<QLineEdit>(buildset(), "Edit2");
    ASSERT_EQ(buildingIndex->text(), QStringLiteral("1"));
    buildingIndex->setText(QStringLiteral("0"));
    Find<QComboBox>(buildset(), "ComboBox1")->setCurrentIndex(Fremen);
    click(Find<QPushButton>(buildset(), "Button1"));
    EXPECT_EQ(model->Structures[0].Owner, Ordos);
    EXPECT_EQ(model->Structures[1].Owner, Fremen);
}

TEST_F(ObjectWindows, CancelAndEveryOtherWayOfClosingChangeNothing) {
    const std::uint16_t cell = at(25, 25);
    model->Units.Append({Atreides, Tank, 180, cell, 32, 4});
    model->Structures.Append({Ordos, Windtrap, 100, cell});
    // Set beforehand to show that closing a window leaves the undo record untouched.
    model->Undo.Action = ActionSpicePlaced;
    const auto before = model->Clone();

    // Run after each way of closing. It expects no pending redraw, the same record and both
    // objects with their first values.
    auto expectUnchanged = [&] {
        expectBackOnTheMap(false);
        EXPECT_EQ(model->Undo.Action, ActionSpicePlaced);
        const UnitEntry unit = model->Units[0];
        EXPECT_EQ(unit.Owner, Atreides);
        EXPECT_EQ(unit.Health, 180);
        EXPECT_EQ(unit.Bearing, 32);
        EXPECT_EQ(unit.Behaviour, 4);
        EXPECT_EQ(model->Structures[0].Owner, Ordos);
        EXPECT_EQ(model->Structures[0].Health, 100);
        EXPECT_EQ(model->Units.Count(), 1);
        EXPECT_EQ(model->Structures.Count(), 1);
    };

    release(cell, Qt::LeftButton);
    // Escape has to act like "Cancel", including the restart of the hint timer and enabling the
    // main window.
    QTest::keyClick(&chooser(), Qt::Key_Escape);
    expectUnchanged();

    release(cell, Qt::LeftButton);
    chooser().close();  // the window manager's way
    expectUnchanged();

    open(cell, QStringLiteral("Atreides Tank"));
    // Owner and health are changed in the dialog but not confirmed, so closing it has to drop
    // both.
    Find<QComboBox>(unitz(), "own")->setCurrentIndex(Mercenary);
    Find<QLineEdit>(unitz(), "hlt")->setText(QStringLiteral("5"));
    unitz().close();
    expectUnchanged();

    open(cell, QStringLiteral("Ordos Windtrap"));
    Find<QLineEdit>(buildset(), "Edit1")->setText(QStringLiteral("7"));
    buildset().close();
    expectUnchanged();
}

TEST_F(ObjectWindows, DeletesAskForBloomsAndSpiceAndRecordEachKind) {
    // One object of each kind on the same cell. They are deleted one after another, which also
    // shows that the remaining rows still open the right entry.
    const std::uint16_t cell = at(33, 33);
    model->Blooms.Append({cell});
    model->SpiceFields.Append({cell});
    model->Units.Append({Atreides, Tank, 150, cell, 96, 2});
    model->GenericStructures.Append({cell, Fremen, Wall});
    model->Structures.Append({Ordos, Windtrap, 90, cell});
    model->Undo.Action = ActionUnitPlaced;

    // The answer has to be queued before open(), because the question comes up as soon as the row
    // is confirmed.
    prompter.Answers = {false};
    open(cell, QStringLiteral("Spice"));
    ASSERT_EQ(prompter.Confirmations.size(), 1u);
    EXPECT_EQ(prompter.Confirmations[0].Text, QStringLiteral("Delete this Spice field?"));
    EXPECT_EQ(model->SpiceFields.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);
    // Even a refused delete ends with the Redrawer running, unlike a cancel in the chooser.
    expectBackOnTheMap(true);

    prompter.Answers = {false};
    open(cell, QStringLiteral("Bloom"));
    EXPECT_EQ(prompter.Confirmations.back().Text, QStringLiteral("Delete this Bloom?"));
    EXPECT_EQ(model->Blooms.Count(), 1);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);

    prompter.Answers = {true};
    open(cell, QStringLiteral("Bloom"));
    EXPECT_EQ(model->Blooms.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);

    prompter.Answers = {true};
    open(cell, QStringLiteral("Spice"));
    EXPECT_EQ(model->SpiceFields.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionSpiceDeleted);

    // Units, slabs and buildings are deleted with Button2 of their dialog, not by way of the
    // chooser's question.
    open(cell, QStringLiteral("Atreides Tank"));
    click(Find<QPushButton>(unitz(), "Button2"));
    expectBackOnTheMap(true);
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionUnitDeleted);
    // Bearing and health are saved along with the position, so that an undo can rebuild the unit.
    EXPECT_EQ(model->Undo.Bearing, 96);
    EXPECT_EQ(model->Undo.Health, 150);

    open(cell, QStringLiteral("Fremen Wall"));
    click(Find<QPushButton>(buildset(), "Button2"));
    EXPECT_EQ(model->GenericStructures.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionGenericDeleted);

    open(cell, QStringLiteral("Ordos Windtrap"));
    click(Find<QPushButton>(buildset(), "Button2"));
    expectBackOnTheMap(true);
    EXPECT_EQ(model->Structures.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionStructureDeleted);
    EXPECT_EQ(model->Undo.Health, 90);

    // The record holds one action, so only the last delete, the Windtrap, comes back, with its
    // health of 90 and its owner.
    click(find<QPushButton>("Button1"));
    ASSERT_EQ(model->Structures.Count(), 1);
    EXPECT_EQ(model->Structures[0].Health, 90);
    EXPECT_EQ(model->Structures[0].Owner, Ordos);
}

TEST_F(ObjectWindows, HintNamesTheCellInItsRectangleAndHidesOffIt) {
    const std::uint16_t cell = at(10, 10);
    model->Blooms.Append({cell});
    model->Units.Append({Atreides, Tank, 256, cell, 64, 3});
    // Without an active main window the hint stays hidden, and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(cp().isActiveWindow());

    hover(cell);
    cp().Tools().HintTimerTimer();
    QLabel* hint = find<QLabel>("HintWindow");
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Bloom\nAtreides Tank"));
    const QFontMetricsF metrics(hint->font());
    // The width is measured over both lines joined without the break, then halved and increased by
    // 10: a measured 101 would give 101 / 2 + 10 = 60. The height is two line spacings.
    const int w = static_cast<int>(std::ceil(metrics.horizontalAdvance("BloomAtreides Tank")));
    const int h = static_cast<int>(std::ceil(2 * metrics.lineSpacing()));
    // The top left corner of the hint lies exactly at the mouse pointer.
    EXPECT_EQ(hint->geometry(), QRect(QCursor::pos(), QSize(w / 2 + 10, h)));

    struct Place {
        const char* name;
        QPoint map;
    };
    // The first point is in column 11, right beside the occupied cell. The others are at or past
    // 448 in x or y, where the grid has ended.
    const Place hidden[] = {{"empty cell", QPoint(7 * 11 + 3, 7 * 10 + 3)},
                            {"panel right of the map", QPoint(500, 100)},
                            {"below the map", QPoint(100, 450)},
                            {"last grid line", QPoint(448, 7 * 10 + 3)}};
    for (const Place& place : hidden) {
        SCOPED_TRACE(place.name);
        // The hint is brought up again in each round, so that its absence afterwards comes from
        // the new place and not from the round before.
        hover(cell);
        cp().Tools().HintTimerTimer();
        ASSERT_TRUE(hint->isVisible());
        QTest::mouseMove(find<MapWidget>("Map"), place.map);
        cp().Tools().HintTimerTimer();
        EXPECT_FALSE(hint->isVisible());
    }

    // Opening the chooser hides the hint and stops its timer.
    hover(cell);
    cp().Tools().HintTimerTimer();
    // The pointer is still on the cell, so the click opens the chooser while the hint is showing.
    clickMap(Qt::LeftButton);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());
    click(Find<QPushButton>(chooser(), "Button2"));
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
}

// The editor places a "Concrete4" as four single slabs; a file may bring
// one whole, and the map draws it over four cells.
TEST_F(ObjectWindows, ALoadedConcrete4IsNamedByTheHintAndTheChooserOnEachOfItsCells) {
    const std::uint16_t corner = at(20, 10);
    auto saved = StartUpModel();
    saved->Houses[0].Brain = 1;
    // One entry for the whole block, in contrast to the four single slabs that placing it creates.
    saved->GenericStructures.Append({corner, Atreides, StructureConcrete4});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slab.ini"));
    // The scenario goes through a real file, so the entry arrives by way of the loader, as a
    // user's file would.
    WriteBytes(file, WritePcScenario(*saved, "1"));
    // Queued as the answer to the file dialog that the load button opens.
    prompter.OpenNames.push_back(file);
    click(find<QPushButton>("LoadPC"));
    // The streamed text is evaluated only on failure, when the list has at least one message to
    // show.
    ASSERT_TRUE(prompter.Messages.empty()) << prompter.Messages[0].Text.toStdString();
    ASSERT_EQ(model->GenericStructures.Count(), 1);
    // Activated once more after the load, since the hint depends on it.
    cp().activateWindow();
    QApplication::processEvents();

    QLabel* hint = find<QLabel>("HintWindow");
    // With the corner at 660 and 64 columns, the cells are 660, 661, 724 and 725.
    for (const int cell : {corner + 0, corner + 1, corner + MapColumns, corner + MapColumns + 1}) {
        SCOPED_TRACE(cell);
        hover(cell);
        cp().Tools().HintTimerTimer();
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), QStringLiteral("Atreides Concrete4"));

        release(cell, Qt::LeftButton);
        ASSERT_TRUE(chooser().isVisible());
        EXPECT_EQ(rows(Find<QListWidget>(chooser(), "sellist")),
                  QStringList{QStringLiteral("Atreides Concrete4")});
        // The same tag on each of the four cells: they all lead to one entry, so a delete from any
        // of them would take the whole block.
        EXPECT_EQ(rows(Find<QListWidget>(chooser(), "indexlist")),
                  QStringList{QStringLiteral("g0")});
        // Closes the chooser so that the next round finds the main window enabled and the hint
        // working.
        click(Find<QPushButton>(chooser(), "Button2"));
    }
    // The cells beside the block hold nothing.
    for (const int cell : {corner + 2, corner + 2 * MapColumns}) {
        hover(cell);
        cp().Tools().HintTimerTimer();
        EXPECT_FALSE(hint->isVisible()) << cell;
    }
}

// The hint goes as soon as another window takes the keyboard, and the ticks
// do not bring it back or move it until the main window is active again.
TEST_F(ObjectWindows, HintHidesAndStaysHiddenWhileAnotherWindowIsActive) {
    const std::uint16_t cell = at(10, 10);
    model->Blooms.Append({cell});
    hover(cell);
    cp().Tools().HintTimerTimer();
    QLabel* hint = find<QLabel>("HintWindow");
    ASSERT_TRUE(hint->isVisible());
    // Kept to show later that a tick does not move the hidden hint either.
    const QRect shown = hint->geometry();

    // A plain window is enough to take the activation away from the main window.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(cp().isActiveWindow());

    // Checked before any tick, so the hint has to react to the loss of activation itself and not
    // wait for its timer.
    EXPECT_FALSE(hint->isVisible());

    QTest::mouseMove(find<MapWidget>("Map"), QPoint(7 * 30 + 3, 7 * 30 + 3));
    cp().Tools().HintTimerTimer();
    EXPECT_FALSE(hint->isVisible());
    // The pointer has moved on, but a tick in the inactive state must leave even the position
    // alone.
    EXPECT_EQ(hint->geometry(), shown);
}

}  // namespace
}  // namespace zarnith::test

/*
 * Checks the main window as a whole: what it shows at start, which controls each state enables,
 * how New reads a seed and resets the scenario, and how hints, help and the settings dialogs
 * behave. Controls are found by object name and worked with simulated clicks, and the results are
 * read from the model, the widgets and the prompter's records. Three sorted name lists describe
 * the empty, seed-choosing and editing states, and several tests compare the enabled controls with
 * them before and after a step. One test compares the model left by start-up with the one
 * StartUpModel() builds, so that the two cannot drift apart.
 */
#include <QListWidget>
#include <QScreen>
#include <QWindow>

#include "editing/Objects.h"
#include "mapview/MapGeometry.h"
#include "model/ScenarioDigest.h"
#include "model/StartUpModel.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

using MainWindow = EditorFixture;

// Gives the sorted names of the enabled controls that sit directly in the window or in its group
// box. findChildren() searches all levels, so the parent check is what keeps out the inner parts
// of lists and the like.
QStringList EnabledControls(TCP& cp) {
    QStringList names;
    for (QWidget* w : cp.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->parentWidget() == nullptr)
            continue;
        // Only the named controls of the window, not the parts inside them.
        if (w->parentWidget() != &cp && w->parentWidget() != Find<QGroupBox>(cp, "GroupBox1"))
            continue;
        // Labels and group boxes take no input, so their enabled state says nothing about what the
        // user can do.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
            continue;
        if (w->isEnabled())
            names << w->objectName();
    }
    // Sorted so that the comparison does not depend on the order in which the widgets were
    // created.
    names.sort();
    return names;
}

// Compared as written with a sorted list, so the names here and in the next list must stay in
// sorted order. Capitals come before small letters, which puts CANewMap before CheckBox1.
const QStringList EmptyState = {"Button11", "CheckBox1", "LoadAMIGA", "LoadPC", "NewS"};
// New and both Load buttons are missing here: a seed choice has to end with OK or Cancel first.
const QStringList SeedState = {"Button11", "CANewMap", "CheckBox1", "OKNewMap", "SeedBox"};

// Sorts its names itself, so they can stand grouped by their place in the window.
QStringList EditingState() {
    QStringList names = {
        "UBox",         "OBox",    "BBox",     "BBloom",    "BField",     "Button1", "LTerrain",
        "LPlacedSpice", "LBloom",  "LUnit",    "LBuilding", "OwnerLayer", "CHOAMBU", "Button2",
        "Button3",      "Button4", "Button5",  "Button6",   "Button7",    "Button8", "SavePC",
        "SaveAMIGA",    "Map",     "Button11", "CheckBox1", "NewS",       "LoadPC",  "LoadAMIGA"};
    names.sort();
    return names;
}

TEST_F(MainWindow, StartsEmptyWithTheStartValues) {
    EXPECT_EQ(
        cp().windowHandle()->title(),
        QStringLiteral("Untitled \u2014 Korvane - Ostrevar - https://zarnith-editor.example.org"));
    EXPECT_EQ(cp().size(), QSize(631, 453));
    EXPECT_EQ(find<MapWidget>("Map")->geometry(), QRect(0, 0, 449, 449));
    EXPECT_EQ(find<QListWidget>("UBox")->geometry(), QRect(456, 24, 97, 84));
    EXPECT_EQ(find<QListWidget>("UBox")->count(), 27);
    EXPECT_EQ(find<QListWidget>("BBox")->count(), 19);
    // List rows are not house indices: Fremen is row 3 here, while the model keeps its settings in
    // Houses[4].
    EXPECT_EQ(find<QListWidget>("OBox")->item(3)->text(), QStringLiteral("Fremen"));
    EXPECT_EQ(find<QListWidget>("UBox")->currentRow(), 0);
    EXPECT_EQ(find<QListWidget>("OBox")->currentRow(), 0);
    EXPECT_EQ(find<QListWidget>("BBox")->currentRow(), 0);
    EXPECT_EQ(EnabledControls(cp()), EmptyState);
    EXPECT_EQ(find<QTimer>("PT")->interval(), 10);
    EXPECT_EQ(find<QTimer>("HintTimer")->interval(), 50);
    EXPECT_EQ(find<QTimer>("Redrawer")->interval(), 1);
    // No scenario is open yet, so there are no cells to give hints for.
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());

    // After start-up every house is the computer's, as the Houses dialog set them.
    for (const HouseSettings& house : model->Houses) {
        EXPECT_EQ(house.Brain, 0);
        EXPECT_EQ(house.Credits, 1000);
        EXPECT_EQ(house.MaxUnit, 25);
    }
    // 64 by 64 cells; the first and the last are looked at to see that the fill value 3 reaches
    // both ends.
    EXPECT_EQ(model->Terrain.Size(), 4096u);
    EXPECT_EQ(model->Terrain.At(0), 3);
    EXPECT_EQ(model->Terrain.At(4095), 3);
    EXPECT_EQ(windows->fINIT->ScenarioNumber(), QStringLiteral("1"));
}

// The tool loads files into the model the editor holds before any New or
// Load; if the windows' start-up and the tool's start-up model part ways, the
// tool judges and converts files against a scenario the editor never had.
TEST_F(MainWindow, StartUpLeavesTheModelTheToolStartsFrom) {
    // Built without any window, while the fixture's model has been through the start-up of all of
    // them.
    const auto expected = StartUpModel();
    EXPECT_EQ(windows->fINIT->ScenarioNumber(), QString::fromLatin1(StartUpScenarioNumber.data()));
    EXPECT_EQ(ScenarioDigest(*model, windows->fINIT->ScenarioNumber().toStdString()),
              ScenarioDigest(*expected, StartUpScenarioNumber));

    // The digest leaves out the editing state and the lists' unused room.
    const ScenarioModel& m = *model;
    const ScenarioModel& e = *expected;
    // Copied into vectors so that the whole maps are compared by value; comparing the Data()
    // pointers would only compare addresses.
    EXPECT_EQ(std::vector(m.Terrain.Data(), m.Terrain.Data() + m.Terrain.Size()),
              std::vector(e.Terrain.Data(), e.Terrain.Data() + e.Terrain.Size()));
    EXPECT_EQ(m.Seed, e.Seed);
    EXPECT_EQ(m.Units.Count(), e.Units.Count());
    EXPECT_EQ(m.GenericStructures.Count(), e.GenericStructures.Count());
    EXPECT_EQ(m.Structures.Count(), e.Structures.Count());
    EXPECT_EQ(m.SpiceFields.Count(), e.SpiceFields.Count());
    EXPECT_EQ(m.Blooms.Count(), e.Blooms.Count());
    EXPECT_EQ(m.Choam.Count(), e.Choam.Count());
    EXPECT_EQ(m.Teams.Count(), e.Teams.Count());
    EXPECT_EQ(m.Reinforcements.Count(), e.Reinforcements.Count());
    // The house index is added to each check, so a failure tells which house differs.
    for (std::size_t house = 0; house < m.Houses.size(); ++house) {
        EXPECT_EQ(m.Houses[house].Brain, e.Houses[house].Brain) << house;
        EXPECT_EQ(m.Houses[house].Quota, e.Houses[house].Quota) << house;
        EXPECT_EQ(m.Houses[house].Credits, e.Houses[house].Credits) << house;
        EXPECT_EQ(m.Houses[house].MaxUnit, e.Houses[house].MaxUnit) << house;
    }
    EXPECT_EQ(m.Undo.Action, e.Undo.Action);
    EXPECT_EQ(m.EditTool, e.EditTool);
    EXPECT_EQ(m.PreviewWidth, e.PreviewWidth);
    EXPECT_EQ(m.PreviewHeight, e.PreviewHeight);
    EXPECT_EQ(m.PreviewX, e.PreviewX);
    EXPECT_EQ(m.PreviewY, e.PreviewY);
    EXPECT_EQ(m.MouseDownOnMap, e.MouseDownOnMap);
    EXPECT_EQ(m.UnitLayer, e.UnitLayer);
    EXPECT_EQ(m.BuildingLayer, e.BuildingLayer);
    EXPECT_EQ(m.CanPlaceAnywhere, e.CanPlaceAnywhere);
    EXPECT_EQ(m.ScenarioOpen, e.ScenarioOpen);
}

TEST_F(MainWindow, NewOkAndCancelSwitchTheControlGroups) {
    click(find<QPushButton>("NewS"));
    EXPECT_EQ(EnabledControls(cp()), SeedState);
    click(find<QPushButton>("CANewMap"));
    EXPECT_EQ(EnabledControls(cp()), EmptyState);
    // Cancelling the first New must not leave a scenario open.
    EXPECT_EQ(model->ScenarioOpen, 0);

    newScenario(QStringLiteral("4711"));
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(EnabledControls(cp()), EditingState());
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_EQ(model->Seed, 4711);
    // OK empties the seed box, so the next New does not start with the old number.
    EXPECT_TRUE(find<QLineEdit>("SeedBox")->text().isEmpty());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
    EXPECT_EQ(model->Houses[0].Brain, 1);

    // Cancel after a scenario exists returns to editing with the model untouched.
    model->Units.Append({1, 9, 256, 300, 64, 3});
    // The unit just added to the model is the witness: it has to be there still after Cancel,
    // which shows that New replaces the scenario on OK and not when the button is clicked.
    click(find<QPushButton>("NewS"));
    EXPECT_EQ(EnabledControls(cp()), SeedState);
    // Hints stop while a seed is being chosen, though the old scenario is still in the model.
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());
    click(find<QPushButton>("CANewMap"));
    EXPECT_EQ(EnabledControls(cp()), EditingState());
    EXPECT_EQ(model->Units.Count(), 1);
}

TEST_F(MainWindow, TheHintOfACrowdedCellKeepsToTheScreenAndCountsTheRest) {
    newScenario(QStringLiteral("4711"));
    // 65 * 10 is 650, which is column 10 of row 10, since 64 * 10 + 10 gives the same cell.
    constexpr int Cell = 65 * 10;
    // Enough units on one cell that their hint would be far taller than a screen.
    constexpr int Crowd = 2000;
    for (int i = 0; i < Crowd; ++i)
        model->Units.Append({1, 9, 256, Cell, 64, 3});
    cp().activateWindow();
    QTest::mouseMove(find<MapWidget>("Map"),
                     QPoint(7 * CellColumn(Cell) + 3, 7 * CellRow(Cell) + 3));
    // Calls the timer's handler directly, so the test need not wait for the 50 ms timer.
    cp().Tools().HintTimerTimer();
    const QLabel* hint = find<QLabel>("HintWindow");
    ASSERT_TRUE(hint->isVisible());
    const QRect screen = hint->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(hint->geometry())) << hint->geometry().height();
    const QStringList rows = hint->text().split(QLatin1Char('\n'));
    const QStringList whole = QString::fromStdString(CellHintText(*model, Cell)).split('\n');
    // Makes sure the hint really was cut; the checks of its last row mean nothing otherwise.
    ASSERT_LT(rows.size(), whole.size());
    EXPECT_EQ(rows.mid(0, rows.size() - 1), whole.mid(0, rows.size() - 1));
    // The last row is the note itself, so one row less than shown is real text. With 100 rows of
    // which 40 are shown, 39 are real and the note says 61, which is 100 - 40 + 1.
    EXPECT_EQ(rows.back(), QStringLiteral("\u2026and %1 more").arg(whole.size() - rows.size() + 1));

    // The chooser still lists every object of the cell.
    cp().Tools().ChooserRelease(Qt::LeftButton);
    // The limit is on the hint's text alone, so the list is measured against the model's objects
    // and not against the shortened hint.
    EXPECT_EQ(windows->fSELECT->findChild<QListWidget*>("sellist")->count(),
              static_cast<int>(ObjectsOnCell(*model, Cell).size()));
}

// A seed is read as a wider number and then cut to its low 16 bits, taken as signed: 65536 gives
// 0, 65535 gives -1 and 32768 gives -32768. Empty text, letters and numbers beyond 32 bits, such
// as 4294967296, are refused.
TEST_F(MainWindow, SeedTextConversions) {
    struct Case {
        const char* text;
        bool valid;
        std::int16_t seed;
    };
    const Case cases[] = {
        {"65536", true, 0}, {"65535", true, -1},      {"32768", true, -32768},
        {"-5", true, -5},   {"4711", true, 4711},     {"", false, 0},
        {"abc", false, 0},  {"4294967296", false, 0}, {"-2147483649", false, 0},
    };
    for (const Case& c : cases) {
        prompter.Messages.clear();
        // A value none of the cases yields, so a refused text that still wrote a seed would be
        // seen.
        model->Seed = 99;
        newScenario(QString::fromLatin1(c.text));
        if (c.valid) {
            EXPECT_TRUE(prompter.Messages.empty()) << c.text;
            EXPECT_EQ(model->Seed, c.seed) << c.text;
        } else {
            ASSERT_EQ(prompter.Messages.size(), 1u) << c.text;
            EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("Invalid seed number."));
            EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Zarnith Editor"));
            EXPECT_EQ(model->Seed, 99) << c.text;
            // Still choosing a seed.
            EXPECT_EQ(EnabledControls(cp()), SeedState) << c.text;
            // A refused seed leaves the window choosing, where New is disabled; Cancel brings it
            // back for the next case.
            click(find<QPushButton>("CANewMap"));
        }
    }
}

TEST_F(MainWindow, NewShowsTheSeedsTerrainInTheMap) {
    newScenario(QStringLiteral("4711"));
    const QImage& image = find<MapWidget>("Map")->Image();
    // Every cell's interior shows its terrain colour (no objects on a new map
    // but the cursor cell at 65).
    int checked = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        // Cell 65 is column 1 of row 1, where the cursor is drawn over the terrain.
        if (cell == 65)
            continue;
        // The middle of the cell, clear of its edges: cell 4095 is looked at in pixel (444, 444).
        const int x = 7 * (cell % 64) + 3;
        const int y = 7 * (cell / 64) + 3;
        const Rgb colour = TerrainColour[model->Terrain.At(cell)];
        ASSERT_EQ(image.pixel(x, y), colour.Argb()) << cell;
        ++checked;
    }
    // All 4096 cells but the cursor's; guards against a loop that skips more than it should.
    EXPECT_EQ(checked, 4095);
    // The seed's terrain, not the default fill: it has sand, spice and rock.
    int counts[4] = {};
    // Terrain values index the four counters directly, so they have to lie in 0 to 3.
    for (int cell = 0; cell < CellCount; ++cell)
        ++counts[model->Terrain.At(cell)];
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

TEST_F(MainWindow, NewResetsAHumanFremenBackToHarkonnen) {
    newScenario(QStringLiteral("1"));
    // Hands the human part from house 0 to Fremen and changes its credits, so the second New has
    // both to undo.
    model->Houses[0].Brain = 0;
    model->Houses[4].Brain = 1;
    model->Houses[4].Credits = 5;
    newScenario(QStringLiteral("2"));
    EXPECT_EQ(model->Houses[0].Brain, 1);
    EXPECT_EQ(model->Houses[4].Brain, 0);
    EXPECT_EQ(model->Houses[4].Credits, 1000);
}

TEST_F(MainWindow, HelpOpensTheManualOrSaysWhereHelpIs) {
    click(find<QPushButton>("Button11"));
    ASSERT_EQ(prompter.Documents.size(), 1);
    EXPECT_TRUE(prompter.Documents[0].endsWith(QStringLiteral("/manual.htm")));
    EXPECT_TRUE(prompter.Messages.empty());

    // Makes the prompter report that the manual could not be opened, which has to lead to the
    // message instead.
    prompter.DocumentOpens = false;
    click(find<QPushButton>("Button11"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("See the manual for help!"));
}

TEST_F(MainWindow, CanPlaceAnywhereMirrorsTheCheckBoxInEveryState) {
    click(find<QCheckBox>("CheckBox1"));
    EXPECT_EQ(model->CanPlaceAnywhere, 1);
    // The box is enabled in all three states. The first click came in the empty state, this brings
    // up the seed choice, and the next click must reach the model from there too.
    click(find<QPushButton>("NewS"));
    click(find<QCheckBox>("CheckBox1"));
    EXPECT_EQ(model->CanPlaceAnywhere, 0);
}

TEST_F(MainWindow, SettingsButtonsDisableTheMainWindowUntilTheDialogCloses) {
    newScenario(QStringLiteral("4711"));
    struct Case {
        QPushButton* button;
        QWidget* dialog;
        const char* caption;
    };
    const Case cases[] = {
        {find<QPushButton>("CHOAMBU"), windows->fCHOAM.get(), "Starport"},
        {find<QPushButton>("Button2"), windows->fINIT.get(), "Houses"},
        {find<QPushButton>("Button3"), windows->bsINIT.get(), "Scenario"},
        {find<QPushButton>("Button4"), windows->rfINIT.get(), "Reinforcements"},
        {find<QPushButton>("Button7"), windows->fTEAMZ.get(), "Teams"},
    };
    // The click returns with the dialog still open, so both windows can be looked at before it is
    // closed. Each round needs the main window enabled again, or its button would not react.
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_TRUE(c.dialog->isVisible()) << c.caption;
        EXPECT_EQ(c.dialog->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(cp().isEnabled());
        // The hint timer has to rest while a dialog is open and run again once it closes, as the
        // scenario is still open.
        EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());
        c.dialog->close();
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_TRUE(cp().isEnabled());
        EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
    }
}

}  // namespace
}  // namespace zarnith::test

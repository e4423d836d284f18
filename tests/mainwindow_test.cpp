#include <QListWidget>
#include <QWindow>

#include "WindowFixture.h"

namespace zarnith::test {
namespace {

using MainWindow = EditorFixture;

QStringList EnabledControls(TCP& cp) {
    QStringList names;
    for (QWidget* w : cp.findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->parentWidget() == nullptr)
            continue;
        // Only the named controls of the window, not the parts inside them.
        if (w->parentWidget() != &cp && w->parentWidget() != cp.GroupBox1)
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
            continue;
        if (w->isEnabled())
            names << w->objectName();
    }
    names.sort();
    return names;
}

const QStringList EmptyState = {"Button11", "CheckBox1", "LoadAMIGA", "LoadPC", "NewS"};
const QStringList SeedState = {"Button11", "CANewMap", "CheckBox1", "OKNewMap", "SeedBox"};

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
    EXPECT_EQ(cp().windowHandle()->title(),
              QStringLiteral("Korvane - Ostrevar - https://zarnith-editor.example.org"));
    EXPECT_EQ(cp().size(), QSize(631, 453));
    EXPECT_EQ(cp().Map->geometry(), QRect(0, 0, 449, 449));
    EXPECT_EQ(cp().UBox->geometry(), QRect(456, 24, 97, 84));
    EXPECT_EQ(cp().UBox->count(), 27);
    EXPECT_EQ(cp().BBox->count(), 19);
    EXPECT_EQ(cp().OBox->item(3)->text(), QStringLiteral("Fremen"));
    EXPECT_EQ(cp().UBox->currentRow(), 0);
    EXPECT_EQ(cp().OBox->currentRow(), 0);
    EXPECT_EQ(cp().BBox->currentRow(), 0);
    EXPECT_EQ(EnabledControls(cp()), EmptyState);
    EXPECT_EQ(cp().PT->interval(), 10);
    EXPECT_EQ(cp().HintTimer->interval(), 50);
    EXPECT_EQ(cp().Redrawer->interval(), 1);
    EXPECT_FALSE(cp().HintTimer->isActive());

    // After start-up every house is the computer's, as the Houses dialog set them.
    for (const HouseSettings& house : model->Houses) {
        EXPECT_EQ(house.Brain, 0);
        EXPECT_EQ(house.Credits, 1000);
        EXPECT_EQ(house.MaxUnit, 25);
    }
    EXPECT_EQ(model->Terrain.Size(), 4096u);
    EXPECT_EQ(model->Terrain.At(0), 3);
    EXPECT_EQ(model->Terrain.At(4095), 3);
    EXPECT_EQ(windows->fINIT->ScenarioNumber(), QStringLiteral("1"));
}

TEST_F(MainWindow, NewOkAndCancelSwitchTheControlGroups) {
    click(cp().NewS);
    EXPECT_EQ(EnabledControls(cp()), SeedState);
    click(cp().CANewMap);
    EXPECT_EQ(EnabledControls(cp()), EmptyState);
    EXPECT_EQ(model->ScenarioOpen, 0);

    newScenario(QStringLiteral("4711"));
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(EnabledControls(cp()), EditingState());
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_EQ(model->Seed, 4711);
    EXPECT_TRUE(cp().SeedBox->text().isEmpty());
    EXPECT_TRUE(cp().HintTimer->isActive());
    EXPECT_EQ(model->Houses[0].Brain, 1);

    // Cancel after a scenario exists returns to editing with the model untouched.
    model->Units.Append({1, 9, 256, 300, 64, 3});
    click(cp().NewS);
    EXPECT_EQ(EnabledControls(cp()), SeedState);
    EXPECT_FALSE(cp().HintTimer->isActive());
    click(cp().CANewMap);
    EXPECT_EQ(EnabledControls(cp()), EditingState());
    EXPECT_EQ(model->Units.Count(), 1);
}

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
            click(cp().CANewMap);
        }
    }
}

TEST_F(MainWindow, NewShowsTheSeedsTerrainInTheMap) {
    newScenario(QStringLiteral("4711"));
    const QImage& image = cp().Map->Image();
    // Every cell's interior shows its terrain colour (no objects on a new map
    // but the cursor cell at 65).
    int checked = 0;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (cell == 65)
            continue;
        const int x = 7 * (cell % 64) + 3;
        const int y = 7 * (cell / 64) + 3;
        const Rgb colour = TerrainColour[model->Terrain.At(cell)];
        ASSERT_EQ(image.pixel(x, y), colour.Argb()) << cell;
        ++checked;
    }
    EXPECT_EQ(checked, 4095);
    // The seed's terrain, not the default fill: it has sand, spice and rock.
    int counts[4] = {};
    for (int cell = 0; cell < CellCount; ++cell)
        ++counts[model->Terrain.At(cell)];
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

TEST_F(MainWindow, NewResetsAHumanFremenBackToHarkonnen) {
    newScenario(QStringLiteral("1"));
    model->Houses[0].Brain = 0;
    model->Houses[4].Brain = 1;
    model->Houses[4].Credits = 5;
    newScenario(QStringLiteral("2"));
    EXPECT_EQ(model->Houses[0].Brain, 1);
    EXPECT_EQ(model->Houses[4].Brain, 0);
    EXPECT_EQ(model->Houses[4].Credits, 1000);
}

TEST_F(MainWindow, HelpOpensTheManualOrSaysWhereHelpIs) {
    click(cp().Button11);
    ASSERT_EQ(prompter.Documents.size(), 1);
    EXPECT_TRUE(prompter.Documents[0].endsWith(QStringLiteral("/manual.htm")));
    EXPECT_TRUE(prompter.Messages.empty());

    prompter.DocumentOpens = false;
    click(cp().Button11);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("See the manual for help!"));
}

TEST_F(MainWindow, CanPlaceAnywhereMirrorsTheCheckBoxInEveryState) {
    click(cp().CheckBox1);
    EXPECT_EQ(model->CanPlaceAnywhere, 1);
    click(cp().NewS);
    click(cp().CheckBox1);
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
        {cp().CHOAMBU, windows->fCHOAM.get(), "Starport"},
        {cp().Button2, windows->fINIT.get(), "Houses"},
        {cp().Button3, windows->bsINIT.get(), "Scenario"},
        {cp().Button4, windows->rfINIT.get(), "Reinforcements"},
        {cp().Button7, windows->fTEAMZ.get(), "Teams"},
    };
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_TRUE(c.dialog->isVisible()) << c.caption;
        EXPECT_EQ(c.dialog->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(cp().isEnabled());
        EXPECT_FALSE(cp().HintTimer->isActive());
        c.dialog->close();
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_TRUE(cp().isEnabled());
        EXPECT_TRUE(cp().HintTimer->isActive());
    }
}

}  // namespace
}  // namespace zarnith::test

#include <QTemporaryDir>
#include <QTreeView>

#include "app/ProblemsWindow.h"
#include "forecast/ScenarioProblems.h"
#include "model/ScenarioDigest.h"
#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// A designer's file with something for every group: a line the editor's load
// leaves out (line 29), a unit above full health (the editor's check), a third
// sandworm (the game creates two) and an entry the game reads although it
// starts with ";" (line 30).
constexpr std::string_view ProblemFile =
    "; Scenario 2 control for house Harkonnen.\n"
    "\n"
    "[BASIC]\n"
    "LosePicture=LOSTBILD.WSA\n"
    "WinPicture=WIN1.WSA\n"
    "BriefPicture=HARVEST.WSA\n"
    "TimeOut=0\n"
    "MapScale=1\n"
    "CursorPos=1820\n"
    "TacticalPos=1562\n"
    "LoseFlags=1\n"
    "WinFlags=3\n"
    "\n"
    "[MAP]\n"
    "Seed=1234\n"
    "\n"
    "[Harkonnen]\n"
    "Quota=0\n"
    "Credits=1000\n"
    "Brain=Human\n"
    "MaxUnit=25\n"
    "\n"
    "[UNITS]\n"
    "ID000=Harkonnen,Trike,300,1820,64,Guard\n"
    "ID001=Fremen,Sandworm,256,1300,0,Ambush\n"
    "ID002=Fremen,Sandworm,256,2600,0,Ambush\n"
    "ID003=Fremen,Sandworm,256,2180,0,Ambush\n"
    "\n"
    "ID004=Ordos,Hovercraft,256,1000,64,Guard\n"
    ";ID005=Ordos,Quad,256,1001,64,Guard\n";

constexpr int TrikeCell = 1820;
constexpr int ThirdWormCell = 2180;
const QColor MarkColour(255, 0, 255);

class ProblemsWindowTest : public EditorFixture {
protected:
    ProblemsWindow& problems() { return *cp().Problems(); }

    void pressF8() {
        cp().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cp()));
        QTest::keyClick(&cp(), Qt::Key_F8);
    }

    void loadProblemFile() {
        const QString name = dir.filePath(QStringLiteral("SCENH002.INI"));
        WriteBytes(name, ProblemFile);
        prompter.OpenNames.push_back(name);
        click(find<QPushButton>("LoadPC"));
        ASSERT_EQ(model->ScenarioOpen, 1);
    }

    // A finding of the list: its group and its place among the group's findings.
    struct Row {
        Finding::Group Group;
        int Index;
    };
    static constexpr Finding::Group Editor = Finding::Group::Editor;
    static constexpr Finding::Group Game = Finding::Group::Game;

    // The findings as the list holds them once the work on them is done.
    QStringList texts(Finding::Group group) {
        problems().WaitForFindings();
        return problems().Rows(group);
    }

    // The first finding of the group whose sentence holds the words.
    std::optional<Row> finding(Finding::Group group, const QString& words) {
        const QStringList rows = texts(group);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].contains(words))
                return Row{group, i};
        ADD_FAILURE() << "no finding with " << words.toStdString() << " in "
                      << rows.join(QLatin1Char('\n')).toStdString();
        return std::nullopt;
    }

    QVariant cellOf(const Row& row) {
        const auto cell = problems().CellOfRow(row.Group, row.Index);
        return cell ? QVariant(*cell) : QVariant();
    }

    void doubleClick(const Row& row) {
        QTreeView* list = Find<QTreeView>(problems(), "ProblemList");
        const QModelIndex index = problems().IndexOfRow(row.Group, row.Index);
        ASSERT_TRUE(index.isValid());
        // A sentence runs past the window's edge: click near its start. The
        // test's double click is the second click only, so the first comes before it.
        const QRect rect = list->visualRect(index);
        const QPoint at(rect.left() + 10, rect.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Whether the map shows the mark's frame: every pixel of the frame's
    // outline in the mark colour.
    bool frameShown() {
        MapWidget* map = find<MapWidget>("Map");
        const QRect frame = map->MarkRect();
        if (frame.isEmpty())
            return false;
        const QImage shot = map->grab().toImage();
        const QRect inside = frame.intersected(shot.rect());
        for (const QPoint p : {inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                               inside.bottomRight(), QPoint(inside.center().x(), inside.top())})
            if (shot.pixelColor(p) != MarkColour)
                return false;
        return true;
    }

    int markPixels() {
        const QImage shot = find<MapWidget>("Map")->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == MarkColour;
        return count;
    }

    QTemporaryDir dir;
};

TEST_F(ProblemsWindowTest, F8OpensItBesideAUsableMainWindowAndEscapeClosesIt) {
    EXPECT_FALSE(problems().isVisible());
    EXPECT_TRUE(find<QPushButton>("Button11")->toolTip().contains(QStringLiteral("F8")));

    pressF8();
    ASSERT_TRUE(problems().isVisible());
    EXPECT_EQ(problems().windowTitle(), QStringLiteral("Problems"));
    EXPECT_TRUE(cp().isEnabled());
    const QTimer* refresh = Find<QTimer>(problems(), "RefreshTimer");
    EXPECT_TRUE(refresh->isActive());
    EXPECT_EQ(refresh->interval(), 300);
    // Before a scenario exists there is nothing to judge.
    problems().WaitForFindings();
    EXPECT_EQ(problems().GroupCaption(Editor), QStringLiteral("Editor's findings (0)"));
    EXPECT_EQ(problems().GroupCaption(Game), QStringLiteral("Game's findings (0)"));

    // The main window still takes the designer's clicks while it is open.
    newScenario(QStringLiteral("4711"));
    EXPECT_EQ(model->ScenarioOpen, 1);
    EXPECT_TRUE(problems().isVisible());

    problems().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&problems()));
    QTreeView* list = Find<QTreeView>(problems(), "ProblemList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(problems().isVisible());
    EXPECT_FALSE(refresh->isActive());
    EXPECT_TRUE(cp().isEnabled());

    // And it opens again.
    pressF8();
    EXPECT_TRUE(problems().isVisible());
}

TEST_F(ProblemsWindowTest, LeftOpenItDoesNotKeepTheProgramRunning) {
    pressF8();
    ASSERT_TRUE(problems().isVisible());
    // The program's own loop runs, as in the editor: closing the main window
    // must end it although the Problems window is still on the screen.
    bool lastClosed = false;
    const auto connection = QObject::connect(qApp, &QGuiApplication::lastWindowClosed,
                                             [&lastClosed] { lastClosed = true; });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, qApp, &QCoreApplication::quit);
    giveUp.start(5000);
    QTimer::singleShot(0, &cp(), [this] { cp().close(); });
    QApplication::exec();
    // Quitting closes every window, so what counts is that the loop ended first.
    EXPECT_TRUE(giveUp.isActive());
    giveUp.stop();
    QObject::disconnect(connection);
    EXPECT_TRUE(lastClosed);
}

TEST_F(ProblemsWindowTest, ListsTheLoadTheCheckAndTheGameInTheirGroups) {
    loadProblemFile();
    pressF8();
    ASSERT_TRUE(problems().isVisible());

    // What the load left out comes first, with its line.
    const QStringList editor = texts(Editor);
    ASSERT_GE(editor.size(), 2);
    EXPECT_EQ(editor[0],
              QStringLiteral("line 29: left out \"ID004=Ordos,Hovercraft,256,1000,64,Guard\": "
                             "no unit type is called \"Hovercraft\""));
    EXPECT_FALSE(cellOf({Editor, 0}).isValid());
    const auto health = finding(Editor, QStringLiteral("health 300"));
    ASSERT_TRUE(health);
    EXPECT_EQ(cellOf(*health), QVariant(TrikeCell));

    const auto worm =
        finding(Game, QStringLiteral("the game drops it: it creates only 2 sandworms"));
    ASSERT_TRUE(worm);
    EXPECT_EQ(cellOf(*worm), QVariant(ThirdWormCell));
    ASSERT_TRUE(finding(Game, QStringLiteral("Line 30 (\";ID005=")));

    EXPECT_EQ(problems().GroupCaption(Editor),
              QStringLiteral("Editor's findings (%1)").arg(editor.size()));
    EXPECT_EQ(problems().GroupCaption(Game),
              QStringLiteral("Game's findings (%1)").arg(texts(Game).size()));
    // Each group lists its findings by kind, with a count.
    EXPECT_TRUE(problems().Kinds(Editor).contains(QStringLiteral("Left out by the load (1)")))
        << problems().Kinds(Editor).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems().Kinds(Game).contains(QStringLiteral("The game drops it (1)")))
        << problems().Kinds(Game).join(QLatin1Char('\n')).toStdString();
}

// A file whose load stops on an unreadable number, refused: the window lists
// where the load stopped and what the game makes of the file, until the
// scenario changes.
TEST_F(ProblemsWindowTest, ARefusedFileShowsWhereItsLoadStoppedAndTheGamesForecast) {
    newScenario(QStringLiteral("4711"));
    std::string text(ProblemFile);
    text.insert(text.find("[UNITS]\n") + 8, "ID009=Ordos,Trike,256,12x,64,Guard\n");
    const QString name = dir.filePath(QStringLiteral("SCENH002.INI"));
    WriteBytes(name, text);
    prompter.OpenNames.push_back(name);
    click(find<QPushButton>("LoadPC"));  // the question is left to its default: refused
    ASSERT_EQ(prompter.LeaveOutQuestions.size(), 1u);
    pressF8();
    const QStringList editor = texts(Editor);
    ASSERT_EQ(editor.size(), 1) << editor.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        editor[0].contains(QStringLiteral("the load stops here: '12X' is not a valid "
                                          "integer value")))
        << editor[0].toStdString();
    EXPECT_TRUE(finding(Game, QStringLiteral("the game drops it: it creates only 2 sandworms")));

    // An edit of the open scenario: the window follows the scenario again.
    model->Units.Append({0, 13, 256, 70, 64, 3});
    problems().Refresh();
    EXPECT_FALSE(texts(Editor).join(QLatin1Char('\n')).contains(QStringLiteral("load stops")));
}

// Kinds with many findings stay folded, so that a list of any length opens
// at once; the rows are there when the designer opens them.
TEST_F(ProblemsWindowTest, ALongListOpensWithItsLargeKindsFolded) {
    newScenario(QStringLiteral("4711"));
    for (int i = 0; i < 3000; ++i)
        model->Units.Append({0, 25, 256, static_cast<std::uint16_t>(i % 4096), 0, 3});
    pressF8();
    const QStringList game = texts(Game);
    EXPECT_GE(game.size(), 2998);
    QTreeView* list = Find<QTreeView>(problems(), "ProblemList");
    const QModelIndex groups = list->model()->index(1, 0);
    bool foldedBig = false;
    for (int k = 0; k < list->model()->rowCount(groups); ++k) {
        const QModelIndex kind = list->model()->index(k, 0, groups);
        if (list->model()->rowCount(kind) > 50)
            foldedBig = !list->isExpanded(kind);
    }
    EXPECT_TRUE(foldedBig);
    EXPECT_TRUE(problems().GroupCaption(Game).contains(QStringLiteral(",")))
        << problems().GroupCaption(Game).toStdString();
}

TEST_F(ProblemsWindowTest, FollowsTheScenarioAndKeepsItsPlaceWhileNothingChanges) {
    loadProblemFile();
    pressF8();
    const int editorCount = static_cast<int>(texts(Editor).size());
    const int gameCount = static_cast<int>(texts(Game).size());

    // A tick without a change leaves the list as the designer left it.
    QTreeView* list = Find<QTreeView>(problems(), "ProblemList");
    const QModelIndex chosen = problems().IndexOfRow(Game, 0);
    list->setCurrentIndex(chosen);
    problems().RefreshTimerTimer();
    problems().WaitForFindings();
    EXPECT_EQ(list->currentIndex(), chosen);

    // The fixes are made the way dialogs make them: straight in the model.
    UnitEntry trike = model->Units[0];
    trike.Health = 256;
    model->Units.Set(0, trike);
    problems().RefreshTimerTimer();
    EXPECT_EQ(texts(Editor).size(), editorCount - 1);
    EXPECT_FALSE(texts(Editor).join(QLatin1Char('\n')).contains(QStringLiteral("health 300")));

    model->Units.Remove(3);
    problems().RefreshTimerTimer();
    EXPECT_LT(texts(Game).size(), gameCount);
    EXPECT_FALSE(texts(Game).join(QLatin1Char('\n')).contains(QStringLiteral("sandworms")));
    // The file as it was loaded still has its lines.
    EXPECT_EQ(texts(Editor)[0].left(8), QStringLiteral("line 29:"));

    // A new scenario is no longer the file: its lines go.
    newScenario(QStringLiteral("4711"));
    problems().RefreshTimerTimer();
    EXPECT_FALSE(texts(Editor).join(QLatin1Char('\n')).contains(QStringLiteral("line 29")));
    EXPECT_FALSE(texts(Game).join(QLatin1Char('\n')).contains(QStringLiteral("Line 30")));
}

// The findings are worked out away from the window: while that work runs,
// a newer change makes its result stale, and the list shows the newer one.
TEST_F(ProblemsWindowTest, AStaleResultNeverReplacesANewerOne) {
    newScenario(QStringLiteral("4711"));
    pressF8();
    problems().WaitForFindings();
    const int before = static_cast<int>(texts(Game).size());
    for (int i = 0; i < 3; ++i)
        model->Units.Append({0, 25, 256, static_cast<std::uint16_t>(1300 + i), 0, 3});
    problems().RefreshTimerTimer();  // starts work on the three sandworms
    model->Units.Remove(2);          // and the designer removes one at once
    problems().RefreshTimerTimer();
    problems().WaitForFindings();
    EXPECT_EQ(texts(Game).size(), before);
    EXPECT_FALSE(texts(Game).join(QLatin1Char('\n')).contains(QStringLiteral("sandworms")));
}

TEST_F(ProblemsWindowTest, DoubleClickMarksTheCellOnTheMapForAMoment) {
    loadProblemFile();
    pressF8();
    const QImage image = find<MapWidget>("Map")->Image().copy();
    const std::uint64_t scenario = ScenarioDigest(*model, "2");
    EXPECT_EQ(markPixels(), 0);

    // A finding without a cell marks nothing.
    texts(Editor);
    doubleClick({Editor, 0});
    EXPECT_TRUE(find<MapWidget>("Map")->MarkRect().isEmpty());
    EXPECT_EQ(markPixels(), 0);

    const auto worm = finding(Game, QStringLiteral("it creates only 2 sandworms"));
    ASSERT_TRUE(worm);
    doubleClick(*worm);
    MapWidget& map = *find<MapWidget>("Map");
    const QRect cell(CellColumn(ThirdWormCell) * CellPixels, CellRow(ThirdWormCell) * CellPixels,
                     CellPixels + 1, CellPixels + 1);
    ASSERT_FALSE(map.MarkRect().isEmpty());
    EXPECT_TRUE(map.MarkRect().contains(cell));
    EXPECT_TRUE(frameShown());
    // The frame lies around the cell, not on it.
    const QImage shot = map.grab().toImage();
    EXPECT_NE(shot.pixelColor(cell.center()), MarkColour);

    // It blinks...
    map.MarkBlinkTimer();
    EXPECT_FALSE(frameShown());
    EXPECT_EQ(markPixels(), 0);
    map.MarkBlinkTimer();
    EXPECT_TRUE(frameShown());
    EXPECT_TRUE(map.MarkBlink->isActive());

    // ...and is gone after two seconds, leaving the map and the scenario as they were.
    ASSERT_TRUE(map.MarkEnd->isActive());
    EXPECT_EQ(map.MarkEnd->interval(), 2000);
    EXPECT_TRUE(map.MarkEnd->isSingleShot());
    map.MarkEndTimer();
    EXPECT_EQ(markPixels(), 0);
    EXPECT_FALSE(map.MarkBlink->isActive());
    EXPECT_TRUE(map.MarkRect().isEmpty());
    EXPECT_EQ(map.Image(), image);
    EXPECT_EQ(ScenarioDigest(*model, "2"), scenario);
    EXPECT_EQ(map.grab().toImage().convertToFormat(image.format()), image);
}

TEST_F(ProblemsWindowTest, TheMarkEndsByItselfAndANewMarkMovesIt) {
    newScenario(QStringLiteral("4711"));
    MapWidget& map = *find<MapWidget>("Map");
    map.MarkCell(0);
    // A cell at the map's corner keeps what of its frame fits on the map.
    EXPECT_TRUE(frameShown());
    map.MarkCell(4095);
    EXPECT_TRUE(map.MarkRect().contains(QPoint(448, 448)));
    EXPECT_TRUE(frameShown());
    EXPECT_FALSE(map.MarkRect().contains(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitFor([&map] { return map.MarkRect().isEmpty(); }, 4000));
    EXPECT_EQ(markPixels(), 0);
}

}  // namespace
}  // namespace zarnith::test

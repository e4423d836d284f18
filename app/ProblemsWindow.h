#pragma once

#include <QFutureWatcher>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "editing/Finding.h"
#include "widgets/FormWindow.h"

namespace zarnith {

class ProblemsModel;
struct ProblemsList;

// What the Problems window asks of the editor, handed over when it is made.
struct ProblemSources {
    // The findings for the scenario as it is now, worked out on the spot.
    std::function<Findings()> Current;
    // The same work on a copy of the scenario as it is now, to run on
    // another thread while the designer goes on editing.
    std::function<std::function<Findings()>()> Snapshot;
    // A value that changes whenever the findings may have changed; the window
    // asks for the findings again only then.
    std::function<std::uint64_t()> Stamp;
    // Points at a cell on the map for a moment.
    std::function<void(int cell)> MarkCell;
};

// The "Problems" window: the scenario check's findings in two groups, the
// editor's and the game's, each grouped by kind with a count. It is modeless
// and leaves the main window usable, so it follows the scenario while the
// designer edits: every RefreshTimer tick compares the stamp and, when it
// moved, works the findings out again on a copy of the scenario, away from
// the window's thread; a result that a newer change has made stale is
// dropped. Rows are made as the list shows them, so a list of any length
// opens at once; kinds with many findings stay folded until opened. A
// double click (or Return) on a finding that names a cell marks that cell on
// the map.
class ProblemsWindow final : public FormWindow {
    Q_OBJECT
public:
    explicit ProblemsWindow(ProblemSources sources);
    ~ProblemsWindow() override;

    QTreeView* ProblemList;
    QTimer* RefreshTimer;  // 300 ms, while the window is shown

    // What the list shows, for those who read it from outside: a group's
    // caption ("Game's findings (3)"), its findings' lines in the order they
    // were found, its kinds' captions, a finding's cell, and the list's index
    // of a finding (its kind opened).
    QString GroupCaption(Finding::Group group) const;
    QStringList Rows(Finding::Group group) const;
    QStringList Kinds(Finding::Group group) const;
    std::optional<int> CellOfRow(Finding::Group group, int row) const;
    QModelIndex IndexOfRow(Finding::Group group, int row);

public slots:
    void RefreshTimerTimer();
    // Lists the findings afresh, on the spot, whatever the stamp says.
    void Refresh();
    // Waits for the findings being worked out and lists them.
    void WaitForFindings();

protected:
    void showEvent(QShowEvent* event) override;
    void FormClose() override;

private:
    void Start();
    // Lists `list`, unless it holds the findings listed now; `differs` when
    // that is known already.
    void Show(std::shared_ptr<const ProblemsList> list, bool differs = false);
    void FindingActivated(const QModelIndex& index);

    ProblemSources sources_;
    std::optional<std::uint64_t> stamp_;
    ProblemsModel* model_;
    // What a piece of work hands back: the findings grouped, and whether
    // they are those of the list it was started beside.
    struct Worked {
        std::shared_ptr<const ProblemsList> List;
        std::shared_ptr<const ProblemsList> ComparedWith;
        bool Same = false;
    };
    QFutureWatcher<Worked>* work_;
    // Each piece of work counts; only the newest one's result is listed.
    std::uint64_t started_ = 0;
    std::uint64_t running_ = 0;
};

}  // namespace zarnith

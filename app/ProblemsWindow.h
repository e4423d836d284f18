#pragma once

#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "Finding.h"
#include "FormWindow.h"

namespace zarnith {

// What the Problems window asks of the editor, handed over when it is made.
struct ProblemSources {
    // The findings for the scenario as it is now.
    std::function<Findings()> Current;
    // A value that changes whenever the findings may have changed; the window
    // asks for the findings again only then.
    std::function<std::uint64_t()> Stamp;
    // Points at a cell on the map for a moment.
    std::function<void(int cell)> MarkCell;
};

// The "Problems" window: the scenario check's findings in two groups, the
// editor's and the game's. It is modeless and leaves the main window usable,
// so it follows the scenario while the designer edits: every RefreshTimer
// tick compares the stamp and lists the findings again when it moved. A
// double click on a finding that names a cell marks that cell on the map.
class ProblemsWindow final : public FormWindow {
    Q_OBJECT
public:
    explicit ProblemsWindow(ProblemSources sources);

    QTreeWidget* ProblemList;
    QTimer* RefreshTimer;  // 300 ms, while the window is shown

    QTreeWidgetItem* EditorGroup() const { return ProblemList->topLevelItem(0); }
    QTreeWidgetItem* GameGroup() const { return ProblemList->topLevelItem(1); }

public slots:
    void RefreshTimerTimer();
    // Lists the findings afresh, whatever the stamp says.
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void FormClose() override;

private:
    void Show(const Findings& findings);
    void FindingActivated(QTreeWidgetItem* item);

    ProblemSources sources_;
    std::optional<std::uint64_t> stamp_;
    Findings shown_;
};

}  // namespace zarnith

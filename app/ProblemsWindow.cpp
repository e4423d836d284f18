#include "ProblemsWindow.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace zarnith {

namespace {

constexpr int CellRole = Qt::UserRole;

bool SameFindings(const Findings& a, const Findings& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Finding& x, const Finding& y) {
                          return x.Source == y.Source && x.Text == y.Text && x.Cell == y.Cell &&
                                 x.Line == y.Line && x.Offset == y.Offset;
                      });
}

// The tree asks its rows for their height without telling them the column's
// width, so a wrapped sentence would get a single line; this row measures
// itself against the width it will be drawn in.
class WrappingRows final : public QStyledItemDelegate {
public:
    explicit WrappingRows(QTreeWidget* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        int depth = 1;  // the groups' own indentation
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            ++depth;
        const int width = std::max(view_->columnWidth(0) - depth * view_->indentation(), 40);
        item.rect = QRect(0, 0, width, item.fontMetrics.height());
        item.features |= QStyleOptionViewItem::WrapText;
        return view_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), view_);
    }

private:
    QTreeWidget* view_;
};

QString GroupCaption(Finding::Group group, int count) {
    const QString name = group == Finding::Group::Editor ? QStringLiteral("Editor's findings")
                                                         : QStringLiteral("Game's findings");
    return QStringLiteral("%1 (%2)").arg(name).arg(count);
}

}  // namespace

ProblemsWindow::ProblemsWindow(ProblemSources sources)
    : FormWindow("Problems", QStringLiteral("Problems"), 560, 240), sources_(std::move(sources)) {
    // Findings are long sentences, so this window, unlike the settings
    // dialogs, may be made larger.
    setMinimumSize(320, 120);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // It belongs to the main window: left open, it must not keep the program
    // running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    ProblemList = new QTreeWidget(this);
    ProblemList->setObjectName(QStringLiteral("ProblemList"));
    ProblemList->setColumnCount(1);
    ProblemList->setHeaderHidden(true);
    ProblemList->setRootIsDecorated(true);
    // A finding is read whole: long sentences wrap at the window's width.
    ProblemList->setWordWrap(true);
    ProblemList->setAlternatingRowColors(true);
    ProblemList->setTextElideMode(Qt::ElideNone);
    ProblemList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ProblemList->header()->setSectionResizeMode(QHeaderView::Stretch);
    ProblemList->setItemDelegate(new WrappingRows(ProblemList));
    for (const Finding::Group group : {Finding::Group::Editor, Finding::Group::Game}) {
        auto* item = new QTreeWidgetItem(ProblemList, {GroupCaption(group, 0)});
        item->setFlags(Qt::ItemIsEnabled);
        item->setExpanded(true);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ProblemList);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    RefreshTimer->setInterval(300);
    connect(RefreshTimer, &QTimer::timeout, this, &ProblemsWindow::RefreshTimerTimer);
    // Double click, or Return on the chosen finding.
    connect(ProblemList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { FindingActivated(item); });
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    Refresh();
    RefreshTimer->start();
}

void ProblemsWindow::resizeEvent(QResizeEvent* event) {
    FormWindow::resizeEvent(event);
    // The view keeps the row heights of the old width; wrapped sentences need new ones.
    ProblemList->doItemsLayout();
}

void ProblemsWindow::FormClose() {
    RefreshTimer->stop();
}

void ProblemsWindow::RefreshTimerTimer() {
    if (!sources_.Stamp || sources_.Stamp() != stamp_)
        Refresh();
}

void ProblemsWindow::Refresh() {
    if (sources_.Stamp)
        stamp_ = sources_.Stamp();
    const Findings findings = sources_.Current ? sources_.Current() : Findings{};
    // Listing the same findings again would lose the designer's place in the list.
    if (SameFindings(findings, shown_))
        return;
    Show(findings);
}

void ProblemsWindow::Show(const Findings& findings) {
    shown_ = findings;
    QTreeWidgetItem* groups[] = {EditorGroup(), GameGroup()};
    for (QTreeWidgetItem* group : groups)
        qDeleteAll(group->takeChildren());
    for (const Finding& finding : findings) {
        QTreeWidgetItem* group = groups[finding.Source == Finding::Group::Editor ? 0 : 1];
        const QString text = QString::fromStdString(FindingLine(finding));
        auto* item = new QTreeWidgetItem(group, {text});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (finding.Cell) {
            item->setData(0, CellRole, *finding.Cell);
            item->setToolTip(0, QStringLiteral("%1\nDouble-click to mark cell %2 on the map.")
                                    .arg(text)
                                    .arg(*finding.Cell));
        } else {
            item->setToolTip(0, text);
        }
    }
    EditorGroup()->setText(0, GroupCaption(Finding::Group::Editor, EditorGroup()->childCount()));
    GameGroup()->setText(0, GroupCaption(Finding::Group::Game, GameGroup()->childCount()));
}

void ProblemsWindow::FindingActivated(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QVariant cell = item->data(0, CellRole);
    if (cell.isValid() && sources_.MarkCell)
        sources_.MarkCell(cell.toInt());
}

}  // namespace zarnith

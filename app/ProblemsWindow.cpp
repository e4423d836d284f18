#include "app/ProblemsWindow.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <unordered_map>

namespace zarnith {

namespace {

constexpr int CellRole = Qt::UserRole;
// A kind with more findings than this stays folded until the designer opens it.
constexpr int FoldedAbove = 50;
// Past this many findings every row gets one line, so that the list needs
// no measuring of each sentence to know its length.
constexpr int WrappedUpTo = 2000;

bool SameFindings(const Findings& a, const Findings& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Finding& x, const Finding& y) {
                          return x.Source == y.Source && x.Text == y.Text && x.Cell == y.Cell &&
                                 x.Line == y.Line && x.Offset == y.Offset;
                      });
}

QString Counted(const QString& caption, std::size_t count) {
    return QStringLiteral("%1 (%2)").arg(caption,
                                         QLocale(QLocale::English).toString(qulonglong(count)));
}

std::size_t GroupOf(Finding::Group group) {
    return group == Finding::Group::Editor ? 0 : 1;
}

// The tree asks its rows for their height without telling them the column's
// width, so a wrapped sentence would get a single line; this row measures
// itself against the width it will be drawn in.
class WrappingRows final : public QStyledItemDelegate {
public:
    explicit WrappingRows(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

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
    QTreeView* view_;
};

}  // namespace

// The findings grouped as the list shows them: two groups, the kinds of
// each, and the findings of each kind. Made with the findings, away from the
// window, and never changed after; the list only swaps one for the next.
struct ProblemsList {
    struct Kind {
        QString Name;
        std::vector<int> Findings;  // indexes into All
    };
    struct Group {
        std::vector<Kind> Kinds;
        std::vector<int> Findings;  // in the order they were found
    };
    Findings All;
    std::array<Group, 2> Groups;
};

namespace {

std::shared_ptr<const ProblemsList> Grouped(Findings findings) {
    auto list = std::make_shared<ProblemsList>();
    list->All = std::move(findings);
    std::array<std::unordered_map<std::string, std::size_t>, 2> kinds;
    for (std::size_t i = 0; i < list->All.size(); ++i) {
        const std::size_t g = GroupOf(list->All[i].Source);
        ProblemsList::Group& group = list->Groups[g];
        const auto [it, fresh] = kinds[g].emplace(FindingKind(list->All[i]), group.Kinds.size());
        if (fresh)
            group.Kinds.push_back({QString::fromStdString(it->first), {}});
        group.Kinds[it->second].Findings.push_back(static_cast<int>(i));
        group.Findings.push_back(static_cast<int>(i));
    }
    return list;
}

// A list no longer shown is let go on a worker thread: freeing a few
// hundred thousand sentences takes the window's thread longer than a frame.
void LetGo(std::shared_ptr<const ProblemsList> list) {
    if (list && list.use_count() == 1 && list->All.size() > static_cast<std::size_t>(WrappedUpTo))
        QThreadPool::globalInstance()->start([list = std::move(list)]() mutable { list.reset(); });
}

}  // namespace

// The model over one ProblemsList. A row is made only when the view asks
// for it; an index carries where it sits: 0 for a group, 1 + group for a
// kind, 3 + 2 x kind + group for a finding.
class ProblemsModel final : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;
    using Kind = ProblemsList::Kind;
    using Group = ProblemsList::Group;

    // Shows `list`; returns the one it showed before.
    std::shared_ptr<const ProblemsList> Set(std::shared_ptr<const ProblemsList> list) {
        beginResetModel();
        std::swap(list_, list);
        endResetModel();
        return list;
    }

    const std::shared_ptr<const ProblemsList>& Shown() const { return list_; }
    const Findings& All() const { return list_->All; }
    const Group& GroupAt(std::size_t g) const { return list_->Groups[g]; }

    const Finding* FindingAt(const QModelIndex& index) const {
        if (!index.isValid() || index.internalId() < 3)
            return nullptr;
        const quintptr at = index.internalId() - 3;
        const Kind& kind = list_->Groups[at & 1].Kinds[at >> 1];
        return &list_->All[static_cast<std::size_t>(kind.Findings[index.row()])];
    }

    QModelIndex IndexOf(std::size_t g, int finding) const {
        const Group& group = list_->Groups[g];
        for (std::size_t k = 0; k < group.Kinds.size(); ++k) {
            const auto& rows = group.Kinds[k].Findings;
            const auto it = std::find(rows.begin(), rows.end(), finding);
            if (it != rows.end())
                return createIndex(static_cast<int>(it - rows.begin()), 0, 3 + 2 * k + g);
        }
        return {};
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (column != 0 || row < 0 || row >= rowCount(parent))
            return {};
        if (!parent.isValid())
            return createIndex(row, 0, quintptr{0});
        if (parent.internalId() == 0)
            return createIndex(row, 0, quintptr(1 + parent.row()));
        if (parent.internalId() < 3)
            return createIndex(row, 0, quintptr(3 + 2 * parent.row() + (parent.internalId() - 1)));
        return {};
    }

    QModelIndex parent(const QModelIndex& index) const override {
        if (!index.isValid() || index.internalId() == 0)
            return {};
        if (index.internalId() < 3)
            return createIndex(static_cast<int>(index.internalId() - 1), 0, quintptr{0});
        const quintptr at = index.internalId() - 3;
        return createIndex(static_cast<int>(at >> 1), 0, quintptr(1 + (at & 1)));
    }

    int rowCount(const QModelIndex& parent) const override {
        if (!parent.isValid())
            return 2;
        if (parent.internalId() == 0)
            return static_cast<int>(list_->Groups[parent.row()].Kinds.size());
        if (parent.internalId() < 3)
            return static_cast<int>(
                list_->Groups[parent.internalId() - 1].Kinds[parent.row()].Findings.size());
        return 0;
    }

    int columnCount(const QModelIndex&) const override { return 1; }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (FindingAt(index))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        return Qt::ItemIsEnabled;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (index.internalId() == 0) {
            if (role != Qt::DisplayRole)
                return {};
            const QString name = index.row() == 0 ? QStringLiteral("Editor's findings")
                                                  : QStringLiteral("Game's findings");
            return Counted(name, list_->Groups[index.row()].Findings.size());
        }
        if (index.internalId() < 3) {
            const Kind& kind = list_->Groups[index.internalId() - 1].Kinds[index.row()];
            return role == Qt::DisplayRole ? Counted(kind.Name, kind.Findings.size()) : QVariant();
        }
        const Finding& finding = *FindingAt(index);
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromStdString(FindingLine(finding));
            case Qt::ToolTipRole: {
                const QString text = QString::fromStdString(FindingLine(finding));
                if (!finding.Cell)
                    return text;
                return QStringLiteral("%1\nDouble-click to mark cell %2 on the map.")
                    .arg(text)
                    .arg(*finding.Cell);
            }
            case CellRole:
                return finding.Cell ? QVariant(*finding.Cell) : QVariant();
            default:
                break;
        }
        return {};
    }

private:
    std::shared_ptr<const ProblemsList> list_ = std::make_shared<const ProblemsList>();
};

ProblemsWindow::ProblemsWindow(ProblemSources sources)
    : FormWindow("Problems", QStringLiteral("Problems"), 560, 240), sources_(std::move(sources)) {
    // Findings are long sentences, so this window, unlike the settings
    // dialogs, may be made larger.
    setMinimumSize(320, 120);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // It belongs to the main window: left open, it must not keep the program
    // running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    model_ = new ProblemsModel(this);
    ProblemList = new QTreeView(this);
    ProblemList->setObjectName(QStringLiteral("ProblemList"));
    ProblemList->setModel(model_);
    ProblemList->setHeaderHidden(true);
    ProblemList->setRootIsDecorated(true);
    // A finding is read whole: long sentences wrap at the window's width.
    ProblemList->setWordWrap(true);
    ProblemList->setAlternatingRowColors(true);
    ProblemList->setTextElideMode(Qt::ElideNone);
    ProblemList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ProblemList->header()->setSectionResizeMode(QHeaderView::Stretch);
    ProblemList->setItemDelegate(new WrappingRows(ProblemList));
    ProblemList->expandToDepth(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(ProblemList);

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    RefreshTimer->setInterval(300);
    connect(RefreshTimer, &QTimer::timeout, this, &ProblemsWindow::RefreshTimerTimer);
    // Double click, or Return on the chosen finding.
    connect(ProblemList, &QTreeView::activated, this,
            [this](const QModelIndex& index) { FindingActivated(index); });

    work_ = new QFutureWatcher<Worked>(this);
    connect(work_, &QFutureWatcher<Worked>::finished, this, [this] {
        if (work_->future().resultCount() == 0)
            return;
        Worked worked = work_->result();
        // The finished work holds on to no list: the one listed before is let
        // go away from this thread.
        work_->setFuture(QFuture<Worked>());
        // Work that a newer change has overtaken says nothing about the scenario.
        if (running_ != started_) {
            LetGo(std::move(worked.List));
            return;
        }
        const bool compared = worked.ComparedWith == model_->Shown();
        worked.ComparedWith.reset();
        if (compared && worked.Same)
            LetGo(std::move(worked.List));
        else
            Show(std::move(worked.List), compared);
    });
}

ProblemsWindow::~ProblemsWindow() {
    work_->waitForFinished();
}

void ProblemsWindow::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    stamp_.reset();
    RefreshTimerTimer();
    RefreshTimer->start();
}

void ProblemsWindow::FormClose() {
    RefreshTimer->stop();
}

void ProblemsWindow::RefreshTimerTimer() {
    const std::optional<std::uint64_t> stamp =
        sources_.Stamp ? std::optional(sources_.Stamp()) : std::nullopt;
    if (stamp && stamp == stamp_)
        return;
    stamp_ = stamp;
    Start();
}

void ProblemsWindow::Start() {
    if (!sources_.Snapshot) {
        Show(Grouped(sources_.Current ? sources_.Current() : Findings{}));
        return;
    }
    ++started_;
    // One piece of work at a time: a change during it starts the next one
    // when it ends, from the scenario as it is then.
    if (work_->isRunning()) {
        stamp_.reset();
        return;
    }
    running_ = started_;
    // The findings are grouped, and compared with those listed now, on the
    // worker too: the window only swaps the new list in.
    work_->setFuture(
        QtConcurrent::run([job = sources_.Snapshot(), shown = model_->Shown()]() mutable {
            Worked worked;
            worked.List = Grouped(job());
            worked.ComparedWith = shown;
            worked.Same = SameFindings(worked.List->All, shown->All);
            return worked;
        }));
}

void ProblemsWindow::Refresh() {
    if (sources_.Stamp)
        stamp_ = sources_.Stamp();
    ++started_;
    Show(Grouped(sources_.Current ? sources_.Current() : Findings{}));
}

void ProblemsWindow::WaitForFindings() {
    for (;;) {
        work_->waitForFinished();
        QCoreApplication::sendPostedEvents(work_);
        if (!sources_.Stamp || stamp_ == sources_.Stamp())
            return;
        RefreshTimerTimer();
    }
}

void ProblemsWindow::Show(std::shared_ptr<const ProblemsList> list, bool differs) {
    // Listing the same findings again would lose the designer's place in the list.
    if (!differs && SameFindings(list->All, model_->All())) {
        LetGo(std::move(list));
        return;
    }
    ProblemList->setUniformRowHeights(list->All.size() > static_cast<std::size_t>(WrappedUpTo));
    LetGo(model_->Set(std::move(list)));
    for (int g = 0; g < 2; ++g) {
        const QModelIndex group = model_->index(g, 0, {});
        ProblemList->setExpanded(group, true);
        for (int k = 0; k < model_->rowCount(group); ++k) {
            const QModelIndex kind = model_->index(k, 0, group);
            ProblemList->setExpanded(kind, model_->rowCount(kind) <= FoldedAbove);
        }
    }
}

QString ProblemsWindow::GroupCaption(Finding::Group group) const {
    return model_->data(model_->index(static_cast<int>(GroupOf(group)), 0, {}), Qt::DisplayRole)
        .toString();
}

QStringList ProblemsWindow::Rows(Finding::Group group) const {
    QStringList rows;
    for (const int i : model_->GroupAt(GroupOf(group)).Findings)
        rows.append(
            QString::fromStdString(FindingLine(model_->All()[static_cast<std::size_t>(i)])));
    return rows;
}

QStringList ProblemsWindow::Kinds(Finding::Group group) const {
    QStringList kinds;
    const QModelIndex parent = model_->index(static_cast<int>(GroupOf(group)), 0, {});
    for (int k = 0; k < model_->rowCount(parent); ++k)
        kinds.append(model_->data(model_->index(k, 0, parent), Qt::DisplayRole).toString());
    return kinds;
}

std::optional<int> ProblemsWindow::CellOfRow(Finding::Group group, int row) const {
    const auto& rows = model_->GroupAt(GroupOf(group)).Findings;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return std::nullopt;
    return model_->All()[static_cast<std::size_t>(rows[static_cast<std::size_t>(row)])].Cell;
}

QModelIndex ProblemsWindow::IndexOfRow(Finding::Group group, int row) {
    const auto& rows = model_->GroupAt(GroupOf(group)).Findings;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    const QModelIndex index = model_->IndexOf(GroupOf(group), rows[static_cast<std::size_t>(row)]);
    ProblemList->setExpanded(index.parent(), true);
    ProblemList->scrollTo(index);
    return index;
}

void ProblemsWindow::FindingActivated(const QModelIndex& index) {
    const QVariant cell = model_->data(index, CellRole);
    if (cell.isValid() && sources_.MarkCell)
        sources_.MarkCell(cell.toInt());
}

}  // namespace zarnith

#include "widgets/Controls.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace zarnith {

namespace {

// The single-choice list of the editor. Qt lets a Ctrl+click or Ctrl+Space
// clear the selection of a single-selection list, which would leave a list
// that stands for a value with none; here the selected row stays selected.
class ListBox final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const QItemSelectionModel::SelectionFlags command =
            QListWidget::selectionCommand(index, event);
        if (command.testFlag(QItemSelectionModel::Deselect))
            return QItemSelectionModel::NoUpdate;
        return command;
    }

    // The platform style marks the list with the keyboard only by a faint
    // edge on the chosen row; the list's own edge in the highlight colour
    // shows it whichever row is in view.
    bool event(QEvent* event) override {
        const bool handled = QListWidget::event(event);
        if (event->type() == QEvent::Paint && hasFocus()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::Highlight));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return handled;
    }

    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        update();
    }
};

// The edit box of the editor. A number wider than its box must not show as
// its last digits, as QLineEdit shows a text the program sets (setText puts
// the cursor at the end, even for the text the box already holds): unless
// the user is working in the box, a text that does not fit shows its start,
// and its tool tip holds it whole.
class EditBox final : public QLineEdit {
public:
    explicit EditBox(QWidget* parent) : QLineEdit(parent) {
        connect(this, &QLineEdit::textChanged, this, &EditBox::ShowStart);
        connect(this, &QLineEdit::cursorPositionChanged, this, &EditBox::ShowStart);
        connect(this, &QLineEdit::editingFinished, this, [this] {
            if (!Fits())
                setCursorPosition(0);
        });
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::Drop:
            case QEvent::FocusIn:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::ContextMenu: {
                // A change made while one of these is handled is the user's.
                ++userInput_;
                const bool handled = QLineEdit::event(event);
                --userInput_;
                return handled;
            }
            default:
                return QLineEdit::event(event);
        }
    }

private:
    bool Fits() const {
        const QMargins margins = textMargins();
        const int frame =
            hasFrame() ? 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
        // QLineEdit keeps two pixels on either side of its text.
        const int room = width() - frame - margins.left() - margins.right() - 4;
        return fontMetrics().horizontalAdvance(text()) <= room;
    }

    void ShowStart() {
        const bool fits = Fits();
        setToolTip(fits ? QString() : text());
        // A selection is left alone: the user (or a test standing in for
        // one) is about to type over it.
        if (!fits && userInput_ == 0 && !hasSelectedText() && cursorPosition() != 0)
            setCursorPosition(0);
    }

    int userInput_ = 0;
};

// The application's style with round marks of another size.
class MarkSizeStyle final : public QProxyStyle {
public:
    MarkSizeStyle(int size, QObject* owner) : size_(size) { setParent(owner); }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return size_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int size_;
};

}  // namespace

QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(false);
    // A caption that would run into the button's edges is set a little
    // narrower ("Reinforcements" in its 81 pixels).
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (button->fontMetrics().horizontalAdvance(text) > w - 2 * (frame + 2)) {
        QFont font = button->font();
        font.setStretch(QFont::SemiCondensed);
        button->setFont(font);
    }
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    if (w < 0)
        w = box->sizeHint().width();
    box->setGeometry(x, y, w, h);
    return box;
}

QListWidget* MakeListBox(QWidget* parent, const char* name, int x, int y, int w, int h,
                         NameList items) {
    auto* list = new ListBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(x, y, w, h);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    for (std::string_view item : items)
        AddListRow(list, ToQString(item));
    return list;
}

QComboBox* MakeComboBox(QWidget* parent, const char* name, int x, int y, int w, NameList items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    for (std::string_view item : items)
        combo->addItem(ToQString(item));
    combo->setGeometry(x, y, w, 21);
    return combo;
}

QLineEdit* MakeEditBox(QWidget* parent, const char* name, int x, int y, int w, int h,
                       int maxLength) {
    auto* edit = new EditBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, h);
    edit->setMaxLength(maxLength);
    return edit;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int x, int y,
                        int w, int h) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(x, y, w, h);
    return group;
}

QTimer* MakeTimer(QObject* parent, const char* name, int intervalMs) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

void AddListRow(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setSizeHint(QSize(0, ListRowHeight));
}

void SelectListRow(QListWidget* list, int row) {
    const QSignalBlocker blocker(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void SelectComboItem(QComboBox* combo, int index) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void OnRowChosen(QListWidget* list, QObject* context, const std::function<void()>& handler) {
    // A click on the row that is already current changes no row.
    QObject::connect(list, &QListWidget::itemClicked, context, [handler] { handler(); });
    // Every other way moves the current row. Code that selects a row blocks
    // the list's signals; a row made current without being selected (the
    // keyboard focus entering an empty choice) is no choice.
    QObject::connect(list, &QListWidget::currentRowChanged, context, [list, handler](int row) {
        if (row >= 0 && SelectedRow(list) == row)
            handler();
    });
}

RadioGroup::RadioGroup(QWidget* parent, const char* name, const QString& caption, int x, int y,
                       int w, int h, NameList items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(x, y, w, h);
    // The items share the frame's inside below the caption evenly, one under
    // another.
    QStyleOptionGroupBox frame;
    initStyleOption(&frame);
    const int top =
        style()
            ->subControlRect(QStyle::CC_GroupBox, &frame, QStyle::SC_GroupBoxContents, this)
            .top();
    const int count = static_cast<int>(items.size());
    const int step = count > 0 ? (h - top - 2) / count : 0;
    const int rowHeight = std::min(step, 17);
    // Rows lower than the round mark would overlap their marks; the marks
    // shrink to the rows instead.
    QStyle* markStyle = nullptr;
    if (rowHeight < style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this))
        markStyle = new MarkSizeStyle(rowHeight - 1, this);
    QList<QRadioButton*> buttons;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(ToQString(items[static_cast<std::size_t>(i)]), this);
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        if (markStyle)
            button->setStyle(markStyle);
        // What the item needs beside its text, measured on a row of any width.
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(0, 0, 100, rowHeight);
        const int room = button->style()
                             ->subElementRect(QStyle::SE_RadioButtonContents, &option, button)
                             .width();
        widest =
            std::max(widest, 100 - room + button->fontMetrics().horizontalAdvance(button->text()));
        buttons << button;
    }
    // The items stand 8 pixels in, under the caption; one too wide for that
    // moves them all left, as far as the frame's own margin, rather than
    // being cut off at the right.
    constexpr int FrameMargin = 3;
    const int left = std::clamp(w - 4 - widest, FrameMargin, 8);
    const int width = std::clamp(widest, w - left - 4, w - left - FrameMargin);
    for (int i = 0; i < count; ++i) {
        QRadioButton* button = buttons[i];
        button->setGeometry(left, top + i * step, width, rowHeight);
        group_->addButton(button, i);
        button->installEventFilter(this);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Clicked();
    });
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (index == ItemIndex())
        return;
    if (auto* button = group_->button(index)) {
        button->setChecked(true);
    } else if (auto* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        default:
            return QGroupBox::eventFilter(watched, event);
    }
    const QList<QAbstractButton*> buttons = group_->buttons();
    const auto count = buttons.size();
    const auto from = buttons.indexOf(qobject_cast<QAbstractButton*>(watched));
    if (from < 0)
        return QGroupBox::eventFilter(watched, event);
    for (qsizetype i = 1; i < count; ++i) {
        QAbstractButton* next = buttons[((from + step * i) % count + count) % count];
        if (!next->isEnabled() || next->isHidden())
            continue;
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        next->click();
        break;
    }
    return true;
}

QRadioButton* RadioGroup::Button(int index) const {
    return qobject_cast<QRadioButton*>(group_->button(index));
}

std::int64_t ApplyNumericBoxRule(QLineEdit* box, const NumericBoxBounds& bounds) {
    const QString text = box->text();
    const QString ruled = QString::fromStdString(NumericBoxText(text.toStdString(), bounds));
    if (ruled != text)
        box->setText(ruled);
    return NumericBoxValue(box->text().toStdString());
}

}  // namespace zarnith

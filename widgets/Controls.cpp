#include "Controls.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace zarnith {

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
    auto* list = new QListWidget(parent);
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
    auto* edit = new QLineEdit(parent);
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

RadioGroup::RadioGroup(QWidget* parent, const char* name, const QString& caption, int x, int y,
                       int w, int h, NameList items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(x, y, w, h);
    // The items share the space below the caption evenly, one under another.
    const int top = 14;
    const int count = static_cast<int>(items.size());
    const int step = count > 0 ? (h - top - 2) / count : 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(ToQString(items[static_cast<std::size_t>(i)]), this);
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        button->setGeometry(8, top + i * step, w - 12, std::min(step, 17));
        group_->addButton(button, i);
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

QRadioButton* RadioGroup::Button(int index) const {
    return qobject_cast<QRadioButton*>(group_->button(index));
}

}  // namespace zarnith

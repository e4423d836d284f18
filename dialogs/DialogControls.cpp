#include "DialogControls.h"

#include <QGuiApplication>
#include <QValidator>

#include "Controls.h"

namespace zarnith {

namespace {

class TypedLengthValidator final : public QValidator {
public:
    TypedLengthValidator(int maxLength, QObject* parent)
        : QValidator(parent), maxLength_(maxLength) {}

    State validate(QString& input, int&) const override {
        return input.size() > maxLength_ ? Invalid : Acceptable;
    }

private:
    int maxLength_;
};

}  // namespace

void ApplyDialogFont(QWidget* dialog) {
    QFont font = dialog->font();
    font.setStretch(QFont::SemiCondensed);
    dialog->setFont(font);
}

void LimitTypedLength(QLineEdit* box, int maxLength) {
    box->setMaxLength(32767);
    // QLineEdit does not validate what setText puts in, only what is typed or pasted.
    box->setValidator(new TypedLengthValidator(maxLength, box));
}

int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void OnRowChosen(QListWidget* list, QObject* context, const std::function<void()>& handler) {
    QObject::connect(list, &QListWidget::itemClicked, context, [handler] { handler(); });
    // Arrow keys move the selection without a click; a mouse press moves it
    // too, but its click follows on release.
    QObject::connect(list, &QListWidget::currentRowChanged, context, [list, handler](int row) {
        if (row >= 0 && list->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton &&
            SelectedRow(list) == row)
            handler();
    });
}

void Choice::Show(int value) {
    SelectListRow(list_, value);
    held_ = value;
}

int Choice::Value() const {
    const int row = SelectedRow(list_);
    return row >= 0 ? row : held_;
}

void ComboChoice::Show(int value) {
    SelectComboItem(combo_, value);
    held_ = value;
}

int ComboChoice::Value() const {
    const int index = combo_->currentIndex();
    return index >= 0 ? index : held_;
}

}  // namespace zarnith

#include "dialogs/DialogControls.h"

#include <QPalette>
#include <QValidator>
#include <QVariant>
#include <algorithm>

#include "widgets/Controls.h"

namespace zarnith {

namespace {

class TypedLengthValidator final : public QValidator {
public:
    TypedLengthValidator(QLineEdit* box, int maxLength)
        : QValidator(box), box_(box), maxLength_(maxLength) {}

    State validate(QString& input, int& pos) const override {
        // QLineEdit validates what setText puts in too, but with the box
        // marked unmodified; that text is the program's and stays whole.
        if (input.size() <= maxLength_ || input == accepted_ || !box_->isModified()) {
            accepted_ = input;
            return Acceptable;
        }
        // The user's change put text in at the cursor: what stands after the
        // cursor and what still matches the old text before it are kept.
        const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype after = input.size() - cursor;
        qsizetype before = 0;
        const qsizetype beforeLimit =
            std::min(cursor, std::max<qsizetype>(0, accepted_.size() - after));
        while (before < beforeLimit && input[before] == accepted_[before])
            ++before;
        const qsizetype inserted = cursor - before;
        if (inserted == 0) {
            // A deletion from a text longer than the limit.
            accepted_ = input;
            return Acceptable;
        }
        const qsizetype room = maxLength_ - (input.size() - inserted);
        if (room <= 0)
            return Invalid;
        input = input.left(before) + input.mid(before, room) + input.right(after);
        pos = static_cast<int>(before + room);
        accepted_ = input;
        return Acceptable;
    }

private:
    QLineEdit* box_;
    int maxLength_;
    mutable QString accepted_;
};

const char* const MarkedProperty = "zarnithNotInFile";
const char* const PaletteBeforeProperty = "zarnithPaletteBeforeMark";
const char* const TipBeforeProperty = "zarnithTipBeforeMark";

}  // namespace

void MarkNotInFile(QWidget* control, bool notInFile) {
    if (control->property(MarkedProperty).toBool() == notInFile)
        return;
    control->setProperty(MarkedProperty, notInFile);
    if (!notInFile) {
        control->setPalette(control->property(PaletteBeforeProperty).value<QPalette>());
        control->setToolTip(control->property(TipBeforeProperty).toString());
        return;
    }
    control->setProperty(PaletteBeforeProperty, QVariant::fromValue(control->palette()));
    control->setProperty(TipBeforeProperty, control->toolTip());
    // The grey of a disabled control's text: the control still takes input,
    // but its value reads as one nobody wrote.
    QPalette grey = control->palette();
    const QColor disabled = grey.color(QPalette::Disabled, QPalette::Text);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            grey.setColor(group, role, disabled);
    control->setPalette(grey);
    control->setToolTip(NotInFileTip);
}

void ApplyDialogFont(QWidget* dialog) {
    QFont font = dialog->font();
    font.setStretch(QFont::SemiCondensed);
    dialog->setFont(font);
}

void LimitTypedLength(QLineEdit* box, int maxLength) {
    box->setMaxLength(32767);
    // QLineEdit does not validate what setText puts in, only what is typed or pasted.
    box->setValidator(new TypedLengthValidator(box, maxLength));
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

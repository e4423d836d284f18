#include "dialogs/DialogControls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPalette>
#include <QToolTip>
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

const char* const PaletteBeforeProperty = "zarnithPaletteBeforeMark";

// Answers the tool tip of a marked control. A control's own tool tip is not
// the place: an edit box puts its whole text there whenever its text changes
// and does not fit.
class NotInFileTipFilter final : public QObject {
public:
    static constexpr const char* Name = "zarnithNotInFileTip";

    explicit NotInFileTipFilter(QWidget* control) : QObject(control) {
        setObjectName(QString::fromLatin1(Name));
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), NotInFileTip, static_cast<QWidget*>(watched));
        return true;
    }
};

// A group greys its items only: a grey caption would read as a group that
// takes no input.
void SetTextPalette(QWidget* control, const QPalette& palette) {
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        for (QAbstractButton* item : group->findChildren<QAbstractButton*>())
            item->setPalette(palette);
    } else {
        control->setPalette(palette);
    }
}

}  // namespace

void MarkNotInFile(QWidget* control, bool notInFile) {
    // Found by its name: without a meta-object of its own, a search by type
    // would take any child for it.
    QObject* tip = control->findChild<QObject*>(QString::fromLatin1(NotInFileTipFilter::Name),
                                                Qt::FindDirectChildrenOnly);
    if ((tip != nullptr) == notInFile)
        return;
    if (!notInFile) {
        delete tip;
        SetTextPalette(control, control->property(PaletteBeforeProperty).value<QPalette>());
        return;
    }
    new NotInFileTipFilter(control);
    control->setProperty(PaletteBeforeProperty, QVariant::fromValue(control->palette()));
    // The grey of a disabled control's text: the control still takes input,
    // but its value reads as one nobody wrote.
    QPalette grey = control->palette();
    const QColor disabled = grey.color(QPalette::Disabled, QPalette::Text);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            grey.setColor(group, role, disabled);
    SetTextPalette(control, grey);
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

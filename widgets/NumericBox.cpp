/*
 * Puts an edit box's text through the numeric rule and returns the resulting value.
 */
#include "NumericBox.h"

namespace zarnith {

std::int64_t ApplyNumericBoxRule(QLineEdit* box, const NumericBoxBounds& bounds) {
    const QString text = box->text();
    const QString ruled = QString::fromStdString(NumericBoxText(text.toStdString(), bounds));
    // Setting equal text would still move the cursor to the end.
    if (ruled != text)
        box->setText(ruled);
    return NumericBoxValue(box->text().toStdString());
}

}  // namespace zarnith

#pragma once

#include <QLabel>

namespace zarnith {

// The cell hint: a small window at the pointer that lists what is on the cell
// under it. The pointer passes through it to the map.
class CellHint final : public QLabel {
    Q_OBJECT
public:
    explicit CellHint(QWidget* parent);

    // Shows the text with its top-left corner at the pointer, kept on the screen.
    void ShowAt(const QString& text, const QPoint& pointer);

    // The text cut to the rows the screen has room for: a cell may hold
    // thousands of objects, so the hint counts the rest, which the chooser
    // lists whole.
    QString FittingText(const QString& text, const QPoint& pointer) const;

private:
    // The box for a text: the text's one-line width divided by its number
    // of lines, plus 10 pixels, by one font line per text line.
    QSize SizeFor(const QString& text) const;
};

}  // namespace zarnith

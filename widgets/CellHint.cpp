#include "widgets/CellHint.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "widgets/PointerPassThrough.h"
#include "widgets/WindowPlacement.h"

namespace zarnith {

CellHint::CellHint(QWidget* parent) : QLabel(parent, Qt::ToolTip) {
    setObjectName(QStringLiteral("HintWindow"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    // The hint opens at the pointer; a press there must still reach the map.
    LetPointerThrough(this);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void CellHint::ShowAt(const QString& text, const QPoint& pointer) {
    const QString hint = FittingText(text, pointer);
    const QSize size = SizeFor(hint);
    setText(hint);
    setGeometry(QRect(OnScreen(parentWidget(), pointer, size), size));
    show();
}

QString CellHint::FittingText(const QString& text, const QPoint& pointer) const {
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = parentWidget()->screen();
    if (!screen)
        return text;
    const double line = QFontMetricsF(font()).lineSpacing();
    const int room = std::max(2, static_cast<int>(screen->availableGeometry().height() / line) - 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= room)
        return text;
    const qsizetype more = lines.size() - (room - 1);
    lines.resize(room - 1);
    lines.append(QStringLiteral("\u2026and %1 more").arg(more));
    return lines.join(QLatin1Char('\n'));
}

QSize CellHint::SizeFor(const QString& text) const {
    // The width is the whole text measured as one line and shared evenly
    // among the lines, so a line much longer than the others can be cut off.
    // A line's height is the label's own line distance, which is fractional
    // with scalable fonts; the box is rounded up so the last line is whole.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    const QFontMetricsF metrics(font());
    QString oneLine = text;
    oneLine.remove(QLatin1Char('\n'));
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(oneLine)));
    return {width / lines + 10, static_cast<int>(std::ceil(lines * metrics.lineSpacing()))};
}

}  // namespace zarnith

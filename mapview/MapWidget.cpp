#include "mapview/MapWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "mapview/MapRenderer.h"

namespace zarnith {

namespace {

// A cell is only 6 pixels across, so the frame stands a few pixels off it
// and is drawn in a colour the map itself never uses.
constexpr int MarkMargin = 4;
constexpr int MarkPen = 2;
const QColor MarkColour(255, 0, 255);

}  // namespace

MapWidget::MapWidget(QWidget* parent) : QWidget(parent), image_(MakeMapImage()) {
    setFixedSize(MapPixels, MapPixels);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    MarkBlink = new QTimer(this);
    MarkBlink->setObjectName(QStringLiteral("MarkBlink"));
    MarkBlink->setInterval(250);
    MarkEnd = new QTimer(this);
    MarkEnd->setObjectName(QStringLiteral("MarkEnd"));
    MarkEnd->setInterval(2000);
    MarkEnd->setSingleShot(true);
    connect(MarkBlink, &QTimer::timeout, this, &MapWidget::MarkBlinkTimer);
    connect(MarkEnd, &QTimer::timeout, this, &MapWidget::MarkEndTimer);
}

QRect MapWidget::FrameRect(int cell) const {
    // At the map's edge the frame moves in, so that all four sides show.
    return QRect(CellEdgePixel(CellColumn(cell)), CellEdgePixel(CellRow(cell)), CellPixels + 1,
                 CellPixels + 1)
        .adjusted(-MarkMargin, -MarkMargin, MarkMargin, MarkMargin)
        .intersected(rect());
}

QRect MapWidget::MarkRect() const {
    return marked_ ? FrameRect(*marked_) : QRect();
}

void MapWidget::MarkCell(int cell) {
    if (!OnMap(cell))
        return;
    if (marked_)
        update(FrameRect(*marked_));
    marked_ = cell;
    markOn_ = true;
    MarkBlink->start();
    MarkEnd->start();
    update(FrameRect(cell));
}

void MapWidget::MarkBlinkTimer() {
    if (!marked_) {
        MarkBlink->stop();
        return;
    }
    markOn_ = !markOn_;
    update(FrameRect(*marked_));
}

void MapWidget::MarkEndTimer() {
    MarkBlink->stop();
    MarkEnd->stop();
    if (!marked_)
        return;
    const QRect frame = FrameRect(*marked_);
    marked_.reset();
    markOn_ = false;
    update(frame);
}

void MapWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
    if (!MarkShowing())
        return;
    // The pen runs inside the rectangle, so the frame stays where MarkRect says.
    const QRect frame = FrameRect(*marked_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(MarkColour);
    painter.drawRect(frame.left(), frame.top(), frame.width(), MarkPen);
    painter.drawRect(frame.left(), frame.bottom() + 1 - MarkPen, frame.width(), MarkPen);
    painter.drawRect(frame.left(), frame.top(), MarkPen, frame.height());
    painter.drawRect(frame.right() + 1 - MarkPen, frame.top(), MarkPen, frame.height());
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(event->button());
}

}  // namespace zarnith

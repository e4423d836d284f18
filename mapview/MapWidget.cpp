#include "MapWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "MapRenderer.h"

namespace zarnith {

MapWidget::MapWidget(QWidget* parent) : QWidget(parent), image_(MakeMapImage()) {
    setFixedSize(MapPixels, MapPixels);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(event->button());
}

}  // namespace zarnith

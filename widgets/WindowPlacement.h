#pragma once

class QPoint;
class QRect;
class QSize;
class QWidget;

namespace zarnith {

// Puts a window that is about to open beside another one, to its right, left,
// below or above it, the first side the screen has room for; where none has,
// the window manager places it as usual.
void PlaceBeside(QWidget* window, const QWidget* anchor);

// Moves a window out of the way of a screen rectangle it covers: beside the
// anchor where the screen allows, else just past the rectangle. When no
// place on the screen keeps clear of it, the anchor comes to the front.
void KeepClearOf(QWidget* window, const QRect& area, QWidget* anchor);

// Moves a window's top-left corner so that a window of the size stays on the
// screen of that corner (or of the reference widget when no screen has it).
QPoint OnScreen(const QWidget* reference, const QPoint& topLeft, const QSize& size);

}  // namespace zarnith

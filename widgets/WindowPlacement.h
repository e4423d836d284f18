#pragma once

class QRect;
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

}  // namespace zarnith

#pragma once

class QWidget;

namespace zarnith {

// Makes a top-level window let the pointer through to the window under it,
// as a hint window does: a press, a release or a wheel turn over it reaches
// whatever it covers. Call it once; it keeps holding when the window's native
// window is made anew.
void LetPointerThrough(QWidget* window);

}  // namespace zarnith

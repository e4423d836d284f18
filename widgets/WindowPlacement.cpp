/*
 * Computes window positions from outer frame rectangles in screen coordinates. PlaceBeside and
 * KeepClearOf share SpotBeside, which looks for room around an anchor on the anchor's screen, and
 * they move the window only to a spot that fits. OnScreen stands apart: it returns a corrected
 * corner and moves nothing.
 */
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace zarnith {

namespace {

constexpr int Gap = 8;

// The window's outer size, its frame counted as the anchor's frame is: an
// unshown window has no frame yet.
QSize FrameSize(const QWidget* window, const QWidget* anchor) {
    if (window->isVisible())
        return window->frameGeometry().size();
    // An anchor of 800x600 with an 816x639 frame adds 16x39, so a 300x200 window counts as
    // 316x239.
    return window->size() + (anchor->frameGeometry().size() - anchor->geometry().size());
}

QRect Room(const QWidget* anchor) {
    const QScreen* screen = anchor->screen();
    return screen ? screen->availableGeometry() : QRect();
}

std::optional<QPoint> SpotBeside(const QWidget* anchor, const QSize& size) {
    const QRect room = Room(anchor);
    const QRect main = anchor->frameGeometry();
    // QRect::bottom() is top + height - 1, hence the + 1 here and below.
    const int y = std::clamp(main.top(), room.top(), room.bottom() + 1 - size.height());
    const int x = std::clamp(main.left(), room.left(), room.right() + 1 - size.width());
    // The order sets the preference. With main.right() at 799 the first spot starts at x 808,
    // leaving 8 free pixels.
    for (const QPoint spot :
         {QPoint(main.right() + 1 + Gap, y), QPoint(main.left() - Gap - size.width(), y),
          QPoint(x, main.bottom() + 1 + Gap), QPoint(x, main.top() - Gap - size.height())})
        if (room.contains(QRect(spot, size)))
            return spot;
    return std::nullopt;
}

}  // namespace

void PlaceBeside(QWidget* window, const QWidget* anchor) {
    if (const auto spot = SpotBeside(anchor, FrameSize(window, anchor)))
        window->move(*spot);
}

void KeepClearOf(QWidget* window, const QRect& area, QWidget* anchor) {
    const QRect frame = window->frameGeometry();
    if (!frame.intersects(area))
        return;
    const QRect room = Room(anchor);
    std::vector<QPoint> spots;
    if (const auto spot = SpotBeside(anchor, frame.size()))
        spots.push_back(*spot);
    // These fallbacks shift the window along one axis only, keeping its other coordinate.
    spots.insert(spots.end(), {QPoint(area.right() + 1 + Gap, frame.top()),
                               QPoint(area.left() - Gap - frame.width(), frame.top()),
                               QPoint(frame.left(), area.bottom() + 1 + Gap),
                               QPoint(frame.left(), area.top() - Gap - frame.height())});
    for (const QPoint spot : spots) {
        const QRect moved(spot, frame.size());
        // A spot beside the anchor can still overlap the area, so both tests are needed.
        if (room.contains(moved) && !moved.intersects(area)) {
            window->move(spot);
            return;
        }
    }
    anchor->raise();
}

QPoint OnScreen(const QWidget* reference, const QPoint& topLeft, const QSize& size) {
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen && reference)
        screen = reference->screen();
    if (!screen)
        return topLeft;
    const QRect room = screen->availableGeometry();
    // The left edge wins for an oversized window: width 2000 in a room of 0 to 1919 gives min(100,
    // -80), then max(0, -80) = 0.
    const int x = std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - size.width()));
    const int y = std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace zarnith

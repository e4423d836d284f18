#include "widgets/PointerPassThrough.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zarnith {

namespace {

// Qt's WindowTransparentForInput flag does not reach every X server: on some
// the pointer still finds the window. An empty input shape is what X itself
// goes by. Defined below, apart from the Qt code, because the X11 headers
// define macros that clash with Qt's names.
void ClearInputShape(QWindow* window);

// Qt may replace a window's X window when it is shown (it does for a tool
// tip, whose flags it completes then) without telling the widget, so the
// shape is set again each time the window is exposed.
class PassThroughFilter final : public QObject {
public:
    explicit PassThroughFilter(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->installEventFilter(this);
        Watch();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                Watch();
        } else if (watched == window_ && event->type() == QEvent::Expose) {
            ClearInputShape(window_);
        }
        return false;
    }

private:
    void Watch() {
        QWindow* window = widget_->windowHandle();
        if (!window)
            return;
        if (window != window_) {
            window_ = window;
            window->installEventFilter(this);
        }
        ClearInputShape(window);
    }

    QWidget* widget_;
    QPointer<QWindow> window_;
};

}  // namespace

void LetPointerThrough(QWidget* window) {
    window->setWindowFlag(Qt::WindowTransparentForInput);
    new PassThroughFilter(window);
}

}  // namespace zarnith

#ifdef ZARNITH_X11
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace zarnith {
namespace {

void ClearInputShape(QWindow* window) {
#ifdef ZARNITH_X11
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window->handle())
        return;
    int eventBase = 0;
    int errorBase = 0;
    if (!XShapeQueryExtension(display, &eventBase, &errorBase))
        return;
    XShapeCombineRectangles(display, static_cast<Window>(window->winId()), ShapeInput, 0, 0,
                            nullptr, 0, ShapeSet, Unsorted);
    XFlush(display);
#else
    Q_UNUSED(window);
#endif
}

}  // namespace
}  // namespace zarnith

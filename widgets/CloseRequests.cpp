#include "widgets/CloseRequests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef ZARNITH_X11
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#endif

namespace zarnith {

namespace {

#ifdef ZARNITH_X11
class CloseRequestFilter final : public QObject, public QAbstractNativeEventFilter {
public:
    CloseRequestFilter(QWidget* mainWindow, Display* display)
        : QObject(mainWindow),
          mainWindow_(mainWindow),
          protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
          deleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False)) {
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !mainWindow_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        const QWindow* window = mainWindow_->windowHandle();
        if (!window || !window->handle() || request->window != window->winId() ||
            request->type != protocols_ || request->data.data32[0] != deleteWindow_)
            return false;
        // Unblocked, the main window's own close handling ends the program.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        // A modal box would swallow the request. Answer it as Escape would,
        // then let the main window close as usual, so that unsaved work is
        // still asked about before the program ends.
        modal->close();
        QMetaObject::invokeMethod(mainWindow_.data(), &QWidget::close, Qt::QueuedConnection);
        return true;
    }

private:
    QPointer<QWidget> mainWindow_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};
#endif

}  // namespace

void EndProgramOnMainWindowClose(QWidget* mainWindow) {
#ifdef ZARNITH_X11
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (Display* display = x11 ? x11->display() : nullptr)
        new CloseRequestFilter(mainWindow, display);
#else
    Q_UNUSED(mainWindow);
#endif
}

}  // namespace zarnith

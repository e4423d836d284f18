#include "FormWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zarnith {

FormWindow::FormWindow(const char* name, const QString& caption, int clientWidth, int clientHeight,
                       TitleButtons buttons)
    : QWidget(nullptr) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::CloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(clientWidth, clientHeight);
}

void FormWindow::ShowInFront() {
    show();
    raise();
    activateWindow();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        FormClose();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zarnith

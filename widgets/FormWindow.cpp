#include "widgets/FormWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

namespace zarnith {

int CaptionWidth(const QString& caption) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPointSize(8);
    font.setBold(true);
    // The icon, three buttons, the gaps between them and the frame's
    // borders, with a little to spare.
    constexpr int Decoration = 124;
    return QFontMetrics(font).horizontalAdvance(caption) + Decoration;
}

FormWindow::FormWindow(const char* name, const QString& caption, int clientWidth, int clientHeight,
                       TitleButtons buttons)
    : QWidget(nullptr) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons == TitleButtons::CloseBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    // Wider than the layout where the caption needs it; the controls keep
    // their places and the room is added at the right.
    setFixedSize(std::max(clientWidth, CaptionWidth(caption)), clientHeight);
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

void FormWindow::SetOwnerWindow(QWidget* owner) {
    owner_ = owner;
}

void FormWindow::SetDefaultButton(QPushButton* button) {
    defaultButton_ = button;
}

void FormWindow::showEvent(QShowEvent* event) {
    // Set on every showing: the owner's native window exists only once it was
    // shown itself, and the hint must be in place before the window maps.
    if (owner_ && owner_->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner_->windowHandle());
    QWidget::showEvent(event);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && defaultButton_) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : defaultButton_.data())->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zarnith

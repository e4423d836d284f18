#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace zarnith {

// The client width at which a window manager's title bar shows the caption
// whole beside its buttons. Window managers cut a caption that does not fit
// in the middle ("H… s"); the room measured is that of a common desktop
// theme (a bold 8-point sans-serif title between an icon and three buttons).
int CaptionWidth(const QString& caption);

// A fixed-size tool window of the editor. Closing it (its close box, the
// window manager, Escape) hides it and runs FormClose; it is never destroyed
// before the program ends.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    enum class TitleButtons { CloseBox, None };

    FormWindow(const char* name, const QString& caption, int clientWidth, int clientHeight,
               TitleButtons buttons = TitleButtons::CloseBox);

    // Shows the window in front of the others, with the keyboard focus.
    void ShowInFront();

    // The window that this one belongs to: it stays above it, and minimising
    // it takes that window along (and back), so that a dialog that disables
    // the main window can never leave it alone on the screen.
    void SetOwnerWindow(QWidget* owner);

protected:
    // The button that Return and Enter press, as OK does in a dialog, unless
    // the keyboard is on another button, which they press instead.
    void SetDefaultButton(QPushButton* button);

    // Runs after the window was hidden by a close request.
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
    QPointer<QWidget> owner_;
};

}  // namespace zarnith

#pragma once

#include <QWidget>

namespace zarnith {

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

protected:
    // Runs after the window was hidden by a close request.
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zarnith

#pragma once

class QWidget;

namespace zarnith {

// Ends the program when the window manager asks to close the main window,
// also while a message box or a file dialog blocks that window: Qt drops a
// close request for a window that a modal box blocks, which would leave the
// program running behind a main window the user meant to close. Without
// X11 the window's own close handling is all there is.
void EndProgramOnMainWindowClose(QWidget* mainWindow);

}  // namespace zarnith

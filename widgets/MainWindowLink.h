#pragma once

#include <functional>

namespace zarnith {

// What a dialog may ask of the main window, handed over when the dialog is
// made, so that no dialog reaches into the main window itself.
struct MainWindowLink {
    // Enables the main window, brings it to the front and restarts its hint timer.
    std::function<void()> HandBack;
    // Starts the main window's one-shot Redrawer timer.
    std::function<void()> RequestRedraw;
};

}  // namespace zarnith

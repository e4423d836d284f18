#pragma once

namespace zarnith {

class TCP;

// The main window's keys. A key that stands for a button does what a click on
// it does, and nothing while the button is disabled; each such button names
// its key in its tooltip.
void InstallShortcuts(TCP& window);

}  // namespace zarnith

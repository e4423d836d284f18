/*
 * Opens a settings dialog for the main window and, when it closes, hands control back through the
 * link.
 */
#include "dialogs/SettingsDialog.h"

namespace zarnith {

SettingsDialog::SettingsDialog(const char* name, const QString& caption, int clientWidth,
                               int clientHeight, ScenarioModel& model, Prompter& prompter,
                               MainWindowLink link)
    : FormWindow(name, caption, clientWidth, clientHeight),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {}

void SettingsDialog::ShowFromMainWindow() {
    // Null unless the derived dialog called SetRefreshTimer; then nothing is started.
    if (refresh_)
        refresh_->start();
    ShowInFront();
}

void SettingsDialog::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

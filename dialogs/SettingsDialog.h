#pragma once

#include <QTimer>

#include "model/ScenarioModel.h"
#include "widgets/FormWindow.h"
#include "widgets/MainWindowLink.h"
#include "widgets/Prompter.h"

namespace zarnith {

// What the five settings dialogs share: the model they write at once, the
// prompter for their messages, the link back to the main window, and the
// protocol by which the main window opens them and they hand back.
class SettingsDialog : public FormWindow {
    Q_OBJECT
public:
    SettingsDialog(const char* name, const QString& caption, int clientWidth, int clientHeight,
                   ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    virtual void ResetDialog() = 0;

    // What the main window does once it has hidden the hint and disabled
    // itself: starts the dialog's one-shot refresh timer, if it has one, and
    // shows the dialog.
    virtual void ShowFromMainWindow();

protected:
    // Closing hands the main window back.
    void FormClose() override;
    // The refresh timer (slti or sltc) that ShowFromMainWindow starts.
    void SetRefreshTimer(QTimer* timer) { refresh_ = timer; }

    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;

private:
    QTimer* refresh_ = nullptr;
};

}  // namespace zarnith

#pragma once

#include <QTimer>

#include "FormWindow.h"
#include "MainWindowLink.h"
#include "Prompter.h"
#include "ScenarioModel.h"

namespace zarnith {

// The "Starport" dialog.
class TfCHOAM final : public FormWindow {
    Q_OBJECT
public:
    TfCHOAM(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog();

    QTimer* sltc;

public slots:
    void sltcTimer();

protected:
    void FormClose() override;

private:
    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
};

}  // namespace zarnith

#pragma once

#include <QTimer>

#include "FormWindow.h"
#include "MainWindowLink.h"
#include "Prompter.h"
#include "ScenarioModel.h"

namespace zarnith {

// The "Scenario" dialog.
class TbsINIT final : public FormWindow {
    Q_OBJECT
public:
    TbsINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog();

public slots:

protected:
    void FormClose() override;

private:
    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
};

}  // namespace zarnith

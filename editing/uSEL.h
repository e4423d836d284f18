/*
 * Declares a window that keeps the model and prompter as references, so both must outlive it,
 * while the link is its own.
 */
#pragma once

#include "FormWindow.h"
#include "MainWindowLink.h"
#include "Prompter.h"
#include "ScenarioModel.h"

namespace zarnith {

// The "Selected field contains:" window.
class TfSELECT final : public FormWindow {
    Q_OBJECT
public:
    TfSELECT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

protected:
    void FormClose() override;

private:
    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
};

}  // namespace zarnith

#pragma once

#include <QLineEdit>
#include <QTimer>

#include "FormWindow.h"
#include "MainWindowLink.h"
#include "Prompter.h"
#include "ScenarioModel.h"

namespace zarnith {

// The "Houses" dialog. Its "Scenario #" box holds the scenario number that the
// PC format writes into its first comment line and reads back from it.
class TfINIT final : public FormWindow {
    Q_OBJECT
public:
    TfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    void ResetDialog();

    QString ScenarioNumber() const { return Edit4->text(); }
    void SetScenarioNumber(const QString& text) { Edit4->setText(text); }

    QLineEdit* Edit4;
    QTimer* slti;

public slots:
    void sltiTimer();

protected:
    void FormClose() override;

private:
    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
};

}  // namespace zarnith

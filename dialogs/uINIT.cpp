#include "uINIT.h"

#include "Controls.h"

namespace zarnith {

TfINIT::TfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fINIT", QStringLiteral("Houses"), 137, 286),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    MakeLabel(this, "Label5", QStringLiteral("Scenario #"), 64, 64);
    Edit4 = MakeEditBox(this, "Edit4", 64, 80, 73, 21, 2);
    Edit4->setText(QStringLiteral("1"));

    slti = MakeTimer(this, "slti", 1);
    slti->setSingleShot(true);
    connect(slti, &QTimer::timeout, this, &TfINIT::sltiTimer);
    model_.ResetHouseSettings();
    slti->start();  // fires once at start-up, while the dialog is still hidden
}

void TfINIT::ResetDialog() {}

void TfINIT::sltiTimer() {
    slti->stop();
}

void TfINIT::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

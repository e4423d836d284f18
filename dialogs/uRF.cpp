#include "uRF.h"

#include "Controls.h"

namespace zarnith {

TrfINIT::TrfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("rfINIT", QStringLiteral("Reinforcements"), 241, 173),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    model_.Reinforcements.Clear();
    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    connect(sltc, &QTimer::timeout, this, &TrfINIT::sltcTimer);
    sltc->start();  // fires once at start-up, while the dialog is still hidden
}

void TrfINIT::ResetDialog() {}

void TrfINIT::sltcTimer() {
    sltc->stop();
}

void TrfINIT::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

#include "uCHOAM.h"

#include "Controls.h"

namespace zarnith {

TfCHOAM::TfCHOAM(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fCHOAM", QStringLiteral("Starport"), 171, 185),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    model_.Choam.Clear();
    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    connect(sltc, &QTimer::timeout, this, &TfCHOAM::sltcTimer);
    sltc->start();  // fires once at start-up, while the dialog is still hidden
}

void TfCHOAM::ResetDialog() {}

void TfCHOAM::sltcTimer() {
    sltc->stop();
}

void TfCHOAM::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

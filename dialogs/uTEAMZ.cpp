#include "uTEAMZ.h"

#include "Controls.h"

namespace zarnith {

TfTEAMZ::TfTEAMZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fTEAMZ", QStringLiteral("Teams"), 153, 265),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    model_.Teams.Clear();
    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    connect(sltc, &QTimer::timeout, this, &TfTEAMZ::sltcTimer);
}

void TfTEAMZ::ResetDialog() {}

void TfTEAMZ::sltcTimer() {
    sltc->stop();
}

void TfTEAMZ::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

#include "uBASIC.h"

#include "Controls.h"

namespace zarnith {

TbsINIT::TbsINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("bsINIT", QStringLiteral("Scenario"), 196, 322),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    model_.Basic.LosePicture = 0;
    model_.Basic.WinPicture = 0;
    model_.Basic.BriefPicture = 0;
}

void TbsINIT::ResetDialog() {}

void TbsINIT::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

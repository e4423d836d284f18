/*
 * Builds a titled window with a close box around the shared model and prompter, and calls the
 * link's HandBack on closing.
 */
#include "uBUILDSET.h"

namespace zarnith {

Tfbuildset::Tfbuildset(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fbuildset", QStringLiteral("Building properties"), 140, 110,
                 TitleButtons::CloseBox),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {}

void Tfbuildset::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

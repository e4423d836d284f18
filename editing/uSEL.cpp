/*
 * Builds a window without title buttons around the shared model and prompter; closing it calls the
 * link's HandBack.
 */
#include "uSEL.h"

namespace zarnith {

TfSELECT::TfSELECT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fSELECT", QStringLiteral("Selected field contains:"), 180, 160,
                 TitleButtons::None),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {}

void TfSELECT::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

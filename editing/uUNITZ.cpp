/*
 * Builds a titled window with a close box that keeps the model and prompter, and calls HandBack on
 * closing.
 */
#include "uUNITZ.h"

namespace zarnith {

TfUNITZ::TfUNITZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fUNITZ", QStringLiteral("Unit properties"), 140, 150, TitleButtons::CloseBox),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {}

void TfUNITZ::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

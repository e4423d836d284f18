/*
 * Returns the first reason against saving, using the checks of the chosen format.
 */
#include "SaveChecks.h"

#include "AmigaScenario.h"
#include "PcScenario.h"

namespace zarnith {

std::string SaveRefusal(const ScenarioModel& model, ScenarioFormat format) {
    const bool amiga = format == ScenarioFormat::Amiga;
    // A wrong count returns at once, before any value is checked.
    if ((amiga ? AmigaHumanCount(model) : PcHumanCount(model)) != 1)
        return std::string(HumanCountMessage);
    return amiga ? AmigaWriteProblem(model) : PcUnwritableValue(model);
}

}  // namespace zarnith

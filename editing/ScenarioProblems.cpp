#include "ScenarioProblems.h"

#include "GameRules.h"

namespace zarnith {

Findings ScenarioProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                          const LoadedScenarioFile* lastLoad, const CheckOptions& options) {
    if (!model.ScenarioOpen)
        return {};
    Findings all = EditorFindings(
        model, lastLoad ? LeftOutFindings(lastLoad->Skipped, lastLoad->Format) : Findings{},
        options);

    GameRulesContext context;
    context.ScenarioNumber = scenarioNumber;
    // The game finds a mission by its file's name; a scenario not yet saved
    // under such a name goes by its number.
    if (lastLoad)
        context.Mission = MissionNumber(lastLoad->Name);
    if (!context.Mission)
        context.Mission = MissionNumber(scenarioNumber);
    for (Finding& finding : GameFindingsForScenario(model, context))
        all.push_back(std::move(finding));
    if (lastLoad && lastLoad->Format == ScenarioFormat::Pc)
        for (Finding& finding : GameFindingsForPcFile(lastLoad->PcText))
            all.push_back(std::move(finding));
    return all;
}

}  // namespace zarnith

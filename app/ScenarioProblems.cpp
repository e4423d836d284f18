#include "ScenarioProblems.h"

#include <cctype>

#include "GameRules.h"
#include "ScenarioCheck.h"

namespace zarnith {

namespace {

// The editor's check names an object's place as "at cell N"; that is the cell
// a double click marks.
std::optional<int> CellNamedIn(std::string_view text) {
    constexpr std::string_view Marker = "at cell ";
    const std::size_t at = text.find(Marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    int cell = 0;
    std::size_t i = at + Marker.size();
    const std::size_t first = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && cell < CellCount;
         ++i)
        cell = cell * 10 + (text[i] - '0');
    if (i == first || !OnMap(cell))
        return std::nullopt;
    return cell;
}

// The check gives lines of text as long as it lives with the tool, and
// findings once it lives with the editing rules; both arrive here as findings.
[[maybe_unused]] Findings AsFindings(Findings findings) {
    return findings;
}

[[maybe_unused]] Findings AsFindings(const std::vector<std::string>& lines) {
    Findings findings;
    findings.reserve(lines.size());
    for (const std::string& line : lines)
        findings.push_back({Finding::Group::Editor, line, CellNamedIn(line), {}, {}});
    return findings;
}

}  // namespace

Findings LeftOutFindings(const LoadedScenarioFile& file) {
    Findings findings;
    findings.reserve(file.Skipped.size());
    for (const SkippedRecord& skipped : file.Skipped) {
        Finding finding;
        finding.Source = Finding::Group::Editor;
        if (file.Format == ScenarioFormat::Pc) {
            finding.Text = "Line " + std::to_string(skipped.Where) + " (\"" + skipped.Text +
                           "\") was left out by the load: " + skipped.Reason + ".";
            finding.Line = skipped.Where;
        } else {
            finding.Text = "The record at byte " + std::to_string(skipped.Where) + ", " +
                           skipped.Text + ", was left out by the load: " + skipped.Reason + ".";
            finding.Offset = skipped.Where;
        }
        findings.push_back(std::move(finding));
    }
    return findings;
}

Findings ScenarioProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                          const LoadedScenarioFile* lastLoad) {
    if (!model.ScenarioOpen)
        return {};
    Findings all = lastLoad ? LeftOutFindings(*lastLoad) : Findings{};
    for (Finding& finding : AsFindings(CheckScenario(model)))
        all.push_back(std::move(finding));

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

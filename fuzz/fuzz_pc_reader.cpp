// Feeds arbitrary bytes to the PC reader, starting from the editor's state
// after start-up. Any crash, sanitizer report or list past its capacity is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PcScenario.h"
#include "ScenarioModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto model = zarnith::ScenarioModel::Create();
    model->ResetScenario();
    std::string number = "1";
    const auto report = zarnith::ReadPcScenario(
        std::string_view(reinterpret_cast<const char*>(data), size), *model, &number);
    if (model->Units.Count() > zarnith::UnitList::Capacity ||
        model->Teams.Count() > zarnith::TeamList::Capacity ||
        model->Reinforcements.Count() > zarnith::ReinforcementList::Capacity ||
        model->Choam.Count() < 0)
        std::abort();
    (void)report;
    return 0;
}

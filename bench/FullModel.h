#pragma once

// A scenario with every list at its capacity and varied values (owners, types,
// health, bearings, behaviours), so that every name table and number path of
// the code under measure is taken.

#include <cstdint>
#include <memory>

#include "model/ScenarioModel.h"

namespace zarnith::bench {

inline std::unique_ptr<ScenarioModel> FullModel() {
    auto model = ScenarioModel::Create();
    model->ResetScenario();
    for (std::size_t i = 0; i < UnitList::Capacity; ++i) {
        const auto cell = std::uint16_t(i % CellCount);
        model->Units.Append({std::uint16_t(i % 6), std::uint16_t(i % 27), std::uint16_t(i % 257),
                             cell, std::uint16_t(i % 256), std::uint16_t(i % 14)});
        model->GenericStructures.Append(
            {cell, std::uint16_t(i % 6), std::uint16_t(i % 2 ? 14 : 0)});
        model->Structures.Append(
            {std::uint16_t(i % 6), std::uint16_t(i % 19), std::uint16_t(i % 257), cell});
        model->SpiceFields.Append({cell});
        model->Blooms.Append({cell});
    }
    for (std::size_t i = 0; i < ChoamList::Capacity; ++i)
        model->Choam.Append({std::uint8_t(i % 27), std::int16_t(int(i % 200) - 100)});
    for (std::size_t i = 0; i < TeamList::Capacity; ++i)
        model->Teams.Append({std::uint16_t(i % 6), std::uint16_t(i % 4), std::uint16_t(i % 6),
                             std::uint16_t(i), std::uint16_t(i + 5)});
    for (std::size_t i = 0; i < ReinforcementList::Capacity; ++i)
        model->Reinforcements.Append({std::uint16_t(i % 6), std::uint16_t(i % 27),
                                      std::uint16_t(i % 8), std::uint8_t(i), std::uint8_t(i % 2)});
    return model;
}

}  // namespace zarnith::bench

/*
 * Runs ResetHouseSettings last, so the house values it sets replace those from ResetScenario.
 */
#include "model/StartUpModel.h"

namespace zarnith {

std::unique_ptr<ScenarioModel> StartUpModel() {
    auto model = ScenarioModel::Create();
    model->Terrain.FillDefault();
    model->ResetScenario();
    model->ResetHouseSettings();
    return model;
}

}  // namespace zarnith

#pragma once

// The scenario as one picture, painted by the renderer the map view uses:
// what the tool's render writes and what the editor's picture export saves.

#include <QByteArray>
#include <QImage>
#include <optional>

#include "model/ScenarioModel.h"

namespace zarnith {

// The map as the editor paints it after a load (every layer on), each pixel
// enlarged to scale x scale.
QImage RenderScenario(const ScenarioModel& model, int scale);

// The picture of every house's objects, whatever the owner layer switches
// hide on the screen: the editor's export matches the tool's render.
QImage EveryHousePicture(const ScenarioModel& model);

// The picture as PNG bytes; nothing when it cannot be encoded.
std::optional<QByteArray> PngBytes(const QImage& picture);

}  // namespace zarnith

/*
 * Paints a scenario off screen into a fresh map image, enlarges it if asked, and encodes pictures
 * as PNG in memory.
 */
#include "mapview/ScenarioPicture.h"

#include <QBuffer>

#include "mapview/MapRenderer.h"

namespace zarnith {

QImage RenderScenario(const ScenarioModel& model, int scale) {
    QImage image = MakeMapImage();
    MapRenderer(image).RedrawMap(model, MapLayers{});
    if (scale <= 1)
        return image;
    return image.scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

QImage EveryHousePicture(const ScenarioModel& model) {
    // The layer switches are part of the model, so they are turned on in a clone and the caller's
    // own stay as set.
    auto everything = model.Clone();
    everything->UnitLayer.fill(1);
    everything->BuildingLayer.fill(1);
    return RenderScenario(*everything, 1);
}

std::optional<QByteArray> PngBytes(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

}  // namespace zarnith

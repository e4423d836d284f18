#include "app/MapTools.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>

#include "app/uMain.h"
#include "editing/Objects.h"
#include "editing/Placement.h"
#include "mapview/MapGeometry.h"
#include "mapview/MapRenderer.h"
#include "model/ScenarioModel.h"
#include "objectwindows/uSEL.h"
#include "widgets/CellHint.h"
#include "widgets/Controls.h"
#include "widgets/Prompter.h"
#include "widgets/WindowPlacement.h"

namespace zarnith {

MapTools::MapTools(TCP& window, ScenarioModel& model, Prompter& prompter)
    : QObject(&window), window_(window), model_(model), prompter_(prompter) {
    PT = MakeTimer(&window, "PT", 10);
    HintTimer = MakeTimer(&window, "HintTimer", 50);
    HintWindow = new CellHint(&window);
    connect(PT, &QTimer::timeout, this, &MapTools::PTTimer);
    connect(HintTimer, &QTimer::timeout, this, &MapTools::HintTimerTimer);
    // Every pointer move anywhere in the program: the preview and the hint
    // follow the pointer over the map and off it.
    qApp->installEventFilter(this);
}

void MapTools::StartHint() {
    HintTimer->start();
}

void MapTools::ArmTool(int tool, int width, int height) {
    // A tool chosen while another is armed must not leave the old outline
    // behind. The new one goes where the old one was at once: chosen with a
    // key while the pointer rests on the map, no tick would draw it.
    if (Armed()) {
        MapRenderer renderer(window_.Map->Image());
        renderer.RedrawCells(model_, window_.Layers(), model_.PreviewX, model_.PreviewY,
                             model_.PreviewWidth, model_.PreviewHeight);
        renderer.FillCells(model_.PreviewX, model_.PreviewY, width, height,
                           tool >= 1 ? MapColours::PreviewPlacing : MapColours::PreviewPosition);
        window_.Map->update();
    }
    model_.EditTool = tool;
    model_.PreviewWidth = width;
    model_.PreviewHeight = height;
    previewResting_ = false;
    if (!PT->isActive())
        PT->start();
}

bool MapTools::Armed() const {
    return PT->isActive() || previewResting_;
}

void MapTools::FormClick() {
    if (!Armed())
        return;
    PT->stop();
    previewResting_ = false;
    HintTimer->start();
    window_.RedrawMap();
}

void MapTools::MapMouseDown(Qt::MouseButton) {
    model_.MouseDownOnMap = 1;
}

void MapTools::MapMouseUp(Qt::MouseButton button) {
    if (!model_.MouseDownOnMap)
        return;
    model_.MouseDownOnMap = 0;
    if (Armed())
        ArmedRelease(button);
    else
        ChooserRelease(button);
}

void MapTools::ArmedRelease(Qt::MouseButton button) {
    PT->stop();
    previewResting_ = false;
    HintTimer->start();
    if (button == Qt::LeftButton) {
        // The preview timer may not have ticked since the last move; take the
        // position afresh so that the tool lands on the cell under the mouse.
        const QPoint mouse = MapMousePosition();
        model_.PreviewX = mouse.x();
        model_.PreviewY = mouse.y();
        const PaletteChoice choice{window_.UBox->currentRow(), window_.BBox->currentRow(),
                                   window_.OBox->currentRow()};
        const PlacementResult result =
            ApplyTool(model_, choice, CellFromMapPixel(model_.PreviewX, model_.PreviewY));
        if (!result.Message.empty())
            prompter_.Message(&window_, ToQString(result.Message), ToQString(MessageCaption));
        PT->start();
    }
    window_.RedrawMap();
}

void MapTools::ChooserRelease(Qt::MouseButton button) {
    const QPoint at = MapMousePosition();
    model_.PreviewX = at.x();
    model_.PreviewY = at.y();
    // A release beside the image names no cell: nothing is listed or removed.
    const auto cell = CellFromMapPixel(at.x(), at.y());
    const std::vector<CellObject> objects =
        cell ? ObjectsOnCell(model_, *cell) : std::vector<CellObject>{};
    TfSELECT* chooser = window_.Chooser();
    if (chooser)
        chooser->SetRows(objects);
    if (objects.empty())
        return;
    if (button == Qt::LeftButton && chooser) {
        HideHint();
        chooser->move(OnScreen(&window_, QCursor::pos(), chooser->frameSize()));
        chooser->ShowInFront();
        window_.setEnabled(false);
    } else if (button == Qt::RightButton) {
        DeleteObject(model_, objects.front().Tag);
        window_.RedrawMap();
    }
}

void MapTools::DeleteUnderPointer() {
    if (!window_.Map->isEnabled() || !window_.Map->rect().contains(MapMousePosition()))
        return;
    MapMouseDown(Qt::RightButton);
    MapMouseUp(Qt::RightButton);
}

void MapTools::HideHint() {
    HintTimer->stop();
    HintWindow->hide();
    hintFrom_.reset();
}

QPoint MapTools::MapMousePosition() const {
    return window_.Map->mapFromGlobal(QCursor::pos());
}

void MapTools::PTTimer() {
    // Asking the window system for the pointer on every tick costs more than
    // the rest of the tick; while it rests and nothing moved the preview,
    // the answer would be the same.
    if (previewMoves_ == pointerMoves_ && model_.PreviewX == previewPointer_.x() &&
        model_.PreviewY == previewPointer_.y() && !HintWindow->isVisible() &&
        !HintTimer->isActive()) {
        // Even an empty tick wakes the program a hundred times a second: after
        // a while at rest the timer pauses until the next input wakes it.
        if (++restingPreviewTicks_ >= RestingPreviewTicks) {
            PT->stop();
            previewResting_ = true;
        }
        return;
    }
    restingPreviewTicks_ = 0;
    HideHint();
    previewMoves_ = pointerMoves_;
    const QPoint mouse = MapMousePosition();
    previewPointer_ = mouse;
    if (mouse.x() == model_.PreviewX && mouse.y() == model_.PreviewY)
        return;
    MapRenderer renderer(window_.Map->Image());
    renderer.RedrawCells(model_, window_.Layers(), model_.PreviewX, model_.PreviewY,
                         model_.PreviewWidth, model_.PreviewHeight);
    renderer.FillCells(
        mouse.x(), mouse.y(), model_.PreviewWidth, model_.PreviewHeight,
        model_.EditTool >= 1 ? MapColours::PreviewPlacing : MapColours::PreviewPosition);
    model_.PreviewX = mouse.x();
    model_.PreviewY = mouse.y();
    window_.Map->update();
}

void MapTools::HintTimerTimer() {
    // While another application is in front the hint keeps its last state.
    if (!window_.isActiveWindow())
        return;
    // The hint shows the objects on the cell under the pointer: while the
    // pointer rests and the map's lists stay as they are, it stays as it is.
    const std::pair from{pointerMoves_, MapListsVersion(model_)};
    if (hintFrom_ == from && HintWindow->isVisible() == hintShown_)
        return;
    hintFrom_ = from;
    const QPoint at = MapMousePosition();
    model_.PreviewX = at.x();
    model_.PreviewY = at.y();
    const auto cell = CellFromMapPixel(at.x(), at.y());
    const std::string text = cell ? CellHintText(model_, *cell) : std::string();
    hintShown_ = !text.empty();
    if (text.empty()) {
        HintWindow->hide();
        return;
    }
    HintWindow->ShowAt(QString::fromStdString(text), QCursor::pos());
}

bool MapTools::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave)
        ++pointerMoves_;
    if (previewResting_ &&
        (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave ||
         type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)) {
        previewResting_ = false;
        restingPreviewTicks_ = 0;
        // Only a tool still armed in a usable window takes the preview up again.
        if (window_.isEnabled() && !PT->isActive())
            PT->start();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zarnith

#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <utility>

class QTimer;

namespace zarnith {

class CellHint;
class Prompter;
class ScenarioModel;
class TCP;

// The map under the pointer: the armed placement tool and its preview, the
// cell hint, the chooser a left click opens and the object a right click
// removes. Its timers and the hint belong to the main window, which shows them.
class MapTools final : public QObject {
    Q_OBJECT
public:
    MapTools(TCP& window, ScenarioModel& model, Prompter& prompter);

    // Sets the tool and its outline size and starts the preview timer.
    void ArmTool(int tool, int width, int height);
    // A placement tool is armed: its preview timer runs, or rests while the
    // pointer does.
    bool Armed() const;
    // A release on the window beside the map disarms the tool.
    void FormClick();

    void MapMouseDown(Qt::MouseButton button);
    void MapMouseUp(Qt::MouseButton button);
    // The release on the map while no tool is armed: lists the cell's objects
    // (left button) or removes the first of them (right button).
    void ChooserRelease(Qt::MouseButton button);
    // Removes the first object on the cell under the pointer, as a right click does.
    void DeleteUnderPointer();

    void HideHint();
    // The hint comes back at the next tick.
    void StartHint();
    // The mouse position in map pixels.
    QPoint MapMousePosition() const;

    void PTTimer();
    void HintTimerTimer();

    QTimer* PT;
    QTimer* HintTimer;
    CellHint* HintWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The release on the map while a tool is armed.
    void ArmedRelease(Qt::MouseButton button);

    TCP& window_;
    ScenarioModel& model_;
    Prompter& prompter_;
    // The timers that follow the pointer skip their work while it rests:
    // every move counts here, and each timer remembers what it last worked from.
    std::uint64_t pointerMoves_ = 1;
    std::uint64_t previewMoves_ = 0;
    QPoint previewPointer_;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> hintFrom_;  // moves, map lists' version
    bool hintShown_ = false;
    static constexpr int RestingPreviewTicks = 20;
    int restingPreviewTicks_ = 0;
    bool previewResting_ = false;
};

}  // namespace zarnith

#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/ScenarioDocument.h"
#include "editing/Finding.h"
#include "formats/FileFormat.h"
#include "mapview/MapRenderer.h"
#include "mapview/MapWidget.h"
#include "mapview/Terrain.h"
#include "model/ScenarioModel.h"
#include "widgets/Prompter.h"

namespace zarnith {

class TfCHOAM;
class TfINIT;
class TbsINIT;
class TrfINIT;
class TfTEAMZ;
class Tfbuildset;
class TfSELECT;
class TfUNITZ;
class ProblemsWindow;
class SettingsDialog;

// The eight dialog windows, which the main window opens and resets. They are
// made after the main window and handed to it once they exist.
struct DialogSet {
    TfCHOAM* fCHOAM = nullptr;
    TfINIT* fINIT = nullptr;
    TbsINIT* bsINIT = nullptr;
    TrfINIT* rfINIT = nullptr;
    TfTEAMZ* fTEAMZ = nullptr;
    Tfbuildset* fbuildset = nullptr;
    TfSELECT* fSELECT = nullptr;
    TfUNITZ* fUNITZ = nullptr;
};

// The main window: the map, the placement palette, the layer switches and
// the buttons for the dialogs, the files and a new scenario. It is a
// switchboard: rules, drawing and formats live in their own layers.
class TCP final : public QWidget {
    Q_OBJECT
public:
    TCP(ScenarioModel& model, ScenarioDocument& document, Prompter& prompter,
        GeneratorSettings generator = GeneratorSettings::Default());
    ~TCP() override;

    void AttachDialogs(const DialogSet& dialogs);

    // Control groups.
    void EnableEditControls();
    void DisableEditControls();
    void EnableNewMapControls();
    void DisableNewMapControls();
    void EnableFileControls();
    void DisableFileControls();
    void HideHint();
    // Opens one of the five settings dialogs: hides the hint, disables the
    // window and lets the dialog refresh and show itself.
    void OpenSettingsDialog(SettingsDialog* dialog);

    // Map drawing.
    void RedrawMap();
    MapLayers Layers() const;
    // Enables the main window again after a dialog closed, brings it to the
    // front and restarts the hint timer.
    void HandBack();
    // Starts the one-shot Redrawer timer.
    void RequestRedraw();

    // The mouse position in map pixels.
    QPoint MapMousePosition() const;
    // A placement tool is armed: its preview timer runs, or rests while the
    // pointer does.
    bool Armed() const;
    // The cell hint's text cut to the rows that fit on the screen.
    QString FittingHint(const QString& text) const;

    // The save flow both formats share, after their own checks: the save
    // dialog SD, the ".ini" rule, the overwrite question and an atomic write
    // that leaves the old file whole when it fails. Returns true when the
    // file was written.
    bool SaveScenarioFile(ScenarioFormat format);
    // The PC and Amiga Save buttons; true when the file was written.
    bool SavePc();
    bool SaveAmiga();
    // Saves to the scenario's file in its own format without a dialog, or
    // runs the PC Save when there is no file yet. True when it was written.
    bool SaveToCurrentFile();

    // Loads a file in the format given through the staged load
    // (LoadScenario), which changes nothing unless the file was read and its
    // terrain made. A file that is not a scenario of the format is named with what it is not; a
    // failed one shows its error. Returns true when the loaded scenario was put in place.
    bool LoadScenarioPath(const QString& name, ScenarioFormat format);
    // Opens a file named from outside (the command line, a drop) as the Load
    // buttons would, in the format the file shows: asks first about unsaved
    // changes. True when the file was loaded.
    bool OpenScenarioFile(const QString& path);

    // True when the open scenario differs from what was created, loaded or
    // last saved.
    bool HasUnsavedChanges() const;
    // Asks whether to save unsaved changes before they would be lost; true
    // when the action may go on (saved, discarded, or nothing to ask).
    bool MaybeSaveChanges();

    // Saves the map as a PNG picture, as the command-line tool renders it.
    void ExportPicture();
    // Removes the first object on the cell under the pointer, as a right click does.
    void DeleteUnderPointer();

    // What the last load left out, as findings with their line or byte
    // offset; empty after New. EditorFindings adds the scenario's own.
    const Findings& LeftOut() const { return document_.LeftOut(); }

    // The "Problems" window, which F8 opens.
    ProblemsWindow* Problems() const { return problems_.get(); }

    // Controls, named as the editor's documentation names them.
    MapWidget* Map;           // the 449 x 449 map image
    QLabel* Label1;           // "Units"
    QListWidget* UBox;        // under "Units"
    QLabel* Label2;           // "Owner"
    QListWidget* OBox;        // under "Owner"
    QLabel* Label3;           // "Buildings"
    QCheckBox* CheckBox1;     // "Can place anywhere"
    QListWidget* BBox;        // under "Buildings"
    QPushButton* BBloom;      // "Pl. Bloom"
    QPushButton* BField;      // "Pl. Spice"
    QPushButton* Button1;     // "Undo"
    QPushButton* Button11;    // "Help"
    QGroupBox* GroupBox1;     // "Layers"
    QCheckBox* LTerrain;      // "Terrain"
    QCheckBox* LPlacedSpice;  // "Placed spice fields"
    QCheckBox* LBloom;        // "Blooms"
    QLabel* Label4;           // "Owner" (layers)
    QCheckBox* LUnit;         // "Units" (layers)
    QComboBox* OwnerLayer;    // under "Owner" (layers)
    QCheckBox* LBuilding;     // "Buildings" (layers)
    QPushButton* CHOAMBU;     // "Starport"
    QPushButton* Button2;     // "Houses"
    QPushButton* Button3;     // "Scenario"
    QPushButton* Button4;     // "Reinforcements"
    QPushButton* Button5;     // "MapPos"
    QPushButton* Button6;     // "Cursor"
    QPushButton* Button7;     // "Teams"
    QPushButton* Button8;     // "Power Supply Stats"
    QPushButton* NewS;        // "New"
    QPushButton* LoadPC;      // "Load" (PC format)
    QPushButton* SavePC;      // "Save" (PC format)
    QLabel* Label5;           // "PC format"
    QPushButton* LoadAMIGA;   // "Load" (Amiga format)
    QPushButton* SaveAMIGA;   // "Save" (Amiga format)
    QLabel* Label6;           // "AMIGA f."
    QLineEdit* SeedBox;       // the seed of a new map
    QPushButton* OKNewMap;    // "OK" (new map)
    QPushButton* CANewMap;    // "Cancel" (new map)
    QTimer* PT;
    QTimer* Redrawer;
    QTimer* HintTimer;
    QLabel* HintWindow;  // the cell hint
    // Keeps the title's modified marker in step with the scenario.
    QTimer* TitleTimer;

public slots:
    void NewSClick();
    void OKNewMapClick();
    void CANewMapClick();
    void SeedBoxChange();
    void FormClick();
    void Button11Click();
    void CheckBox1Click();
    void ShowProblems();

    // Layers.
    void LTerrainClick();
    void LPlacedSpiceClick();
    void LBloomClick();
    void LUnitClick();
    void LBuildingClick();
    void OwnerLayerChange();

    // Palette and map.
    void UBoxClick();
    void BBoxClick();
    void BBloomClick();
    void BFieldClick();
    void Button5Click();
    void Button6Click();
    void MapMouseDown(Qt::MouseButton button);
    void MapMouseUp(Qt::MouseButton button);
    // The release on the map while no tool is armed: lists the cell's objects
    // (left button) or removes the first of them (right button).
    void ChooserRelease(Qt::MouseButton button);
    void Button1Click();
    void Button8Click();

    // Files.
    void SavePCClick();
    void LoadPCClick();
    void SaveAMIGAClick();
    void LoadAMIGAClick();

    // Timers.
    void PTTimer();
    void RedrawerTimer();
    void HintTimerTimer();
    void TitleTimerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    // The control half of ResetScenario; the model half lives with the model.
    void ResetScenarioControls();
    void ResetScenario();
    void ResetDialogs();
    // Sets the tool and its outline size and starts the preview timer.
    void ArmTool(int tool, int width, int height);
    // The release on the map while a tool is armed.
    void ArmedRelease(Qt::MouseButton button);
    QList<QWidget*> EditControls() const;
    // The hint's box for a text: the text's one-line width divided by its
    // number of lines, plus 10 pixels, by one font line per text line.
    QSize HintSize(const QString& text) const;
    // Moves a window's top-left corner so that the window stays on its screen.
    QPoint OnScreen(const QPoint& topLeft, const QSize& size) const;
    // The Load buttons: the question about unsaved changes, the open dialog
    // OD with the title, the load; afterwards the controls follow ScenarioOpen.
    void LoadWithDialog(ScenarioFormat format);
    // Before a save over the loaded file would drop what its load left out:
    // asks whether to save elsewhere, save anyway or not at all. Nothing
    // when the write may go on; otherwise whether the scenario was saved
    // (through Save As…).
    std::optional<bool> AskBeforeDropping(const QString& name, ScenarioFormat format);
    // Before a write in a format that may lose something: names what and
    // asks whether to go on. True when nothing is lost or the user said OK.
    bool LossAccepted(ScenarioFormat format, const std::string& number);
    // Writes the scenario in the format to the file and makes it the scenario's file.
    bool WriteScenario(const QString& name, ScenarioFormat format);
    void UpdateTitle();

    ScenarioModel& model_;
    Prompter& prompter_;
    GeneratorSettings generator_;
    DialogSet dialogs_;
    ScenarioDocument& document_;

    // Shows why the scenario cannot be saved in the format, if it cannot.
    bool RefuseSave(ScenarioFormat format);

    // The timers that follow the pointer skip their work while it rests:
    // every move over the map counts here, and each timer remembers what it
    // last worked from.
    std::uint64_t pointerMoves_ = 1;
    std::uint64_t previewMoves_ = 0;
    QPoint previewPointer_;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> hintFrom_;  // moves, map lists' version
    bool hintShown_ = false;
    static constexpr int RestingPreviewTicks = 20;
    int restingPreviewTicks_ = 0;
    bool previewResting_ = false;
    std::unique_ptr<ProblemsWindow> problems_;
};

// The window's role, for readers new to its historic name TCP.
using MainWindow = TCP;

}  // namespace zarnith

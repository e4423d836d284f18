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
#include <memory>

#include "app/DocumentFlows.h"
#include "app/MapTools.h"
#include "document/ScenarioDocument.h"
#include "editing/Finding.h"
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

    // Loading, saving, their questions and the picture export.
    DocumentFlows& Files() { return files_; }
    // The armed tool, the hint and the chooser on the map.
    MapTools& Tools() { return *tools_; }
    // The chooser a left click on an occupied cell opens.
    TfSELECT* Chooser() const { return dialogs_.fSELECT; }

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
    QTimer* Redrawer;
    // Keeps the title's modified marker in step with the scenario.
    QTimer* TitleTimer;

public slots:
    void NewSClick();
    void OKNewMapClick();
    void CANewMapClick();
    void SeedBoxChange();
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
    void Button1Click();
    void Button8Click();

    // Files.
    void SavePCClick();
    void LoadPCClick();
    void SaveAMIGAClick();
    void LoadAMIGAClick();

    // Timers.
    void RedrawerTimer();
    void TitleTimerTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The form: the controls and the handlers their events reach.
    void MakeControls();
    void ConnectControls();
    void FormCreate();
    // The control half of ResetScenario; the model half lives with the model.
    void ResetScenarioControls();
    void ResetScenario();
    void ResetDialogs();
    QList<QWidget*> EditControls() const;
    void UpdateTitle();

    ScenarioModel& model_;
    Prompter& prompter_;
    GeneratorSettings generator_;
    DialogSet dialogs_;
    ScenarioDocument& document_;
    DocumentFlows files_;
    MapTools* tools_ = nullptr;

    std::unique_ptr<ProblemsWindow> problems_;
};

// The window's role, for readers new to its historic name TCP.
using MainWindow = TCP;

}  // namespace zarnith

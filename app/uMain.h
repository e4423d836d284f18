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
#include <functional>
#include <string>

#include "LoadReport.h"
#include "MapRenderer.h"
#include "MapWidget.h"
#include "Prompter.h"
#include "SaveChecks.h"
#include "ScenarioModel.h"
#include "Terrain.h"

namespace zarnith {

class TfCHOAM;
class TfINIT;
class TbsINIT;
class TrfINIT;
class TfTEAMZ;
class Tfbuildset;
class TfSELECT;
class TfUNITZ;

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
    TCP(ScenarioModel& model, Prompter& prompter,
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

    // The save flow both formats share, after their own checks: the save
    // dialog SD, the ".ini" rule, the overwrite question and an atomic write
    // that leaves the old file whole when it fails. `bytes` runs only once a
    // name is chosen. Returns true when the file was written.
    bool SaveScenarioFile(const std::function<std::string()>& bytes);

    // The load flow both formats share: the open dialog OD with the title; the
    // file read into a copy of the model (a reader starts from the current
    // values and changes what the file sets); the terrain made from the copy's
    // seed; and only when all of that worked the copy put in place. A refused
    // file changes nothing and says nothing; a failed one shows its error and
    // changes nothing. Afterwards the controls follow ScenarioOpen. Returns
    // true when the loaded scenario was put in place.
    using ScenarioReader =
        std::function<LoadReport(const std::string& bytes, ScenarioModel& staged)>;
    bool LoadScenarioFile(const QString& title, const ScenarioReader& read, bool reportLines);

    // The "Scenario #" text of the Houses dialog.
    QString ScenarioNumber() const;
    void SetScenarioNumber(const QString& text);

    // Controls, named as the editor's documentation names them.
    MapWidget* Map;
    QLabel* Label1;
    QListWidget* UBox;
    QLabel* Label2;
    QListWidget* OBox;
    QLabel* Label3;
    QCheckBox* CheckBox1;
    QListWidget* BBox;
    QPushButton* BBloom;
    QPushButton* BField;
    QPushButton* Button1;
    QPushButton* Button11;
    QGroupBox* GroupBox1;
    QCheckBox* LTerrain;
    QCheckBox* LPlacedSpice;
    QCheckBox* LBloom;
    QLabel* Label4;
    QCheckBox* LUnit;
    QComboBox* OwnerLayer;
    QCheckBox* LBuilding;
    QPushButton* CHOAMBU;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* NewS;
    QPushButton* LoadPC;
    QPushButton* SavePC;
    QLabel* Label5;
    QPushButton* LoadAMIGA;
    QPushButton* SaveAMIGA;
    QLabel* Label6;
    QLineEdit* SeedBox;
    QPushButton* OKNewMap;
    QPushButton* CANewMap;
    QTimer* PT;
    QTimer* Redrawer;
    QTimer* HintTimer;
    QLabel* HintWindow;

public slots:
    void NewSClick();
    void OKNewMapClick();
    void CANewMapClick();
    void SeedBoxChange();
    void FormClick();
    void Button11Click();
    void CheckBox1Click();
    void CHOAMBUClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button7Click();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    // The control half of ResetScenario; the model half lives with the model.
    void ResetScenarioControls();
    void ResetScenario();
    void ResetDialogs();
    void OpenSettingsDialog(QWidget* dialog, QTimer* refresh);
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

    ScenarioModel& model_;
    Prompter& prompter_;
    GeneratorSettings generator_;
    DialogSet dialogs_;
    // The file name the save dialog offers next, shared by both formats.
    QString lastSaveName_;

    // Shows why the scenario cannot be saved in the format, if it cannot.
    bool RefuseSave(ScenarioFormat format);
};

}  // namespace zarnith

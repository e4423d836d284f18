#include "app/uMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <cmath>

#include "app/ProblemsWindow.h"
#include "app/Shortcuts.h"
#include "dialogs/uBASIC.h"
#include "dialogs/uCHOAM.h"
#include "dialogs/uINIT.h"
#include "dialogs/uRF.h"
#include "dialogs/uTEAMZ.h"
#include "editing/Objects.h"
#include "editing/Placement.h"
#include "editing/PowerStats.h"
#include "editing/ScenarioCheck.h"
#include "editing/Undo.h"
#include "fileio/FileAccess.h"
#include "formats/ConversionLoss.h"
#include "mapview/ScenarioPicture.h"
#include "model/misc.h"
#include "objectwindows/uBUILDSET.h"
#include "objectwindows/uSEL.h"
#include "objectwindows/uUNITZ.h"
#include "widgets/CellHint.h"
#include "widgets/CloseRequests.h"
#include "widgets/Controls.h"
#include "widgets/FormWindow.h"
#include "widgets/PointerPassThrough.h"
#include "widgets/WindowPlacement.h"

namespace zarnith {

namespace {

const QString WindowCaption =
    QStringLiteral("Korvane - Ostrevar - https://zarnith-editor.example.org");

// The single local file of a drag, if that is what it carries.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TCP::TCP(ScenarioModel& model, ScenarioDocument& document, Prompter& prompter,
         GeneratorSettings generator)
    : QWidget(nullptr),
      model_(model),
      prompter_(prompter),
      generator_(std::move(generator)),
      document_(document),
      files_(document, prompter,
             FlowHost{this, [this] { tools_->HideHint(); },
                      [this] {
                          if (Map->isEnabled())
                              tools_->StartHint();
                      },
                      [this] { RedrawMap(); },
                      [this] {
                          if (model_.ScenarioOpen)
                              EnableEditControls();
                          else
                              DisableEditControls();
                      }}) {
    setObjectName(QStringLiteral("CP"));
    setAcceptDrops(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(631, 453);

    Map = new MapWidget(this);
    Map->setObjectName(QStringLiteral("Map"));
    Map->move(0, 0);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Units"), 456, 8);
    UBox = MakeListBox(this, "UBox", 456, 24, 97, 84, Names(UnitNames));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Owner"), 560, 8);
    OBox = MakeListBox(this, "OBox", 560, 24, 65, 84, Names(HouseNames));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Buildings"), 456, 112);
    CheckBox1 =
        MakeCheckBox(this, "CheckBox1", QStringLiteral("Can place anywhere"), 504, 110, 121, 17);
    BBox = MakeListBox(this, "BBox", 456, 128, 97, 84, Names(StructureNames));
    BBloom = MakeButton(this, "BBloom", QStringLiteral("Pl. Bloom"), 560, 128, 65, 17);
    BField = MakeButton(this, "BField", QStringLiteral("Pl. Spice"), 560, 144, 65, 17);
    Button1 = MakeButton(this, "Button1", QStringLiteral("Undo"), 560, 160, 65, 17);
    Button11 = MakeButton(this, "Button11", QStringLiteral("Help"), 560, 192, 67, 17);

    GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Layers"), 456, 216, 169, 113);
    LTerrain = MakeCheckBox(GroupBox1, "LTerrain", QStringLiteral("Terrain"), 8, 16);
    LPlacedSpice =
        MakeCheckBox(GroupBox1, "LPlacedSpice", QStringLiteral("Placed spice fields"), 8, 32);
    LBloom = MakeCheckBox(GroupBox1, "LBloom", QStringLiteral("Blooms"), 8, 48);
    Label4 = MakeLabel(GroupBox1, "Label4", QStringLiteral("Owner"), 73, 64);
    LUnit = MakeCheckBox(GroupBox1, "LUnit", QStringLiteral("Units"), 8, 72, 64);
    OwnerLayer = MakeComboBox(GroupBox1, "OwnerLayer", 72, 80, 89, Names(HouseNames));
    LBuilding = MakeCheckBox(GroupBox1, "LBuilding", QStringLiteral("Buildings"), 8, 88, 64);
    for (QCheckBox* box : {LTerrain, LPlacedSpice, LBloom, LUnit, LBuilding})
        box->setChecked(true);
    OwnerLayer->setCurrentIndex(0);

    CHOAMBU = MakeButton(this, "CHOAMBU", QStringLiteral("Starport"), 456, 336, 57, 17);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Houses"), 512, 336, 57, 17);
    Button3 = MakeButton(this, "Button3", QStringLiteral("Scenario"), 568, 336, 57, 17);
    Button4 = MakeButton(this, "Button4", QStringLiteral("Reinforcements"), 456, 352, 81, 17);
    Button5 = MakeButton(this, "Button5", QStringLiteral("MapPos"), 536, 352, 49, 17);
    Button6 = MakeButton(this, "Button6", QStringLiteral("Cursor"), 584, 352, 41, 17);
    Button7 = MakeButton(this, "Button7", QStringLiteral("Teams"), 456, 368, 57, 17);
    Button8 = MakeButton(this, "Button8", QStringLiteral("Power Supply Stats"), 512, 368, 113, 17);
    NewS = MakeButton(this, "NewS", QStringLiteral("New"), 456, 392, 33, 33);
    LoadPC = MakeButton(this, "LoadPC", QStringLiteral("Load"), 488, 392, 41, 17);
    SavePC = MakeButton(this, "SavePC", QStringLiteral("Save"), 528, 392, 41, 17);
    Label5 = MakeLabel(this, "Label5", QStringLiteral("PC format"), 576, 392);
    LoadAMIGA = MakeButton(this, "LoadAMIGA", QStringLiteral("Load"), 488, 408, 41, 17);
    SaveAMIGA = MakeButton(this, "SaveAMIGA", QStringLiteral("Save"), 528, 408, 41, 17);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("AMIGA f."), 576, 408);
    SeedBox = MakeEditBox(this, "SeedBox", 456, 432, 97, 21, 32767);  // no limit of its own
    OKNewMap = MakeButton(this, "OKNewMap", QStringLiteral("OK"), 556, 432, 21, 21);
    CANewMap = MakeButton(this, "CANewMap", QStringLiteral("Cancel"), 578, 432, 47, 21);

    tools_ = new MapTools(*this, model_, prompter_);
    Redrawer = MakeTimer(this, "Redrawer", 1);
    TitleTimer = MakeTimer(this, "TitleTimer", 250);

    connect(NewS, &QPushButton::clicked, this, &TCP::NewSClick);
    connect(OKNewMap, &QPushButton::clicked, this, &TCP::OKNewMapClick);
    connect(CANewMap, &QPushButton::clicked, this, &TCP::CANewMapClick);
    connect(SeedBox, &QLineEdit::textChanged, this, &TCP::SeedBoxChange);
    // Return and Escape in the seed box answer it as OK and Cancel do.
    connect(SeedBox, &QLineEdit::returnPressed, this, &TCP::OKNewMapClick);
    SeedBox->installEventFilter(this);
    connect(Button11, &QPushButton::clicked, this, &TCP::Button11Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TCP::CheckBox1Click);

    connect(LTerrain, &QCheckBox::toggled, this, &TCP::LTerrainClick);
    connect(LPlacedSpice, &QCheckBox::toggled, this, &TCP::LPlacedSpiceClick);
    connect(LBloom, &QCheckBox::toggled, this, &TCP::LBloomClick);
    connect(LUnit, &QCheckBox::toggled, this, &TCP::LUnitClick);
    connect(LBuilding, &QCheckBox::toggled, this, &TCP::LBuildingClick);
    connect(OwnerLayer, &QComboBox::activated, this, &TCP::OwnerLayerChange);

    OnRowChosen(UBox, this, [this] { UBoxClick(); });
    OnRowChosen(BBox, this, [this] { BBoxClick(); });
    connect(BBloom, &QPushButton::clicked, this, &TCP::BBloomClick);
    connect(BField, &QPushButton::clicked, this, &TCP::BFieldClick);
    connect(Button5, &QPushButton::clicked, this, &TCP::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TCP::Button6Click);
    connect(Map, &MapWidget::MouseDown, tools_, &MapTools::MapMouseDown);
    connect(Map, &MapWidget::MouseUp, tools_, &MapTools::MapMouseUp);
    connect(Button1, &QPushButton::clicked, this, &TCP::Button1Click);
    connect(Button8, &QPushButton::clicked, this, &TCP::Button8Click);

    connect(SavePC, &QPushButton::clicked, this, &TCP::SavePCClick);
    connect(LoadPC, &QPushButton::clicked, this, &TCP::LoadPCClick);
    connect(SaveAMIGA, &QPushButton::clicked, this, &TCP::SaveAMIGAClick);
    connect(LoadAMIGA, &QPushButton::clicked, this, &TCP::LoadAMIGAClick);

    connect(Redrawer, &QTimer::timeout, this, &TCP::RedrawerTimer);
    connect(TitleTimer, &QTimer::timeout, this, &TCP::TitleTimerTimer);

    // The start state: only New, the two Load buttons, Help and "Can place anywhere".
    for (QWidget* control : EditControls())
        control->setEnabled(false);
    for (QWidget* control : {static_cast<QWidget*>(SeedBox), static_cast<QWidget*>(OKNewMap),
                             static_cast<QWidget*>(CANewMap)})
        control->setEnabled(false);

    EndProgramOnMainWindowClose(this);
    FormCreate();
    InstallShortcuts(*this);
    connect(&document_, &ScenarioDocument::Changed, this, &TCP::UpdateTitle);
    document_.Untitled();
    // Edits reach the model from many windows without telling anyone, so the
    // document looks for changes now and then instead of listening.
    TitleTimer->start();
    // A box, a file dialog or another program taking the keyboard must not
    // find the hint floating over it; the next tick in an active window
    // brings it back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused != windowHandle())
            tools_->HintWindow->hide();
    });

    problems_ = std::make_unique<ProblemsWindow>(ProblemSources{
        [this] { return document_.Problems(); }, [this] { return document_.ProblemsSnapshot(); },
        [this] { return document_.ProblemsStamp(); },
        [this](int cell) {
            Map->MarkCell(cell);
            // The designer is looking for the mark; the window that asked for it must not hide it.
            const QRect mark = Map->MarkRect();
            KeepClearOf(problems_.get(), QRect(Map->mapToGlobal(mark.topLeft()), mark.size()),
                        this);
        }});
}

TCP::~TCP() = default;

void TCP::AttachDialogs(const DialogSet& dialogs) {
    dialogs_ = dialogs;
    const std::pair<QPushButton*, SettingsDialog*> settingsButtons[] = {{CHOAMBU, dialogs.fCHOAM},
                                                                        {Button2, dialogs.fINIT},
                                                                        {Button3, dialogs.bsINIT},
                                                                        {Button4, dialogs.rfINIT},
                                                                        {Button7, dialogs.fTEAMZ}};
    for (const auto& [button, dialog] : settingsButtons)
        connect(button, &QPushButton::clicked, this,
                [this, dialog = dialog] { OpenSettingsDialog(dialog); });
}

void TCP::FormCreate() {
    model_.CanPlaceAnywhere = 0;
    model_.ScenarioOpen = 0;
    model_.Terrain.Clear();
    FillDefaultTerrain(model_.Terrain);
    ResetScenario();
    RedrawMap();
}

QList<QWidget*> TCP::EditControls() const {
    return {UBox,    OBox,    BBox,      BBloom,     BField,  Button1,   LTerrain, LPlacedSpice,
            LBloom,  LUnit,   LBuilding, OwnerLayer, CHOAMBU, Button2,   Button3,  Button4,
            Button5, Button6, Button7,   Button8,    SavePC,  SaveAMIGA, Map};
}

void TCP::DisableEditControls() {
    for (QWidget* control : EditControls())
        control->setEnabled(false);
    tools_->HideHint();
}

void TCP::EnableEditControls() {
    for (QWidget* control : EditControls())
        control->setEnabled(true);
    tools_->StartHint();
}

void TCP::EnableNewMapControls() {
    SeedBox->setEnabled(true);
    OKNewMap->setEnabled(true);
    CANewMap->setEnabled(true);
}

void TCP::DisableNewMapControls() {
    SeedBox->setEnabled(false);
    OKNewMap->setEnabled(false);
    CANewMap->setEnabled(false);
}

void TCP::EnableFileControls() {
    NewS->setEnabled(true);
    LoadPC->setEnabled(true);
    LoadAMIGA->setEnabled(true);
}

void TCP::DisableFileControls() {
    NewS->setEnabled(false);
    LoadPC->setEnabled(false);
    LoadAMIGA->setEnabled(false);
}

void TCP::ResetScenarioControls() {
    SelectListRow(OBox, 0);
    SelectListRow(BBox, 0);
    SelectListRow(UBox, 0);
}

void TCP::ResetScenario() {
    // The model's reset runs first in full; the steps that select list items
    // and check the layer boxes come after it here, which leaves the same state.
    model_.ResetScenario();
    ResetScenarioControls();
    SelectComboItem(OwnerLayer, 0);
    for (QCheckBox* box : {LUnit, LBuilding, LBloom, LTerrain, LPlacedSpice})
        box->setChecked(true);
}

void TCP::ResetDialogs() {
    for (SettingsDialog* dialog : std::initializer_list<SettingsDialog*>{
             dialogs_.bsINIT, dialogs_.fCHOAM, dialogs_.fINIT, dialogs_.fTEAMZ, dialogs_.rfINIT})
        if (dialog)
            dialog->ResetDialog();
}

MapLayers TCP::Layers() const {
    return {LTerrain->isChecked(), LPlacedSpice->isChecked(), LBloom->isChecked()};
}

void TCP::RedrawMap() {
    MapRenderer(Map->Image()).RedrawMap(model_, Layers());
    Map->update();
}

void TCP::RequestRedraw() {
    Redrawer->start();
}

void TCP::HandBack() {
    setEnabled(true);
    raise();
    activateWindow();
    tools_->StartHint();
}

void TCP::NewSClick() {
    if (!files_.MaybeSaveChanges())
        return;
    DisableEditControls();
    DisableFileControls();
    EnableNewMapControls();
    // So that the seed can be typed at once.
    SeedBox->setFocus(Qt::OtherFocusReason);
}

void TCP::OKNewMapClick() {
    const auto number = TextToInt(SeedBox->text().toStdString());
    if (!number) {
        prompter_.Message(this, QStringLiteral("Invalid seed number."), ApplicationTitle);
        return;
    }
    model_.Seed = static_cast<std::int16_t>(static_cast<std::uint16_t>(*number & 0xFFFF));
    const Result<> terrain = GenerateTerrain(model_.Seed, model_.Terrain, generator_);
    if (!terrain) {
        prompter_.Message(this, QString::fromStdString(terrain.Error()), ApplicationTitle);
        return;
    }
    SeedBox->clear();
    ResetScenario();
    ResetDialogs();
    model_.ScenarioOpen = 1;
    EnableEditControls();
    DisableNewMapControls();
    EnableFileControls();
    RedrawMap();
    document_.Untitled();
}

void TCP::CANewMapClick() {
    if (model_.ScenarioOpen)
        EnableEditControls();
    DisableNewMapControls();
    EnableFileControls();
}

void TCP::SeedBoxChange() {}

bool TCP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SeedBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CANewMap->isEnabled()) {
        CANewMapClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCP::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    tools_->FormClick();
}

void TCP::Button11Click() {
    const QString manual =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manual.htm"));
    if (!prompter_.OpenDocument(manual))
        prompter_.Message(this, QStringLiteral("See the manual for help!"), ApplicationTitle);
}

void TCP::CheckBox1Click() {
    model_.CanPlaceAnywhere = CheckBox1->isChecked() ? 1 : 0;
}

void TCP::OpenSettingsDialog(SettingsDialog* dialog) {
    if (!dialog)
        return;
    tools_->HideHint();
    setEnabled(false);
    dialog->ShowFromMainWindow();
}

void TCP::LTerrainClick() {
    RedrawMap();
}

void TCP::LPlacedSpiceClick() {
    RedrawMap();
}

void TCP::LBloomClick() {
    RedrawMap();
}

void TCP::LUnitClick() {
    const int house = OwnerLayer->currentIndex();
    if (house >= 0 && house < HouseCount)
        model_.UnitLayer[house] = LUnit->isChecked() ? 1 : 0;
    RedrawMap();
}

void TCP::LBuildingClick() {
    const int house = OwnerLayer->currentIndex();
    if (house >= 0 && house < HouseCount)
        model_.BuildingLayer[house] = LBuilding->isChecked() ? 1 : 0;
    RedrawMap();
}

void TCP::OwnerLayerChange() {
    const int house = OwnerLayer->currentIndex();
    if (house < 0 || house >= HouseCount)
        return;
    LUnit->setChecked(model_.UnitLayer[house] != 0);
    LBuilding->setChecked(model_.BuildingLayer[house] != 0);
}

void TCP::UBoxClick() {
    tools_->ArmTool(ToolUnit, 1, 1);
}

void TCP::BBoxClick() {
    const Footprint size = StructureFootprint(BBox->currentRow());
    tools_->ArmTool(ToolStructure, size.Width, size.Height);
}

void TCP::BBloomClick() {
    tools_->ArmTool(ToolBloom, 1, 1);
}

void TCP::BFieldClick() {
    tools_->ArmTool(ToolSpiceField, SpiceFieldFootprint.Width, SpiceFieldFootprint.Height);
}

void TCP::Button5Click() {
    tools_->ArmTool(ToolTacticalPos, 1, 1);
}

void TCP::Button6Click() {
    tools_->ArmTool(ToolCursorPos, 1, 1);
}

void TCP::Button1Click() {
    if (Undo(model_) == UndoResult::ListFull)
        prompter_.Message(this, QStringLiteral("Cannot undo: the list is full."),
                          QStringLiteral("Error."));
    RedrawMap();
}
void TCP::Button8Click() {
    tools_->HideHint();
    const std::string text = PowerStatsText(ComputePowerTotals(model_));
    prompter_.Message(this, QString::fromStdString(text), QStringLiteral("Power stats"));
    tools_->StartHint();
}

void TCP::ShowProblems() {
    // Beside the map, so that the cells it names stay in sight; once placed,
    // it keeps the place the designer gives it.
    if (!problems_->testAttribute(Qt::WA_Moved))
        PlaceBeside(problems_.get(), this);
    problems_->ShowInFront();
}

void TCP::SavePCClick() {
    files_.SavePc();
}

void TCP::LoadPCClick() {
    files_.LoadWithDialog(ScenarioFormat::Pc);
}

void TCP::SaveAMIGAClick() {
    files_.SaveAmiga();
}

void TCP::LoadAMIGAClick() {
    files_.LoadWithDialog(ScenarioFormat::Amiga);
}

void TCP::UpdateTitle() {
    setWindowTitle(document_.File().Title(WindowCaption));
    setWindowModified(document_.Modified());
}

void TCP::TitleTimerTimer() {
    document_.LookForChanges();
}

void TCP::closeEvent(QCloseEvent* event) {
    if (!files_.MaybeSaveChanges()) {
        event->ignore();
        return;
    }
    // The program ends with its main window, whatever dialog, chooser or
    // message is still open; none of them may outlive it.
    event->accept();
    QApplication::quit();
}

void TCP::dragEnterEvent(QDragEnterEvent* event) {
    // Files are taken whenever the Load buttons are available.
    if (LoadPC->isEnabled() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TCP::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (!LoadPC->isEnabled() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag ends first; the question and the load may open their own windows.
    QTimer::singleShot(0, this, [this, path] { files_.OpenScenarioFile(path); });
}

void TCP::RedrawerTimer() {
    Redrawer->stop();
    RedrawMap();
}

}  // namespace zarnith

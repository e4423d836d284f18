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
             FlowHost{this, [this] { HideHint(); },
                      [this] {
                          if (Map->isEnabled())
                              HintTimer->start();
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

    PT = MakeTimer(this, "PT", 10);
    Redrawer = MakeTimer(this, "Redrawer", 1);
    HintTimer = MakeTimer(this, "HintTimer", 50);
    TitleTimer = MakeTimer(this, "TitleTimer", 250);

    connect(NewS, &QPushButton::clicked, this, &TCP::NewSClick);
    connect(OKNewMap, &QPushButton::clicked, this, &TCP::OKNewMapClick);
    connect(CANewMap, &QPushButton::clicked, this, &TCP::CANewMapClick);
    connect(SeedBox, &QLineEdit::textChanged, this, &TCP::SeedBoxChange);
    // Return and Escape in the seed box answer it as OK and Cancel do.
    connect(SeedBox, &QLineEdit::returnPressed, this, &TCP::OKNewMapClick);
    SeedBox->installEventFilter(this);
    // Every pointer move anywhere in the program: the preview and the hint
    // follow the pointer over the map and off it.
    qApp->installEventFilter(this);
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
    connect(Map, &MapWidget::MouseDown, this, &TCP::MapMouseDown);
    connect(Map, &MapWidget::MouseUp, this, &TCP::MapMouseUp);
    connect(Button1, &QPushButton::clicked, this, &TCP::Button1Click);
    connect(Button8, &QPushButton::clicked, this, &TCP::Button8Click);

    connect(SavePC, &QPushButton::clicked, this, &TCP::SavePCClick);
    connect(LoadPC, &QPushButton::clicked, this, &TCP::LoadPCClick);
    connect(SaveAMIGA, &QPushButton::clicked, this, &TCP::SaveAMIGAClick);
    connect(LoadAMIGA, &QPushButton::clicked, this, &TCP::LoadAMIGAClick);

    connect(PT, &QTimer::timeout, this, &TCP::PTTimer);
    connect(Redrawer, &QTimer::timeout, this, &TCP::RedrawerTimer);
    connect(HintTimer, &QTimer::timeout, this, &TCP::HintTimerTimer);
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
            HintWindow->hide();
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
    HintWindow = new CellHint(this);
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
    HideHint();
}

void TCP::EnableEditControls() {
    for (QWidget* control : EditControls())
        control->setEnabled(true);
    HintTimer->start();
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

void TCP::HideHint() {
    HintTimer->stop();
    HintWindow->hide();
    hintFrom_.reset();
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
    HintTimer->start();
}

bool TCP::Armed() const {
    return PT->isActive() || previewResting_;
}

QPoint TCP::MapMousePosition() const {
    return Map->mapFromGlobal(QCursor::pos());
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
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave)
        ++pointerMoves_;
    if (previewResting_ &&
        (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::Leave ||
         type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)) {
        previewResting_ = false;
        restingPreviewTicks_ = 0;
        // Only a tool still armed in a usable window takes the preview up again.
        if (isEnabled() && !PT->isActive())
            PT->start();
    }
    if (watched == SeedBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CANewMap->isEnabled()) {
        CANewMapClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCP::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    FormClick();
}

void TCP::FormClick() {
    if (!Armed())
        return;
    PT->stop();
    previewResting_ = false;
    HintTimer->start();
    RedrawMap();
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
    HideHint();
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

void TCP::ArmTool(int tool, int width, int height) {
    // A tool chosen while another is armed must not leave the old outline
    // behind. The new one goes where the old one was at once: chosen with a
    // key while the pointer rests on the map, no tick would draw it.
    if (Armed()) {
        MapRenderer renderer(Map->Image());
        renderer.RedrawCells(model_, Layers(), model_.PreviewX, model_.PreviewY,
                             model_.PreviewWidth, model_.PreviewHeight);
        renderer.FillCells(model_.PreviewX, model_.PreviewY, width, height,
                           tool >= 1 ? MapColours::PreviewPlacing : MapColours::PreviewPosition);
        Map->update();
    }
    model_.EditTool = tool;
    model_.PreviewWidth = width;
    model_.PreviewHeight = height;
    previewResting_ = false;
    if (!PT->isActive())
        PT->start();
}

void TCP::UBoxClick() {
    ArmTool(ToolUnit, 1, 1);
}

void TCP::BBoxClick() {
    const Footprint size = StructureFootprint(BBox->currentRow());
    ArmTool(ToolStructure, size.Width, size.Height);
}

void TCP::BBloomClick() {
    ArmTool(ToolBloom, 1, 1);
}

void TCP::BFieldClick() {
    ArmTool(ToolSpiceField, SpiceFieldFootprint.Width, SpiceFieldFootprint.Height);
}

void TCP::Button5Click() {
    ArmTool(ToolTacticalPos, 1, 1);
}

void TCP::Button6Click() {
    ArmTool(ToolCursorPos, 1, 1);
}

void TCP::MapMouseDown(Qt::MouseButton) {
    model_.MouseDownOnMap = 1;
}

void TCP::MapMouseUp(Qt::MouseButton button) {
    if (!model_.MouseDownOnMap)
        return;
    model_.MouseDownOnMap = 0;
    if (Armed())
        ArmedRelease(button);
    else
        ChooserRelease(button);
}

void TCP::ArmedRelease(Qt::MouseButton button) {
    PT->stop();
    previewResting_ = false;
    HintTimer->start();
    if (button == Qt::LeftButton) {
        // The preview timer may not have ticked since the last move; take the
        // position afresh so that the tool lands on the cell under the mouse.
        const QPoint mouse = MapMousePosition();
        model_.PreviewX = mouse.x();
        model_.PreviewY = mouse.y();
        const PaletteChoice choice{UBox->currentRow(), BBox->currentRow(), OBox->currentRow()};
        const PlacementResult result =
            ApplyTool(model_, choice, CellFromMapPixel(model_.PreviewX, model_.PreviewY));
        if (!result.Message.empty())
            prompter_.Message(this, ToQString(result.Message), ToQString(MessageCaption));
        PT->start();
    }
    RedrawMap();
}

void TCP::ChooserRelease(Qt::MouseButton button) {
    const QPoint at = MapMousePosition();
    model_.PreviewX = at.x();
    model_.PreviewY = at.y();
    // A release beside the image names no cell: nothing is listed or removed.
    const auto cell = CellFromMapPixel(at.x(), at.y());
    const std::vector<CellObject> objects =
        cell ? ObjectsOnCell(model_, *cell) : std::vector<CellObject>{};
    TfSELECT* chooser = dialogs_.fSELECT;
    if (chooser)
        chooser->SetRows(objects);
    if (objects.empty())
        return;
    if (button == Qt::LeftButton && chooser) {
        HideHint();
        chooser->move(OnScreen(this, QCursor::pos(), chooser->frameSize()));
        chooser->ShowInFront();
        setEnabled(false);
    } else if (button == Qt::RightButton) {
        DeleteObject(model_, objects.front().Tag);
        RedrawMap();
    }
}

void TCP::Button1Click() {
    if (Undo(model_) == UndoResult::ListFull)
        prompter_.Message(this, QStringLiteral("Cannot undo: the list is full."),
                          QStringLiteral("Error."));
    RedrawMap();
}
void TCP::Button8Click() {
    HideHint();
    const std::string text = PowerStatsText(ComputePowerTotals(model_));
    prompter_.Message(this, QString::fromStdString(text), QStringLiteral("Power stats"));
    HintTimer->start();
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

void TCP::DeleteUnderPointer() {
    if (!Map->isEnabled() || !Map->rect().contains(MapMousePosition()))
        return;
    MapMouseDown(Qt::RightButton);
    MapMouseUp(Qt::RightButton);
}

void TCP::PTTimer() {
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
    MapRenderer renderer(Map->Image());
    renderer.RedrawCells(model_, Layers(), model_.PreviewX, model_.PreviewY, model_.PreviewWidth,
                         model_.PreviewHeight);
    renderer.FillCells(
        mouse.x(), mouse.y(), model_.PreviewWidth, model_.PreviewHeight,
        model_.EditTool >= 1 ? MapColours::PreviewPlacing : MapColours::PreviewPosition);
    model_.PreviewX = mouse.x();
    model_.PreviewY = mouse.y();
    Map->update();
}

void TCP::RedrawerTimer() {
    Redrawer->stop();
    RedrawMap();
}

void TCP::HintTimerTimer() {
    // While another application is in front the hint keeps its last state.
    if (!isActiveWindow())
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

}  // namespace zarnith

/*
 * Relays between the window's controls and the model, the document, the file flows and the map
 * tools. The constructor makes the controls, puts them in their start state and fills the model
 * with a default map. After that, handlers change the model or arm a map tool, and those that
 * alter the picture redraw it from the model. New turns the edit and file controls off and the new
 * map controls on; OK and Cancel turn that around. The settings buttons open nothing until
 * AttachDialogs has run, as it connects them.
 */
#include "app/uMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

#include "app/ProblemsWindow.h"
#include "app/Shortcuts.h"
#include "dialogs/uBASIC.h"
#include "dialogs/uCHOAM.h"
#include "dialogs/uINIT.h"
#include "dialogs/uRF.h"
#include "dialogs/uTEAMZ.h"
#include "editing/Placement.h"
#include "editing/PowerStats.h"
#include "editing/Undo.h"
#include "model/misc.h"
#include "widgets/CellHint.h"
#include "widgets/CloseRequests.h"
#include "widgets/Controls.h"
#include "widgets/FormWindow.h"
#include "widgets/WindowPlacement.h"

namespace zarnith {

namespace {

const QString WindowCaption =
    QStringLiteral("Korvane - Ostrevar - https://zarnith-editor.example.org");

// The single local file of a drag, if that is what it carries.
QString DroppedFile(const QMimeData* data) {
    // Two files, no file or a web link all give an empty string, which both drag handlers take as
    // a refusal.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// The callbacks given to files_ capture only this. Map and tools_ are not set up while the member
// list runs, so files_ must not call back before the constructor's body has made them.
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
    // The control pointers have no initial value in the class, so nothing that touches a control
    // may come before this call.
    MakeControls();
    ConnectControls();

    // The start state: only New, the two Load buttons, Help and "Can place anywhere".
    for (QWidget* control : EditControls())
        control->setEnabled(false);
    DisableNewMapControls();

    EndProgramOnMainWindowClose(this);
    FormCreate();
    // Needs the finished buttons: it writes their tooltips and keeps pointers to them for the
    // keys.
    InstallShortcuts(*this);
    // Connected before Untitled, so that a change signalled by that call already reaches the
    // title.
    connect(&document_, &ScenarioDocument::Changed, this, &TCP::UpdateTitle);
    document_.Untitled();
    // Edits reach the model from many windows without telling anyone, so the
    // document looks for changes now and then instead of listening.
    TitleTimer->start();
    // A box, a file dialog or another program taking the keyboard must not
    // find the hint floating over it; the next tick in an active window
    // brings it back.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // Qt passes null when no window of the program has the focus. That differs from this
        // window's handle too, so switching to another program also hides the hint.
        if (focused != windowHandle())
            tools_->HintWindow->hide();
    });

    problems_ = std::make_unique<ProblemsWindow>(ProblemSources{
        [this] { return document_.Problems(); }, [this] { return document_.ProblemsSnapshot(); },
        [this] { return document_.ProblemsStamp(); },
        [this](int cell) {
            // The mark is set first because MarkRect is asked for its place right after.
            Map->MarkCell(cell);
            // The designer is looking for the mark; the window that asked for it must not hide it.
            const QRect mark = Map->MarkRect();
            // Only the corner is mapped to the screen; the size is the same in both coordinate
            // systems.
            KeepClearOf(problems_.get(), QRect(Map->mapToGlobal(mark.topLeft()), mark.size()),
                        this);
        }});
}

// Defined here and not in the header, where ProblemsWindow is only declared: unique_ptr needs the
// complete type to delete it.
TCP::~TCP() = default;

// Call it once. Each call adds another set of connections, so after a second one a click would run
// OpenSettingsDialog twice.
void TCP::AttachDialogs(const DialogSet& dialogs) {
    dialogs_ = dialogs;
    const std::pair<QPushButton*, SettingsDialog*> settingsButtons[] = {{CHOAMBU, dialogs.fCHOAM},
                                                                        {Button2, dialogs.fINIT},
                                                                        {Button3, dialogs.bsINIT},
                                                                        {Button4, dialogs.rfINIT},
                                                                        {Button7, dialogs.fTEAMZ}};
    // The pointer gets its own copy in the lambda, since a structured binding cannot be captured
    // directly before C++20.
    for (const auto& [button, dialog] : settingsButtons)
        connect(button, &QPushButton::clicked, this,
                [this, dialog = dialog] { OpenSettingsDialog(dialog); });
}

// Leaves a drawable map although no scenario is open: the default terrain has to be in place
// before RedrawMap paints it.
void TCP::FormCreate() {
    model_.CanPlaceAnywhere = 0;
    model_.ScenarioOpen = 0;
    model_.Terrain.Clear();
    FillDefaultTerrain(model_.Terrain);
    ResetScenario();
    RedrawMap();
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
    // LUnit and LBuilding stand for the owner picked here, so the owner goes back to the first row
    // before the boxes are checked.
    SelectComboItem(OwnerLayer, 0);
    for (QCheckBox* box : {LUnit, LBuilding, LBloom, LTerrain, LPlacedSpice})
        box->setChecked(true);
}

void TCP::ResetDialogs() {
    // The list's type is spelled out because the five pointers have different classes. A null one,
    // as before AttachDialogs, is passed over.
    for (SettingsDialog* dialog : std::initializer_list<SettingsDialog*>{
             dialogs_.bsINIT, dialogs_.fCHOAM, dialogs_.fINIT, dialogs_.fTEAMZ, dialogs_.rfINIT})
        if (dialog)
            dialog->ResetDialog();
}

// Units and buildings are not among these switches: theirs are kept per house in the model, which
// RedrawMap hands over as well.
MapLayers TCP::Layers() const {
    return {LTerrain->isChecked(), LPlacedSpice->isChecked(), LBloom->isChecked()};
}

void TCP::RedrawMap() {
    // Painting changes only the image in memory; the update after it asks Qt to show the result.
    MapRenderer(Map->Image()).RedrawMap(model_, Layers());
    Map->update();
}

void TCP::RequestRedraw() {
    // Starting a running QTimer restarts its wait, so a burst of requests ends in one redraw after
    // the last of them.
    Redrawer->start();
}

void TCP::HandBack() {
    // Enabled first, because a disabled window takes no keyboard input even when it is activated.
    setEnabled(true);
    raise();
    activateWindow();
    tools_->StartHint();
}

void TCP::NewSClick() {
    // Asked before anything changes, so a refusal leaves the window as it was. The model is not
    // touched here either, which lets Cancel return to the open scenario.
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
    // Keeps the low 16 bits and reads them as a signed number: 40000 becomes -25536, 70000 becomes
    // 4464 and 65535 becomes -1.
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
    // NewSClick leaves ScenarioOpen alone, so it still tells whether there is a scenario to go
    // back to. The file controls return in either case.
    if (model_.ScenarioOpen)
        EnableEditControls();
    DisableNewMapControls();
    EnableFileControls();
}

void TCP::SeedBoxChange() {}

bool TCP::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the seed box works as Cancel while that button is enabled. Returning true keeps
    // the key from the box itself.
    if (watched == SeedBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CANewMap->isEnabled()) {
        CANewMapClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCP::mouseReleaseEvent(QMouseEvent* event) {
    // Qt passes a release up to the window when the child under the pointer ignores it, so
    // FormClick can run for those as well as for the bare form.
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
    // Has to come before the window is disabled: with no dialog to close, nothing would lead to
    // HandBack and the window would stay locked.
    if (!dialog)
        return;
    tools_->HideHint();
    setEnabled(false);
    dialog->ShowFromMainWindow();
}

void TCP::LTerrainClick() {
    // Nothing is stored for this box; Layers reads it afresh at each redraw. The same goes for
    // placed spice and blooms.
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
    // The index is -1 when the combo box has no selection, so it is checked before it reaches the
    // per-house array.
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
    // Goes the other way from the two click handlers: the model's flags for the new owner set the
    // boxes. The flags stay as they are, so no redraw is asked for.
    LUnit->setChecked(model_.UnitLayer[house] != 0);
    LBuilding->setChecked(model_.BuildingLayer[house] != 0);
}

void TCP::UBoxClick() {
    tools_->ArmTool(ToolUnit, 1, 1);
}

void TCP::BBoxClick() {
    // The row number serves as the structure type, so the order of the list must match the types
    // StructureFootprint expects.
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
    // A full list is the one result that is reported; the map is redrawn after every result.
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
    // Qt shows the modified state at a [*] placeholder in the title, so the title is set before
    // the flag.
    setWindowTitle(document_.File().Title(WindowCaption));
    setWindowModified(document_.Modified());
}

void TCP::TitleTimerTimer() {
    document_.LookForChanges();
}

void TCP::closeEvent(QCloseEvent* event) {
    // Ctrl+Q calls close and so passes through this question too. Ignoring the event keeps the
    // window open.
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
    // Checked again, as the drop is an event of its own and the Load button may have changed since
    // the drag entered.
    const QString path = DroppedFile(event->mimeData());
    if (!LoadPC->isEnabled() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag ends first; the question and the load may open their own windows.
    QTimer::singleShot(0, this, [this, path] { files_.OpenScenarioFile(path); });
}

void TCP::RedrawerTimer() {
    // Stopped first, so one request gives one redraw even if the timer were set to repeat.
    Redrawer->stop();
    RedrawMap();
}

}  // namespace zarnith

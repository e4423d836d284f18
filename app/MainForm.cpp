// The main window's form: its controls, where they sit and what they say,
// the handler each of their events reaches, and the groups the window
// enables and disables together. The window's behaviour is in uMain.cpp.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/MapTools.h"
#include "app/uMain.h"
#include "model/misc.h"
#include "widgets/Controls.h"

namespace zarnith {

// Creates the controls and stores their pointers, so it has to run before ConnectControls and
// before the groups below are enabled or disabled. Positions and sizes are fixed pixels; moving
// one control does not shift its neighbours.
void TCP::MakeControls() {
    setObjectName(QStringLiteral("CP"));
    setAcceptDrops(true);
    // CustomizeWindowHint turns off the default title bar buttons, and the flags after it bring
    // back the wanted ones. There is no maximise button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The controls just fit: SeedBox ends at 432 + 21 = 453, the full height, and Button11 reaches
    // furthest right at 560 + 67 = 627. A control placed beyond these limits would be cut off.
    setFixedSize(631, 453);

    Map = new MapWidget(this);
    Map->setObjectName(QStringLiteral("Map"));
    Map->move(0, 0);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("Units"), 456, 8);
    // The row numbers of UBox, OBox and BBox are what the map tools pass on as the palette choice,
    // so the rows must keep the order of the name tables; sorting a list would place the wrong
    // thing.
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

    // Controls with GroupBox1 as parent are placed relative to it: LTerrain at (8, 16) lies at
    // (464, 232) in the window.
    GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral("Layers"), 456, 216, 169, 113);
    LTerrain = MakeCheckBox(GroupBox1, "LTerrain", QStringLiteral("Terrain"), 8, 16);
    LPlacedSpice =
        MakeCheckBox(GroupBox1, "LPlacedSpice", QStringLiteral("Placed spice fields"), 8, 32);
    LBloom = MakeCheckBox(GroupBox1, "LBloom", QStringLiteral("Blooms"), 8, 48);
    Label4 = MakeLabel(GroupBox1, "Label4", QStringLiteral("Owner"), 73, 64);
    LUnit = MakeCheckBox(GroupBox1, "LUnit", QStringLiteral("Units"), 8, 72, 64);
    OwnerLayer = MakeComboBox(GroupBox1, "OwnerLayer", 72, 80, 89, Names(HouseNames));
    LBuilding = MakeCheckBox(GroupBox1, "LBuilding", QStringLiteral("Buildings"), 8, 88, 64);
    // The layers start out visible. Nothing is connected yet, so these changes reach no click
    // handler.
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

    // The map tools reach Map and the list boxes through the window, so they are made after them.
    // The window is their parent and deletes them with itself.
    tools_ = new MapTools(*this, model_, prompter_);
    Redrawer = MakeTimer(this, "Redrawer", 1);
    // The interval is in milliseconds: four ticks a second while it runs.
    TitleTimer = MakeTimer(this, "TitleTimer", 250);
}

// To be run once, after MakeControls: a second run would connect the signals again, and one click
// would then call its handler twice.
void TCP::ConnectControls() {
    connect(NewS, &QPushButton::clicked, this, &TCP::NewSClick);
    connect(OKNewMap, &QPushButton::clicked, this, &TCP::OKNewMapClick);
    connect(CANewMap, &QPushButton::clicked, this, &TCP::CANewMapClick);
    connect(SeedBox, &QLineEdit::textChanged, this, &TCP::SeedBoxChange);
    // Return and Escape in the seed box answer it as OK and Cancel do.
    connect(SeedBox, &QLineEdit::returnPressed, this, &TCP::OKNewMapClick);
    // QLineEdit has a signal for Return but none for Escape, so the window watches the box's
    // events itself.
    SeedBox->installEventFilter(this);
    connect(Button11, &QPushButton::clicked, this, &TCP::Button11Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TCP::CheckBox1Click);

    // toggled also fires when code changes a check box, not just on a click, so setting a layer
    // from code runs its handler as well.
    connect(LTerrain, &QCheckBox::toggled, this, &TCP::LTerrainClick);
    connect(LPlacedSpice, &QCheckBox::toggled, this, &TCP::LPlacedSpiceClick);
    connect(LBloom, &QCheckBox::toggled, this, &TCP::LBloomClick);
    connect(LUnit, &QCheckBox::toggled, this, &TCP::LUnitClick);
    connect(LBuilding, &QCheckBox::toggled, this, &TCP::LBuildingClick);
    // activated reports a choice made by the user; setting the index from code does not run the
    // handler.
    connect(OwnerLayer, &QComboBox::activated, this, &TCP::OwnerLayerChange);

    OnRowChosen(UBox, this, [this] { UBoxClick(); });
    OnRowChosen(BBox, this, [this] { BBoxClick(); });
    connect(BBloom, &QPushButton::clicked, this, &TCP::BBloomClick);
    connect(BField, &QPushButton::clicked, this, &TCP::BFieldClick);
    connect(Button5, &QPushButton::clicked, this, &TCP::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TCP::Button6Click);
    // Presses and releases go straight to the map tools. Both are needed: the press sets a flag,
    // and a release without it is ignored, so a button pressed elsewhere and let go over the map
    // does nothing.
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
}

namespace {

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

}  // namespace

// Shared by the two methods below, so a control added here is both disabled and enabled again.
// Help, the "Can place anywhere" box, New and the Load buttons are not in it and keep their state.
// The Save buttons are, so they follow the edit controls rather than the file controls.
QList<QWidget*> TCP::EditControls() const {
    return {UBox,    OBox,    BBox,      BBloom,     BField,  Button1,   LTerrain, LPlacedSpice,
            LBloom,  LUnit,   LBuilding, OwnerLayer, CHOAMBU, Button2,   Button3,  Button4,
            Button5, Button6, Button7,   Button8,    SavePC,  SaveAMIGA, Map};
}

void TCP::DisableEditControls() {
    for (QWidget* control : EditControls())
        control->setEnabled(false);
    // Disabling Map does not stop the hint's timer, so the hint is stopped and hidden separately.
    // The disabled Map also keeps DeleteUnderPointer from removing anything.
    tools_->HideHint();
}

void TCP::EnableEditControls() {
    for (QWidget* control : EditControls())
        control->setEnabled(true);
    // Undoes HideHint by starting the timer again; the hint itself appears on a later tick, if the
    // pointer is over a cell with something to tell.
    tools_->StartHint();
}

// The seed box and its two buttons belong to neither of the other groups, so they have to be
// switched on and off by this pair.
void TCP::EnableNewMapControls() {
    SetEnabled({SeedBox, OKNewMap, CANewMap}, true);
}

void TCP::DisableNewMapControls() {
    SetEnabled({SeedBox, OKNewMap, CANewMap}, false);
}

// New and the two Load buttons can be switched apart from the edit controls, so they can stay
// usable while those are disabled.
void TCP::EnableFileControls() {
    SetEnabled({NewS, LoadPC, LoadAMIGA}, true);
}

void TCP::DisableFileControls() {
    SetEnabled({NewS, LoadPC, LoadAMIGA}, false);
}

}  // namespace zarnith

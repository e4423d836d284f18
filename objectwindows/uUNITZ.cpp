/*
 * Copies one unit from the model into edit fields, then writes it back on OK or removes it on
 * delete. ShowEntry keeps the index in unit_, and both buttons fetch it through EntryIndex, which
 * checks it against the current unit count. Typing or choosing alone does not change the model;
 * that waits for a button. Both buttons hide the window, hand back and request a redraw even when
 * no valid unit was left.
 */
#include "objectwindows/uUNITZ.h"

#include "editing/Objects.h"
#include "widgets/Controls.h"

namespace zarnith {

namespace {

const NumericBoxBounds HealthBounds{false, std::nullopt, FullHealth};

}  // namespace

TfUNITZ::TfUNITZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fUNITZ", QStringLiteral("Unit properties"), 209, 131, TitleButtons::CloseBox),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Owner"), 8, 8);
    own = MakeComboBox(this, "own", 8, 24, 97, Names(HouseNames));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Behaviour"), 112, 8);
    beh = MakeComboBox(this, "beh", 112, 24, 89, Names(UnitBehaviourNames));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Health"), 8, 52);
    hlt = MakeEditBox(this, "hlt", 8, 68, 97, 21, 3);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Bearing"), 112, 52);
    rot = MakeComboBox(this, "rot", 112, 68, 89, Names(BearingNames));
    Edit1 = MakeEditBox(this, "Edit1", 8, 68, 97, 21, 5);
    Edit1->hide();
    Button1 = MakeButton(this, "Button1", QStringLiteral("OK"), 8, 100, 57, 23);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Delete this unit"), 72, 100, 129, 23);

    SelectComboItem(own, 0);
    SelectComboItem(beh, DefaultUnitBehaviour);
    SelectComboItem(rot, 0);
    hlt->setText(QString::number(FullHealth));

    connect(Button1, &QPushButton::clicked, this, &TfUNITZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfUNITZ::Button2Click);
    SetDefaultButton(Button1);
    // Connected after the initial setText above, so that call does not run hltChange; later text
    // changes, including those from ShowEntry, do.
    connect(hlt, &QLineEdit::textChanged, this, &TfUNITZ::hltChange);
}

void TfUNITZ::ShowEntry(std::uint16_t i) {
    // Cleared first, so an index out of range leaves no earlier unit for the buttons to act on.
    unit_.reset();
    if (i >= model_.Units.Count()) {
        link_.HandBack();
        return;
    }
    const UnitEntry unit = model_.Units[i];
    // A value outside a list (from a loaded file) selects nothing.
    SelectComboItem(own, unit.Owner);
    SelectComboItem(beh, unit.Behaviour);
    // Items count in steps: a bearing of 2 * BearingStep selects item 2, and Button1Click
    // multiplies back when storing.
    SelectComboItem(rot, unit.Bearing / BearingStep);
    hlt->setText(QString::number(unit.Health));
    Edit1->setText(QString::number(i));
    unit_ = i;
    ShowInFront();
}

std::optional<std::size_t> TfUNITZ::EntryIndex() const {
    // The list can shrink after ShowEntry: index 4 is valid with five units but gives nothing with
    // four.
    if (!unit_ || *unit_ >= model_.Units.Count())
        return std::nullopt;
    return *unit_;
}

void TfUNITZ::Button1Click() {
    if (const auto i = EntryIndex()) {
        // Edits a copy and stores it with a single Set, so members not assigned below keep their
        // stored values.
        UnitEntry unit = model_.Units[*i];
        // A field whose stored value had no item keeps it unless an item was chosen.
        if (own->currentIndex() >= 0)
            unit.Owner = static_cast<std::uint16_t>(own->currentIndex());
        if (beh->currentIndex() >= 0)
            unit.Behaviour = static_cast<std::uint16_t>(beh->currentIndex());
        unit.Health = static_cast<std::uint16_t>(NumericBoxValue(hlt->text().toStdString()));
        if (rot->currentIndex() >= 0)
            unit.Bearing = static_cast<std::uint16_t>(rot->currentIndex() * BearingStep);
        model_.Units.Set(*i, unit);
    }
    hide();
    link_.HandBack();
    link_.RequestRedraw();
}

void TfUNITZ::Button2Click() {
    // The cast loses nothing, as the index came from the 16-bit unit_.
    if (const auto i = EntryIndex())
        DeleteObject(model_, ObjectTag{ObjectKind::Unit, static_cast<std::uint16_t>(*i)});
    hide();
    link_.HandBack();
    link_.RequestRedraw();
}

void TfUNITZ::hltChange() {
    ApplyNumericBoxRule(hlt, HealthBounds);
}

void TfUNITZ::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

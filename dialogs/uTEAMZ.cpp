#include "dialogs/uTEAMZ.h"

#include "widgets/Controls.h"

namespace zarnith {

namespace {

const NumericBoxBounds TeamSizeBounds{false, std::nullopt, 65535};

// The first letter of the name at a stored index, or the whole number when it
// lies outside the list.
QString Initial(NameList list, long index) {
    const auto name = NameAt(list, index);
    return name ? ToQString(name->substr(0, 1)) : QString::number(index);
}

}  // namespace

TfTEAMZ::TfTEAMZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : SettingsDialog("fTEAMZ", QStringLiteral("Teams"), 165, 265, model, prompter,
                     std::move(link)) {
    move(394, 240);
    ApplyDialogFont(this);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Type:"), 0, 0);
    ListBox1 = MakeListBox(this, "ListBox1", 0, 16, 57, 82, Names(TeamKindNames));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Behaviour:"), 64, 0);
    ListBox2 = MakeListBox(this, "ListBox2", 64, 16, 57, 61, Names(TeamBehaviourNames));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Min:"), 128, 0);
    // Min and max take five figures, wider than the boxes were drawn; the
    // window grows to the right to give them room.
    Edit1 = MakeEditBox(this, "Edit1", 128, 16, 37, 21, 5);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Max:"), 128, 40);
    Edit2 = MakeEditBox(this, "Edit2", 129, 56, 36, 21, 5);
    for (QLineEdit* box : {Edit1, Edit2}) {
        LimitTypedLength(box, 5);
        box->setText(QStringLiteral("0"));
    }
    Button1 = MakeButton(this, "Button1", QStringLiteral("Add"), 64, 80, 25, 17);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Edit"), 96, 80, 25, 17);
    Button3 = MakeButton(this, "Button3", QStringLiteral("Del"), 128, 80, 25, 17);
    ComboBox1 = MakeComboBox(this, "ComboBox1", 0, 104, 153, Names(HouseNames));
    ComboBox1->setCurrentIndex(0);
    ListBox3 = MakeListBox(this, "ListBox3", 0, 128, 153, 137);
    // Teams keeps no row selected after a rebuild, and Del without a row does nothing.
    entries_.emplace(this, ListBox3, model_.Teams, prompter_,
                     EntryListHabits{.SelectLastAfterRefresh = false,
                                     .RefreshAfterRefusedAdd = false,
                                     .RefreshAfterEmptyDelete = false},
                     EntryListEditor<TeamList>::Hooks{
                         .RowText = &TfTEAMZ::RowText,
                         .ReadControls = [this] { return std::optional(EntryFromControls()); },
                         .ShowEntry = [this](const TeamEntry& entry) { ShowEntry(entry); }});
    kindChoice_ = Choice(ListBox1);
    behaviourChoice_ = Choice(ListBox2);
    houseChoice_ = ComboChoice(ComboBox1);

    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    SetRefreshTimer(sltc);

    connect(Edit1, &QLineEdit::textChanged, this, &TfTEAMZ::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TfTEAMZ::Edit2Change);
    connect(Button1, &QPushButton::clicked, this, &TfTEAMZ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfTEAMZ::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfTEAMZ::Button3Click);
    OnRowChosen(ListBox3, this, [this] { ListBox3Click(); });
    connect(sltc, &QTimer::timeout, this, &TfTEAMZ::sltcTimer);

    // FormCreate. Unlike the other entry dialogs this one does not refresh at start-up.
    model_.Teams.Clear();
    kindChoice_.Show(0);
    behaviourChoice_.Show(0);
}

void TfTEAMZ::ResetDialog() {
    ListBox3->clear();
}

QString TfTEAMZ::RowText(const TeamEntry& entry) {
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(QString::fromStdString(NameOrNumber(Names(HouseNames), entry.House)))
        .arg(Initial(Names(TeamBehaviourNames), entry.Behaviour))
        .arg(Initial(Names(TeamKindNames), entry.Kind))
        .arg(entry.Min)
        .arg(entry.Max);
}

void TfTEAMZ::RefreshTeamList() {
    entries_->Refresh();
}

void TfTEAMZ::NumberBoxChange(QLineEdit* box) {
    ApplyNumericBoxRule(box, TeamSizeBounds);
    // Runs on every keystroke, so retyping the Max digit by digit pulls the
    // Min down to each intermediate value.
    if (NumericBoxValue(Edit1->text().toStdString()) > NumericBoxValue(Edit2->text().toStdString()))
        Edit1->setText(Edit2->text());
}

void TfTEAMZ::Edit1Change() {
    NumberBoxChange(Edit1);
}

void TfTEAMZ::Edit2Change() {
    NumberBoxChange(Edit2);
}

TeamEntry TfTEAMZ::EntryFromControls() const {
    TeamEntry entry;
    entry.House = static_cast<std::uint16_t>(houseChoice_.Value());
    entry.Kind = static_cast<std::uint16_t>(kindChoice_.Value());
    entry.Behaviour = static_cast<std::uint16_t>(behaviourChoice_.Value());
    entry.Min = static_cast<std::uint16_t>(NumericBoxValue(Edit1->text().toStdString()));
    entry.Max = static_cast<std::uint16_t>(NumericBoxValue(Edit2->text().toStdString()));
    return entry;
}

void TfTEAMZ::ShowEntry(const TeamEntry& entry) {
    houseChoice_.Show(entry.House);
    behaviourChoice_.Show(entry.Behaviour);
    kindChoice_.Show(entry.Kind);
    // Max first: with Min first, a Min above the old Max would be pulled down.
    Edit2->setText(QString::number(entry.Max));
    Edit1->setText(QString::number(entry.Min));
}

void TfTEAMZ::Button1Click() {
    entries_->Add();
}

void TfTEAMZ::Button2Click() {
    entries_->Edit();
}

void TfTEAMZ::Button3Click() {
    entries_->Delete();
}

void TfTEAMZ::ListBox3Click() {
    entries_->ShowChosen();
}

void TfTEAMZ::sltcTimer() {
    RefreshTeamList();
    sltc->stop();
}

}  // namespace zarnith

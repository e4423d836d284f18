/*
 * Edits the list of reinforcements, where each entry joins an owner, a unit, a location, a time
 * and a repeat mark. The buttons and a click on a row go to entries_, which reads a new entry with
 * EntryFromControls, puts a chosen one back with ShowEntry and draws its rows with RowText. The
 * indexes of the three choice lists are what the model stores, so the order of the names matters.
 * Construction empties model_.Reinforcements, so entries have to be loaded after it.
 */
#include "dialogs/uRF.h"

#include <algorithm>

#include "widgets/Controls.h"

namespace zarnith {

TrfINIT::TrfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : SettingsDialog("rfINIT", QStringLiteral("Reinforcements"), 241, 173, model, prompter,
                     std::move(link)) {
    move(312, 258);
    ApplyDialogFont(this);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Owner:"), 0, 0);
    ListBox3 = MakeListBox(this, "ListBox3", 0, 16, 65, 82, Names(HouseNames));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Unit:"), 72, 0);
    ListBox2 = MakeListBox(this, "ListBox2", 72, 16, 81, 82, Names(UnitNames));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Location:"), 160, 0);
    ListBox1 = MakeListBox(this, "ListBox1", 160, 16, 81, 82, Names(LocationNames));
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Time:"), 176, 104);
    Edit1 = MakeEditBox(this, "Edit1", 176, 120, 25, 21, 2);
    LimitTypedLength(Edit1, 2);
    Edit1->setText(QStringLiteral("0"));
    CheckBox1 = MakeCheckBox(this, "CheckBox1", QStringLiteral("+"), 176, 144, 25, 17);
    // The box is only as wide as the indicator and its one-character caption.
    CheckBox1->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    Button1 = MakeButton(this, "Button1", QStringLiteral("Add"), 208, 104, 33, 17);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Edit"), 208, 120, 33, 17);
    Button3 = MakeButton(this, "Button3", QStringLiteral("Del"), 208, 136, 33, 17);
    ListBox4 = MakeListBox(this, "ListBox4", 0, 103, 172, 70);
    // A refused Add leaves the entry list exactly as it was.
    entries_.emplace(
        this, ListBox4, model_.Reinforcements, prompter_,
        EntryListHabits{.SelectLastAfterRefresh = true,
                        .RefreshAfterRefusedAdd = false,
                        .RefreshAfterEmptyDelete = true},
        EntryListEditor<ReinforcementList>::Hooks{
            .RowText = &TrfINIT::RowText,
            .ReadControls = [this] { return std::optional(EntryFromControls()); },
            .ShowEntry = [this](const ReinforcementEntry& entry) { ShowEntry(entry); }});
    // The hooks above capture the dialog and look these members up when they are called, so
    // assigning them after entries_ works as long as no entry is read or shown before this point.
    ownerChoice_ = Choice(ListBox3);
    unitChoice_ = Choice(ListBox2);
    locationChoice_ = Choice(ListBox1);

    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    SetRefreshTimer(sltc);

    connect(Edit1, &QLineEdit::textChanged, this, &TrfINIT::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TrfINIT::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TrfINIT::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TrfINIT::Button3Click);
    OnRowChosen(ListBox4, this, [this] { ListBox4Click(); });
    connect(sltc, &QTimer::timeout, this, &TrfINIT::sltcTimer);

    // FormCreate.
    locationChoice_.Show(0);
    unitChoice_.Show(0);
    ownerChoice_.Show(0);
    model_.Reinforcements.Clear();
    sltc->start();  // fires once at start-up, while the dialog is still hidden
}

// Only the visible rows go. The three choices, the time and the "+" box stay as they are, and the
// model's entries are not touched here.
void TrfINIT::ResetDialog() {
    ListBox4->clear();
}

QString TrfINIT::RowText(const ReinforcementEntry& entry) {
    // The owner is cut to the first letter of its name. An index without a name is shown as its
    // number, so a damaged or unusual entry still gets a row.
    const auto house = NameAt(Names(HouseNames), entry.House);
    const QString owner = house ? ToQString(house->substr(0, 1)) : QString::number(entry.House);
    // The mark says whether the arrival repeats, as the "+" box does.
    const QChar mark = entry.Repeat != 0 ? QLatin1Char('+') : QLatin1Char('*');
    return QStringLiteral("%1,%2,%3,%4%5")
        .arg(owner)
        .arg(QString::fromStdString(NameOrNumber(Names(UnitNames), entry.UnitType)))
        .arg(QString::fromStdString(NameOrNumber(Names(LocationNames), entry.Location)))
        .arg(entry.Time)
        .arg(mark);
}

void TrfINIT::RefreshReinforcementList() {
    entries_->Refresh();
}

void TrfINIT::Edit1Change() {
    // The time box only filters; its two characters keep it within a byte.
    ApplyNumericBoxRule(Edit1, NumericBoxBounds{});
}

// Unlike the starport's reader this one cannot refuse, so its hook wraps the result in an optional
// that is always filled. The time is capped before it is narrowed to a byte: 300 becomes 255,
// where the cast alone would give 44.
ReinforcementEntry TrfINIT::EntryFromControls() const {
    ReinforcementEntry entry;
    entry.House = static_cast<std::uint16_t>(ownerChoice_.Value());
    entry.UnitType = static_cast<std::uint16_t>(unitChoice_.Value());
    entry.Location = static_cast<std::uint16_t>(locationChoice_.Value());
    // A time loaded from a file shows whole and is a byte already.
    entry.Time = static_cast<std::uint8_t>(
        std::min<std::int64_t>(NumericBoxValue(Edit1->text().toStdString()), 255));
    entry.Repeat = BoolToByte(CheckBox1->isChecked());
    return entry;
}

void TrfINIT::ShowEntry(const ReinforcementEntry& entry) {
    ownerChoice_.Show(entry.House);
    unitChoice_.Show(entry.UnitType);
    locationChoice_.Show(entry.Location);
    Edit1->setText(QString::number(entry.Time));
    // Any nonzero Repeat ticks the box, but EntryFromControls reads back only ticked or not, so an
    // Edit does not preserve the exact byte.
    CheckBox1->setChecked(entry.Repeat != 0);
}

void TrfINIT::Button1Click() {
    entries_->Add();
}

void TrfINIT::Button2Click() {
    entries_->Edit();
}

void TrfINIT::Button3Click() {
    entries_->Delete();
}

// Choosing a row loads its entry into the controls through ShowEntry, which gives Edit a starting
// point for overwriting it.
void TrfINIT::ListBox4Click() {
    entries_->ShowChosen();
}

void TrfINIT::sltcTimer() {
    RefreshReinforcementList();
    // The timer is single-shot and has already ended by now, so this only cancels a start made
    // during the refresh.
    sltc->stop();
}

}  // namespace zarnith

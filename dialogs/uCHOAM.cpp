/*
 * Lets the user edit the starport's stock, with an EntryListEditor standing between the controls
 * and model_.Choam. The buttons and a click on a row only forward to entries_, which calls back
 * through its hooks to format a row, read the controls or show an entry. Reading can fail, since
 * the amount has to be a whole number in range. Constructing the dialog empties the stock, so the
 * model has to be filled after that.
 */
#include "dialogs/uCHOAM.h"

#include "widgets/Controls.h"

namespace zarnith {

TfCHOAM::TfCHOAM(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : SettingsDialog("fCHOAM", QStringLiteral("Starport"), 171, 185, model, prompter,
                     std::move(link)) {
    move(326, 152);
    ApplyDialogFont(this);
    CHOAMUnits = MakeListBox(this, "CHOAMUnits", 0, 0, 121, 97, Names(UnitNames));
    unitChoice_ = Choice(CHOAMUnits);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Amount:"), 128, 1);
    CHOAMount = MakeEditBox(this, "CHOAMount", 128, 16, 41, 21, 5);
    LimitTypedLength(CHOAMount, 5);
    CHOAMount->setText(QStringLiteral("0"));
    CADD = MakeButton(this, "CADD", QStringLiteral("Add"), 128, 40, 41, 17);
    CEDIT = MakeButton(this, "CEDIT", QStringLiteral("Edit"), 128, 56, 41, 17);
    CDEL = MakeButton(this, "CDEL", QStringLiteral("Del"), 128, 72, 41, 17);
    CHOAMList = MakeListBox(this, "CHOAMList", 0, 102, 171, 83);
    // The one entry dialog that rebuilds its list even after refusing an Add.
    entries_.emplace(this, CHOAMList, model_.Choam, prompter_,
                     EntryListHabits{.SelectLastAfterRefresh = true,
                                     .RefreshAfterRefusedAdd = true,
                                     .RefreshAfterEmptyDelete = true},
                     EntryListEditor<ChoamList>::Hooks{
                         .RowText = &TfCHOAM::RowText,
                         .ReadControls = [this] { return EntryFromControls(); },
                         .ShowEntry = [this](const ChoamEntry& entry) { ShowEntry(entry); }});

    sltc = MakeTimer(this, "sltc", 1);
    sltc->setSingleShot(true);
    SetRefreshTimer(sltc);

    // Connected after the first "0" is set, so that text does not run CHOAMountChange during
    // construction.
    connect(CHOAMount, &QLineEdit::textChanged, this, &TfCHOAM::CHOAMountChange);
    connect(CADD, &QPushButton::clicked, this, &TfCHOAM::CADDClick);
    connect(CEDIT, &QPushButton::clicked, this, &TfCHOAM::CEDITClick);
    connect(CDEL, &QPushButton::clicked, this, &TfCHOAM::CDELClick);
    OnRowChosen(CHOAMList, this, [this] { CHOAMListClick(); });
    connect(sltc, &QTimer::timeout, this, &TfCHOAM::sltcTimer);

    // FormCreate.
    unitChoice_.Show(0);
    model_.Choam.Clear();
    sltc->start();  // fires once at start-up, while the dialog is still hidden
}

// Only the controls change here: the rows vanish from the list while model_.Choam keeps its
// entries, and RefreshChoamList would bring them back.
void TfCHOAM::ResetDialog() {
    unitChoice_.Show(0);
    CHOAMount->setText(QStringLiteral("0"));
    CHOAMList->clear();
}

QString TfCHOAM::RowText(const ChoamEntry& entry) {
    return QStringLiteral("%1 = %2;")
        .arg(QString::fromStdString(NameOrNumber(Names(UnitNames), entry.UnitType)))
        .arg(entry.Amount);
}

void TfCHOAM::RefreshChoamList() {
    entries_->Refresh();
}

void TfCHOAM::CHOAMountChange() {
    // An empty box is left alone, so the user can clear it and type anew;
    // Add and Edit then refuse it.
    if (CHOAMount->text().isEmpty())
        return;
    ApplyNumericBoxRule(CHOAMount, NumericBoxBounds{true, MinAmount, MaxAmount});
}

std::optional<std::int16_t> TfCHOAM::Amount() {
    const QString text = CHOAMount->text();
    const std::optional<std::int32_t> value = TextToInt(text.toStdString());
    if (!value || *value < MinAmount || *value > MaxAmount) {
        prompter_.Message(this, QStringLiteral("'%1' is not a valid integer value.").arg(text),
                          ApplicationTitle);
        return std::nullopt;
    }
    // The range check has to come first: the cast keeps the number only while MinAmount and
    // MaxAmount both lie within -32768 to 32767.
    return static_cast<std::int16_t>(*value);
}

// Reads the amount first, so a refused text ends in Amount's message and an empty result, which
// entries_ gets in place of an entry.
std::optional<ChoamEntry> TfCHOAM::EntryFromControls() {
    const std::optional<std::int16_t> amount = Amount();
    if (!amount)
        return std::nullopt;
    return ChoamEntry{static_cast<std::uint8_t>(unitChoice_.Value()), *amount};
}

void TfCHOAM::ShowEntry(const ChoamEntry& entry) {
    unitChoice_.Show(entry.UnitType);
    CHOAMount->setText(QString::number(entry.Amount));
}

void TfCHOAM::CADDClick() {
    entries_->Add();
}

void TfCHOAM::CEDITClick() {
    entries_->Edit();
}

void TfCHOAM::CDELClick() {
    entries_->Delete();
}

void TfCHOAM::CHOAMListClick() {
    entries_->ShowChosen();
}

void TfCHOAM::sltcTimer() {
    RefreshChoamList();
    // A single-shot timer is already inactive when its timeout arrives, so this matters only if
    // the refresh started it again.
    sltc->stop();
}

}  // namespace zarnith

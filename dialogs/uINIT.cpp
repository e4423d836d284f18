/*
 * Edits one house record at a time, with the selected row of ListBox1 deciding which one. Choosing
 * a row copies that record into the brain group and the number boxes, and a change in one of those
 * goes straight back into the same record through SelectedHouse, with no button to confirm it.
 * Filling a control can run the same handler as typing in it, so the row has to be selected before
 * the controls are filled. Edit4 stands apart: no handler is connected to it here, and its text is
 * reached through ScenarioNumber and SetScenarioNumber.
 */
#include "dialogs/uINIT.h"

#include "dialogs/DialogControls.h"

namespace zarnith {

namespace {

// Each line is kept exactly as the notice has always read, trailing blanks included.
const QStringList NoticeLines = {
    QStringLiteral("Warning!"),
    QStringLiteral("Amiga scenarios do not "),
    QStringLiteral("supports the Mercenary "),
    QStringLiteral("and Fremen settings. It "),
    QStringLiteral("means you cannot play "),
    QStringLiteral("with them, so if you set "),
    QStringLiteral("HUMAN to Fremen or "),
    QStringLiteral("Mercenary then you "),
    QStringLiteral("cannot save your "),
    QStringLiteral("scenario to Amiga "),
    QStringLiteral("format."),
};

// The ceiling is the largest value of the 16-bit fields that NumberBoxChange stores into. Five
// digits can spell more than that: 70000 cast to 16 bits would become 4464.
const NumericBoxBounds HouseNumberBounds{false, std::nullopt, 65535};

// "Brain" was laid out 49 high for two items. Its third, "Not in play", needs
// a row as high as its round mark, so the group reaches down to the top of
// "Scenario #" (y 64) and no further; nothing else moves.
constexpr int BrainGroupHeight = 56;

}  // namespace

TfINIT::TfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : SettingsDialog("fINIT", QStringLiteral("Houses"), 137, 286, model, prompter,
                     std::move(link)) {
    move(292, 186);
    ApplyDialogFont(this);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Owner"), 0, 0);
    ListBox1 = MakeListBox(this, "ListBox1", 0, 16, 57, 85, Names(HouseSettingsNames));
    RadioGroup1 = new RadioGroup(this, "RadioGroup1", QStringLiteral("Brain"), 64, 8, 73,
                                 BrainGroupHeight, Names(BrainNames));
    Label5 = MakeLabel(this, "Label5", QStringLiteral("Scenario #"), 64, 64);
    Edit4 = MakeEditBox(this, "Edit4", 64, 80, 73, 21, 2);
    LimitTypedLength(Edit4, 2);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Quota"), 0, 104);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Credits"), 48, 104);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Max unit"), 96, 104);
    Edit1 = MakeEditBox(this, "Edit1", 0, 120, 41, 21, 5);
    Edit2 = MakeEditBox(this, "Edit2", 48, 120, 41, 21, 5);
    Edit3 = MakeEditBox(this, "Edit3", 96, 120, 41, 21, 5);
    for (QLineEdit* box : {Edit1, Edit2, Edit3}) {
        LimitTypedLength(box, 5);
        box->setText(QStringLiteral("0"));
    }
    Edit4->setText(QStringLiteral("1"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 144, 137, 145);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(0);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    QPalette palette = Memo1->palette();
    // A disabled widget is drawn from the Disabled group, so setting the active colours alone
    // would not show. The source colours, Button and WindowText, are not changed in the loop, so
    // the order of the groups does not matter.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(QPalette::Active, QPalette::Button));
        // The notice is a warning to be read, so it keeps the normal text colour though disabled.
        palette.setColor(group, QPalette::Text,
                         palette.color(QPalette::Active, QPalette::WindowText));
    }
    Memo1->setPalette(palette);
    Memo1->setPlainText(NoticeLines.join(QLatin1Char('\n')));
    Memo1->setEnabled(false);

    slti = MakeTimer(this, "slti", 1);
    slti->setSingleShot(true);
    SetRefreshTimer(slti);

    OnRowChosen(ListBox1, this, [this] { ListBox1Click(); });
    connect(RadioGroup1, &RadioGroup::Clicked, this, &TfINIT::RadioGroup1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TfINIT::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TfINIT::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TfINIT::Edit3Change);
    connect(slti, &QTimer::timeout, this, &TfINIT::sltiTimer);

    // FormCreate.
    SelectListRow(ListBox1, 0);
    RadioGroup1->SetItemIndex(0);
    // Comes after the two selections because the handlers are already connected: RadioGroup1Click
    // can write the chosen brain into the first record, and resetting earlier would leave that
    // write in place. The timer then loads the reset record into the controls.
    model_.ResetHouseSettings();
    slti->start();  // fires once at start-up, while the dialog is still hidden
}

void TfINIT::ResetDialog() {
    SelectListRow(ListBox1, 0);
}

// The row number is used directly as the index into model_.Houses, so HouseSettingsNames has to
// list the houses in the order of the records. Callers have to expect a null result.
HouseSettings* TfINIT::SelectedHouse() {
    const int row = SelectedRow(ListBox1);
    if (row < 0 || row >= HouseCount)
        return nullptr;
    return &model_.Houses[static_cast<std::size_t>(row)];
}

void TfINIT::ShowSelectedHouse() {
    const HouseSettings* house = SelectedHouse();
    if (!house)
        return;
    // Each assignment runs its control's handler, which stores the same value back.
    RadioGroup1->SetItemIndex(house->Brain);
    Edit1->setText(QString::number(house->Quota));
    Edit2->setText(QString::number(house->Credits));
    Edit3->setText(QString::number(house->MaxUnit));
    // Needed even though the handlers mark too: setText emits nothing when the text is unchanged.
    // Going between two houses that both have quota 0 does not run Edit1Change.
    MarkSettingsNotInFile();
}

void TfINIT::MarkSettingsNotInFile() {
    const int row = SelectedRow(ListBox1);
    const auto notInFile = [this, row](HouseField field) {
        // The row is tested before the cast, as -1 would turn into a huge index. Without a
        // selection nothing counts as missing.
        return row >= 0 && NotInFile(model_, static_cast<std::size_t>(row), field);
    };
    MarkNotInFile(RadioGroup1, notInFile(HouseField::Brain));
    MarkNotInFile(Edit1, notInFile(HouseField::Quota));
    MarkNotInFile(Edit2, notInFile(HouseField::Credits));
    MarkNotInFile(Edit3, notInFile(HouseField::MaxUnit));
}

void TfINIT::ListBox1Click() {
    ShowSelectedHouse();
}

void TfINIT::RadioGroup1Click() {
    HouseSettings* house = SelectedHouse();
    const int item = RadioGroup1->ItemIndex();
    // With no brain chosen the index is negative, and the record keeps the value it had.
    if (house && item >= 0)
        house->Brain = static_cast<std::uint8_t>(item);
    MarkSettingsNotInFile();
}

// One routine serves the three number boxes, and the member pointer picks the field: Edit2Change
// passes Credits, so typing 1500 there puts 1500 into the selected house's Credits. The box rule
// runs even when no house is selected.
void TfINIT::NumberBoxChange(QLineEdit* box, std::uint16_t HouseSettings::*field) {
    const std::int64_t value = ApplyNumericBoxRule(box, HouseNumberBounds);
    if (HouseSettings* house = SelectedHouse())
        house->*field = static_cast<std::uint16_t>(value);
    MarkSettingsNotInFile();
}

void TfINIT::Edit1Change() {
    NumberBoxChange(Edit1, &HouseSettings::Quota);
}

void TfINIT::Edit2Change() {
    NumberBoxChange(Edit2, &HouseSettings::Credits);
}

void TfINIT::Edit3Change() {
    NumberBoxChange(Edit3, &HouseSettings::MaxUnit);
}

void TfINIT::sltiTimer() {
    ShowSelectedHouse();
    slti->stop();
}

}  // namespace zarnith

/*
 * Edits the scenario's basic settings: three picture numbers, the timeout, the map scale and two
 * words of condition bits. A changed control writes to the model at once, and its handler then
 * renews the grey marks of settings the loaded file does not hold. Opening runs the other way:
 * ShowFromMainWindow fills the picture list, timeout and scale from the model, and the show event
 * leads to FormShow, which fills the check boxes while FlagBoxesLoading holds off their handler.
 */
#include "dialogs/uBASIC.h"

#include <QShowEvent>

#include "dialogs/DialogControls.h"
#include "model/misc.h"

namespace zarnith {

namespace {

// Also the distance in CheckBoxes from a bit's left box to its right one; the name arrays in the
// constructor must grow with it.
constexpr int ConditionBits = 5;

// The picture each item of the "Picture" group names, in its order.
constexpr BasicField PictureFields[] = {BasicField::WinPicture, BasicField::LosePicture,
                                        BasicField::BriefPicture};

// Each number starts under its column of check boxes. A bit set may hold
// five figures, which need more than the 16 pixels between the columns, so
// the right column's number stands a row lower.
QLineEdit* MakeFlagBox(QWidget* parent, const char* name, int x, int y) {
    QLineEdit* box = MakeEditBox(parent, name, x, y, 36, 14, 5);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setTextMargins(0, 0, 0, 0);
    box->setContentsMargins(0, 0, 0, 0);
    box->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; padding: 0px; background: transparent; }"));
    box->setFocusPolicy(Qt::NoFocus);
    box->setText(QStringLiteral("0"));
    return box;
}

}  // namespace

TbsINIT::TbsINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : SettingsDialog("bsINIT", QStringLiteral("Scenario"), 196, 334, model, prompter,
                     std::move(link)) {
    move(351, 124);
    ApplyDialogFont(this);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Picture list:"), 0, 0);
    ListBox1 = MakeListBox(this, "ListBox1", 0, 16, 121, 161, Names(PictureNames));
    RadioGroup1 = new RadioGroup(this, "RadioGroup1", QStringLiteral("Picture"), 128, 8, 65, 65,
                                 Names(PictureChoiceNames));
    RadioGroup2 = new RadioGroup(this, "RadioGroup2", QStringLiteral("Map scale"), 128, 80, 65, 49,
                                 Names(MapScaleNames));
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->SetItemIndex(0);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Timeout:"), 128, 142);
    Edit1 = MakeEditBox(this, "Edit1", 128, 156, 65, 21, 4);
    // A plain maximum length of 4 would cut a loaded 10000 to 1000, and Edit1Change would then
    // store 1000 in the model.
    LimitTypedLength(Edit1, 4);
    Edit1->setText(QStringLiteral("0"));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Left col.: Game ends if"), 8, 184);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Right col.: After game ended, you win if"),
                       8, 200);

    static const char* const boxNames[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4",
                                           "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8",
                                           "CheckBox9", "CheckBox10"};
    static const char* const labelNames[] = {"Label7", "Label8", "Label9", "Label10", "Label11"};
    // Boxes 0 to 4 hold the bits of WinFlags, 5 to 9 those of LoseFlags: bit 2 has boxes 2 and 7,
    // both at y 248.
    for (int bit = 0; bit < ConditionBits; ++bit) {
        const int y = 216 + 16 * bit;
        CheckBoxes[bit] = MakeCheckBox(this, boxNames[bit], QString(), 8, y, 17, 17);
        CheckBoxes[bit + ConditionBits] =
            MakeCheckBox(this, boxNames[bit + ConditionBits], QString(), 24, y, 17, 17);
        RowLabels[bit] =
            MakeLabel(this, labelNames[bit], ToQString(ConditionNames[bit]), 44, y + 2);
    }
    WF = MakeFlagBox(this, "WF", 8, 304);
    LF = MakeFlagBox(this, "LF", 24, 318);

    OnRowChosen(ListBox1, this, [this] { ListBox1Click(); });
    connect(RadioGroup1, &RadioGroup::Clicked, this, &TbsINIT::RadioGroup1Click);
    connect(RadioGroup2, &RadioGroup::Clicked, this, &TbsINIT::RadioGroup2Click);
    // Connected after the starting "0" is set, so that text does not reach the model.
    connect(Edit1, &QLineEdit::textChanged, this, &TbsINIT::Edit1Change);
    for (QCheckBox* box : CheckBoxes)
        connect(box, &QCheckBox::toggled, this, &TbsINIT::UpdateFlagWords);

    // FormCreate.
    SelectListRow(ListBox1, 0);
    // Building the dialog clears these in the shared model, so a scenario loaded earlier would
    // lose its picture numbers.
    model_.Basic.LosePicture = 0;
    model_.Basic.WinPicture = 0;
    model_.Basic.BriefPicture = 0;
}

// This reaches the model too: if Edit1 held another text, its textChanged stores the timeout anew
// from "0".
void TbsINIT::ResetDialog() {
    Edit1->setText(QStringLiteral("0"));
    SelectListRow(ListBox1, 0);
    RadioGroup1->SetItemIndex(0);
    RadioGroup2->SetItemIndex(0);
}

// Points into the model, so a write through it changes the scenario. Null when no picture item is
// chosen, which callers must test; the cases keep the order of PictureFields.
std::uint8_t* TbsINIT::ChosenPicture() {
    switch (RadioGroup1->ItemIndex()) {
        case 0:
            return &model_.Basic.WinPicture;
        case 1:
            return &model_.Basic.LosePicture;
        case 2:
            return &model_.Basic.BriefPicture;
        default:
            return nullptr;
    }
}

void TbsINIT::ShowFromMainWindow() {
    if (const std::uint8_t* picture = ChosenPicture())
        SelectListRow(ListBox1, *picture);
    Edit1->setText(QString::number(model_.Basic.TimeOut));
    WF->setText(QString::number(model_.Basic.WinFlags));
    LF->setText(QString::number(model_.Basic.LoseFlags));
    RadioGroup2->SetItemIndex(model_.Basic.MapScale);
    // A disabled widget takes neither focus nor clicks, so the group cannot gain the focus while
    // the window comes up.
    RadioGroup2->setEnabled(false);
    ShowInFront();
    RadioGroup2->setEnabled(true);
    // FormShow sets the marks as well, but it runs only when a show event arrives.
    MarkSettingsNotInFile();
}

void TbsINIT::MarkSettingsNotInFile() {
    const int chosen = RadioGroup1->ItemIndex();
    for (int item = 0; item < 3; ++item)
        MarkNotInFile(RadioGroup1->Button(item), NotInFile(model_, PictureFields[item]));
    // The list shows one picture at a time, so its mark follows the chosen item; the range test
    // keeps -1 from indexing PictureFields.
    MarkNotInFile(ListBox1, chosen >= 0 && chosen < 3 && NotInFile(model_, PictureFields[chosen]));
    MarkNotInFile(Edit1, NotInFile(model_, BasicField::TimeOut));
    MarkNotInFile(RadioGroup2, NotInFile(model_, BasicField::MapScale));
    const bool win = NotInFile(model_, BasicField::WinFlags);
    const bool lose = NotInFile(model_, BasicField::LoseFlags);
    MarkNotInFile(WF, win);
    MarkNotInFile(LF, lose);
    for (int bit = 0; bit < ConditionBits; ++bit) {
        MarkNotInFile(CheckBoxes[bit], win);
        MarkNotInFile(CheckBoxes[bit + ConditionBits], lose);
    }
}

void TbsINIT::showEvent(QShowEvent* event) {
    FormWindow::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // they do not reload the boxes.
    if (!event->spontaneous())
        FormShow();
}

void TbsINIT::FormShow() {
    // setChecked emits toggled for each box that changes. Unguarded, with WinFlags 6 and all boxes
    // clear, checking bit 1 would store 2 in the model, and bit 2 would then be read as 0 and
    // lost.
    FlagBoxesLoading = 1;
    for (int bit = 0; bit < ConditionBits; ++bit) {
        CheckBoxes[bit]->setChecked((model_.Basic.WinFlags >> bit) & 1);
        CheckBoxes[bit + ConditionBits]->setChecked((model_.Basic.LoseFlags >> bit) & 1);
    }
    FlagBoxesLoading = 0;
    // All sixteen bits, so a loaded word with higher bits shows them until the next click.
    WF->setText(QString::number(model_.Basic.WinFlags));
    LF->setText(QString::number(model_.Basic.LoseFlags));
    MarkSettingsNotInFile();
}

// Rebuilds both words from the ten boxes alone, whichever was clicked. A loaded WinFlags of 37 (32
// + 4 + 1) checks boxes 0 and 2; clicking box 1 then stores 7, without the 32.
void TbsINIT::UpdateFlagWords() {
    if (FlagBoxesLoading)
        return;
    std::uint16_t win = 0;
    std::uint16_t lose = 0;
    for (int bit = 0; bit < ConditionBits; ++bit) {
        if (CheckBoxes[bit]->isChecked())
            win |= static_cast<std::uint16_t>(1u << bit);
        if (CheckBoxes[bit + ConditionBits]->isChecked())
            lose |= static_cast<std::uint16_t>(1u << bit);
    }
    model_.Basic.WinFlags = win;
    model_.Basic.LoseFlags = lose;
    WF->setText(QString::number(win));
    LF->setText(QString::number(lose));
    MarkSettingsNotInFile();
}

void TbsINIT::RadioGroup1Click() {
    if (const std::uint8_t* picture = ChosenPicture())
        SelectListRow(ListBox1, *picture);
    MarkSettingsNotInFile();
}

void TbsINIT::ListBox1Click() {
    std::uint8_t* picture = ChosenPicture();
    const int row = SelectedRow(ListBox1);
    // Without a chosen picture or a selected row the model keeps its number.
    if (picture && row >= 0)
        *picture = static_cast<std::uint8_t>(row);
    MarkSettingsNotInFile();
}

void TbsINIT::Edit1Change() {
    // Unlike the other number boxes this one keeps what was typed: the digits
    // count, anything else stays in the box and is ignored.
    const std::string digits =
        NumericBoxText(Edit1->text().toStdString(), NumericBoxBounds{false, std::nullopt, 65535});
    // The bound of 65535 above is the largest value this sixteen-bit cast keeps whole.
    model_.Basic.TimeOut = static_cast<std::uint16_t>(NumericBoxValue(digits));
    MarkSettingsNotInFile();
}

void TbsINIT::RadioGroup2Click() {
    const int item = RadioGroup2->ItemIndex();
    if (item < 0)
        return;
    model_.Basic.MapScale = static_cast<std::uint16_t>(item);
    MarkSettingsNotInFile();
    // Asked for after the model holds the new scale, so the redraw can use it.
    link_.RequestRedraw();
}

}  // namespace zarnith

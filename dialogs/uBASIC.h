#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>

#include "dialogs/SettingsDialog.h"
#include "widgets/Controls.h"

namespace zarnith {

// The "Scenario" dialog: the three pictures, the time limit, the map scale
// and the two condition words, written into the model as they change. It has
// no refresh timer: the main window's button fills it (ShowFromMainWindow)
// and every showing loads the condition boxes (FormShow).
class TbsINIT final : public SettingsDialog {
    Q_OBJECT
public:
    TbsINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog() override;

    // What the main window's "Scenario" button does once it has hidden the
    // hint and disabled itself: fills the controls from the model and shows
    // the dialog.
    void ShowFromMainWindow() override;

    // Rebuilds both condition words from the ten check boxes.
    void UpdateFlagWords();

    QLabel* Label1;           // "Picture list:"
    QListWidget* ListBox1;    // under "Picture list:"
    RadioGroup* RadioGroup1;  // "Picture"
    RadioGroup* RadioGroup2;  // "Map scale"
    QLabel* Label2;           // "Timeout:"
    QLineEdit* Edit1;         // under "Timeout:"
    QLabel* Label3;           // "Left col.: Game ends if"
    QLabel* Label4;           // "Right col.: After game ended, you win if"
    // CheckBox1 to CheckBox5 (WinFlags bits 0 to 4), then CheckBox6 to CheckBox10 (LoseFlags).
    std::array<QCheckBox*, 10> CheckBoxes{};
    std::array<QLabel*, 5> RowLabels{};  // Label7 to Label11
    QLineEdit* WF;                       // the win flags word
    QLineEdit* LF;                       // the lose flags word

public slots:
    void FormShow();
    void RadioGroup1Click();
    void ListBox1Click();
    void Edit1Change();
    void RadioGroup2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The picture that the "Picture" choice names; none without a choice.
    std::uint8_t* ChosenPicture();
    // Greys the controls of the settings that the loaded file does not hold.
    void MarkSettingsNotInFile();

    // Set while FormShow fills the check boxes, whose handlers would otherwise
    // rebuild the words from boxes that still show the previous state.
    std::uint8_t FlagBoxesLoading = 0;
};

// The window's role, for readers new to its historic name TbsINIT.
using ScenarioDialog = TbsINIT;

}  // namespace zarnith

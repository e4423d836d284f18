#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include "dialogs/SettingsDialog.h"
#include "widgets/Controls.h"

namespace zarnith {

// The "Houses" dialog: brain, quota, credits and unit limit of the six house
// records, written into the model as they change. Its "Scenario #" box holds
// the scenario number that the PC format writes into its first comment line
// and reads back from it.
class TfINIT final : public SettingsDialog {
    Q_OBJECT
public:
    TfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the house list back on its first row (part of ResetDialogs).
    void ResetDialog() override;

    QString ScenarioNumber() const { return Edit4->text(); }
    void SetScenarioNumber(const QString& text) { Edit4->setText(text); }

    // Loads the record of the selected house into the controls.
    void ShowSelectedHouse();

    QLabel* Label2;           // "Owner"
    QListWidget* ListBox1;    // under "Owner": the houses
    RadioGroup* RadioGroup1;  // "Brain"
    QLabel* Label5;           // "Scenario #"
    QLineEdit* Edit4;         // under "Scenario #"
    QLabel* Label1;           // "Quota"
    QLabel* Label3;           // "Credits"
    QLabel* Label4;           // "Max unit"
    QLineEdit* Edit1;         // under "Quota"
    QLineEdit* Edit2;         // under "Credits"
    QLineEdit* Edit3;         // under "Max unit"
    QPlainTextEdit* Memo1;    // the read-only notes
    QTimer* slti;

public slots:
    void ListBox1Click();
    void RadioGroup1Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void sltiTimer();

private:
    // The record that the house list's selected row names; none without a selection.
    HouseSettings* SelectedHouse();
    // Greys the boxes of the selected house's settings that its loaded file
    // does not hold.
    void MarkSettingsNotInFile();
    void NumberBoxChange(QLineEdit* box, std::uint16_t HouseSettings::*field);
};

// The window's role, for readers new to its historic name TfINIT.
using HousesDialog = TfINIT;

}  // namespace zarnith

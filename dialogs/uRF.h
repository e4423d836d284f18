#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "dialogs/DialogControls.h"
#include "dialogs/EntryListEditor.h"
#include "dialogs/SettingsDialog.h"

namespace zarnith {

// The "Reinforcements" dialog: units that arrive for a house during the
// mission, added, overwritten and deleted in the model at once.
class TrfINIT final : public SettingsDialog {
    Q_OBJECT
public:
    TrfINIT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog() override;

    // Rebuilds the entry list from the model and selects its last row.
    void RefreshReinforcementList();

    // The row text of an entry, such as "H,Trike,North,5*".
    static QString RowText(const ReinforcementEntry& entry);

    QLabel* Label1;         // "Owner:"
    QListWidget* ListBox3;  // under "Owner:"
    QLabel* Label2;         // "Unit:"
    QListWidget* ListBox2;  // under "Unit:"
    QLabel* Label3;         // "Location:"
    QListWidget* ListBox1;  // under "Location:"
    QLabel* Label4;         // "Time:"
    QLineEdit* Edit1;       // under "Time:"
    QCheckBox* CheckBox1;   // "+"
    QPushButton* Button1;   // "Add"
    QPushButton* Button2;   // "Edit"
    QPushButton* Button3;   // "Del"
    QListWidget* ListBox4;  // the entries
    QTimer* sltc;

public slots:
    void Edit1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ListBox4Click();
    void sltcTimer();

private:
    ReinforcementEntry EntryFromControls() const;
    void ShowEntry(const ReinforcementEntry& entry);

    Choice ownerChoice_{nullptr};
    Choice unitChoice_{nullptr};
    Choice locationChoice_{nullptr};
    std::optional<EntryListEditor<ReinforcementList>> entries_;
};

// The window's role, for readers new to its historic name TrfINIT.
using ReinforcementsDialog = TrfINIT;

}  // namespace zarnith

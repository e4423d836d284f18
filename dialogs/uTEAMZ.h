#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "dialogs/DialogControls.h"
#include "dialogs/EntryListEditor.h"
#include "dialogs/SettingsDialog.h"

namespace zarnith {

// The "Teams" dialog: the AI teams, added, overwritten and deleted in the
// model at once. Its Min and Max boxes keep Min <= Max among themselves.
class TfTEAMZ final : public SettingsDialog {
    Q_OBJECT
public:
    TfTEAMZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog() override;

    // Rebuilds the entry list from the model; no row is selected afterwards.
    void RefreshTeamList();

    // The row text of a team, such as "Harkonnen,N,F,2,5".
    static QString RowText(const TeamEntry& entry);

    QLabel* Label1;         // "Type:"
    QListWidget* ListBox1;  // under "Type:"
    QLabel* Label2;         // "Behaviour:"
    QListWidget* ListBox2;  // under "Behaviour:"
    QLabel* Label4;         // "Min:"
    QLineEdit* Edit1;       // under "Min:"
    QLabel* Label3;         // "Max:"
    QLineEdit* Edit2;       // under "Max:"
    QPushButton* Button1;   // "Add"
    QPushButton* Button2;   // "Edit"
    QPushButton* Button3;   // "Del"
    QComboBox* ComboBox1;   // the owner
    QListWidget* ListBox3;  // the entries
    QTimer* sltc;

public slots:
    void Edit1Change();
    void Edit2Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void ListBox3Click();
    void sltcTimer();

private:
    void NumberBoxChange(QLineEdit* box);
    TeamEntry EntryFromControls() const;
    void ShowEntry(const TeamEntry& entry);

    Choice kindChoice_{nullptr};
    Choice behaviourChoice_{nullptr};
    ComboChoice houseChoice_{nullptr};
    std::optional<EntryListEditor<TeamList>> entries_;
};

// The window's role, for readers new to its historic name TfTEAMZ.
using TeamsDialog = TfTEAMZ;

}  // namespace zarnith

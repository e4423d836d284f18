#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "dialogs/DialogControls.h"
#include "dialogs/EntryListEditor.h"
#include "dialogs/SettingsDialog.h"

namespace zarnith {

// The "Starport" dialog: the starport's stock, a list of unit types with a
// signed amount each, added, overwritten and deleted in the model at once.
class TfCHOAM final : public SettingsDialog {
    Q_OBJECT
public:
    TfCHOAM(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Puts the controls back to their first state (part of ResetDialogs).
    void ResetDialog() override;

    // Rebuilds the entry list from the model and selects its last row.
    void RefreshChoamList();

    // The row text of a stock entry, such as "Trike = 5;".
    static QString RowText(const ChoamEntry& entry);

    QListWidget* CHOAMUnits;  // the unit list
    QLabel* Label1;           // "Amount:"
    QLineEdit* CHOAMount;     // under "Amount:"
    QPushButton* CADD;        // "Add"
    QPushButton* CEDIT;       // "Edit"
    QPushButton* CDEL;        // "Del"
    QListWidget* CHOAMList;   // the stock entries
    QTimer* sltc;

public slots:
    void CHOAMountChange();
    void CADDClick();
    void CEDITClick();
    void CDELClick();
    void CHOAMListClick();
    void sltcTimer();

private:
    // The amount box as a number; shows the conversion error when it holds none.
    std::optional<std::int16_t> Amount();
    std::optional<ChoamEntry> EntryFromControls();
    void ShowEntry(const ChoamEntry& entry);

    Choice unitChoice_{nullptr};
    std::optional<EntryListEditor<ChoamList>> entries_;
};

// The window's role, for readers new to its historic name TfCHOAM.
using StarportDialog = TfCHOAM;

}  // namespace zarnith

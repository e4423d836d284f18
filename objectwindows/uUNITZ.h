#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <optional>

#include "model/ScenarioModel.h"
#include "widgets/FormWindow.h"
#include "widgets/MainWindowLink.h"
#include "widgets/Prompter.h"

namespace zarnith {

// The "Unit properties" window: owner, behaviour, health and bearing of one unit.
class TfUNITZ final : public FormWindow {
    Q_OBJECT
public:
    TfUNITZ(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Fills the fields from unit i and shows the window.
    void ShowEntry(std::uint16_t i);

    QLabel* Label1;        // "Owner"
    QLabel* Label2;        // "Behaviour"
    QLabel* Label3;        // "Health"
    QLabel* Label4;        // "Bearing"
    QComboBox* own;        // under "Owner"
    QComboBox* beh;        // under "Behaviour"
    QLineEdit* hlt;        // under "Health"
    QComboBox* rot;        // under "Bearing"
    QLineEdit* Edit1;      // hidden: the unit's index
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Delete this unit"

public slots:
    void Button1Click();
    void Button2Click();
    void hltChange();

protected:
    void FormClose() override;

private:
    // The unit being edited, or nothing when it is gone from the list.
    std::optional<std::size_t> EntryIndex() const;

    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
    // The unit being edited; Edit1 shows the same index as text.
    std::optional<std::uint16_t> unit_;
};

// The window's role, for readers new to its historic name TfUNITZ.
using UnitPropertiesWindow = TfUNITZ;

}  // namespace zarnith

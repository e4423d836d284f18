#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "editing/Objects.h"
#include "model/ScenarioModel.h"
#include "widgets/FormWindow.h"
#include "widgets/MainWindowLink.h"
#include "widgets/Prompter.h"

namespace zarnith {

// The "Building properties" window: owner and health of a building, or the
// owner of a slab or wall.
class Tfbuildset final : public FormWindow {
    Q_OBJECT
public:
    Tfbuildset(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // Fills the fields from the slab, wall or building the tag names and shows the window.
    void ShowEntry(const ObjectTag& tag);

    QLabel* Label1;        // "Owner"
    QLabel* Label2;        // "Health"
    QComboBox* ComboBox1;  // under "Owner"
    // The health box; disabled, it also marks the entry as a slab or wall.
    QLineEdit* Edit1;      // under "Health"
    QLineEdit* Edit2;      // hidden: the entry's index
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Delete this building"

public slots:
    void Button1Click();
    void Button2Click();
    void Edit1Change();

protected:
    void FormClose() override;

private:
    // The entry being edited, or nothing when it is gone from its list.
    std::optional<ObjectTag> Entry() const;

    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
    // The slab, wall or building being edited; Edit2 shows its index as text.
    std::optional<ObjectTag> entry_;
};

// The window's role, for readers new to its historic name Tfbuildset.
using BuildingPropertiesWindow = Tfbuildset;

}  // namespace zarnith

#pragma once

#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "editing/Objects.h"
#include "model/ScenarioModel.h"
#include "widgets/FormWindow.h"
#include "widgets/MainWindowLink.h"
#include "widgets/Prompter.h"

namespace zarnith {

class Tfbuildset;
class TfUNITZ;

// The "Selected field contains:" window: the objects on the clicked cell, one
// row each, and the way to their properties or their removal.
class TfSELECT final : public FormWindow {
    Q_OBJECT
public:
    TfSELECT(ScenarioModel& model, Prompter& prompter, MainWindowLink link);

    // The two property windows that "OK" opens; they are made around this one.
    void AttachPropertyDialogs(Tfbuildset* buildset, TfUNITZ* unitz);

    // Empties both lists and fills them with the objects, in their order.
    void SetRows(const std::vector<CellObject>& objects);

    QListWidget* sellist;    // the objects on the cell
    QListWidget* indexlist;  // hidden: the tag of the object on the same row of sellist
    QPushButton* Button1;    // "OK"
    QPushButton* Button2;    // "Cancel"

public slots:
    void Button1Click();
    void Button2Click();

protected:
    // Any other way of closing (Escape, the window manager) is a Cancel.
    void FormClose() override;

private:
    void ConfirmDelete(const ObjectTag& tag, const QString& question);

    ScenarioModel& model_;
    Prompter& prompter_;
    MainWindowLink link_;
    Tfbuildset* fbuildset_ = nullptr;
    TfUNITZ* fUNITZ_ = nullptr;
    // The tag of the object on each row; indexlist shows the same as text.
    std::vector<ObjectTag> rowTags_;
};

// The window's role, for readers new to its historic name TfSELECT.
using ObjectChooser = TfSELECT;

}  // namespace zarnith

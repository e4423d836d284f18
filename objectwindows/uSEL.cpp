/*
 * Lists the objects of one cell and sends the chosen one on to its property window or its
 * deletion. SetRows fills the visible list, the hidden list and rowTags_ in step, so a row number
 * leads back to a tag. OK reads that tag: structures and units open their attached window at this
 * window's position, while a bloom or spice field is deleted after a question. Paths that do not
 * open a property window end in link_.HandBack(), except OK with nothing selected.
 */
#include "objectwindows/uSEL.h"

#include "objectwindows/uBUILDSET.h"
#include "objectwindows/uUNITZ.h"
#include "widgets/Controls.h"

namespace zarnith {

TfSELECT::TfSELECT(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fSELECT", QStringLiteral("Selected field contains:"), 177, 151,
                 TitleButtons::None),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    sellist = MakeListBox(this, "sellist", 8, 8, 161, 106);
    indexlist = MakeListBox(this, "indexlist", 8, 8, 161, 106);
    indexlist->hide();
    Button1 = MakeButton(this, "Button1", QStringLiteral("OK"), 8, 120, 77, 23);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Cancel"), 92, 120, 77, 23);
    connect(Button1, &QPushButton::clicked, this, &TfSELECT::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfSELECT::Button2Click);
    SetDefaultButton(Button1);
    // The press of a double click has chosen the row already.
    connect(sellist, &QListWidget::itemDoubleClicked, this, &TfSELECT::Button1Click);
}

// Until this is called both pointers are null, and OK on a structure or unit falls through to
// HandBack.
void TfSELECT::AttachPropertyDialogs(Tfbuildset* buildset, TfUNITZ* unitz) {
    fbuildset_ = buildset;
    fUNITZ_ = unitz;
}

void TfSELECT::SetRows(const std::vector<CellObject>& objects) {
    sellist->clear();
    indexlist->clear();
    rowTags_.clear();
    for (const CellObject& object : objects) {
        // One push here matches one row in each list: with three objects, row 2 is rowTags_[2].
        // Skipping an object in only one of them would make OK act on the wrong one.
        rowTags_.push_back(object.Tag);
        AddListRow(sellist, QString::fromStdString(object.Text));
        AddListRow(indexlist, QString::fromStdString(object.Tag.Text()));
    }
    SelectListRow(sellist, -1);
}

void TfSELECT::Button1Click() {
    const QList<QListWidgetItem*> selected = sellist->selectedItems();
    // This test comes before hide(), so with no row selected the window stays open.
    if (selected.isEmpty())
        return;
    const int row = sellist->row(selected.front());
    const std::optional<ObjectTag> tag =
        row >= 0 && static_cast<std::size_t>(row) < rowTags_.size()
            ? std::optional<ObjectTag>(rowTags_[static_cast<std::size_t>(row)])
            : std::nullopt;
    hide();
    if (!tag) {
        link_.HandBack();
        return;
    }
    switch (tag->Kind) {
        case ObjectKind::GenericStructure:
        case ObjectKind::Structure:
            if (fbuildset_) {
                fbuildset_->move(pos());
                fbuildset_->ShowEntry(*tag);
                return;
            }
            break;
        case ObjectKind::Unit:
            if (fUNITZ_) {
                fUNITZ_->move(pos());
                fUNITZ_->ShowEntry(tag->Index);
                // No HandBack here: TfUNITZ makes that call itself when it closes or finds the
                // index out of range.
                return;
            }
            break;
        case ObjectKind::Bloom:
            ConfirmDelete(*tag, QStringLiteral("Delete this Bloom?"));
            return;
        case ObjectKind::SpiceField:
            ConfirmDelete(*tag, QStringLiteral("Delete this Spice field?"));
            return;
    }
    link_.HandBack();
}

void TfSELECT::ConfirmDelete(const ObjectTag& tag, const QString& question) {
    if (prompter_.Confirm(this, question, ApplicationTitle))
        DeleteObject(model_, tag);
    // Runs for either answer, since Button1Click has already hidden this window and returns
    // straight after the call.
    link_.HandBack();
    link_.RequestRedraw();
}

void TfSELECT::Button2Click() {
    hide();
    link_.HandBack();
}

void TfSELECT::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

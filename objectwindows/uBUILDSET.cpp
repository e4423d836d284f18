/*
 * Edits the owner and health of one placed building, or just the owner of a slab or wall.
 * ShowEntry remembers a tag of kind and index and fills the controls; changes stay there until OK
 * writes them to the model. Both buttons look the entry up again through Entry() before using it,
 * then hide the window, hand back and request a redraw.
 */
#include "objectwindows/uBUILDSET.h"

#include "widgets/Controls.h"

namespace zarnith {

namespace {

// No lower bound is needed: with the minus sign filtered out, a value can't fall below 0.
const NumericBoxBounds HealthBounds{false, std::nullopt, FullHealth};

}  // namespace

Tfbuildset::Tfbuildset(ScenarioModel& model, Prompter& prompter, MainWindowLink link)
    : FormWindow("fbuildset", QStringLiteral("Building properties"), 209, 91,
                 TitleButtons::CloseBox),
      model_(model),
      prompter_(prompter),
      link_(std::move(link)) {
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Owner"), 8, 8);
    ComboBox1 = MakeComboBox(this, "ComboBox1", 8, 24, 97, Names(HouseNames));
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Health"), 112, 8);
    Edit1 = MakeEditBox(this, "Edit1", 112, 24, 89, 21, 3);
    Edit2 = MakeEditBox(this, "Edit2", 112, 24, 89, 21, 5);
    Edit2->hide();
    Button1 = MakeButton(this, "Button1", QStringLiteral("OK"), 8, 60, 57, 23);
    Button2 = MakeButton(this, "Button2", QStringLiteral("Delete this building"), 72, 60, 129, 23);

    SelectComboItem(ComboBox1, 0);
    // Set before Edit1Change is connected, so the start value doesn't trigger the numeric rule.
    Edit1->setText(QString::number(FullHealth));

    connect(Button1, &QPushButton::clicked, this, &Tfbuildset::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tfbuildset::Button2Click);
    SetDefaultButton(Button1);
    connect(Edit1, &QLineEdit::textChanged, this, &Tfbuildset::Edit1Change);
}

void Tfbuildset::ShowEntry(const ObjectTag& tag) {
    const std::size_t i = tag.Index;
    // Cleared first, so a tag that fits neither list leaves no earlier entry for the buttons to
    // act on.
    entry_.reset();
    if (tag.Kind == ObjectKind::GenericStructure && i < model_.GenericStructures.Count()) {
        // Disabled first, so that the "-" passes the health filter untouched.
        Edit1->setEnabled(false);
        Edit2->setText(QString::number(i));
        SelectComboItem(ComboBox1, model_.GenericStructures[i].Owner);
        Edit1->setText(QStringLiteral("-"));
    } else if (tag.Kind == ObjectKind::Structure && i < model_.Structures.Count()) {
        const StructureEntry building = model_.Structures[i];
        // Enabled before the text is set, so that Edit1Change applies HealthBounds to the stored
        // health as well.
        Edit1->setEnabled(true);
        Edit2->setText(QString::number(i));
        SelectComboItem(ComboBox1, building.Owner);
        Edit1->setText(QString::number(building.Health));
    } else {
        link_.HandBack();
        return;
    }
    entry_ = tag;
    ShowInFront();
}

std::optional<ObjectTag> Tfbuildset::Entry() const {
    if (!entry_)
        return std::nullopt;
    const std::size_t count = entry_->Kind == ObjectKind::Structure
                                  ? model_.Structures.Count()
                                  : model_.GenericStructures.Count();
    // Checked against the current count at each call, because the list may have become shorter
    // since ShowEntry. The buttons then leave the model alone but still close the window.
    if (entry_->Index >= count)
        return std::nullopt;
    return entry_;
}

void Tfbuildset::Button1Click() {
    if (const auto entry = Entry()) {
        // An owner that had no item stays unless an item was chosen.
        const int owner = ComboBox1->currentIndex();
        if (entry->Kind == ObjectKind::Structure) {
            // Changes a copy and stores it whole through Set, so Type and Position carry over
            // unchanged.
            StructureEntry building = model_.Structures[entry->Index];
            if (owner >= 0)
                building.Owner = static_cast<std::uint16_t>(owner);
            building.Health =
                static_cast<std::uint16_t>(NumericBoxValue(Edit1->text().toStdString()));
            model_.Structures.Set(entry->Index, building);
        } else if (owner >= 0) {
            GenericStructureEntry slab = model_.GenericStructures[entry->Index];
            slab.Owner = static_cast<std::uint16_t>(owner);
            model_.GenericStructures.Set(entry->Index, slab);
        }
    }
    hide();
    link_.HandBack();
    link_.RequestRedraw();
}

void Tfbuildset::Button2Click() {
    if (const auto entry = Entry())
        DeleteObject(model_, *entry);
    hide();
    link_.HandBack();
    link_.RequestRedraw();
}

void Tfbuildset::Edit1Change() {
    // A disabled box holds the "-" of a slab or wall, which NumericBoxText would turn into "0".
    if (Edit1->isEnabled())
        ApplyNumericBoxRule(Edit1, HealthBounds);
}

// Closing writes nothing to the model, so pending edits are dropped and no redraw is requested.
void Tfbuildset::FormClose() {
    link_.HandBack();
}

}  // namespace zarnith

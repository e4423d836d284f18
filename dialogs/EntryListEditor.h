#pragma once

// What the Starport, Reinforcements and Teams dialogs have in common: a list of
// entries in the model, shown one row each, that the dialog's Add, Edit and
// Del buttons change in the model at once, and whose chosen row fills the
// dialog's controls. Each dialog keeps only what is its own: how an entry is
// read from its controls and shown in them, its row text, and the few habits
// in which the three differ.

#include <QListWidget>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "widgets/Controls.h"
#include "widgets/Prompter.h"

namespace zarnith {

// The steps in which the three dialogs behave differently.
struct EntryListHabits {
    // A rebuilt list selects its last entry, or no row at all.
    bool SelectLastAfterRefresh = true;
    // After "No more entries." the list is rebuilt (its last entry selected),
    // or left exactly as it was.
    bool RefreshAfterRefusedAdd = false;
    // Del with no row selected rebuilds the list, or does nothing at all.
    bool RefreshAfterEmptyDelete = true;
};

// List is one of the model's record lists.
template <typename List>
class EntryListEditor {
public:
    using Entry = typename List::Value;

    struct Hooks {
        // The entry's row in the list.
        std::function<QString(const Entry&)> RowText;
        // The entry the dialog's controls describe, for Add and Edit; none
        // when a control holds no valid value (the dialog has then said why).
        std::function<std::optional<Entry>()> ReadControls;
        // Fills the dialog's controls from the entry the user chose.
        std::function<void(const Entry&)> ShowEntry;
    };

    EntryListEditor(QWidget* dialog, QListWidget* rows, List& entries, Prompter& prompter,
                    EntryListHabits habits, Hooks hooks)
        : dialog_(dialog),
          rows_(rows),
          entries_(entries),
          prompter_(prompter),
          habits_(habits),
          hooks_(std::move(hooks)) {}

    // Empties the row list and shows every entry of the model in order.
    void Refresh() {
        rows_->clear();
        const int count = static_cast<int>(entries_.Count());
        for (int i = 0; i < count; ++i)
            AddListRow(rows_, hooks_.RowText(entries_[static_cast<std::size_t>(i)]));
        SelectListRow(rows_, habits_.SelectLastAfterRefresh ? count - 1 : -1);
    }

    void Add() {
        if (entries_.Full()) {
            prompter_.Message(dialog_, QStringLiteral("No more entries."),
                              QStringLiteral("Error."));
            if (habits_.RefreshAfterRefusedAdd)
                Refresh();
            return;
        }
        const std::optional<Entry> entry = hooks_.ReadControls();
        if (!entry)
            return;
        entries_.Append(*entry);
        Refresh();
    }

    // Overwrites the chosen entry and keeps its row chosen.
    void Edit() {
        const int row = ChosenRow();
        if (row < 0)
            return;
        const std::optional<Entry> entry = hooks_.ReadControls();
        if (!entry)
            return;
        entries_[static_cast<std::size_t>(row)] = *entry;
        Refresh();
        SelectListRow(rows_, row);
    }

    // Removes the chosen entry; every later entry moves one place up.
    void Delete() {
        const int row = ChosenRow();
        if (row >= 0)
            entries_.Remove(static_cast<std::size_t>(row));
        else if (!habits_.RefreshAfterEmptyDelete)
            return;
        Refresh();
    }

    // The user chose a row: its entry fills the controls. A click that leaves
    // no row chosen changes nothing.
    void ShowChosen() {
        const int row = ChosenRow();
        if (row >= 0)
            hooks_.ShowEntry(entries_[static_cast<std::size_t>(row)]);
    }

private:
    // The selected row when it stands for an entry, else -1.
    int ChosenRow() const {
        const int row = SelectedRow(rows_);
        return row >= 0 && row < static_cast<int>(entries_.Count()) ? row : -1;
    }

    QWidget* dialog_;
    QListWidget* rows_;
    List& entries_;
    Prompter& prompter_;
    EntryListHabits habits_;
    Hooks hooks_;
};

}  // namespace zarnith

#pragma once

// Pieces the five settings dialogs share on top of the general control builders.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

namespace zarnith {

// The settings dialogs' font: the application's face, narrower, because their
// lists and labels were laid out for a font narrower than the sans-serif one.
void ApplyDialogFont(QWidget* dialog);

// Lets the user type at most maxLength characters into the box while the
// program may still put a longer text there: a value loaded from a file (a
// timeout of 10000, an amount of -32768, a scenario number of 123) must show
// and store whole, where QLineEdit::setMaxLength would cut it.
void LimitTypedLength(QLineEdit* box, int maxLength);

// The row the user selected, or -1 when no row is selected.
int SelectedRow(const QListWidget* list);

// Runs the handler when the user chooses a row: a click on a row, or moving
// the selection with the keyboard. Selecting from code (SelectListRow) runs
// nothing.
void OnRowChosen(QListWidget* list, QObject* context, const std::function<void()>& handler);

// A choice list of an entry dialog together with the number it stands for
// while it shows no row. An entry read from a file may hold a number outside
// the list; the list then shows no selection, and Add and Edit keep that
// number instead of inventing one.
class Choice {
public:
    explicit Choice(QListWidget* list) : list_(list) {}
    void Show(int value);
    int Value() const;

private:
    QListWidget* list_;
    int held_ = 0;
};

class ComboChoice {
public:
    explicit ComboChoice(QComboBox* combo) : combo_(combo) {}
    void Show(int value);
    int Value() const;

private:
    QComboBox* combo_;
    int held_ = 0;
};

}  // namespace zarnith

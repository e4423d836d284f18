#pragma once

// Pieces the five settings dialogs share on top of the general control builders.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "widgets/Controls.h"

namespace zarnith {

// The settings dialogs' font: the application's face, narrower, because their
// lists and labels were laid out for a font narrower than the sans-serif one.
void ApplyDialogFont(QWidget* dialog);

// Lets the user type at most maxLength characters into the box while the
// program may still put a longer text there: a value loaded from a file (a
// timeout of 10000, an amount of -32768, a scenario number of 123) must show
// and store whole, where QLineEdit::setMaxLength would cut it. A pasted or
// dropped text keeps its first characters up to the limit, as typing it
// would.
void LimitTypedLength(QLineEdit* box, int maxLength);

// What a control says while its setting is one the loaded file does not hold.
inline const QString NotInFileTip = QStringLiteral("Not in the file: the game takes this value");

// Marks a control whose setting shows the value the game takes because the
// loaded file does not hold it: its text greys and its tool tip is
// NotInFileTip. Unmarking gives the control its own look and tool tip back.
void MarkNotInFile(QWidget* control, bool notInFile);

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

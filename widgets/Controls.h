#pragma once

// Builders for the controls of the editor's fixed-layout windows: each control
// gets its name as object name and sits at its position and size in pixels.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

constexpr int ListRowHeight = 13;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y,
                        int w = -1, int h = 17);
// A list box is a single-choice list: the user moves its selection but
// cannot clear it (a Ctrl+click on the selected row keeps it selected).
QListWidget* MakeListBox(QWidget* parent, const char* name, int x, int y, int w, int h,
                         NameList items = {});
QComboBox* MakeComboBox(QWidget* parent, const char* name, int x, int y, int w, NameList items);
// An edit box shows the start of a text too wide for it unless the user is
// typing in it, and then holds the whole text in its tool tip.
QLineEdit* MakeEditBox(QWidget* parent, const char* name, int x, int y, int w, int h,
                       int maxLength);
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int x, int y,
                        int w, int h);
QTimer* MakeTimer(QObject* parent, const char* name, int intervalMs);

// Adds a row of the list's standard height.
void AddListRow(QListWidget* list, const QString& text);
// Selects a row from code without running the list's click handler; -1 or a
// row outside the list leaves no row selected.
void SelectListRow(QListWidget* list, int row);
// Selects a combo box item from code without running its handler; an index
// outside the list leaves no item selected.
void SelectComboItem(QComboBox* combo, int index);

// The row the user selected, or -1 when no row is selected.
int SelectedRow(const QListWidget* list);

// Runs the handler whenever the user chooses a row, in every way the list
// allows: a click (also on the row already chosen), a press on one row and
// its release on another, a drag across rows, the arrow, Home, End and page
// keys, a typed first letter. Selecting a row from code (SelectListRow) runs
// nothing.
void OnRowChosen(QListWidget* list, QObject* context, const std::function<void()>& handler);

QString ToQString(std::string_view text);

// Runs the numeric edit box rule on a box from its change handler: the box is
// given the filtered and clamped text (which raises the change handler once
// more; that pass finds nothing left to change). Returns the box's value.
std::int64_t ApplyNumericBoxRule(QLineEdit* box, const NumericBoxBounds& bounds);

// A group of radio buttons in a captioned box, whose item number is the
// checked button. Clicked() is emitted whenever the item changes, whether the
// user or the code changed it; setting the item it already has is no change.
// An arrow key moves to the previous or next item and chooses it, wrapping
// round at the ends.
class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
               int h, NameList items);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

signals:
    void Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* group_;
};

}  // namespace zarnith

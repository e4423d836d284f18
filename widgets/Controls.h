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

#include "Vocabulary.h"

namespace zarnith {

constexpr int ListRowHeight = 13;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y,
                        int w = -1, int h = 17);
QListWidget* MakeListBox(QWidget* parent, const char* name, int x, int y, int w, int h,
                         NameList items = {});
QComboBox* MakeComboBox(QWidget* parent, const char* name, int x, int y, int w, NameList items);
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

QString ToQString(std::string_view text);

// A group of radio buttons in a captioned box, whose item number is the
// checked button. Clicked() is emitted whenever the item changes, whether the
// user or the code changed it; setting the item it already has is no change.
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

private:
    QButtonGroup* group_;
};

}  // namespace zarnith

#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <stdexcept>
#include <string>

#include "app/EditorWindows.h"
#include "document/DocumentState.h"
#include "tests/FakePrompter.h"

namespace zarnith::test {

// The one way window tests reach a control: by its object name, which is the
// name the window gives it. A name that is missing or not unique ends the test
// with the name, rather than handing back a pointer that crashes it later.
template <typename T>
T* Find(const QObject& window, const char* name) {
    const QList<T*> found = window.findChildren<T*>(QString::fromLatin1(name));
    if (found.size() != 1)
        throw std::runtime_error(std::to_string(found.size()) + " controls named " + name + " in " +
                                 window.objectName().toStdString());
    return found.front();
}

// A freshly started editor with a scripted Prompter. The generator is the
// real seedgen unless a test chooses the stand-in.
class EditorFixture : public ::testing::Test {
protected:
    explicit EditorFixture(const QString& generator = QStringLiteral(SEEDGEN_PATH)) {
        GeneratorSettings settings;
        settings.Program = generator;
        settings.TimeLimitMs = 10000;
        SetLastFolder({});
        model = ScenarioModel::Create();
        windows = std::make_unique<EditorWindows>(*model, prompter, settings);
        windows->CP->show();
        QApplication::processEvents();
    }

    TCP& cp() { return *windows->CP; }

    template <typename T>
    T* find(const char* name) {
        return Find<T>(cp(), name);
    }

    // Clicks a control the way a user does.
    static void click(QWidget* widget) {
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Clicks the middle of a list row, scrolled into view first.
    static void clickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }
    // Clicks the indicator of a radio button or check box.
    static void clickBox(QAbstractButton* button) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Selects all of the box's text and types over it; an empty text deletes it.
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    static QStringList rows(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The selected row, or -1 when none is.
    static int selectedRow(const QListWidget* list) {
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }

    // Drags the file over the main window and lets go; true when the window took it.
    bool drop(const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cp(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cp(), &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    }

    // New, the seed typed into the seed box, OK.
    void newScenario(const QString& seed) {
        click(find<QPushButton>("NewS"));
        QLineEdit* seedBox = find<QLineEdit>("SeedBox");
        seedBox->clear();
        QTest::keyClicks(seedBox, seed);
        click(find<QPushButton>("OKNewMap"));
    }

    std::unique_ptr<ScenarioModel> model;
    FakePrompter prompter;
    std::unique_ptr<EditorWindows> windows;
};

}  // namespace zarnith::test

#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "DocumentState.h"
#include "EditorWindows.h"
#include "FakePrompter.h"

namespace zarnith::test {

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
        T* control = cp().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Clicks a control the way a user does.
    static void click(QWidget* widget) {
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // New, the seed typed into the seed box, OK.
    void newScenario(const QString& seed) {
        click(cp().NewS);
        cp().SeedBox->clear();
        QTest::keyClicks(cp().SeedBox, seed);
        click(cp().OKNewMap);
    }

    std::unique_ptr<ScenarioModel> model;
    FakePrompter prompter;
    std::unique_ptr<EditorWindows> windows;
};

}  // namespace zarnith::test

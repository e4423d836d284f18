/*
 * Runs the window tests with no display: the offscreen platform must be chosen before QApplication
 * is built, because Qt reads the variable then, and the settings paths must be redirected before a
 * test opens an editor.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/EditorWindows.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(zarnith::ApplicationTitle);
    zarnith::ApplyEditorFont();
    // What the editor remembers between runs stays inside this run.
    const QTemporaryDir settings;
    // Both formats and both scopes are redirected, so whichever QSettings the editor opens lands
    // in the temporary folder, which is deleted when main returns.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

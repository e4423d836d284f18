#include <gtest/gtest.h>
#include <QApplication>

#include "EditorWindows.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(zarnith::ApplicationTitle);
    zarnith::ApplyEditorFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

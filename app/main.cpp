#include <QApplication>

#include "EditorWindows.h"
#include "QtPrompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(zarnith::ApplicationTitle);
    QApplication::setApplicationDisplayName(zarnith::ApplicationTitle);
    zarnith::ApplyEditorFont();

    auto model = zarnith::ScenarioModel::Create();
    zarnith::QtPrompter prompter;
    zarnith::EditorWindows windows(*model, prompter);
    windows.CP->show();
    return app.exec();
}

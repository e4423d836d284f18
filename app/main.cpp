#include <QApplication>

#include "EditorWindows.h"
#include "QtPrompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No display name: on X11 Qt would append it to every window title, and
    // each title must read exactly as its caption.
    QApplication::setApplicationName(zarnith::ApplicationTitle);
    zarnith::ApplyEditorFont();

    auto model = zarnith::ScenarioModel::Create();
    zarnith::QtPrompter prompter;
    zarnith::EditorWindows windows(*model, prompter);
    windows.CP->show();
    return app.exec();
}

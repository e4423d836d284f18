#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "EditorWindows.h"
#include "QtPrompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No display name: on X11 Qt would append it to every window title, and
    // each title must read exactly as its caption.
    QApplication::setApplicationName(zarnith::ApplicationTitle);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Edits PC and Amiga scenario files."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A scenario file to open, in either format."),
                                 QStringLiteral("[file]"));
    parser.process(app);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);

    zarnith::ApplyEditorFont();
    auto model = zarnith::ScenarioModel::Create();
    zarnith::QtPrompter prompter;
    zarnith::EditorWindows windows(*model, prompter);
    windows.CP->show();
    if (!parser.positionalArguments().isEmpty()) {
        const QString file = parser.positionalArguments().front();
        // Loaded once the window is up, so that its messages have a window to belong to.
        QTimer::singleShot(0, windows.CP.get(),
                           [&windows, file] { windows.CP->OpenScenarioFile(file); });
    }
    return app.exec();
}

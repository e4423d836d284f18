#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/EditorWindows.h"
#include "widgets/QtPrompter.h"

namespace {

// Runs an action once a window is on the screen where the window manager put
// it: before that, Qt does not know where the window is, and a message about
// the action would open away from it.
class WhenShown final : public QObject {
public:
    WhenShown(QWidget* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {
        window->windowHandle()->installEventFilter(this);
        // A platform without exposure still gets its action.
        QTimer::singleShot(2000, this, &WhenShown::Run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, &WhenShown::Run);
        return false;
    }

private:
    void Run() {
        if (!action_)
            return;
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        action();
    }

    std::function<void()> action_;
};

}  // namespace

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
        new WhenShown(windows.CP.get(),
                      [&windows, file] { windows.CP->Files().OpenScenarioFile(file); });
    }
    return app.exec();
}

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWindow>
#include <cstdio>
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

constexpr char Help[] =
    R"(Usage: zarnith-editor [OPTION] [FILE]

Zarnith Editor edits the scenario of one mission of a classic real-time
strategy game, in the PC text format and in the Amiga word format: the map
and its terrain seed, units, buildings, slabs, walls, spice fields and
blooms, the houses' settings, starport stock, AI teams, reinforcements and
the mission's rules. FILE, in either format, is opened at start.

Options:
  -h, --help     print this help and exit
  -v, --version  print the version and exit

Qt's own options (-platform NAME, -style NAME, -geometry WxH+X+Y...) are
taken as well. The command-line companion zarnith-tool reads, converts,
pictures and checks scenario files without a window.

Exit status: 0 when the editor was closed, 2 for wrong words on the
command line.
)";

constexpr char Version[] = "zarnith-editor " ZARNITH_VERSION "\n";

// The words are read before the application starts, so that --help,
// --version and a wrong command line need no display. Qt's own options are
// accepted here and left for QApplication to take.
QCommandLineParser& CommandLine(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QString()});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QString()});
    for (const char* option :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
          "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style", "stylesheet",
          "display", "geometry", "name", "title", "visual"})
        parser.addOption({QString::fromLatin1(option), QString(), QStringLiteral("value")});
    for (const char* flag : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        parser.addOption({QString::fromLatin1(flag), QString()});
    return parser;
}

int UsageError(QString message) {
    // Qt's own messages end in a full stop.
    if (message.endsWith(u'.'))
        message.chop(1);
    std::fprintf(stderr, "zarnith-editor: %s (see \"zarnith-editor --help\")\n",
                 message.toLocal8Bit().constData());
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    if (!CommandLine(parser).parse(words))
        return UsageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(Help, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::fputs(Version, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (parser.positionalArguments().size() > 1)
        return UsageError(QStringLiteral("expects one FILE at most, not %1")
                              .arg(parser.positionalArguments().size()));

    QApplication app(argc, argv);
    // No display name: on X11 Qt would append it to every window title, and
    // each title must read exactly as its caption.
    QApplication::setApplicationName(zarnith::ApplicationTitle);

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

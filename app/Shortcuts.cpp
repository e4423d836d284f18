#include "app/Shortcuts.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <functional>

#include "app/uMain.h"

namespace zarnith {

namespace {

void AddKey(TCP& window, const char* name, const QKeySequence& key,
            const std::function<void()>& action) {
    auto* shortcut = new QShortcut(key, &window);
    shortcut->setObjectName(QString::fromLatin1(name));
    // The Problems window leaves the main window usable, so its keys work
    // there too; every other window either blocks the main window or disables
    // it, and a disabled window's keys do nothing.
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, action);
}

// QAbstractButton::click does nothing on a disabled button, so the key
// follows the button's state in every mode of the window.
void AddButtonKey(TCP& window, const char* name, const QKeySequence& key, QPushButton* button,
                  const QString& tip) {
    AddKey(window, name, key, [button] { button->click(); });
    button->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
}

}  // namespace

void InstallShortcuts(TCP& window) {
    AddButtonKey(window, "UndoKey", QKeySequence(Qt::CTRL | Qt::Key_Z), window.Button1,
                 QStringLiteral("Undo the last placement or deletion"));
    AddButtonKey(window, "NewKey", QKeySequence(Qt::CTRL | Qt::Key_N), window.NewS,
                 QStringLiteral("New scenario"));
    AddButtonKey(window, "LoadKey", QKeySequence(Qt::CTRL | Qt::Key_O), window.LoadPC,
                 QStringLiteral("Load a PC scenario"));
    AddButtonKey(window, "SaveAsKey", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window.SavePC,
                 QStringLiteral("Save as a PC scenario"));
    AddButtonKey(window, "HelpKey", QKeySequence(Qt::Key_F1), window.Button11,
                 QStringLiteral("Help"));
    // The Problems window has no button of its own; Help's tip names its key.
    window.Button11->setToolTip(window.Button11->toolTip() +
                                QStringLiteral(". F8 opens the Problems window."));

    TCP* cp = &window;
    // Saving to the scenario's own file and exporting it need a scenario,
    // which is exactly when the Save buttons are enabled.
    AddKey(window, "SaveKey", QKeySequence(Qt::CTRL | Qt::Key_S), [cp] {
        if (cp->SavePC->isEnabled())
            cp->Files().SaveToCurrentFile();
    });
    AddKey(window, "ExportKey", QKeySequence(Qt::CTRL | Qt::Key_E), [cp] {
        if (cp->SavePC->isEnabled())
            cp->Files().ExportPicture();
    });
    AddKey(window, "DeleteKey", QKeySequence(Qt::Key_Delete),
           [cp] { cp->Tools().DeleteUnderPointer(); });
    AddKey(window, "ProblemsKey", QKeySequence(Qt::Key_F8), [cp] { cp->ShowProblems(); });
    AddKey(window, "QuitKey", QKeySequence(Qt::CTRL | Qt::Key_Q), [cp] { cp->close(); });
}

}  // namespace zarnith

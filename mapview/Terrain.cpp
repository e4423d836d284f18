/*
 * Makes terrain by running a separate program in a temporary folder and reading back the file it
 * leaves there. GenerateTerrain puts the default fill in first, has RunProgram start the program
 * and wait, turns each bad outcome into a message, and replaces the fill only when a whole file
 * was read. The wait keeps events flowing while an InputBlocker drops what the user does.
 * GeneratorTerrain wraps it all as a callable with fixed settings.
 */
#include "mapview/Terrain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace zarnith {

namespace {

Failure NotMade(const QString& message) {
    return {message.toStdString()};
}

// Swallows user input and close requests for as long as it is installed, so
// that clicks, keys and a quit request made while the generator runs are
// dropped instead of being acted upon.
class InputBlocker final : public QObject {
public:
    InputBlocker() {
        if (auto* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~InputBlocker() override {
        if (auto* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::Shortcut:
            case QEvent::Close:
            case QEvent::Quit:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

void DispatchPendingMessages() {
    // Input events are fetched along with the rest so that the blocker can drop them; with
    // ExcludeUserInputEvents they would stay queued and act once the generator had ended.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

void FillDefaultTerrain(TerrainMap& terrain) {
    terrain.FillDefault();
}

GeneratorSettings GeneratorSettings::Default() {
    GeneratorSettings settings;
    settings.Program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("seedgen"));
    return settings;
}

RunResult RunProgram(const QString& program, const QString& argument, const QString& workingFolder,
                     int timeLimitMs) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({argument});
    process.setWorkingDirectory(workingFolder);
    // With null devices the program reads end of file at once instead of waiting for input, and
    // its output needs no reader.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted())
        return {RunResult::Outcome::NotStarted, process.errorString()};

    InputBlocker blocker;
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 10 ms so that events are handled in between. A false return means either
    // that the slice ran out or that the process had already ended, perhaps while events were
    // handled, so the state is checked before going on.
    while (!process.waitForFinished(10)) {
        if (process.state() == QProcess::NotRunning)
            break;
        DispatchPendingMessages();
        if (clock.elapsed() >= timeLimitMs) {
            process.kill();
            // kill() does not wait for the end, so this does; the caller can then remove the
            // folder the program worked in.
            process.waitForFinished(-1);
            return {RunResult::Outcome::TimedOut, {}};
        }
    }
    // The exit code is not looked at: a program that ends by itself with code 1 still counts as
    // Finished, and the caller judges by the file.
    if (process.exitStatus() == QProcess::CrashExit)
        return {RunResult::Outcome::Crashed, {}};
    return {RunResult::Outcome::Finished, {}};
}

Result<> GenerateTerrain(std::int16_t seed, TerrainMap& terrain,
                         const GeneratorSettings& settings) {
    FillDefaultTerrain(terrain);

    QTemporaryDir folder;
    if (!folder.isValid())
        return NotMade(
            QStringLiteral("Could not make a temporary folder for the terrain generator: %1")
                .arg(folder.errorString()));

    const RunResult run =
        RunProgram(settings.Program, QString::number(seed), folder.path(), settings.TimeLimitMs);
    switch (run.Outcome) {
        case RunResult::Outcome::NotStarted:
            return NotMade(QStringLiteral("The terrain generator \"%1\" could not be started: %2")
                               .arg(QDir::toNativeSeparators(settings.Program), run.Detail));
        case RunResult::Outcome::TimedOut:
            // Dividing by 1000.0 keeps fractions: 10000 ms reads as 10 seconds, 2500 ms as 2.5.
            return NotMade(
                QStringLiteral("The terrain generator did not finish within %1 seconds and was "
                               "stopped. The terrain was not made.")
                    .arg(settings.TimeLimitMs / 1000.0));
        case RunResult::Outcome::Crashed:
            return NotMade(
                QStringLiteral("The terrain generator crashed. The terrain was not made."));
        case RunResult::Outcome::Finished:
            break;
    }

    QFile output(QDir(folder.path()).filePath(QStringLiteral("FAKK")));
    if (!output.open(QIODevice::ReadOnly))
        return NotMade(
            QStringLiteral("The terrain generator left no terrain file (FAKK). The terrain was "
                           "not made."));
    const QByteArray bytes = output.read(CellCount);
    // A short file keeps the default fill; the generator's own later bytes are ignored.
    if (bytes.size() == CellCount)
        terrain.Assign(reinterpret_cast<const std::uint8_t*>(bytes.constData()));
    return {};
}

TerrainMaker GeneratorTerrain(const GeneratorSettings& settings) {
    // The settings are captured by copy, so the maker stays usable after the caller's settings are
    // gone.
    return [settings](std::int16_t seed, TerrainMap& terrain) {
        return GenerateTerrain(seed, terrain, settings);
    };
}

}  // namespace zarnith

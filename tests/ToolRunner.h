#pragma once

// Runs the built zarnith-tool as a script runs it: a separate process with no
// display, words on its command line and, if given, bytes on its standard input.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <string>

namespace zarnith::test {

struct ToolRun {
    int Exit = -1;
    QString Out;
    QString Err;
    QByteArray OutBytes;  // standard output as it came, for pictures and Amiga files
};

// Runs a program of the project (the tool, the editor) the same way.
inline ToolRun RunProgram(const QString& program, const QStringList& arguments,
                          const QByteArray& input = {}, const QString& standardOutput = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.start(program, arguments);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(u' ').toStdString();
    ToolRun run;
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.OutBytes = process.readAllStandardOutput();
    run.Out = QString::fromUtf8(run.OutBytes);
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// standardOutput, when given, is the file standard output goes to (/dev/full).
inline ToolRun Tool(const QStringList& arguments, const QByteArray& input = {},
                    const QString& standardOutput = {}) {
    return RunProgram(QStringLiteral(TOOL_PATH), arguments, input, standardOutput);
}

inline QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zarnith::test

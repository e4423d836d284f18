#pragma once

// Whole-file reads and writes shared by the editor and the command-line tool.
// Only QtCore: the tool links this without any window code.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace zarnith {

// Writes the bytes to the path without ever destroying what was there: a
// temporary file beside the target is written, flushed and renamed over it.
// Returns an empty text on success, else a message naming the path and the
// system's reason.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The device the bytes pass through on their way into the temporary file, made
// around it. Tests hand in one that fails part way, as a full disk does.
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;
QString WriteFileAtomically(const QString& path, const QByteArray& bytes,
                            const SaveDeviceWrapper& through);

// Reads a whole file; on failure returns false and a message naming the path
// and the system's reason.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& error);

}  // namespace zarnith

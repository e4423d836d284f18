#pragma once

// Whole-file reads and writes shared by the editor and the command-line tool.
// Only QtCore: the tool links this without any window code.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

#include "model/Result.h"

namespace zarnith {

// Writes the bytes to the path without ever destroying what was there: a
// temporary file beside the target is written and synced to the disk, then
// renamed over the target, and the folder is synced so that the new name
// lasts. A failure names the path and the system's reason ("No space left on
// device").
Result<> WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The device the bytes pass through on their way into the temporary file, made
// around it. Tests hand in one that fails part way, as a full disk does.
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;
Result<> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                             const SaveDeviceWrapper& through);

// Reads a whole file; a failure names the path and the system's reason.
Result<QByteArray> ReadWholeFile(const QString& path);

}  // namespace zarnith

#include "fileio/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zarnith {

namespace {

Failure CannotSave(const QString& path, const QString& reason) {
    return {QStringLiteral("Cannot save \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), reason)
                .toStdString()};
}

}  // namespace

Result<> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    return WriteFileAtomically(path, bytes, {});
}

Result<> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                             const SaveDeviceWrapper& through) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotSave(path, file.errorString());
    const std::unique_ptr<QIODevice> wrapper = through ? through(file) : nullptr;
    QIODevice& out = wrapper ? *wrapper : file;
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        file.cancelWriting();
        return CannotSave(path, reason);
    }
    // A small file sits in the device's buffer until commit() writes it out,
    // and commit() renames the file over the old one even when that last
    // write failed (a full disk); so the buffer goes out here, where a
    // failure can still be seen.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return CannotSave(path, reason);
    }
    if (!file.commit())
        return CannotSave(path, file.errorString());
    return {};
}

Result<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Cannot open file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString())
                           .toStdString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure{QStringLiteral("Cannot read file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString())
                           .toStdString()};
    return bytes;
}

}  // namespace zarnith

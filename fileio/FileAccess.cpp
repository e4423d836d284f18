#include "FileAccess.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zarnith {

QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    return WriteFileAtomically(path, bytes, {});
}

QString WriteFileAtomically(const QString& path, const QByteArray& bytes,
                            const SaveDeviceWrapper& through) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot save \"%1\": %2").arg(shown, file.errorString());
    const std::unique_ptr<QIODevice> wrapper = through ? through(file) : nullptr;
    QIODevice& out = wrapper ? *wrapper : file;
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        file.cancelWriting();
        return QStringLiteral("Cannot save \"%1\": %2").arg(shown, reason);
    }
    // A small file sits in the device's buffer until commit() writes it out,
    // and commit() renames the file over the old one even when that last
    // write failed (a full disk); so the buffer goes out here, where a
    // failure can still be seen.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Cannot save \"%1\": %2").arg(shown, reason);
    }
    if (!file.commit())
        return QStringLiteral("Cannot save \"%1\": %2").arg(shown, file.errorString());
    return {};
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

}  // namespace zarnith

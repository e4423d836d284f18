#include "fileio/FileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace zarnith {

namespace {

Failure CannotSave(const QString& path, const QString& reason) {
    return {QStringLiteral("Cannot save \"%1\": %2")
                .arg(QDir::toNativeSeparators(path), reason)
                .toStdString()};
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes straight to a file descriptor. QFile's own writer takes a write that
// got only part of the bytes out (a disk that fills up during the save) for
// the end of the story and reports "Unknown error"; this one writes on until
// the system says why it stopped.
class DescriptorDevice final : public QIODevice {
public:
    explicit DescriptorDevice(int descriptor) : descriptor_(descriptor) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        qint64 written = 0;
        while (written < length) {
            const ssize_t now =
                ::write(descriptor_, data + written, static_cast<std::size_t>(length - written));
            if (now < 0 && errno == EINTR)
                continue;
            if (now <= 0) {
                // A write that takes nothing without an error would loop for ever.
                setErrorString(SystemReason(now < 0 ? errno : ENOSPC));
                return written > 0 ? written : -1;
            }
            written += now;
        }
        return written;
    }

private:
    int descriptor_;
};

// Makes the entry of a renamed file durable: without it a crash soon after
// the save can bring back the old name's old file, or no file at all.
int SyncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may write to but not read cannot be synced; the
    // file is saved all the same.
    if (descriptor < 0)
        return 0;
    int error = 0;
    // Some file systems cannot sync a folder at all; they have nothing to lose either.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    ::close(descriptor);
    return error;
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
    DescriptorDevice descriptor(file.handle());
    const std::unique_ptr<QIODevice> wrapper = through ? through(descriptor) : nullptr;
    QIODevice& out = wrapper ? *wrapper : descriptor;
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        file.cancelWriting();
        return CannotSave(path, reason);
    }
    // The bytes must be on the disk before the new file takes the old one's
    // name: a file system that writes lazily can still run out of room (or
    // fail) here, and after the rename it would be too late to keep the old
    // file. QSaveFile's own sync ignores what it says.
    if (::fsync(file.handle()) != 0) {
        const QString reason = SystemReason(errno);
        file.cancelWriting();
        return CannotSave(path, reason);
    }
    if (!file.commit())
        return CannotSave(path, file.errorString());
    if (const int error = SyncFolderOf(path))
        return CannotSave(path, SystemReason(error));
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

#include "document/DocumentState.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zarnith {

QString WithIniExtension(const QString& name) {
    return name.right(4) == QStringLiteral(".ini") ? name : name + QStringLiteral(".ini");
}

namespace {

const QString LastFolderKey = QStringLiteral("files/lastFolder");

QSettings EditorSettings() {
    return QSettings(QStringLiteral("zarnith-editor"), QStringLiteral("zarnith-editor"));
}

// A file opened under another name is offered with the format's extension
// instead.
QString WithExtension(const QString& path, const QString& extension) {
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + extension);
}

// Two names of one file (a link, "..") are the same file.
QString SameFileKey(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

}  // namespace

void DocumentState::Untitled(std::uint64_t digest) {
    incompletePath_.clear();
    leftOut_ = 0;
    path_.clear();
    format_ = ScenarioFormat::Pc;
    storedDigest_ = digest;
}

void DocumentState::Stored(const QString& path, ScenarioFormat format, std::uint64_t digest) {
    incompletePath_.clear();
    leftOut_ = 0;
    path_ = QFileInfo(path).absoluteFilePath();
    format_ = format;
    storedDigest_ = digest;
    saveName_ = path_;
    SetLastFolder(QFileInfo(path_).absolutePath());
}

void DocumentState::LoadedIncomplete(std::size_t leftOut) {
    leftOut_ = leftOut;
    incompletePath_ = leftOut ? SameFileKey(path_) : QString();
}

std::size_t DocumentState::WouldDrop(const QString& path) const {
    return leftOut_ && SameFileKey(path) == incompletePath_ ? leftOut_ : 0;
}

void DocumentState::SaveNameChosen(const QString& name) {
    saveName_ = name;
    SetLastFolder(QFileInfo(name).absolutePath());
}

QString DocumentState::Title(const QString& caption) const {
    // Without a file the mark needs a name to stand on, or it sticks to the
    // caption's web address.
    const QString name = HasFile() ? QFileInfo(path_).fileName() : QStringLiteral("Untitled");
    return name + QStringLiteral("[*] \u2014 ") + caption;
}

QString DocumentState::Folder() const {
    return HasFile() ? QFileInfo(path_).absolutePath() : LastFolder();
}

QString DocumentState::SaveProposal(ScenarioFormat format) const {
    if (saveName_.isEmpty())
        return Folder();
    const std::string_view usual = FormatOf(format).Extensions().front();
    const QString extension =
        QString::fromLatin1(usual.data(), static_cast<qsizetype>(usual.size()));
    // "SCENA001.INI" is offered as "SCENA001.ini", which the extension rule
    // then leaves alone, rather than as "SCENA001.INI.ini".
    return saveName_.endsWith(extension) ? saveName_ : WithExtension(saveName_, extension);
}

QString DocumentState::PictureProposal() const {
    return HasFile() ? WithExtension(path_, QStringLiteral(".png")) : Folder();
}

QString LastFolder() {
    return EditorSettings().value(LastFolderKey).toString();
}

void SetLastFolder(const QString& folder) {
    QSettings settings = EditorSettings();
    if (folder.isEmpty())
        settings.remove(LastFolderKey);
    else
        settings.setValue(LastFolderKey, folder);
}

}  // namespace zarnith

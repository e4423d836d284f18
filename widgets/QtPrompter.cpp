#include "QtPrompter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace zarnith {

namespace {

// The dialogs take the filter in the "*.ini|*.ini" form of the old file
// dialogs; Qt wants "Description (pattern)".
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return filter;
    return QStringLiteral("%1 (%2)").arg(parts[0], parts[1]);
}

}  // namespace

void QtPrompter::Message(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtPrompter::Confirm(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

SaveAnswer QtPrompter::AskToSave(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Warning, caption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

QString QtPrompter::OpenFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& folder) {
    return QFileDialog::getOpenFileName(owner, title, folder, QtFilter(filter));
}

QString QtPrompter::SaveFileName(QWidget* owner, const QString& filter, const QString& lastName) {
    // The caller asks before overwriting and applies its own extension rule.
    return QFileDialog::getSaveFileName(owner, QString(), lastName, QtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtPrompter::OpenDocument(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zarnith

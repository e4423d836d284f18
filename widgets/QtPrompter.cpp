#include "widgets/QtPrompter.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QUrl>

#include "widgets/FormWindow.h"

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

// A window manager does not always hand the keyboard back to the window that
// opened a box once the box is gone; without it the hint and the keys would
// wait for an extra click.
void ReturnFocus(QWidget* owner) {
    QWidget* window = owner ? owner->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

// A message box that opens in the middle of the window it belongs to. Qt's
// own placement leaves it a title bar's height too high.
class Box final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The box has its final size only now.
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            return;
        // The box gets the frame its owner has. Its inside is placed
        // (setGeometry), which means the same to every window manager.
        const QRect frame = owner->frameGeometry();
        const QSize outer = size() + (frame.size() - owner->size());
        const QPoint outerTopLeft = frame.center() - QPoint(outer.width() / 2, outer.height() / 2);
        setGeometry(QRect(outerTopLeft + (owner->geometry().topLeft() - frame.topLeft()), size()));
    }
};

// What every box needs before it opens: room for its whole caption in the
// title bar, Ctrl+C to copy its text (a load report is worth keeping), and
// the window it belongs to.
void Prepare(QMessageBox& box, QWidget* owner) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [&box] { QGuiApplication::clipboard()->setText(box.text()); });
    // A box made for a window inside another one still belongs to the top one.
    if (owner && owner->window() != owner)
        box.setParent(owner->window(), box.windowFlags());
}

}  // namespace

void QtPrompter::Message(QWidget* owner, const QString& text, const QString& caption) {
    Box box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    Prepare(box, owner);
    box.exec();
    ReturnFocus(owner);
}

bool QtPrompter::Confirm(QWidget* owner, const QString& text, const QString& caption) {
    Box box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Ok);
    Prepare(box, owner);
    const bool ok = box.exec() == QMessageBox::Ok;
    ReturnFocus(owner);
    return ok;
}

bool QtPrompter::ConfirmReplace(QWidget* owner, const QString& text, const QString& caption) {
    Box box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    // With Enter on Cancel, OK needs a key of its own (Alt+O).
    box.button(QMessageBox::Ok)->setText(QStringLiteral("&OK"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    Prepare(box, owner);
    const bool ok = box.exec() == QMessageBox::Ok;
    ReturnFocus(owner);
    return ok;
}

SaveAnswer QtPrompter::AskToSave(QWidget* owner, const QString& text, const QString& caption) {
    Box box(QMessageBox::Warning, caption, text,
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    Prepare(box, owner);
    const int answer = box.exec();
    ReturnFocus(owner);
    switch (answer) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

ReplaceAnswer QtPrompter::AskToReplace(QWidget* owner, const QString& text,
                                       const QString& caption) {
    Box box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, owner);
    QPushButton* saveAs = box.addButton(QStringLiteral("&Save As…"), QMessageBox::AcceptRole);
    QPushButton* anyway =
        box.addButton(QStringLiteral("Save &anyway"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    saveAs->setObjectName(QStringLiteral("SaveAs"));
    anyway->setObjectName(QStringLiteral("SaveAnyway"));
    // Losing lines must never be what Enter does. The mnemonics (Alt+S,
    // Alt+A) give every answer a key.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    Prepare(box, owner);
    box.exec();
    ReturnFocus(owner);
    if (box.clickedButton() == saveAs)
        return ReplaceAnswer::SaveAs;
    if (box.clickedButton() == anyway)
        return ReplaceAnswer::SaveAnyway;
    return ReplaceAnswer::Cancel;
}

bool QtPrompter::AskToLeaveOut(QWidget* owner, const QString& text, const QString& caption) {
    Box box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, owner);
    QPushButton* open =
        box.addButton(QStringLiteral("&Open without them"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    open->setObjectName(QStringLiteral("OpenWithout"));
    // The refusal stays what Enter and Escape give, as before the way on.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    Prepare(box, owner);
    box.exec();
    ReturnFocus(owner);
    return box.clickedButton() == open;
}

QString QtPrompter::OpenFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& folder) {
    const QString name = QFileDialog::getOpenFileName(owner, title, folder, QtFilter(filter));
    ReturnFocus(owner);
    return name;
}

QString QtPrompter::SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& lastName) {
    // The caller asks before overwriting and applies its own extension rule.
    const QString name = QFileDialog::getSaveFileName(owner, title, lastName, QtFilter(filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    ReturnFocus(owner);
    return name;
}

bool QtPrompter::OpenDocument(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zarnith

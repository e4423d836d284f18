/*
 * Declares the Qt-backed implementation of the Prompter interface, so callers holding a Prompter
 * can ask the user something without naming a Qt dialog class. Each question goes in as plain
 * strings and comes back as the return value, which leaves acting on the answer to the caller.
 */
#pragma once

#include "widgets/Prompter.h"

namespace zarnith {

// The Prompter of the running editor: Qt's message boxes, file dialogs and
// desktop services.
class QtPrompter final : public Prompter {
public:
    void Message(QWidget* owner, const QString& text, const QString& caption) override;
    bool Confirm(QWidget* owner, const QString& text, const QString& caption) override;
    bool ConfirmReplace(QWidget* owner, const QString& text, const QString& caption) override;
    SaveAnswer AskToSave(QWidget* owner, const QString& text, const QString& caption) override;
    ReplaceAnswer AskToReplace(QWidget* owner, const QString& text,
                               const QString& caption) override;
    bool AskToLeaveOut(QWidget* owner, const QString& text, const QString& caption) override;
    QString OpenFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& folder) override;
    QString SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                         const QString& lastName) override;
    // Unlike the other calls, this one takes no owner widget.
    bool OpenDocument(const QString& path) override;
};

}  // namespace zarnith

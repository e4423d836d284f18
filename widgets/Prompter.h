#pragma once

// Every message box, confirmation, file dialog and document opening of the
// editor goes through this interface, so that tests can answer them.

#include <QString>

class QWidget;

namespace zarnith {

// The answer to the question asked before unsaved work would be lost.
enum class SaveAnswer { Save, Discard, Cancel };

// The answer to the question asked before a save would replace a file whose
// load left lines or records out.
enum class ReplaceAnswer { SaveAs, SaveAnyway, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box with a single OK button.
    virtual void Message(QWidget* owner, const QString& text, const QString& caption) = 0;
    // A confirmation box with OK and Cancel; true when the user chose OK.
    virtual bool Confirm(QWidget* owner, const QString& text, const QString& caption) = 0;
    // The same box before a file is replaced: Cancel is the default and the
    // answer to Escape, so that Enter never destroys a file.
    virtual bool ConfirmReplace(QWidget* owner, const QString& text, const QString& caption) = 0;
    // A question box with Save, Discard and Cancel.
    virtual SaveAnswer AskToSave(QWidget* owner, const QString& text, const QString& caption) = 0;
    // A question box with "Save As…", "Save anyway" and "Cancel", Cancel the
    // default and the answer to Escape.
    virtual ReplaceAnswer AskToReplace(QWidget* owner, const QString& text,
                                       const QString& caption) = 0;
    // A question box after a load failed on lines that could be left out,
    // with "Open without them" and "Cancel", Cancel the default and the
    // answer to Escape; true when the user chose to open the file.
    virtual bool AskToLeaveOut(QWidget* owner, const QString& text, const QString& caption) = 0;
    // The open and save dialogs; an empty result means the user cancelled.
    // The open dialog starts in the folder given; the save dialog offers the
    // name given, or opens in it when it is a folder. Neither dialog asks
    // about overwriting, the caller does.
    virtual QString OpenFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& folder) = 0;
    virtual QString SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                 const QString& lastName) = 0;
    // Opens a document with the system's viewer; false when that failed.
    virtual bool OpenDocument(const QString& path) = 0;
};

// The application's own title, the caption of plain message boxes.
inline const QString ApplicationTitle = QStringLiteral("Zarnith Editor");

}  // namespace zarnith

#pragma once

// The document's life as the designer meets it: loading through the Load
// buttons, a drop or the command line; saving with its questions (the
// overwrite, a save that would drop what the load left out, a format that
// cannot hold everything); the question about unsaved changes; and the
// picture export. The document does the work; this asks the questions and
// tells the main window when to step aside and when its controls follow.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "formats/FileFormat.h"

class QWidget;

namespace zarnith {

class Prompter;
class ScenarioDocument;

// What the flows need of the window that hosts them.
struct FlowHost {
    // The window the questions and dialogs belong to, while it is usable.
    QWidget* Window = nullptr;
    // Before a question or a dialog: the cell hint must not float over it.
    std::function<void()> StepAside;
    // After a question that leaves the window as it was: the hint comes back.
    std::function<void()> StepBack;
    // A loaded scenario was put in place: the map shows it.
    std::function<void()> Loaded;
    // After a load flow: the edit controls follow whether a scenario is open.
    std::function<void()> ControlsFollow;
};

class DocumentFlows final {
public:
    DocumentFlows(ScenarioDocument& document, Prompter& prompter, FlowHost host);

    // The PC and Amiga Save buttons; true when the file was written.
    bool SavePc();
    bool SaveAmiga();
    // Saves to the scenario's file in its own format without a dialog, or
    // runs the PC Save when there is no file yet. True when it was written.
    bool SaveToCurrentFile();

    // The Load buttons: the question about unsaved changes, the open dialog
    // with its title, the load.
    void LoadWithDialog(ScenarioFormat format);
    // Loads a file in the format given through the staged load, which
    // changes nothing unless the file was read and its terrain made. A file
    // that is not a scenario of the format is named with what it is not; a
    // failed one shows its error, and when the lines it failed on could be
    // left out, asks whether to open the file without them. True when the
    // loaded scenario was put in place.
    bool LoadScenarioPath(const QString& name, ScenarioFormat format);
    // Opens a file named from outside (the command line, a drop) as the Load
    // buttons would, in the format the file shows: asks first about unsaved
    // changes. True when the file was loaded.
    bool OpenScenarioFile(const QString& path);

    // True when the open scenario differs from what was created, loaded or
    // last saved.
    bool HasUnsavedChanges() const;
    // Asks whether to save unsaved changes before they would be lost; true
    // when the action may go on (saved, discarded, or nothing to ask).
    bool MaybeSaveChanges();

    // Saves the map as a PNG picture, as the command-line tool renders it.
    void ExportPicture();

private:
    // The save flow both formats share, after their own checks: the save
    // dialog named for the format, the ".ini" rule, the overwrite question
    // that names the file (and the format there, if another) and an atomic write
    // that leaves the old file whole when it fails.
    bool SaveScenarioFile(ScenarioFormat format);
    // Shows why the scenario cannot be saved in the format, if it cannot.
    bool RefuseSave(ScenarioFormat format);
    // Before a save over the loaded file would drop what its load left out:
    // asks whether to save elsewhere, save anyway or not at all. Nothing
    // when the write may go on; otherwise whether the scenario was saved
    // (through Save As…).
    std::optional<bool> AskBeforeDropping(const QString& name, ScenarioFormat format);
    // Before a write in a format that may lose something: names what and
    // asks whether to go on. True when nothing is lost or the user said OK.
    bool LossAccepted(ScenarioFormat format, const std::string& number);
    // Writes the scenario in the format to the file and makes it the scenario's file.
    bool WriteScenario(const QString& name, ScenarioFormat format);
    // While a dialog has the main window disabled, a question belongs to no window.
    QWidget* QuestionOwner() const;

    ScenarioDocument& document_;
    Prompter& prompter_;
    FlowHost host_;
};

}  // namespace zarnith

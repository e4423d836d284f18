#pragma once

// What the main window knows about the scenario as a document: the file it
// came from or was last saved to, in which format, and its fingerprint at that
// moment, from which the window tells whether there is unsaved work.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "formats/FileFormat.h"

namespace zarnith {

// The save dialog's extension rule: a name whose last four characters are not
// exactly ".ini" (case counts) gets ".ini" appended.
QString WithIniExtension(const QString& name);

class DocumentState {
public:
    // A scenario that has no file yet: at start-up and after New.
    void Untitled(std::uint64_t digest);
    // The scenario now matches this file: after a load or a save.
    void Stored(const QString& path, ScenarioFormat format, std::uint64_t digest);
    // The load of the file Stored last left this many lines or records out.
    void LoadedIncomplete(std::size_t leftOut);
    // How many lines or records a save to the path would drop for good: those
    // the load left out, when the path is the loaded file and nothing was
    // saved since (whether over it anyway or elsewhere); else 0.
    std::size_t WouldDrop(const QString& path) const;
    // A name chosen in the save dialog, offered again by the next save
    // dialog even when the save did not go through.
    void SaveNameChosen(const QString& name);

    bool HasFile() const { return !path_.isEmpty(); }
    const QString& Path() const { return path_; }
    ScenarioFormat Format() const { return format_; }
    bool Changed(std::uint64_t digest) const { return digest != storedDigest_; }

    // The window title in Qt's window-modified form: "name[*] — caption",
    // with "Untitled" for the name while there is no file.
    QString Title(const QString& caption) const;
    // The folder the file dialogs open in: the file's own, else the last one
    // used, in this run or an earlier one.
    QString Folder() const;
    // What the save dialog of the format offers: the last name chosen or
    // loaded, in its own case but with the format's usual extension, else
    // the folder.
    QString SaveProposal(ScenarioFormat format) const;
    // What the picture export offers: the file's name with ".png", else the folder.
    QString PictureProposal() const;

private:
    QString path_;
    ScenarioFormat format_ = ScenarioFormat::Pc;
    std::uint64_t storedDigest_ = 0;
    QString incompletePath_;
    std::size_t leftOut_ = 0;
    QString saveName_;
};

// The folder of the last file loaded or saved, kept between runs.
QString LastFolder();
void SetLastFolder(const QString& folder);

}  // namespace zarnith

#pragma once

// The one scenario document: the model, its scenario number, the file and
// format it belongs to, the record of its last load, and the load, the save
// and the modified state. The editor's windows and the command-line tool both
// load through it. QtCore only: it asks no questions and shows nothing; the
// windows do that with what it answers.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "document/DocumentState.h"
#include "editing/Finding.h"
#include "forecast/ScenarioProblems.h"
#include "formats/FileFormat.h"
#include "formats/LoadReport.h"
#include "formats/ScenarioLoad.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// What a load brought besides the scenario, as the game forecast and the
// Problems window want it: the format, the name, what was left out and, of a
// file the game reads as it is, the whole text.
LoadedScenarioFile RecordOfLoad(std::string name, std::string_view bytes, const LoadReport& report,
                                const FileFormat& format);

class ScenarioDocument final : public QObject {
    Q_OBJECT
public:
    // `makeTerrain` makes the terrain of a loaded scenario from its seed.
    ScenarioDocument(ScenarioModel& model, TerrainMaker makeTerrain);
    ~ScenarioDocument() override;

    ScenarioModel& Model() const { return model_; }

    // The scenario number, as the Houses dialog's "Scenario #" box shows it.
    const QString& Number() const { return number_; }
    void SetNumber(const QString& number);

    // The file, its format and what the file dialogs propose.
    const DocumentState& File() const { return file_; }
    DocumentState& File() { return file_; }

    // A scenario without a file: at start-up and after New.
    void Untitled();

    struct LoadOutcome {
        enum class Kind { Loaded, Unreadable, Refused, Failed };
        Kind Result = Kind::Loaded;
        // Unreadable: why; Refused: what the file is not; Failed: the
        // reader's or the terrain's error; Loaded: what was left out, if anything.
        std::string Message;
        // Failed on lines that a load with LeaveOutUnreadable could leave out.
        bool CanLeaveOut = false;
        bool Ok() const { return Result == Kind::Loaded; }
    };
    // Loads the file in the format through the staged load, which changes
    // nothing unless the file was read and its terrain made.
    LoadOutcome Load(const QString& path, ScenarioFormat format, const ReadOptions& options = {});
    // The format a file's bytes show; PC for a file that cannot be read, whose
    // load then reports why.
    static ScenarioFormat FormatOfFile(const QString& path);

    // Writes the scenario in the format to the file atomically and makes it
    // the document's file. A PC save of a scenario that has a PC text (loaded
    // or saved) edits that text; the saved text is then the one the next
    // save edits. Any other save writes the format's layout, and what the
    // last load left out is gone from the file then.
    Result<> Write(const QString& path, ScenarioFormat format);

    // The bytes a save in the format would write now.
    std::string Bytes(ScenarioFormat format) const;
    // The same in the format's own layout, as a new scenario's save writes it.
    std::string FreshBytes(ScenarioFormat format) const;
    // Whether a save in the format keeps every line of the PC text the
    // scenario came from, the lines its load left out among them.
    bool SaveKeepsEveryLine(ScenarioFormat format) const;

    // True when the open scenario differs from what was created, loaded or
    // last saved.
    bool Modified() const;

    // What the last load left out, as findings; empty after New or a save.
    // After a load that stopped on a PC file's unreadable value, and until
    // the scenario changes, the findings are that file's: where its load
    // stopped and the game's forecast of it.
    const Findings& LeftOut() const { return leftOut_; }
    // The findings the Problems window lists, and a stamp that changes
    // whenever they may have.
    Findings Problems() const;
    // The same work on a copy of the scenario as it is now, to run on any
    // thread while the scenario goes on changing.
    std::function<Findings()> ProblemsSnapshot() const;
    std::uint64_t ProblemsStamp() const;

    // Edits reach the model from many windows without telling anyone, so the
    // document compares fingerprints when asked and tells once when the
    // modified state turned.
    void LookForChanges();

signals:
    // The file, the number or the modified state changed.
    void Changed();
    void NumberChanged(const QString& number);

private:
    std::uint64_t Digest() const;
    void Stored(const QString& path, ScenarioFormat format);
    void ForgetLoad();
    void Tell();

    ScenarioModel& model_;
    TerrainMaker makeTerrain_;
    QString number_;
    DocumentState file_;
    std::shared_ptr<const LoadedScenarioFile> lastLoad_;
    // The PC text a PC save edits, the model as read from it and its number.
    struct PcText {
        std::string Text;
        std::unique_ptr<ScenarioModel> Read;
        std::string Number;
    };
    std::shared_ptr<const PcText> pcText_;
    // A PC file whose load stopped on a value it could not convert: the game
    // loads it all the same, so its findings are what the Problems window
    // lists until the scenario, or the document, changes.
    struct RefusedFile {
        std::string Name;
        std::string Text;
        LoadReport Report;
        std::uint64_t Digest = 0;  // of the scenario then
    };
    std::shared_ptr<const RefusedFile> refused_;
    void KeepPcText(std::string text, std::string number);
    // The findings of a scenario, with what the document keeps beside it; on
    // any thread, as it touches nothing of the document's own.
    static Findings ProblemsOf(const ScenarioModel& model, const std::string& number,
                               const LoadedScenarioFile* lastLoad, const std::string& path,
                               bool unchanged, const PcText* pcText);
    std::uint64_t loads_ = 0;
    Findings leftOut_;
    bool toldModified_ = false;
};

}  // namespace zarnith

/*
 * Keeps one scenario in step with its file and emits Changed when the modified state turns. Load
 * and Write move bytes between disk and model_, then give file_ a fresh digest, which Modified
 * later compares with the current one. For a PC file the text is kept beside a copy of the model
 * as read from it, so that a later PC save edits that text instead of laying it out anew. Problems
 * and ProblemsSnapshot draw their findings from the model and these records, unless a refused PC
 * file takes their place.
 */
#include "document/ScenarioDocument.h"

#include <QDir>

#include "editing/ScenarioCheck.h"
#include "fileio/FileAccess.h"
#include "formats/PcMerge.h"
#include "formats/PcScenario.h"
#include "model/ScenarioDigest.h"

namespace zarnith {

LoadedScenarioFile RecordOfLoad(std::string name, std::string_view bytes, const LoadReport& report,
                                const FileFormat& format) {
    LoadedScenarioFile loaded;
    loaded.Format = format.Id();
    loaded.Name = std::move(name);
    if (format.GameReadsIt())
        loaded.PcText = std::string(bytes);
    loaded.Skipped = report.Skipped;
    loaded.Cut = report.Cut;
    return loaded;
}

ScenarioDocument::ScenarioDocument(ScenarioModel& model, TerrainMaker makeTerrain)
    : model_(model), makeTerrain_(std::move(makeTerrain)) {}

ScenarioDocument::~ScenarioDocument() = default;

void ScenarioDocument::SetNumber(const QString& number) {
    if (number == number_)
        return;
    number_ = number;
    emit NumberChanged(number_);
    LookForChanges();
}

std::uint64_t ScenarioDocument::Digest() const {
    return ScenarioDigest(model_, number_.toStdString());
}

void ScenarioDocument::Untitled() {
    ForgetLoad();
    refused_.reset();
    pcText_.reset();
    leftOut_.clear();
    file_.Untitled(Digest());
    Tell();
}

void ScenarioDocument::Stored(const QString& path, ScenarioFormat format) {
    file_.Stored(path, format, Digest());
}

void ScenarioDocument::ForgetLoad() {
    lastLoad_.reset();
    ++loads_;
}

void ScenarioDocument::Tell() {
    // Set before the signal, so a slot that calls LookForChanges finds nothing new and does not
    // emit Changed again.
    toldModified_ = Modified();
    emit Changed();
}

ScenarioFormat ScenarioDocument::FormatOfFile(const QString& path) {
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return ScenarioFormat::Pc;
    return RecogniseFormat(
               std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())))
        .Id();
}

ScenarioDocument::LoadOutcome ScenarioDocument::Load(const QString& path, ScenarioFormat format,
                                                     const ReadOptions& options) {
    using Kind = LoadOutcome::Kind;
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return {Kind::Unreadable, bytes.Error()};
    const FileFormat& reader = FormatOf(format);
    // The file is single-byte text; so is the number in its first line. It
    // starts as the box holds it, so a file without a comment line keeps it.
    const std::string before = number_.toLatin1().toStdString();
    std::string number = before;
    const std::string text = bytes->toStdString();
    const LoadReport report = LoadScenario(reader, text, model_, number, makeTerrain_, options);
    if (report.Result == LoadReport::Outcome::Refused)
        return {Kind::Refused, "\"" + QDir::toNativeSeparators(path).toStdString() + "\" is " +
                                   report.Error + "."};
    refused_.reset();
    if (!report.Ok()) {
        if (reader.GameReadsIt() && report.ErrorLine > 0) {
            auto refused = std::make_shared<RefusedFile>();
            refused->Name = path.toStdString();
            refused->Text = text;
            refused->Report = report;
            // The failed load left the scenario alone, so this is the digest of what is still
            // open. Problems shows the file's findings while the two agree: an edit hides them,
            // and undoing it brings them back.
            refused->Digest = Digest();
            refused_ = std::move(refused);
            ++loads_;
        }
        LoadOutcome failed{Kind::Failed, report.Error};
        failed.CanLeaveOut = report.CanLeaveOut;
        return failed;
    }
    leftOut_ = LeftOutFindings(report.Skipped, format);
    // Left alone when the file brought no other number, so characters of the box that Latin-1
    // cannot hold survive. It comes before Stored, whose digest includes the number; set later, it
    // would make a just loaded scenario count as modified.
    if (number != before)
        SetNumber(QString::fromLatin1(number.data(), static_cast<qsizetype>(number.size())));
    lastLoad_ = std::make_shared<const LoadedScenarioFile>(
        RecordOfLoad(path.toStdString(), text, report, reader));
    pcText_.reset();
    if (format == ScenarioFormat::Pc)
        KeepPcText(text, number);
    ++loads_;
    Stored(path, format);
    // After Stored, which zeroes the count and sets the path this one is tied to.
    file_.LoadedIncomplete(report.Skipped.size());
    Tell();
    return {Kind::Loaded, DescribeSkipped(report.Skipped, reader.PlacesAreLines())};
}

// The clone is the base of the next merge: MergePcScenario gets it beside the live model, so it
// must be taken while model_ still matches the text.
void ScenarioDocument::KeepPcText(std::string text, std::string number) {
    auto kept = std::make_shared<PcText>();
    kept->Text = std::move(text);
    kept->Read = model_.Clone();
    kept->Number = std::move(number);
    pcText_ = std::move(kept);
}

std::string ScenarioDocument::FreshBytes(ScenarioFormat format) const {
    const QByteArray number = number_.toLatin1();
    return FormatOf(format).Write(
        model_, std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
}

std::string ScenarioDocument::Bytes(ScenarioFormat format) const {
    if (!SaveKeepsEveryLine(format))
        return FreshBytes(format);
    const QByteArray number = number_.toLatin1();
    return MergePcScenario(
        pcText_->Text, *pcText_->Read, pcText_->Number, model_,
        std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
}

bool ScenarioDocument::SaveKeepsEveryLine(ScenarioFormat format) const {
    return format == ScenarioFormat::Pc && pcText_ != nullptr;
}

Result<> ScenarioDocument::Write(const QString& path, ScenarioFormat format) {
    const bool edits = SaveKeepsEveryLine(format);
    SavedPlaces places;
    std::string data;
    if (edits) {
        const QByteArray number = number_.toLatin1();
        data = MergePcScenario(
            pcText_->Text, *pcText_->Read, pcText_->Number, model_,
            std::string_view(number.constData(), static_cast<std::size_t>(number.size())), &places);
    } else {
        data = FreshBytes(format);
    }
    const Result<> written =
        WriteFileAtomically(path, QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    // A failed write returns before any state changes, so the document keeps its former file,
    // digest and PC text.
    if (!written)
        return written;
    Stored(path, format);
    // What the load left out stays in an edited text, at its new lines.
    LoadReport kept;
    if (edits && lastLoad_) {
        kept.Skipped = MovedRecords(lastLoad_->Skipped, places, false);
        // A cut number whose line was written anew is whole now.
        kept.Cut = MovedRecords(lastLoad_->Cut, places, true);
    }
    ForgetLoad();
    refused_.reset();
    pcText_.reset();
    if (format == ScenarioFormat::Pc) {
        // The saved text is the one the next save edits.
        if (!edits) {
            // A fresh layout has no places from a merge, so the bytes just written are read into a
            // scratch model to learn where the records landed; model_ itself is not read anew.
            auto read = ScenarioModel::Create();
            kept = ReadPcScenario(data, *read, nullptr);
            places = PlacesOfRead(*read);
        }
        // Runs before KeepPcText, so that the clone is of the model as this call leaves it. If it
        // returns false, no PC text is kept, and the next PC save writes the fresh layout.
        if (TakePlaces(model_, places)) {
            const QByteArray held = number_.toLatin1();
            KeepPcText(data, std::string(held.constData(), static_cast<std::size_t>(held.size())));
            lastLoad_ = std::make_shared<const LoadedScenarioFile>(
                RecordOfLoad(path.toStdString(), data, kept, FormatOf(format)));
            leftOut_ = LeftOutFindings(kept.Skipped, format);
            file_.LoadedIncomplete(kept.Skipped.size());
        }
    } else {
        model_.Origin = FileOrigin{};
        leftOut_.clear();
    }
    Tell();
    return {};
}

bool ScenarioDocument::Modified() const {
    return model_.ScenarioOpen && file_.Changed(Digest());
}

Findings ScenarioDocument::ProblemsOf(const ScenarioModel& model, const std::string& number,
                                      const LoadedScenarioFile* lastLoad, const std::string& path,
                                      bool unchanged, const PcText* pcText) {
    // Captures by reference, so it may be called only while ProblemsOf runs. Without a PC text it
    // stays empty.
    std::function<SavedText()> saved;
    if (pcText)
        saved = [&] {
            SavedPlaces places;
            SavedText text;
            text.Text = MergePcScenario(pcText->Text, *pcText->Read, pcText->Number, model, number,
                                        &places);
            // The lines the load left out stay in the text, at their new lines.
            if (lastLoad)
                text.Skipped = MovedRecords(lastLoad->Skipped, places, false);
            return text;
        };
    return ScenarioProblems(model, number, lastLoad, {}, path, unchanged, saved);
}

Findings ScenarioDocument::Problems() const {
    if (refused_ && refused_->Digest == Digest())
        return RefusedFileProblems(refused_->Name, refused_->Text, refused_->Report);
    return ProblemsOf(model_, number_.toLatin1().toStdString(), lastLoad_.get(),
                      file_.Path().toStdString(), !Modified(), pcText_.get());
}

std::function<Findings()> ScenarioDocument::ProblemsSnapshot() const {
    if (refused_ && refused_->Digest == Digest())
        return [refused = refused_] {
            return RefusedFileProblems(refused->Name, refused->Text, refused->Report);
        };
    // A shared_ptr because std::function needs a copyable callable. The clone, number and path are
    // copies and the const records are shared, so a later load or save that replaces them leaves
    // the snapshot its own.
    std::shared_ptr<const ScenarioModel> model = model_.Clone();
    return [model, number = number_.toLatin1().toStdString(), lastLoad = lastLoad_,
            path = file_.Path().toStdString(), unchanged = !Modified(), pcText = pcText_] {
        return ProblemsOf(*model, number, lastLoad.get(), path, unchanged, pcText.get());
    };
}

std::uint64_t ScenarioDocument::ProblemsStamp() const {
    // Packs both facts without overlap: with loads_ at 3 the state is 6 closed or 7 open, with 4
    // it is 8 or 9. The odd multiplier maps distinct states to distinct products modulo 2^64, so
    // with an equal digest the stamps still differ.
    const std::uint64_t state = loads_ * 2 + model_.ScenarioOpen;
    return ScenarioDigest(model_, number_.toLatin1().toStdString()) ^
           (state * 0x9E3779B97F4A7C15ull);
}

void ScenarioDocument::LookForChanges() {
    // Ten edits after a save emit Changed once, at the first call that finds the digest different;
    // a return to the saved content emits it again.
    if (Modified() != toldModified_)
        Tell();
}

}  // namespace zarnith

/*
 * Asks the user what a load, a save or a picture export needs to know, then has the document or a
 * file function do the work. Saves check that the format can take the scenario, pick a name or
 * reuse the current one, pass the question about left-out lines and end in WriteScenario. The load
 * buttons and files named from outside pass the unsaved-changes question first, which can itself
 * run a save, and end in LoadScenarioPath. A false result from a save or load means it stopped,
 * whether the user declined or an error was shown.
 */
#include "app/DocumentFlows.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "document/ScenarioDocument.h"
#include "fileio/FileAccess.h"
#include "formats/ConversionLoss.h"
#include "mapview/ScenarioPicture.h"
#include "model/ScenarioModel.h"
#include "widgets/Controls.h"
#include "widgets/Prompter.h"

namespace zarnith {

namespace {

const QString ScenarioFilter = QStringLiteral("*.ini|*.ini");

// Past this a file is no scenario of either format, and not worth reading to
// say which one it is.
constexpr qint64 LargestScenarioFile = 16 * 1024 * 1024;

// The format of the scenario file at the path, when it is one of a format
// other than `format`: a save in `format` would put a file of another kind in
// its place.
const FileFormat* OtherFormatThere(const QString& path, ScenarioFormat format) {
    // A file of exactly 16 MiB (16,777,216 bytes) is still read; one byte more gives null, and the
    // overwrite question then goes without the sentence about formats.
    if (QFileInfo(path).size() > LargestScenarioFile)
        return nullptr;
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return nullptr;
    // The view points into bytes, so bytes has to stay alive until the last use of view below.
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    // This yields a format even for a file that is no scenario, so NotAScenario has to weed those
    // out. Null therefore means there is nothing to warn of, not that the formats match.
    const FileFormat& there = RecogniseFormat(view);
    if (there.Id() == format || there.NotAScenario(view))
        return nullptr;
    return &there;
}

QString OverwriteQuestion(const QString& path, ScenarioFormat format) {
    QString text = QStringLiteral("File already exists. Overwrite?\n\n\"%1\"")
                       .arg(QDir::toNativeSeparators(path));
    // A PC save aimed at an Amiga file gets this extra sentence naming both formats. The arg call
    // works on the new literal alone, so a percent sign in the path already placed in text is left
    // as it is.
    if (const FileFormat* there = OtherFormatThere(path, format))
        text +=
            QStringLiteral(
                "\n\nThe file there is %1 scenario file; it would be replaced by %2 "
                "scenario file.")
                .arg(ToQString(there->WithArticle()), ToQString(FormatOf(format).WithArticle()));
    return text;
}

// The refusal of a load that could go on without the lines it stopped at,
// turned into a question: what failed, what opening anyway would mean.
QString LeaveOutQuestion(const std::string& failure, ScenarioFormat format) {
    const bool lines = FormatOf(format).PlacesAreLines();
    const QString places = lines ? QStringLiteral("lines") : QStringLiteral("records");
    // The failure is joined on with + rather than passed through arg, so a percent sign inside it
    // cannot be taken for a placeholder.
    return QString::fromStdString(failure) +
           QStringLiteral(
               "\n\nThe editor can open the file with the %1 it cannot read left out. The "
               "Problems window (F8) then lists them with the other %1 left out%2.\n\n"
               "Open the file without them?")
               .arg(places, lines ? QStringLiteral(", and a PC save keeps them as they are in "
                                                   "the file")
                                  : QString());
}

}  // namespace

// Document and prompter are held by reference and must outlive this object. The host's window and
// callbacks are used without a check, so the caller has to fill them in: calling an empty
// std::function throws.
DocumentFlows::DocumentFlows(ScenarioDocument& document, Prompter& prompter, FlowHost host)
    : document_(document), prompter_(prompter), host_(std::move(host)) {}

// Worked out at the moment of the question, since the window's state changes: the map tools, for
// example, disable it when they show the object chooser.
QWidget* DocumentFlows::QuestionOwner() const {
    return host_.Window->isEnabled() ? host_.Window : nullptr;
}
bool DocumentFlows::SaveScenarioFile(ScenarioFormat format) {
    const QString title =
        QStringLiteral("Save %1 scenario").arg(ToQString(FormatOf(format).Title()));
    QString name = prompter_.SaveFileName(host_.Window, title, ScenarioFilter,
                                          document_.File().SaveProposal(format));
    if (name.isEmpty())
        return false;
    // The extension goes on before the existence test, so the overwrite question and the write
    // concern the same file.
    name = WithIniExtension(name);
    document_.File().SaveNameChosen(name);
    if (QFileInfo::exists(name) &&
        !prompter_.ConfirmReplace(host_.Window, OverwriteQuestion(name, format), ApplicationTitle))
        return false;
    // A value means the matter is settled and is passed on, be it true or false; an empty optional
    // means this save goes on.
    if (const auto answered = AskBeforeDropping(name, format))
        return *answered;
    return WriteScenario(name, format);
}

std::optional<bool> DocumentFlows::AskBeforeDropping(const QString& name, ScenarioFormat format) {
    // A PC save of a PC text keeps the lines its load left out.
    if (document_.SaveKeepsEveryLine(format))
        return std::nullopt;
    const std::size_t dropped = document_.File().WouldDrop(name);
    if (!dropped)
        return std::nullopt;
    // Counted in the format of the loaded file, not the one being saved to, because the places
    // left out belong to the file that was read.
    const QString what =
        QString::fromStdString(FormatOf(document_.File().Format()).PlaceCount(dropped));
    const QString them = dropped == 1 ? QStringLiteral("it") : QStringLiteral("them");
    // The three-argument arg fills the placeholders in one pass, so a file name such as "a%3.ini"
    // comes through unchanged.
    const QString text =
        QStringLiteral(
            "The editor could not read %1 of \"%2\" and left %3 out when it loaded "
            "the file. Saving over the file now would lose %3 for good.\n\n"
            "The Problems window (F8) lists %3. Save As… keeps this file as it is "
            "and saves the scenario under another name.")
            .arg(what, QFileInfo(name).fileName(), them);
    host_.StepAside();
    QWidget* owner = QuestionOwner();
    const ReplaceAnswer answer = prompter_.AskToReplace(owner, text, ApplicationTitle);
    if (answer == ReplaceAnswer::SaveAnyway)
        return std::nullopt;
    // Save As… runs the whole save dialog again, and picking the same file there can bring this
    // question up once more. With the remaining answer the && stops early and saved is false.
    const bool saved = answer == ReplaceAnswer::SaveAs && SaveScenarioFile(format);
    host_.StepBack();
    return saved;
}

bool DocumentFlows::WriteScenario(const QString& name, ScenarioFormat format) {
    // The loss question comes before the file is touched, so declining leaves the file on disk as
    // it was.
    if (FormatOf(format).AsksBeforeLoss() &&
        !LossAccepted(format, document_.Number().toLatin1().toStdString()))
        return false;
    if (const Result<> written = document_.Write(name, format); !written) {
        prompter_.Message(host_.Window, QString::fromStdString(written.Error()),
                          QStringLiteral("Error"));
        return false;
    }
    return true;
}

bool DocumentFlows::LossAccepted(ScenarioFormat format, const std::string& number) {
    // With 13 losses the first 10 are listed and the tail reads "...and 3 more."; with exactly 10
    // there is no tail.
    constexpr std::size_t Listed = 10;
    const FileFormat& to = FormatOf(format);
    const std::vector<std::string> losses = ConversionLosses(document_.Model(), number, to);
    if (losses.empty())
        return true;
    const QString label = ToQString(to.Label());
    QString text = QStringLiteral(
                       "The %1 format cannot hold everything in this scenario. Saved in it, the "
                       "scenario would lose this:\n")
                       .arg(label);
    for (std::size_t i = 0; i < losses.size() && i < Listed; ++i)
        text += QStringLiteral("\n") + QString::fromStdString(losses[i]);
    if (losses.size() > Listed)
        text += QStringLiteral("\n...and %1 more.").arg(losses.size() - Listed);
    text += QStringLiteral("\n\nSave it in %1 format anyway?").arg(label);
    host_.StepAside();
    const bool accepted = prompter_.Confirm(QuestionOwner(), text, ApplicationTitle);
    host_.StepBack();
    return accepted;
}

bool DocumentFlows::LoadScenarioPath(const QString& name, ScenarioFormat format) {
    using Kind = ScenarioDocument::LoadOutcome::Kind;
    // The first attempt is strict. If it stops at places that could be skipped, the user decides,
    // and a second attempt loads the file again without them.
    ScenarioDocument::LoadOutcome outcome = document_.Load(name, format);
    if (outcome.CanLeaveOut) {
        if (!prompter_.AskToLeaveOut(host_.Window, LeaveOutQuestion(outcome.Message, format),
                                     ApplicationTitle))
            return false;
        outcome = document_.Load(name, format, ReadOptions{.LeaveOutUnreadable = true});
    }
    if (outcome.Ok())
        host_.Loaded();
    // A message can come with a successful load too. It then gets a pointer to the Problems
    // window, worded for lines or records; other outcomes get the bare message, and the caption is
    // "Error" only for an unreadable file.
    if (!outcome.Message.empty())
        prompter_.Message(
            host_.Window,
            QString::fromStdString(outcome.Message) +
                (outcome.Result != Kind::Loaded ? QString()
                 : FormatOf(format).PlacesAreLines()
                     ? QStringLiteral("\n\nThe Problems window (F8) lists every line.")
                     : QStringLiteral("\n\nThe Problems window (F8) lists every record.")),
            outcome.Result == Kind::Unreadable ? QStringLiteral("Error") : ApplicationTitle);
    return outcome.Ok();
}

void DocumentFlows::LoadWithDialog(ScenarioFormat format) {
    const QString title =
        QStringLiteral("Load %1 Scenario").arg(ToQString(FormatOf(format).Label()));
    if (!MaybeSaveChanges())
        return;
    // Needed even after MaybeSaveChanges, which returns without stepping aside when there was
    // nothing to save.
    host_.StepAside();
    const QString name =
        prompter_.OpenFileName(host_.Window, title, ScenarioFilter, document_.File().Folder());
    if (!name.isEmpty())
        LoadScenarioPath(name, format);
    // Runs after a cancelled dialog or a failed load as well as after a successful one.
    host_.ControlsFollow();
}

bool DocumentFlows::OpenScenarioFile(const QString& given) {
    if (!MaybeSaveChanges())
        return false;
    host_.StepAside();
    // Named from outside, perhaps relative to a folder the user never sees here.
    const QString path = QFileInfo(given).absoluteFilePath();
    const bool loaded = LoadScenarioPath(path, ScenarioDocument::FormatOfFile(path));
    host_.ControlsFollow();
    return loaded;
}

// True means refused: the reason has been shown and the caller must stop.
bool DocumentFlows::RefuseSave(ScenarioFormat format) {
    const Result<> allowed = FormatOf(format).CheckSave(document_.Model());
    if (allowed)
        return false;
    prompter_.Message(host_.Window, QString::fromStdString(allowed.Error()),
                      QStringLiteral("Error"));
    return true;
}

// The check runs first and && stops on a refusal, so no file name is asked for when the scenario
// cannot be saved.
bool DocumentFlows::SavePc() {
    return !RefuseSave(ScenarioFormat::Pc) && SaveScenarioFile(ScenarioFormat::Pc);
}

bool DocumentFlows::SaveAmiga() {
    return !RefuseSave(ScenarioFormat::Amiga) && SaveScenarioFile(ScenarioFormat::Amiga);
}

// Asks no overwrite question, since the file is the scenario's own; the format check, the left-out
// question and the loss question still apply.
bool DocumentFlows::SaveToCurrentFile() {
    const DocumentState& file = document_.File();
    if (!file.HasFile())
        return SavePc();
    if (RefuseSave(file.Format()))
        return false;
    if (const auto answered = AskBeforeDropping(file.Path(), file.Format()))
        return *answered;
    return WriteScenario(file.Path(), file.Format());
}

bool DocumentFlows::HasUnsavedChanges() const {
    return document_.Modified();
}

bool DocumentFlows::MaybeSaveChanges() {
    if (!HasUnsavedChanges())
        return true;
    host_.StepAside();
    QWidget* owner = QuestionOwner();
    const SaveAnswer answer = prompter_.AskToSave(
        owner, QStringLiteral("The scenario has unsaved changes.\nDo you want to save them?"),
        ApplicationTitle);
    // Save lets the action go on only if the file was written: a cancelled save dialog or a failed
    // write gives false, and the caller leaves the open scenario alone.
    const bool goOn =
        answer == SaveAnswer::Discard || (answer == SaveAnswer::Save && SaveToCurrentFile());
    if (!goOn)
        host_.StepBack();
    return goOn;
}

void DocumentFlows::ExportPicture() {
    host_.StepAside();
    QString name = prompter_.SaveFileName(host_.Window, QString(), QStringLiteral("*.png|*.png"),
                                          document_.File().PictureProposal());
    if (!name.isEmpty()) {
        // "map" becomes "map.png" and "map.v2" becomes "map.v2.png", while "Map.PNG" stays. This
        // comes before the existence test, so the question is about the file that will be written.
        if (!name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            name += QStringLiteral(".png");
        if (!QFileInfo::exists(name) ||
            prompter_.Confirm(host_.Window, QStringLiteral("File already exists. Overwrite?"),
                              ApplicationTitle)) {
            QString error;
            // Encoding comes before the write, so a picture that cannot be encoded leaves an
            // existing file alone.
            const std::optional<QByteArray> png = PngBytes(EveryHousePicture(document_.Model()));
            if (!png)
                error = QStringLiteral("%1: the picture could not be encoded as PNG").arg(name);
            else if (const Result<> written = WriteFileAtomically(name, *png); !written)
                error = QString::fromStdString(written.Error());
            if (!error.isEmpty())
                prompter_.Message(host_.Window, error, QStringLiteral("Error"));
        }
    }
    host_.StepBack();
}

}  // namespace zarnith

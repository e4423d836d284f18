/*
 * Carries a command's input from a path or standard input to a loaded scenario, and its result
 * bytes to a file or standard output. Load reads the bytes, recognises their format, fills a
 * start-up model and reports what the reader refused, skipped or cut. Messages go to the context's
 * error stream, which keeps standard output for results. WriteOutput does not judge standard
 * output itself, so StandardOutputWritten has to run after the command.
 */
#include "tool/ToolCommand.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "editing/ScenarioCheck.h"
#include "fileio/FileAccess.h"
#include "formats/LoadReport.h"
#include "model/Concat.h"

namespace zarnith {

int ToolCommand::UsageError(const ToolContext& context, std::string_view message) const {
    return ReportUsageError(context.Err, Name(), message);
}

// An empty command leaves out both the prefix and the space before --help: info gives (see
// "zarnith-tool info --help"), no command gives (see "zarnith-tool --help"). Returning ExitUsage
// lets a caller report and return in one statement.
int ReportUsageError(std::ostream& err, std::string_view command, std::string_view message) {
    err << ToolProgram << ": ";
    if (!command.empty())
        err << command << ": ";
    err << message << " (see \"" << ToolProgram << (command.empty() ? "" : " ") << command
        << " --help\")\n";
    return ExitUsage;
}

// Meant for messages, in the local 8-bit encoding; the path that Load records goes through
// toStdString, which gives UTF-8.
std::string Local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

std::string FileName(const QString& path) {
    return path == StandardStream ? "standard input" : Local(path);
}

void Fail(std::ostream& err, const QString& path, std::string_view message) {
    err << ToolProgram << ": " << FileName(path) << ": " << message << '\n';
}

std::string FindingInFile(const QString& path, const Finding& finding, bool lines) {
    std::string line;
    AppendFindingInFile(line, FileName(path), finding, lines);
    return line;
}

namespace {

Result<QByteArray> ReadInput(const QString& path, std::istream& in) {
    if (path != StandardStream)
        return ReadWholeFile(path);
    // Read straight into the one buffer the load uses, not through a copy.
    QByteArray bytes;
    constexpr qsizetype Chunk = 1 << 16;
    // Each pass makes room for a whole chunk and then trims to what arrived. For 70000 bytes the
    // first pass reads 65536 and the second 4464, which is short and ends the loop.
    for (;;) {
        const qsizetype had = bytes.size();
        // At least doubling the capacity keeps the number of reallocations small for long input.
        if (bytes.capacity() < had + Chunk)
            bytes.reserve(std::max(2 * bytes.capacity(), had + Chunk));
        bytes.resize(had + Chunk);
        in.read(bytes.data() + had, Chunk);
        const auto got = static_cast<qsizetype>(in.gcount());
        bytes.resize(had + got);
        if (got < Chunk)
            break;
    }
    // Reaching the end in the middle of a chunk also sets the fail bit, so that bit cannot signal
    // an error here; the bad bit marks a real read failure.
    if (in.bad())
        return Failure{"standard input could not be read"};
    return bytes;
}

}  // namespace

std::optional<LoadedScenario> Load(const QString& path, const ToolContext& context,
                                   const LoadOptions& options) {
    const Result<QByteArray> bytes = ReadInput(path, context.In);
    if (!bytes) {
        Fail(context.Err, path, bytes.Error());
        return std::nullopt;
    }
    // The view borrows from bytes, which must stay alive and unchanged until Load returns;
    // RefusedText therefore takes its own copy.
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    LoadedScenario loaded;
    loaded.Model = StartUpModel();
    const FileFormat& format = RecogniseFormat(view);
    const LoadReport report =
        LoadScenario(format, view, *loaded.Model, loaded.ScenarioNumber,
                     options.MakeTerrain ? GeneratorTerrain(context.Generator) : TerrainMaker{});
    if (!report.Ok()) {
        // Where the reading stopped, as a compiler names the place.
        if (report.ErrorLine > 0)
            context.Err << ToolProgram << ": " << FileName(path) << ":" << report.ErrorLine << ": "
                        << report.Error << '\n';
        else
            Fail(context.Err, path, report.Error);
        // The text is kept if the caller asked for it, the outcome is Failed and the format is Pc.
        // Otherwise *options.Refused is left untouched, so the caller should pass it in empty.
        if (options.Refused && report.Result == LoadReport::Outcome::Failed &&
            format.Id() == ScenarioFormat::Pc)
            *options.Refused = RefusedText{std::string(view), report};
        return std::nullopt;
    }
    if (options.ReportSkipped) {
        for (const Finding& finding : LeftOutFindings(report.Skipped, format.Id()))
            context.Err << FindingInFile(path, finding) << '\n';
        for (const Finding& finding : CutFindings(report.Cut))
            context.Err << FindingInFile(path, finding) << '\n';
    }
    loaded.File = RecordOfLoad(path.toStdString(), view, report, format);
    return loaded;
}

bool WriteOutput(const QString& path, const QByteArray& bytes, const ToolContext& context) {
    if (path == StandardStream) {
        // RunTool tells of a standard output that failed, once for every command.
        context.Out.write(bytes.constData(), bytes.size());
        return true;
    }
    const QFileInfo target(path);
    // A new path, a regular file and a directory all pass by this branch, and WriteFileAtomically
    // reports any error for them.
    if (target.exists() && !target.isFile() && !target.isDir()) {
        // A device or a pipe (/dev/stdout, a FIFO) is written in place: a
        // temporary file renamed over it would replace the device itself.
        QFile device(path);
        // QFile buffers its writes, so a full count from write does not prove that the device took
        // the bytes; flush brings a late error to light.
        if (!device.open(QIODevice::WriteOnly) || device.write(bytes) != bytes.size() ||
            !device.flush()) {
            Fail(context.Err, path, "could not be written: " + Local(device.errorString()));
            return false;
        }
        return true;
    }
    const Result<> written = WriteFileAtomically(path, bytes);
    if (!written)
        Fail(context.Err, path, written.Error());
    return written.Ok();
}

bool StandardOutputWritten(const ToolContext& context) {
    // Flushing comes first because buffered bytes can still fail. Stream error bits stay set, so a
    // write that failed earlier in the command is noticed here too.
    context.Out.flush();
    if (context.Out)
        return true;
    context.Err << ToolProgram
                << ": standard output could not be written (a full disk or a closed pipe); "
                   "what it holds is incomplete\n";
    return false;
}

}  // namespace zarnith

#include "ToolCommand.h"

#include "FileAccess.h"
#include "LoadReport.h"

namespace zarnith {

int ToolCommand::UsageError(const ToolContext& context, std::string_view message) const {
    return ReportUsageError(context.Err, Name(), message);
}

int ReportUsageError(std::ostream& err, std::string_view command, std::string_view message) {
    err << ToolProgram << ": ";
    if (!command.empty())
        err << command << ": ";
    err << message << " (see \"" << ToolProgram << (command.empty() ? "" : " ") << command
        << " --help\")\n";
    return ExitUsage;
}

std::string Local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

void Fail(std::ostream& err, const QString& path, std::string_view message) {
    err << ToolProgram << ": " << Local(path) << ": " << message << '\n';
}

std::optional<LoadedScenario> Load(const QString& path, std::ostream& err,
                                   const TerrainMaker& makeTerrain) {
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) {
        Fail(err, path, bytes.Error());
        return std::nullopt;
    }
    const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    LoadedScenario loaded;
    loaded.Model = StartUpModel();
    const FileFormat& format = RecogniseFormat(view);
    loaded.Format = format.Id();
    const LoadReport report =
        LoadScenario(format, view, *loaded.Model, loaded.ScenarioNumber, makeTerrain);
    if (report.Result == LoadReport::Outcome::Refused) {
        Fail(err, path, "not a scenario file");
        return std::nullopt;
    }
    if (report.Result == LoadReport::Outcome::Failed) {
        Fail(err, path, report.Error);
        return std::nullopt;
    }
    const std::string skipped =
        DescribeSkipped(report.Skipped, loaded.Format == ScenarioFormat::Pc);
    if (!skipped.empty())
        Fail(err, path, skipped);
    return loaded;
}

}  // namespace zarnith

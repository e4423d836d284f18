#include <QFileInfo>

#include "FileAccess.h"
#include "ToolCommand.h"

namespace zarnith {

namespace {

const QCommandLineOption To(QStringLiteral("to"), QString(), QStringLiteral("pc|amiga"));
const QCommandLineOption Force(QStringLiteral("force"));

class Convert final : public ToolCommand {
public:
    std::string_view Name() const override { return "convert"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool convert IN OUT --to pc|amiga [--force]

Loads IN and writes OUT in the chosen format, byte for byte as the editor's
Save would write it. The editor's checks apply: exactly one house must be
Human (for the Amiga format, one of Harkonnen, Atreides, Ordos and
Sardaukar). OUT is written under the name given, atomically; an existing OUT
is replaced only with --force.

  --to pc|amiga   the format to write
  --force         replace OUT when it exists
)";
    }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption(To);
        parser.addOption(Force);
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 2)
            return UsageError(context, "expects IN and OUT");
        if (!words.isSet(To))
            return UsageError(context, "missing --to pc|amiga");
        const QString to = words.value(To);
        if (to != QStringLiteral("pc") && to != QStringLiteral("amiga"))
            return UsageError(context, "--to must be pc or amiga, not \"" + Local(to) + "\"");
        const FileFormat& format =
            FormatOf(to == QStringLiteral("amiga") ? ScenarioFormat::Amiga : ScenarioFormat::Pc);
        const QString& in = files[0];
        const QString& out = files[1];

        const auto loaded = Load(in, context.Err);
        if (!loaded)
            return ExitFailure;
        const ScenarioModel& model = *loaded->Model;
        if (const Result<> allowed = format.CheckSave(model); !allowed) {
            Fail(context.Err, in, allowed.Error());
            return ExitFailure;
        }
        if (!words.isSet(Force) && QFileInfo::exists(out)) {
            Fail(context.Err, out, "already exists; use --force to replace it");
            return ExitFailure;
        }
        const std::string bytes = format.Write(model, loaded->ScenarioNumber);
        const Result<> written = WriteFileAtomically(
            out, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (!written) {
            Fail(context.Err, out, written.Error());
            return ExitFailure;
        }
        return ExitSuccess;
    }
};

}  // namespace

const ToolCommand& ConvertCommand() {
    static const Convert command;
    return command;
}

}  // namespace zarnith

#include "mapview/ScenarioPicture.h"
#include "tool/ToolCommands.h"

namespace zarnith {

namespace {

constexpr int MaxScale = 8;

const QCommandLineOption Output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                QString(), QStringLiteral("OUT.png"));
const QCommandLineOption Scale(QStringLiteral("scale"), QString(), QStringLiteral("N"));

class Render final : public ToolCommand {
public:
    std::string_view Name() const override { return "render"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool render FILE -o OUT.png [--scale N]

Loads FILE, generates its terrain with seedgen and paints the map as the
editor shows it after a load, with every layer on, into a 449 x 449 PNG
picture. An existing OUT.png is replaced. "-" as FILE reads standard input,
"-o -" writes the picture to standard output.

  -o, --output OUT.png   the picture to write
  --scale N              enlarge each pixel to N x N (1 to 8, default 1)
)";
    }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption(Output);
        parser.addOption(Scale);
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 1)
            return UsageError(context, "expects one FILE");
        if (!words.isSet(Output))
            return UsageError(context, "missing -o OUT.png");
        const QString output = words.value(Output);
        int scale = 1;
        if (words.isSet(Scale)) {
            bool ok = false;
            scale = words.value(Scale).toInt(&ok);
            if (!ok || scale < 1 || scale > MaxScale)
                return UsageError(context, "--scale must be a whole number from 1 to 8, not \"" +
                                               Local(words.value(Scale)) + "\"");
        }
        const QString& path = files[0];
        const auto loaded = Load(path, context, {.MakeTerrain = true});
        if (!loaded)
            return ExitFailure;

        const std::optional<QByteArray> png = PngBytes(RenderScenario(*loaded->Model, scale));
        if (!png) {
            Fail(context.Err, output, "the picture could not be encoded as PNG");
            return ExitFailure;
        }
        return WriteOutput(output, *png, context) ? ExitSuccess : ExitFailure;
    }
};

}  // namespace

const ToolCommand& RenderCommand() {
    static const Render command;
    return command;
}

}  // namespace zarnith

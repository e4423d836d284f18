/*
 * Loads a scenario with its terrain, paints it and writes the picture in the format that the
 * output's extension names. Run settles the command words, the scale and the picture format before
 * it loads anything, so a mistyped extension costs no terrain generation. The picture is encoded
 * in memory by PictureBytes and goes to WriteOutput only when that worked, so a failed encoding
 * leaves the output untouched.
 */
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include "mapview/ScenarioPicture.h"
#include "tool/ToolCommands.h"

namespace zarnith {

namespace {

// The help text and the error message in Run spell out the 8, so they have to change together with
// this.
constexpr int MaxScale = 8;

// Either name sets the same option, so Run asks for the object and need not know which one was
// typed.
const QCommandLineOption Output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                QString(), QStringLiteral("OUT.png"));
const QCommandLineOption Scale(QStringLiteral("scale"), QString(), QStringLiteral("N"));

// The picture formats Qt's image writers can write here, by their extensions.
QStringList WritableFormats() {
    // Lower case here and in FormatOfOutput, so that OUT.PNG finds "png" in the list.
    QStringList formats;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        formats << QString::fromLatin1(format).toLower();
    return formats;
}

// The format the output's extension names; a name without one (standard
// output, a device) is written as PNG.
QString FormatOfOutput(const QString& output) {
    if (output == StandardStream)
        return QStringLiteral("png");
    // Only the part after the last dot counts: "map.v2.png" gives "png".
    const QString extension = QFileInfo(output).suffix().toLower();
    return extension.isEmpty() ? QStringLiteral("png") : extension;
}

// Encodes into a byte array and returns nothing when the writer fails, leaving the message to Run.
std::optional<QByteArray> PictureBytes(const QImage& picture, const QString& format) {
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    // Only the two JPEG names get a quality of their own; the other formats keep the writer's
    // default.
    if (format == QStringLiteral("jpg") || format == QStringLiteral("jpeg"))
        writer.setQuality(95);
    if (!writer.write(picture))
        return std::nullopt;
    return bytes;
}

class Render final : public ToolCommand {
public:
    std::string_view Name() const override { return "render"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool render FILE -o OUT.png [--scale N]

Loads FILE, generates its terrain with seedgen and paints the map as the
editor shows it after a load, with every layer on, into a 449 x 449
picture. The picture is written in the format OUT's extension names: .png,
.bmp, .jpg or .jpeg, and any other format Qt's image writers know here; an
extension none of them writes is refused and nothing is written. OUT
without an extension is written as PNG. An existing OUT is replaced. "-" as
FILE reads standard input, "-o -" writes a PNG picture to standard output.

  -o, --output OUT       the picture to write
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
            // ok is false for text that is no whole number, such as "2.5"; 0 and 9 convert but
            // fall outside the range.
            if (!ok || scale < 1 || scale > MaxScale)
                return UsageError(context, "--scale must be a whole number from 1 to 8, not \"" +
                                               Local(words.value(Scale)) + "\"");
        }
        const QString format = FormatOfOutput(output);
        if (!WritableFormats().contains(format))
            return UsageError(context, "cannot write \"" + Local(output) +
                                           "\": no picture format is named \"" + Local(format) +
                                           "\"; the extensions it writes are " +
                                           Local(WritableFormats().join(QStringLiteral(", "))));
        const QString& path = files[0];
        // The map is painted from the terrain, so it has to be generated along with this load.
        const auto loaded = Load(path, context, {.MakeTerrain = true});
        if (!loaded)
            return ExitFailure;

        // The scale multiplies both sides: 2 turns the 449 x 449 picture into 898 x 898.
        const std::optional<QByteArray> picture =
            PictureBytes(RenderScenario(*loaded->Model, scale), format);
        if (!picture) {
            Fail(context.Err, output,
                 "the picture could not be encoded as " + Local(format.toUpper()));
            return ExitFailure;
        }
        return WriteOutput(output, *picture, context) ? ExitSuccess : ExitFailure;
    }
};

}  // namespace

const ToolCommand& RenderCommand() {
    // Built at the first call and shared by all later ones.
    static const Render command;
    return command;
}

}  // namespace zarnith

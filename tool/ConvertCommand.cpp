/*
 * Turns the words of the convert command into one loaded scenario and, if the checks pass, one
 * written output. Run works in a fixed order: the command words, the load, the one-Human rule and
 * the format's own save check, the list of losses, the existing output, and only then the bytes. A
 * step that refuses returns at once, so nothing has been written by then. ConvertCommand hands out
 * the single command object.
 */
#include <QFileInfo>

#include "formats/ConversionLoss.h"
#include "formats/PcMerge.h"
#include "model/Vocabulary.h"
#include "tool/ToolCommand.h"

namespace zarnith {

namespace {

// The same option objects are registered in AddOptions and looked up in Run, so each spelling
// stands in one place. Only this one has a value name, which makes the parser expect a value after
// it.
const QCommandLineOption To(QStringLiteral("to"), QString(), QStringLiteral("pc|amiga"));
const QCommandLineOption Force(QStringLiteral("force"));
const QCommandLineOption AllowLoss(QStringLiteral("allow-loss"));
const QCommandLineOption Fresh(QStringLiteral("fresh"));

// "cannot write an Amiga file: an Amiga file has room for ... only, and
// exactly one of them must be Human, but none of them is (Human: Fremen)".
std::string HumanHousesProblem(const FileFormat& format, const ScenarioModel& model) {
    // The count follows the format's rule, while the list below names each Human house of the
    // model, so the count can be 0 beside a list that is not empty. With Harkonnen and Ordos Human
    // and a count of 2, the text ends "but 2 are (Human: Harkonnen, Ordos)".
    const int count = format.HumanCount(model);
    std::string humans;
    // h indexes the house settings and HouseSettingsNames alike, so both must keep the same order.
    for (std::size_t h = 0; h < model.Houses.size(); ++h)
        if (model.Houses[h].Brain == BrainHuman)
            humans += (humans.empty() ? "" : ", ") + std::string(HouseSettingsNames[h]);
    return "cannot write " + std::string(format.WithArticle()) + " file: " + format.HumanRule() +
           ", but " +
           (count == 0 ? std::string("none of them is") : std::to_string(count) + " are") +
           (humans.empty() ? std::string() : " (Human: " + humans + ")");
}

class Convert final : public ToolCommand {
public:
    std::string_view Name() const override { return "convert"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool convert IN OUT --to pc|amiga [--force] [--allow-loss] [--fresh]

Loads IN and writes OUT in the chosen format, byte for byte as the editor's
Save would write it: a PC file converted to PC is written back as it was
read (the editor's save edits the loaded file and changes nothing else),
any other conversion in the format's own layout. The editor's checks apply:
exactly one house must be Human (for the Amiga format, one of Harkonnen,
Atreides, Ordos and Sardaukar). OUT is written under the name given,
atomically; an existing OUT is replaced only with --force. "-" as IN reads
standard input, "-" as OUT writes standard output.

A conversion that loses something (what would read back different from OUT:
the scenario number, Fremen's and Mercenary's settings and the team kind
Wheeled in an Amiga file, for example, or the lines of IN that the load
left out or numbers it cut, which only a PC file written back keeps) lists
every loss on standard error, one line each, and writes nothing unless
--allow-loss is given.

  --to pc|amiga   the format to write
  --force         replace OUT when it exists
  --allow-loss    write OUT even though it loses something (still listed)
  --fresh         write a PC file in the format's own layout, as the save of
                  a new scenario would, instead of writing IN back
)";
    }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.addOption(To);
        parser.addOption(Force);
        parser.addOption(AllowLoss);
        parser.addOption(Fresh);
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 2)
            return UsageError(context, "expects IN and OUT");
        if (!words.isSet(To))
            return UsageError(context, "missing --to pc|amiga");
        const QString to = words.value(To);
        const FileFormat* chosen = FormatNamed(Local(to));
        if (!chosen)
            return UsageError(
                context, "--to must be " + FormatNames(" or ") + ", not \"" + Local(to) + "\"");
        const FileFormat& format = *chosen;
        const QString& in = files[0];
        const QString& out = files[1];

        const auto loaded = Load(in, context);
        if (!loaded)
            return ExitFailure;
        // A reference into what was loaded, which therefore has to live until the bytes are made.
        const ScenarioModel& model = *loaded->Model;
        // The editor's own refusal points to its Houses dialog; here the rule
        // itself is the message.
        if (format.HumanCount(model) != 1) {
            Fail(context.Err, in, HumanHousesProblem(format, model));
            return ExitFailure;
        }
        if (const Result<> allowed = format.CheckSave(model); !allowed) {
            Fail(context.Err, in, allowed.Error());
            return ExitFailure;
        }
        // A PC file written back keeps every line it had; any other writing
        // loses what the load left out or cut.
        const bool writtenBack = format.Id() == ScenarioFormat::Pc &&
                                 loaded->File.Format == ScenarioFormat::Pc && !words.isSet(Fresh);
        // Stays empty for a file written back, so that such a conversion is neither listed nor
        // refused below.
        std::vector<std::string> losses;
        if (!writtenBack) {
            // The places were recorded while IN was read, so IN's format decides whether they are
            // lines or byte offsets, not the format being written.
            const bool lines = FormatOf(loaded->File.Format).PlacesAreLines();
            for (const SkippedRecord& skipped : loaded->File.Skipped)
                losses.push_back((lines ? "line " : "the record at byte ") +
                                 std::to_string(skipped.Where) + ", which the load left out (" +
                                 skipped.Reason + "), is not written");
            for (const SkippedRecord& cut : loaded->File.Cut)
                losses.push_back((lines ? "line " : "the record at byte ") +
                                 std::to_string(cut.Where) + " is written with the number cut (" +
                                 cut.Reason + ")");
            for (std::string& loss : ConversionLosses(model, loaded->ScenarioNumber, format))
                losses.push_back(std::move(loss));
        }
        // The losses are printed before the decision, so --allow-loss changes only whether the
        // writing goes on, not what is listed.
        const bool allowed = words.isSet(AllowLoss);
        for (const std::string& loss : losses)
            Fail(context.Err, in, loss);
        if (!losses.empty() && !allowed) {
            Fail(context.Err, out,
                 "not written: " + std::string(format.WithArticle()) +
                     " file would lose what is listed above; use --allow-loss to write it anyway");
            return ExitFailure;
        }
        // Standard output is no file that could be replaced, so it skips this test. The test comes
        // after the losses, which are thus listed even when OUT exists.
        if (out != StandardStream && !words.isSet(Force) && QFileInfo::exists(out)) {
            Fail(context.Err, out, "already exists; use --force to replace it");
            return ExitFailure;
        }
        // The same model and number go in as both pairs, so the merge has no difference between
        // them to carry into the PC text.
        const std::string bytes =
            writtenBack ? MergePcScenario(loaded->File.PcText, model, loaded->ScenarioNumber, model,
                                          loaded->ScenarioNumber)
                        : format.Write(model, loaded->ScenarioNumber);
        // The length is passed along, so zero bytes inside the data do not end it early.
        return WriteOutput(out, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                           context)
                   ? ExitSuccess
                   : ExitFailure;
    }
};

}  // namespace

const ToolCommand& ConvertCommand() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for the caller.
    static const Convert command;
    return command;
}

}  // namespace zarnith

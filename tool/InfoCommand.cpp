/*
 * Prints one loaded scenario as JSON. Run accepts exactly one file word, loads it and hands the
 * model to WriteScenarioJson, which writes to the context's output; a failed load ends the command
 * before any JSON is written.
 */
#include "tool/ScenarioJson.h"
#include "tool/ToolCommand.h"

namespace zarnith {

namespace {

class Info final : public ToolCommand {
public:
    std::string_view Name() const override { return "info"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool info FILE

Loads FILE ("-": standard input) as the editor does right after start-up and
prints the scenario as JSON on standard output. The terrain is not generated.
Every line the load left out, and every number it kept otherwise than the
file wrote it, is listed on standard error as check lists them
("FILE:LINE: ...").

Numbers are printed as the editor stores them: list positions, not names.
Beside each number that stands for a name is its name, under the same key
with "Name" added ("Owner": 3, "OwnerName": "Fremen"); a number outside its
list has the name null.

The houses come in two orders. "Owner" and "House" numbers count
Harkonnen, Atreides, Ordos, Fremen, Sardaukar, Mercenary (0 to 5). The
"houses" list holds the house settings in the order Harkonnen, Atreides,
Ordos, Sardaukar, Fremen, Mercenary, each with its "name" and, beside
"Brain" (0 CPU, 1 Human, 2 not in play: the file has no section for it),
its "BrainName". The manual (manual.htm, "The keys of info's JSON")
describes every key.
)";
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 1)
            return UsageError(context, "expects one FILE");
        // The load is called without the MakeTerrain choice that the render command passes, since
        // the JSON needs no generated terrain.
        const auto loaded = Load(files[0], context);
        if (!loaded)
            return ExitFailure;
        // The format and the scenario number are passed beside the model because the load result
        // holds them outside it.
        WriteScenarioJson(context.Out, *loaded->Model, loaded->File.Format, loaded->ScenarioNumber);
        return ExitSuccess;
    }
};

}  // namespace

const ToolCommand& InfoCommand() {
    // One object serves all calls; it is built at the first one and lives until the program ends.
    static const Info command;
    return command;
}

}  // namespace zarnith

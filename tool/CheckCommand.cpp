#include "ScenarioCheck.h"
#include "ToolCommand.h"

namespace zarnith {

namespace {

class Check final : public ToolCommand {
public:
    std::string_view Name() const override { return "check"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool check FILE

Loads FILE, generates its terrain and prints, one per line, every object the
editor's placement rules would refuse where it stands, every value outside
its list, every position off the map and, for each format, a human-house
count that the format's save would refuse. Exit status 1 when anything was
found, 0 when the scenario is clean.
)";
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 1)
            return UsageError(context, "expects one FILE");
        const auto loaded = Load(files[0], context.Err, GeneratorTerrain(context.Generator));
        if (!loaded)
            return ExitFailure;
        const Findings problems = CheckScenario(*loaded->Model);
        for (const Finding& problem : problems)
            context.Out << problem.Text << '\n';
        return problems.empty() ? ExitSuccess : ExitFailure;
    }
};

}  // namespace

const ToolCommand& CheckCommand() {
    static const Check command;
    return command;
}

}  // namespace zarnith

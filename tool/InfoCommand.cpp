#include "ScenarioJson.h"
#include "ToolCommand.h"

namespace zarnith {

namespace {

class Info final : public ToolCommand {
public:
    std::string_view Name() const override { return "info"; }

    std::string_view Help() const override {
        return R"(Usage: zarnith-tool info FILE

Loads FILE as the editor does right after start-up and prints the scenario as
JSON on standard output. Numbers are printed as the editor stores them: list
positions, not names. The terrain is not generated.
)";
    }

    int Run(const QCommandLineParser& words, const ToolContext& context) const override {
        const QStringList files = words.positionalArguments();
        if (files.size() != 1)
            return UsageError(context, "expects one FILE");
        const auto loaded = Load(files[0], context.Err);
        if (!loaded)
            return ExitFailure;
        context.Out << ScenarioJson(*loaded->Model, loaded->Format, loaded->ScenarioNumber);
        return ExitSuccess;
    }
};

}  // namespace

const ToolCommand& InfoCommand() {
    static const Info command;
    return command;
}

}  // namespace zarnith

#pragma once

// The two scenario file formats behind one small interface: each is described
// once (its name, how a file of it is recognised, its reader and writer, and
// why it refuses to save a model), and the editor's Load and Save buttons, the
// staged load and the command-line tool all go through it.

#include <optional>
#include <string>
#include <string_view>

#include "LoadReport.h"
#include "Result.h"
#include "ScenarioModel.h"

namespace zarnith {

enum class ScenarioFormat { Pc, Amiga };

inline constexpr std::string_view HumanCountMessage =
    "Number of human players is not 1! Check Houses panel.";

class FileFormat {
public:
    virtual ~FileFormat() = default;

    virtual ScenarioFormat Id() const = 0;
    // "pc" or "amiga", as a command line names it.
    virtual std::string_view Name() const = 0;
    // Whether the bytes are a file of this format, judged from their end.
    virtual bool Recognises(std::string_view bytes) const = 0;
    // Why the bytes are not a scenario file of this format, as a sentence
    // that names the format ("not a PC scenario file: it is empty"), or
    // nothing when they are one. The staged load refuses what this names.
    std::optional<std::string> NotAScenario(std::string_view bytes) const;
    // Reads into the model (see the format's own reader for what it leaves
    // alone). The scenario number is set only by a format that carries one.
    virtual LoadReport Read(std::string_view bytes, ScenarioModel& model,
                            std::string& scenarioNumber) const = 0;
    // The whole file; call it only when CheckSave succeeds.
    virtual std::string Write(const ScenarioModel& model,
                              std::string_view scenarioNumber) const = 0;
    // How many of the houses the format stores are "Human".
    virtual int HumanCount(const ScenarioModel& model) const = 0;
    // The format's human-house rule in a sentence of its own, for messages
    // outside the editor ("an Amiga file has room for ...").
    virtual std::string HumanRule() const = 0;
    // Why the model cannot be saved in this format, as the user is told: the
    // human-house count first, then the first value the format cannot write.
    Result<> CheckSave(const ScenarioModel& model) const;

protected:
    // The reason alone ("it is empty").
    virtual std::optional<std::string> WhyNot(std::string_view bytes) const = 0;
    virtual Result<> CheckValues(const ScenarioModel& model) const = 0;
};

const FileFormat& FormatOf(ScenarioFormat format);

// The format a file's bytes are in: an Amiga file ends in its end marker, any
// other file is taken for a PC file (which NotAScenario may then refuse).
const FileFormat& RecogniseFormat(std::string_view bytes);

}  // namespace zarnith

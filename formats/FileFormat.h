#pragma once

// The scenario file formats as a list behind one small interface: each
// describes itself once (its names, its file extensions, how a place in a
// file is named, what it can hold, its reader and writer, its human-house
// rule and why it refuses to save a model), and the editor, the staged load,
// the check and the command-line tool loop over the list or ask the format.
// A new format is a unit of its own and an entry in AllFormats.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/LoadReport.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"

namespace zarnith {

enum class ScenarioFormat { Pc, Amiga };

inline constexpr std::string_view HumanCountMessage =
    "Number of human players is not 1! Check Houses panel.";

class FileFormat {
public:
    virtual ~FileFormat() = default;

    virtual ScenarioFormat Id() const = 0;
    // "pc" or "amiga", as a command line and the JSON summary name it.
    virtual std::string_view Name() const = 0;
    // "PC" or "Amiga", as sentences name it.
    virtual std::string_view Title() const = 0;
    // "a PC" or "an Amiga", for "... file".
    virtual std::string_view WithArticle() const = 0;
    // How the editor's buttons and messages name it ("PC", "AMIGA").
    virtual std::string_view Label() const = 0;
    // The extensions its files are saved with, the first one proposed.
    virtual std::span<const std::string_view> Extensions() const = 0;
    // How a place in a file is named: true for a line number (text formats),
    // false for a byte offset.
    virtual bool PlacesAreLines() const = 0;
    // Whether the file carries the scenario number.
    virtual bool HoldsScenarioNumber() const = 0;
    // How many of the six house records (HouseSettingsIndex order) it stores.
    virtual int HousesHeld() const = 0;
    // Whether the game reads a file of this format as it is, so that the
    // game forecast can read the loaded text itself.
    virtual bool GameReadsIt() const = 0;
    // Whether a save may lose part of the scenario, so the editor asks first.
    virtual bool AsksBeforeLoss() const = 0;
    // Whether the bytes are a file of this format, judged from their end.
    virtual bool Recognises(std::string_view bytes) const = 0;
    // Why the bytes are not a scenario file of this format, as a sentence
    // that names the format ("not a PC scenario file: it is empty"), or
    // nothing when they are one. The staged load refuses what this names.
    std::optional<std::string> NotAScenario(std::string_view bytes) const;
    // Reads into the model (see the format's own reader for what it leaves
    // alone). The scenario number is set only by a format that carries one.
    virtual LoadReport Read(std::string_view bytes, ScenarioModel& model,
                            std::string& scenarioNumber, const ReadOptions& options = {}) const = 0;
    // The whole file; call it only when CheckSave succeeds.
    virtual std::string Write(const ScenarioModel& model,
                              std::string_view scenarioNumber) const = 0;
    // How many of the houses the format stores are "Human".
    virtual int HumanCount(const ScenarioModel& model) const = 0;
    // The format's human-house rule in a sentence of its own, for messages
    // outside the editor ("an Amiga file has room for ...").
    virtual std::string HumanRule() const = 0;
    // The houses it stores, named: "Harkonnen, Atreides, Ordos and Sardaukar".
    std::string HeldHouses() const;
    // The scenario check's sentence when `count` houses are Human, not 1.
    std::string HumanProblem(int count) const;
    // "line" or "record", and their plurals, for what a load left out.
    std::string PlaceCount(std::size_t count) const;
    // Why the model cannot be saved in this format, as the user is told: the
    // human-house count first, then the first value the format cannot write.
    Result<> CheckSave(const ScenarioModel& model) const;

protected:
    // The reason alone ("it is empty").
    virtual std::optional<std::string> WhyNot(std::string_view bytes) const = 0;
    virtual Result<> CheckValues(const ScenarioModel& model) const = 0;
};

// Every format, in the order of the editor's buttons and the tool's words.
std::span<const FileFormat* const> AllFormats();

const FileFormat& FormatOf(ScenarioFormat format);
// The format a command line names ("pc"), or none.
const FileFormat* FormatNamed(std::string_view name);
// The names the command line takes, joined ("pc or amiga", "pc|amiga").
std::string FormatNames(std::string_view separator);

// The format a file's bytes are in: an Amiga file ends in its end marker, any
// other file is taken for a PC file (which NotAScenario may then refuse).
const FileFormat& RecogniseFormat(std::string_view bytes);

}  // namespace zarnith

/*
 * Puts the PC and Amiga scenario formats behind one interface. Two small classes pass reading,
 * writing and value checks on to their format's own functions and answer fixed questions about
 * names and limits. One constant object of each stands in a table, and the lookup functions at the
 * end search that table by id, by name or by a file's bytes. The shared FileFormat methods build
 * their messages and the save check from the virtual answers, so that work is not repeated in each
 * class.
 */
#include "formats/FileFormat.h"

#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"

namespace zarnith {

namespace {

constexpr std::string_view IniExtension[] = {".ini"};

// "Harkonnen, Atreides, Ordos and Sardaukar": the first `count` houses.
std::string FirstHouses(int count) {
    // The test for h == 0 comes first, so a count of 1 gives one bare name. With a count of 4,
    // houses 1 and 2 get a comma before them and house 3, where h + 1 equals 4, gets " and ".
    std::string houses;
    for (int h = 0; h < count; ++h)
        houses += std::string(h == 0           ? ""
                              : h + 1 == count ? " and "
                                               : ", ") +
                  std::string(HouseSettingsNames[h]);
    return houses;
}

class PcFormat final : public FileFormat {
public:
    ScenarioFormat Id() const override { return ScenarioFormat::Pc; }
    std::string_view Name() const override { return "pc"; }
    std::string_view Title() const override { return "PC"; }
    std::string_view WithArticle() const override { return "a PC"; }
    std::string_view Label() const override { return "PC"; }
    std::span<const std::string_view> Extensions() const override { return IniExtension; }
    bool PlacesAreLines() const override { return true; }
    bool HoldsScenarioNumber() const override { return true; }
    int HousesHeld() const override { return HouseCount; }
    bool GameReadsIt() const override { return true; }
    bool AsksBeforeLoss() const override { return false; }
    // Anything that is not an Amiga file is taken for PC text.
    bool Recognises(std::string_view bytes) const override {
        return !EndsWithAmigaEndMarker(bytes);
    }
    LoadReport Read(std::string_view bytes, ScenarioModel& model, std::string& scenarioNumber,
                    const ReadOptions& options) const override {
        // The reader gets the address of the caller's number, as a PC file carries one.
        return ReadPcScenario(bytes, model, &scenarioNumber, options);
    }
    std::string Write(const ScenarioModel& model, std::string_view scenarioNumber) const override {
        return WritePcScenario(model, scenarioNumber);
    }
    int HumanCount(const ScenarioModel& model) const override { return PcHumanCount(model); }
    std::string HumanRule() const override {
        return "a PC file needs exactly one of its six houses to be Human";
    }

protected:
    std::optional<std::string> WhyNot(std::string_view bytes) const override {
        return WhyNotPcScenario(bytes);
    }
    Result<> CheckValues(const ScenarioModel& model) const override { return CheckPcValues(model); }
};

class AmigaFormat final : public FileFormat {
public:
    ScenarioFormat Id() const override { return ScenarioFormat::Amiga; }
    std::string_view Name() const override { return "amiga"; }
    std::string_view Title() const override { return "Amiga"; }
    std::string_view WithArticle() const override { return "an Amiga"; }
    std::string_view Label() const override { return "AMIGA"; }
    // Saved with ".ini" too, as the game's own Amiga files are.
    std::span<const std::string_view> Extensions() const override { return IniExtension; }
    bool PlacesAreLines() const override { return false; }
    bool HoldsScenarioNumber() const override { return false; }
    int HousesHeld() const override { return AmigaHouseCount; }
    bool GameReadsIt() const override { return false; }
    bool AsksBeforeLoss() const override { return true; }
    bool Recognises(std::string_view bytes) const override { return EndsWithAmigaEndMarker(bytes); }
    // The number and the options are unnamed because nothing here uses them: the caller's scenario
    // number stays as it was.
    LoadReport Read(std::string_view bytes, ScenarioModel& model, std::string&,
                    const ReadOptions&) const override {
        return ReadAmigaScenario(bytes, model);
    }
    std::string Write(const ScenarioModel& model, std::string_view) const override {
        return WriteAmigaScenario(model);
    }
    int HumanCount(const ScenarioModel& model) const override { return AmigaHumanCount(model); }
    std::string HumanRule() const override {
        return "an Amiga file has room for " + FirstHouses(AmigaHouseCount) +
               " only, and exactly one of them must be Human";
    }

protected:
    std::optional<std::string> WhyNot(std::string_view bytes) const override {
        return WhyNotAmigaScenario(bytes);
    }
    Result<> CheckValues(const ScenarioModel& model) const override {
        return CheckAmigaValues(model);
    }
};

// These objects have static storage, so the references and pointers the lookups hand out stay good
// while the program runs. The table's order is the one AllFormats and FormatNames give.
const PcFormat Pc;
const AmigaFormat Amiga;
const FileFormat* const Formats[] = {&Pc, &Amiga};

}  // namespace

// WhyNot supplies the bare reason and this puts the format's name before it. An empty result
// passes straight through and means the bytes are accepted.
std::optional<std::string> FileFormat::NotAScenario(std::string_view bytes) const {
    auto why = WhyNot(bytes);
    if (!why)
        return std::nullopt;
    return "not " + std::string(WithArticle()) + " scenario file: " + *why;
}

std::string FileFormat::HeldHouses() const {
    return FirstHouses(HousesHeld());
}

// Two Human houses in a PC file give "2 of the six houses are Human; a PC file needs exactly 1". A
// format that stores fewer houses lists them by name instead, so the user sees which ones were
// counted.
std::string FileFormat::HumanProblem(int count) const {
    const std::string houses = HousesHeld() == HouseCount ? "the six houses" : HeldHouses();
    return std::to_string(count) + " of " + houses + " are Human; " + std::string(WithArticle()) +
           " file needs exactly 1";
}

// Only 1 is singular: for PC, 0 gives "0 lines" and 3 gives "3 lines".
std::string FileFormat::PlaceCount(std::size_t count) const {
    const std::string_view place = PlacesAreLines() ? "line" : "record";
    return (count == 1 ? std::string("1 ") : std::to_string(count) + " ") + std::string(place) +
           (count == 1 ? "" : "s");
}

// The values are checked only once the count is right, so a model with both problems reports the
// count.
Result<> FileFormat::CheckSave(const ScenarioModel& model) const {
    if (HumanCount(model) != 1)
        return Failure{std::string(HumanCountMessage)};
    return CheckValues(model);
}

std::span<const FileFormat* const> AllFormats() {
    return Formats;
}

// An id that no table entry answers to falls back to PC, so callers need no null test.
const FileFormat& FormatOf(ScenarioFormat format) {
    for (const FileFormat* candidate : Formats)
        if (candidate->Id() == format)
            return *candidate;
    return Pc;
}

// The match is exact, case included, so "PC" finds nothing. Callers must test the result for null.
const FileFormat* FormatNamed(std::string_view name) {
    for (const FileFormat* candidate : Formats)
        if (candidate->Name() == name)
            return candidate;
    return nullptr;
}

std::string FormatNames(std::string_view separator) {
    std::string names;
    // The names gathered so far tell whether a separator is due, so none stands before the first.
    for (const FileFormat* format : Formats)
        names += (names.empty() ? "" : std::string(separator)) + std::string(format->Name());
    return names;
}

const FileFormat& RecogniseFormat(std::string_view bytes) {
    // PC recognises whatever no other format claims, so it is asked last.
    for (const FileFormat* candidate : Formats)
        if (candidate != &Pc && candidate->Recognises(bytes))
            return *candidate;
    return Pc;
}

}  // namespace zarnith

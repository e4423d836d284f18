#include "FileFormat.h"

#include "AmigaScenario.h"
#include "PcScenario.h"
#include "Vocabulary.h"

namespace zarnith {

namespace {

class PcFormat final : public FileFormat {
public:
    ScenarioFormat Id() const override { return ScenarioFormat::Pc; }
    std::string_view Name() const override { return "pc"; }
    // Anything that is not an Amiga file is taken for PC text.
    bool Recognises(std::string_view bytes) const override {
        return !EndsWithAmigaEndMarker(bytes);
    }
    LoadReport Read(std::string_view bytes, ScenarioModel& model,
                    std::string& scenarioNumber) const override {
        return ReadPcScenario(bytes, model, &scenarioNumber);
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
    bool Recognises(std::string_view bytes) const override { return EndsWithAmigaEndMarker(bytes); }
    LoadReport Read(std::string_view bytes, ScenarioModel& model, std::string&) const override {
        return ReadAmigaScenario(bytes, model);
    }
    std::string Write(const ScenarioModel& model, std::string_view) const override {
        return WriteAmigaScenario(model);
    }
    int HumanCount(const ScenarioModel& model) const override { return AmigaHumanCount(model); }
    std::string HumanRule() const override {
        std::string houses;
        for (int h = 0; h < AmigaHouseCount; ++h)
            houses += std::string(h == 0                     ? ""
                                  : h + 1 == AmigaHouseCount ? " and "
                                                             : ", ") +
                      std::string(HouseSettingsNames[h]);
        return "an Amiga file has room for " + houses +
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

const PcFormat Pc;
const AmigaFormat Amiga;

}  // namespace

std::optional<std::string> FileFormat::NotAScenario(std::string_view bytes) const {
    auto why = WhyNot(bytes);
    if (!why)
        return std::nullopt;
    return std::string(Id() == ScenarioFormat::Amiga ? "not an Amiga" : "not a PC") +
           " scenario file: " + *why;
}

Result<> FileFormat::CheckSave(const ScenarioModel& model) const {
    if (HumanCount(model) != 1)
        return Failure{std::string(HumanCountMessage)};
    return CheckValues(model);
}

const FileFormat& FormatOf(ScenarioFormat format) {
    if (format == ScenarioFormat::Amiga)
        return Amiga;
    return Pc;
}

const FileFormat& RecogniseFormat(std::string_view bytes) {
    return Amiga.Recognises(bytes) ? static_cast<const FileFormat&>(Amiga) : Pc;
}

}  // namespace zarnith

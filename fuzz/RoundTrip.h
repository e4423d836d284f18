#pragma once

// The checks the fuzz targets make, shared with the test that replays the
// inputs they found: a file read into the editor's start-up state must leave
// every list within its capacity, and a model the writer accepts must come
// back from its own file unchanged, so that writing it twice gives the same
// bytes.

#include <string>
#include <string_view>

#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/ScenarioModel.h"
#include "model/StartUpModel.h"

namespace zarnith::fuzzcheck {

// The Amiga format ends in the word FFFF; no PC file the writer makes does.
inline bool LooksAmiga(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[bytes.size() - 2]) == 0xFF &&
           static_cast<unsigned char>(bytes[bytes.size() - 1]) == 0xFF;
}

// Names the first list whose count lies past its capacity; empty when none does.
inline std::string OverCapacity(const ScenarioModel& model) {
    const auto over = [](auto count, std::size_t capacity) {
        return count < 0 || static_cast<std::size_t>(count) > capacity;
    };
    if (over(model.Units.Count(), UnitList::Capacity))
        return "units";
    if (over(model.GenericStructures.Count(), GenericStructureList::Capacity))
        return "slabs and walls";
    if (over(model.Structures.Count(), StructureList::Capacity))
        return "structures";
    if (over(model.SpiceFields.Count(), SpiceFieldList::Capacity))
        return "spice fields";
    if (over(model.Blooms.Count(), BloomList::Capacity))
        return "blooms";
    if (over(model.Choam.Count(), ChoamList::Capacity))
        return "starport entries";
    if (over(model.Teams.Count(), TeamList::Capacity))
        return "teams";
    if (over(model.Reinforcements.Count(), ReinforcementList::Capacity))
        return "reinforcements";
    return {};
}

// Reads and writes through two models kept by the caller, so that a run of
// many inputs does not allocate a few megabytes for each.
class RoundTrip {
public:
    RoundTrip()
        : startUp_(StartUpModel()),
          first_(ScenarioModel::Create()),
          second_(ScenarioModel::Create()) {}

    // Empty when the input passes; otherwise what went wrong.
    std::string Check(std::string_view bytes) {
        const bool amiga = LooksAmiga(bytes);
        first_->CopyFrom(*startUp_);
        std::string number(StartUpScenarioNumber);
        const LoadReport report =
            amiga ? ReadAmigaScenario(bytes, *first_) : ReadPcScenario(bytes, *first_, &number);
        if (const std::string list = OverCapacity(*first_); !list.empty())
            return "the first read left the " + list + " past their capacity";
        // A failed read leaves a half-filled model that the editor throws away.
        if (!report.Ok())
            return {};
        if (!(amiga ? CheckAmigaValues(*first_) : CheckPcValues(*first_)))
            return {};

        // The PC number needs no exclusion: the reader takes it from between
        // two single blanks of a line it has already cut at LF, CR and byte
        // 26, so it holds none of the characters the writer's comment line
        // could not carry back. Only a number typed into the editor can.
        const std::string written = Write(amiga, *first_, number);
        second_->CopyFrom(*startUp_);
        std::string numberAgain(StartUpScenarioNumber);
        const LoadReport again = amiga ? ReadAmigaScenario(written, *second_)
                                       : ReadPcScenario(written, *second_, &numberAgain);
        if (!again.Ok())
            return "the writer's own file does not read back: " + again.Error;
        if (!again.Skipped.empty())
            return "reading the writer's own file skipped \"" + again.Skipped.front().Text +
                   "\": " + again.Skipped.front().Reason;
        if (const std::string list = OverCapacity(*second_); !list.empty())
            return "the second read left the " + list + " past their capacity";
        const std::string rewritten = Write(amiga, *second_, numberAgain);
        if (rewritten != written)
            return "the second write differs from the first at byte " +
                   std::to_string(FirstDifference(written, rewritten));
        return {};
    }

private:
    static std::string Write(bool amiga, const ScenarioModel& model, const std::string& number) {
        return amiga ? WriteAmigaScenario(model) : WritePcScenario(model, number);
    }

    static std::size_t FirstDifference(std::string_view a, std::string_view b) {
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return i;
    }

    std::unique_ptr<ScenarioModel> startUp_;
    std::unique_ptr<ScenarioModel> first_;
    std::unique_ptr<ScenarioModel> second_;
};

}  // namespace zarnith::fuzzcheck

#pragma once

// What a designer would want fixed in a scenario before it goes to the game:
// objects the editor's placement rules would refuse where they stand, values
// outside their lists, positions off the map, and a human-house count that a
// format's save would refuse. The editor and the command-line tool judge a
// scenario with this one routine. Plain C++ over the model.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "editing/Finding.h"
#include "formats/FileFormat.h"
#include "formats/LoadReport.h"
#include "model/ScenarioModel.h"

namespace zarnith {

struct CheckOptions {
    // Only this format's rules (the human-house count); both formats' when empty.
    std::optional<ScenarioFormat> Format;
};

// One finding per problem, naming the entry (numbered from 1 within its list)
// and, for an object, its cell. The terrain must already be generated.
// Objects are judged in the order a designer builds a map: slabs and walls,
// then buildings, then units, spice fields and blooms, each against the
// terrain and the objects judged before it, so a clash between two objects is
// reported once, on the later one.
Findings CheckScenario(const ScenarioModel& model, const CheckOptions& options = {});

// The same findings in blocks of at most FindingsBlockSize, each handed to
// `block` as soon as it is full, so that a long list is never held whole.
using FindingsBlock = std::function<void(Findings)>;
inline constexpr std::size_t FindingsBlockSize = 4096;
void CheckScenarioInBlocks(const ScenarioModel& model, const CheckOptions& options,
                           const FindingsBlock& block);

// What a load left out (lines of a PC file, records of an Amiga file, names
// that match no list item), each with its line number or byte offset.
Findings LeftOutFindings(const std::vector<SkippedRecord>& skipped, ScenarioFormat format);

// The numbers a PC load kept otherwise than the file wrote them (LoadReport's
// Cut), each naming its line, the value written and the value kept.
Findings CutFindings(const std::vector<SkippedRecord>& cut);

// Everything the editor's rules have to say about the scenario as it is now:
// what its last load left out (leftOut, from LeftOutFindings; empty after
// New), then CheckScenario's findings. The Problems window and the
// command-line check list exactly this.
Findings EditorFindings(const ScenarioModel& model, const Findings& leftOut,
                        const CheckOptions& options = {});

}  // namespace zarnith

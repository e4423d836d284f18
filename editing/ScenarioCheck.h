#pragma once

// What a designer would want fixed in a scenario before it goes to the game:
// objects the editor's placement rules would refuse where they stand, values
// outside their lists, positions off the map, and a human-house count that a
// format's save would refuse. The editor and the command-line tool judge a
// scenario with this one routine. Plain C++ over the model.

#include "Finding.h"
#include "ScenarioModel.h"

namespace zarnith {

// One finding per problem, naming the entry (numbered from 1 within its list)
// and, for an object, its cell. The terrain must already be generated.
// Objects are judged in the order a designer builds a map: slabs and walls,
// then buildings, then units, spice fields and blooms, each against the
// terrain and the objects judged before it, so a clash between two objects is
// reported once, on the later one.
Findings CheckScenario(const ScenarioModel& model);

}  // namespace zarnith

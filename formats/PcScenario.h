#pragma once

// The PC scenario file: INI-like text with CR LF lines that the PC edition of
// the game reads as one mission. The writer produces exactly the game's
// layout; the reader accepts that layout and the looser hand-written files
// that ship with the game.

#include <optional>
#include <string>
#include <string_view>

#include "formats/LoadReport.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"

namespace zarnith {

// How many of the six houses are "Human". The writer
// wants exactly one.
int PcHumanCount(const ScenarioModel& model);

// Fails on the first value the PC format cannot write because it lies outside
// its list of names (an owner of 9 or a unit type of 40 that another format
// brought), with a message naming the entry and its value.
Result<> CheckPcValues(const ScenarioModel& model);

// Why the bytes are no PC scenario file, or nothing when they are one: an
// empty file, one that holds a NUL byte (no text does) and one in which not a
// single line is a section header the reader knows. The reader itself takes
// any bytes; this is what keeps a picture or a password file out of the editor.
std::optional<std::string> WhyNotPcScenario(std::string_view bytes);

// The whole file for the model. The scenario number goes verbatim into the
// first comment line. Call it only when CheckPcValues succeeds.
std::string WritePcScenario(const ScenarioModel& model, std::string_view scenarioNumber);

// The value of each kind of entry line as the writer writes it (no key, no
// line break), for the writer and for the save that edits a loaded file.
void AppendNumberText(std::string& out, long long value);
void AppendNameText(std::string& out, NameList list, long index);
void AppendTeamValue(std::string& out, const TeamEntry& team);
void AppendUnitValue(std::string& out, const UnitEntry& unit);
void AppendGenericValue(std::string& out, const GenericStructureEntry& slab);
void AppendStructureValue(std::string& out, const StructureEntry& building);
void AppendReinforcementValue(std::string& out, const ReinforcementEntry& reinforcement);

// Reads a PC file into the model: the eight lists are emptied, every other
// field keeps its value unless a line sets it, and the seed is stored once the
// last line has been read. The terrain is left alone (the caller makes it from
// the seed). When scenarioNumber is given it receives the number of each
// comment line, so it keeps what it held when the file has no comment.
// A number that does not convert stops the reading with Outcome::Failed; the
// model is then half filled, so read into a copy. Lines left out (names that
// match no item, entries past a list's capacity, negative values) are listed
// in Skipped.
LoadReport ReadPcScenario(std::string_view bytes, ScenarioModel& model,
                          std::string* scenarioNumber, const ReadOptions& options = {});

}  // namespace zarnith

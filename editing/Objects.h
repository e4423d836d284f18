#pragma once

// What lies on a map cell, as the object chooser lists it and the cell hint
// names it, and the removal of one such object. Both windows take their rows
// from ObjectsOnCell so that they can never disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/Footprint.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// The list an object belongs to, by the letter of its tag.
enum class ObjectKind : char {
    Bloom = 'b',
    SpiceField = 's',
    Unit = 'u',
    GenericStructure = 'g',
    Structure = 'i',
};

// One object of the model: its list and its index there. Written as the
// list's letter followed by the index in decimal ("u0", "g12").
struct ObjectTag {
    ObjectKind Kind = ObjectKind::Bloom;
    std::uint16_t Index = 0;

    std::string Text() const;
    bool operator==(const ObjectTag&) const = default;
};

// Reads a tag back; nothing for a text that is not a tag.
std::optional<ObjectTag> ParseObjectTag(std::string_view text);

struct CellObject {
    ObjectTag Tag;
    std::string Text;  // "Bloom", "Spice", or house name, a blank and type name
};

// Every object covering the cell: blooms, spice fields, units, slabs and
// walls, buildings, each list from index 0 upward. Owners and types outside
// their lists show as their numbers.
std::vector<CellObject> ObjectsOnCell(const ScenarioModel& model, int cell);

// The cell hint: the row texts of ObjectsOnCell joined by line feeds, no line
// feed after the last; empty for an empty cell.
std::string CellHintText(const ScenarioModel& model, int cell);

// Saves the entry in the UndoRecord with its deletion action, then removes it
// from its list. Returns false, changing nothing, when the tag names no entry.
bool DeleteObject(ScenarioModel& model, const ObjectTag& tag);

// Deletes the first object that ObjectsOnCell lists for the cell, without
// asking. Returns false when the cell is empty.
bool QuickDelete(ScenarioModel& model, int cell);

}  // namespace zarnith

/*
 * Lists what covers a map cell by walking the model's lists in a fixed order and giving each hit a
 * tag, its list's letter and index, beside a readable text. The hint joins those texts, and quick
 * deletion takes the first tag. A tag names a position in a list, not a lasting identity, so it
 * has to be used before that list changes. The removal itself, with its undo record, is left to
 * RemoveUndoably.
 */
#include "editing/Objects.h"

#include <charconv>
#include <iterator>

#include "editing/Undo.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

namespace {

// ObjectKind has char as its underlying type, so casting any letter to it is well defined; a
// letter without a case falls through to false.
bool IsKind(char letter) {
    switch (static_cast<ObjectKind>(letter)) {
        case ObjectKind::Bloom:
        case ObjectKind::SpiceField:
        case ObjectKind::Unit:
        case ObjectKind::GenericStructure:
        case ObjectKind::Structure:
            return true;
    }
    return false;
}

std::string OwnedName(std::uint16_t owner, NameList types, std::uint16_t type) {
    return NameOrNumber(Names(HouseNames), owner) + ' ' + NameOrNumber(types, type);
}

void AddRow(std::vector<CellObject>& rows, ObjectKind kind, std::size_t index, std::string text) {
    rows.push_back({ObjectTag{kind, static_cast<std::uint16_t>(index)}, std::move(text)});
}

}  // namespace

std::string ObjectTag::Text() const {
    return static_cast<char>(Kind) + std::to_string(Index);
}

// Text such as "u12" gives unit 12. "u" is too short, "u12x" leaves a character unread, and
// "u65536" would not fit the 16-bit index, so each gives nothing. Leading zeros pass: "u007" reads
// as 7 and is written back as "u7".
std::optional<ObjectTag> ParseObjectTag(std::string_view text) {
    if (text.size() < 2 || !IsKind(text.front()))
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    unsigned index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops quietly at the first character that is not a digit, so the end pointer must
    // be compared too.
    if (error != std::errc() || end != digits.data() + digits.size() || index > 0xFFFF)
        return std::nullopt;
    return ObjectTag{static_cast<ObjectKind>(text.front()), static_cast<std::uint16_t>(index)};
}

std::vector<CellObject> ObjectsOnCell(const ScenarioModel& model, int cell) {
    std::vector<CellObject> rows;

    // Only the position column is scanned here; the lists below read a whole entry only after a
    // hit.
    const std::uint16_t* blooms = model.Blooms.Column(&CellEntry::Position);
    for (std::size_t i = 0; i < model.Blooms.Count(); ++i)
        if (blooms[i] == cell)
            AddRow(rows, ObjectKind::Bloom, i, "Bloom");

    const std::uint16_t* fields = model.SpiceFields.Column(&CellEntry::Position);
    for (std::size_t i = 0; i < model.SpiceFields.Count(); ++i)
        if (SpiceFieldCovers(fields[i], cell))
            AddRow(rows, ObjectKind::SpiceField, i, "Spice");

    const std::uint16_t* unitPositions = model.Units.Column(&UnitEntry::Position);
    for (std::size_t i = 0; i < model.Units.Count(); ++i) {
        if (unitPositions[i] != cell)
            continue;
        const UnitEntry unit = model.Units[i];
        AddRow(rows, ObjectKind::Unit, i, OwnedName(unit.Owner, Names(UnitNames), unit.Type));
    }

    const std::uint16_t* genericPositions =
        model.GenericStructures.Column(&GenericStructureEntry::Position);
    const std::uint16_t* genericTypes =
        model.GenericStructures.Column(&GenericStructureEntry::Type);
    for (std::size_t i = 0; i < model.GenericStructures.Count(); ++i) {
        if (!FootprintCovers(genericTypes[i], genericPositions[i], cell))
            continue;
        const GenericStructureEntry slab = model.GenericStructures[i];
        AddRow(rows, ObjectKind::GenericStructure, i,
               OwnedName(slab.Owner, Names(StructureNames), slab.Type));
    }

    const std::uint16_t* structurePositions = model.Structures.Column(&StructureEntry::Position);
    const std::uint16_t* structureTypes = model.Structures.Column(&StructureEntry::Type);
    for (std::size_t i = 0; i < model.Structures.Count(); ++i) {
        if (!FootprintCovers(structureTypes[i], structurePositions[i], cell))
            continue;
        const StructureEntry building = model.Structures[i];
        AddRow(rows, ObjectKind::Structure, i,
               OwnedName(building.Owner, Names(StructureNames), building.Type));
    }
    return rows;
}

// The line feed goes in before each text but the first, so none is left at the end.
std::string CellHintText(const ScenarioModel& model, int cell) {
    std::string text;
    for (const CellObject& object : ObjectsOnCell(model, cell)) {
        if (!text.empty())
            text += '\n';
        text += object.Text;
    }
    return text;
}

bool DeleteObject(ScenarioModel& model, const ObjectTag& tag) {
    return RemoveUndoably(model, tag.Kind, tag.Index);
}

// The order of ObjectsOnCell decides what goes: with a bloom and a unit on one cell, the bloom is
// deleted first and the unit needs a second call.
bool QuickDelete(ScenarioModel& model, int cell) {
    const std::vector<CellObject> rows = ObjectsOnCell(model, cell);
    return !rows.empty() && DeleteObject(model, rows.front().Tag);
}

}  // namespace zarnith

#pragma once

// One thing the scenario check has to say about a scenario: a sentence for
// the designer and, where it applies, the cell it is about and the place in
// the file it came from.

#include <optional>
#include <string>
#include <vector>

namespace zarnith {

struct Finding {
    enum class Group {
        Editor,  // the editor's own rules, and what its load left out
        Game,    // what the game itself will make of the scenario
    };
    Group Source = Group::Editor;
    std::string Text;            // one plain sentence, sometimes a second one
    std::optional<int> Cell;     // the map cell it is about, 0 to 4095
    std::optional<long> Line;    // line number (from 1) in a PC file
    std::optional<long> Offset;  // byte offset in an Amiga file
};

using Findings = std::vector<Finding>;

}  // namespace zarnith

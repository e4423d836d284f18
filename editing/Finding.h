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

// A finding as one line, as the tool prints it and the Problems window lists
// it: an editor finding from a file starts with where it came from; the
// game's sentences name their line themselves.
inline std::string FindingLine(const Finding& finding) {
    if (finding.Source == Finding::Group::Editor) {
        if (finding.Line)
            return "line " + std::to_string(*finding.Line) + ": " + finding.Text;
        if (finding.Offset)
            return "byte " + std::to_string(*finding.Offset) + ": " + finding.Text;
    }
    return finding.Text;
}

}  // namespace zarnith

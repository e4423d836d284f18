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

// The kind of a finding, by which long lists are grouped: what a load left
// out; what it cut; an editor finding by the kind of object it is about ("Unit"); a game
// finding about a line by what the game does with it ("The game drops it");
// one about the whole mission as such.
inline std::string FindingKind(const Finding& finding) {
    const auto capital = [](std::string text) {
        if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
            text.front() = static_cast<char>(text.front() - 'a' + 'A');
        return text;
    };
    const std::string& text = finding.Text;
    if (finding.Source == Finding::Group::Editor) {
        if (text.starts_with("the load stops"))
            return "Refused by the load";
        if (finding.Line || finding.Offset)
            return text.starts_with("cut ") ? "Cut by the load" : "Left out by the load";
        // "unit 2 at cell ...", "settings: ...": the words before the first
        // number or colon.
        std::size_t end = 0;
        while (end < text.size() && text[end] != ':' && !(text[end] >= '0' && text[end] <= '9'))
            ++end;
        while (end > 0 && text[end - 1] == ' ')
            --end;
        return capital(text.substr(0, end));
    }
    if (!finding.Line)
        return "The mission as a whole";
    // "Line 12 (\"...\"): the game drops it: ..." gives "The game drops it".
    std::size_t start = text.find("\")");
    start = start == std::string::npos ? 0 : start + 2;
    while (start < text.size() && (text[start] == ':' || text[start] == ' '))
        ++start;
    std::size_t end = text.find_first_of(":.", start);
    if (end == std::string::npos)
        end = text.size();
    return capital(text.substr(start, end - start));
}

}  // namespace zarnith

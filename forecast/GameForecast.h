#pragma once

// The game forecast: what the game will make of a PC text, as the
// differences between what each line asks for and what the simulated load
// holds, and what a load cannot show (how the mission ends, the credits cut
// during play) over the simulated result. Every finding has the Game source
// and names its line; those about an object carry its cell. Plain C++.

#include <memory>
#include <string_view>
#include <vector>

#include "editing/Finding.h"
#include "forecast/GameLoad.h"
#include "formats/LoadReport.h"

namespace zarnith::forecast {

class PcForecast {
public:
    // `skipped` are the lines the editor's own reader left out of this text.
    PcForecast(std::string_view text, int mission, const std::vector<SkippedRecord>& skipped = {});
    ~PcForecast();
    PcForecast(const PcForecast&) = delete;
    PcForecast& operator=(const PcForecast&) = delete;

    const GameResult& Result() const;

    // Lines whose object the game does not create, creates elsewhere or
    // twice; settings it takes otherwise than the editor; what the text
    // makes the game read past; and what the result means for the mission.
    // `file` names the text in the finding about the game's read buffer.
    // `loaded`, when this text is what the editor would save from a file it
    // loaded, is that file's forecast: a finding that rests on a value the
    // file did not hold says that the value is the editor's own.
    Findings Differences(std::string_view file, const PcForecast* loaded = nullptr) const;

    // Lines the editor's reader left out or does not read, which the game
    // reads and acts on. `where` follows "Line N" ("" or " of the loaded file").
    Findings LeftOut(std::string_view where = {}) const;

    // Both, for a file forecast as it is: the findings about the houses and
    // the end of the mission first, then the lines in file order.
    Findings All(std::string_view file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zarnith::forecast

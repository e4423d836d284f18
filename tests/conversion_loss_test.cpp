/*
 * Tests what a scenario can lose on its way through a file format. The first test gives
 * LoadScenario bytes that are no scenario and checks the refusal, its wording and that model and
 * number stay as they were. The others ask ConversionLosses what would read back different after
 * saving in a given format, and compare the sentences and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ConversionLoss.h"
#include "formats/FileFormat.h"
#include "formats/ScenarioLoad.h"
#include "model/StartUpModel.h"
#include "tests/ScenarioSamples.h"

namespace zarnith::test {
namespace {

// The example objects include one unit and one team, which the tests below count on: a team
// appended by a test is "Team 2".
std::unique_ptr<ScenarioModel> Example() {
    auto model = StartUpModel();
    model->Houses[0].Brain = 1;
    AddExampleObjects(*model);
    return model;
}

// What a load of these bytes says before it reads a single line, whatever
// the model held.
TEST(NotAScenario, IsRefusedBeforeAnythingIsReadAndNamesWhatItIsNot) {
    struct Case {
        const char* name;
        std::string bytes;
        ScenarioFormat format;
        const char* error;  // nullptr: read as a scenario
    };
    // The length is given because the bytes hold NULs. The signature takes offsets 0 to 7, so the
    // first NUL is at offset 8, as the expected error says.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // A header counts only at the very start of a line, so "x=[BASIC]" and " [MAP]" are none,
    // while small letters or a missing line break do no harm. The Amiga cases part a file too
    // short for the two-byte end marker from one that is long enough but ends otherwise.
    const Case cases[] = {
        {"empty", "", ScenarioFormat::Pc, "not a PC scenario file: it is empty"},
        {"a picture", png, ScenarioFormat::Pc,
         "not a PC scenario file: it holds a NUL byte (at offset 8), which no text file does"},
        {"a text", "root:x:0:0:root:/root:/bin/bash\n", ScenarioFormat::Pc,
         "not a PC scenario file: it has none of the sections [BASIC], [MAP], [CHOAM], "
         "[TEAMS], [UNITS], [STRUCTURES], [REINFORCEMENTS], or a house's section such as "
         "[HARKONNEN]"},
        {"a header inside a line is none", "x=[BASIC]\n [MAP]\n", ScenarioFormat::Pc,
         "not a PC scenario file: it has none of the sections [BASIC], [MAP], [CHOAM], "
         "[TEAMS], [UNITS], [STRUCTURES], [REINFORCEMENTS], or a house's section such as "
         "[HARKONNEN]"},
        {"one house section in small letters", "[fremen]\r\nCredits=5\r\n", ScenarioFormat::Pc,
         nullptr},
        {"a header without a line break", "[MAP]", ScenarioFormat::Pc, nullptr},
        {"an Amiga file without its end", std::string("\x01\x53\x00\x07", 4), ScenarioFormat::Amiga,
         "not an Amiga scenario file: it does not end in the end marker FF FF"},
        {"one byte", "\xff", ScenarioFormat::Amiga,
         "not an Amiga scenario file: it is too short to hold even the end marker FF FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = Example();
        std::string number = "4";
        const LoadReport report =
            LoadScenario(FormatOf(c.format), c.bytes, *model, number, TerrainMaker{});
        if (!c.error) {
            EXPECT_TRUE(report.Ok()) << report.Error;
            // A file that was read may change the model, so the checks for an untouched one below
            // are for refusals only.
            continue;
        }
        EXPECT_EQ(report.Result, LoadReport::Outcome::Refused);
        EXPECT_EQ(report.Error, c.error);
        // The example's unit and the number "4" must both survive a refused load.
        EXPECT_EQ(model->Units.Count(), 1);
        EXPECT_EQ(number, "4");
    }
}

TEST(ConversionLosses, NameEveryFieldTheAmigaFormatCannotHold) {
    auto model = Example();
    model->Houses[4] = {1, 10, 1500, 30};             // Fremen, Human
    // Only the credits differ from what reads back, yet the message gives all four settings of the
    // house. Houses without any difference are not mentioned.
    model->Houses[5].Credits = 2000;                  // Mercenary
    model->Teams.Append({2, 2, 3, 1, 4});             // Wheeled: "W" reads as Winged
    model->Reinforcements.Append({2, 15, 6, 12, 1});  // kept
    const std::vector<std::string> expected = {
        "The scenario number 4 is not kept: the Amiga format has no place for it; it reads back "
        "as 1.",
        "Fremen's house settings (Human, quota 10, credits 1500, unit limit 30) are not kept: "
        "the Amiga format holds only Harkonnen, Atreides, Ordos and Sardaukar; they read back as "
        "CPU, quota 0, credits 1000, unit limit 25.",
        "Mercenary's house settings (CPU, quota 0, credits 2000, unit limit 25) are not kept: "
        "the Amiga format holds only Harkonnen, Atreides, Ordos and Sardaukar; they read back as "
        "CPU, quota 0, credits 1000, unit limit 25.",
        "Team 2's kind Wheeled reads back as Winged.",
    };
    // The order counts as well: first the number, then the houses, then the teams.
    EXPECT_EQ(ConversionLosses(*model, "4", FormatOf(ScenarioFormat::Amiga)), expected);
    // The PC format holds all of it.
    EXPECT_EQ(ConversionLosses(*model, "4", FormatOf(ScenarioFormat::Pc)),
              std::vector<std::string>{});
}

TEST(ConversionLosses, AScenarioTheFormatHoldsWholeLosesNothing) {
    auto model = Example();
    // The number is "1" because that is what an Amiga file reads back as; "4" would be a loss of
    // its own.
    EXPECT_TRUE(ConversionLosses(*model, "1", FormatOf(ScenarioFormat::Amiga)).empty());
}

TEST(ConversionLosses, ALongRunOfDifferingEntriesIsCountedNotListed) {
    auto model = Example();
    for (int i = 0; i < 30; ++i)
        model->Teams.Append({0, 0, 3, 1, 2});  // Wheeled
    const auto losses = ConversionLosses(*model, "1", FormatOf(ScenarioFormat::Amiga));
    // The extra line is the closing count. Teams 2 to 31 differ, 30 in all, so "10 more" means
    // that 20 are listed; a change of LossesListedPerList changes that text too.
    ASSERT_EQ(losses.size(), LossesListedPerList + 1);
    EXPECT_EQ(losses.front(), "Team 2's kind Wheeled reads back as Winged.");
    EXPECT_EQ(losses.back(), "...and 10 more teams read back different.");
}

}  // namespace
}  // namespace zarnith::test

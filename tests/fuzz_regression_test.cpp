// Replays the inputs the fuzzers found faults with, together with the other
// fixtures, through the checks the fuzz targets make: both readers must keep
// every list within its capacity, what a writer accepts must survive its
// own round trip byte for byte, and the whole finding pipeline must hold
// together. A file added to fixtures/fuzz/ is named after the fault it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "fuzz/FindingPipeline.h"
#include "fuzz/RoundTrip.h"
#include "model/StartUpModel.h"

namespace zarnith {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs() {
    std::vector<fs::path> files;
    for (const char* folder : {FIXTURES_DIR, FIXTURES_DIR "/fuzz"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != ".keep")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FuzzRegression : public testing::TestWithParam<fs::path> {};

TEST_P(FuzzRegression, BothReadersStayWithinTheLists) {
    const std::string bytes = Contents(GetParam());
    auto model = StartUpModel();
    std::string number(StartUpScenarioNumber);
    ReadPcScenario(bytes, *model, &number);
    EXPECT_EQ(fuzzcheck::OverCapacity(*model), "") << "PC reader";
    model = StartUpModel();
    ReadAmigaScenario(bytes, *model);
    EXPECT_EQ(fuzzcheck::OverCapacity(*model), "") << "Amiga reader";
}

TEST_P(FuzzRegression, WritingTwiceGivesTheSameBytes) {
    fuzzcheck::RoundTrip roundTrip;
    EXPECT_EQ(roundTrip.Check(Contents(GetParam())), "");
}

TEST_P(FuzzRegression, TheFindingPipelineHoldsTogether) {
    fuzzcheck::FindingPipeline pipeline;
    EXPECT_EQ(pipeline.Check(Contents(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FuzzRegression, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.parent_path().filename().string() + "_" +
                                                info.param.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace zarnith

// Feeds arbitrary bytes to the PC reader, starting from the editor's state
// after start-up. Any crash, sanitizer report or list past its capacity is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto startUp = zarnith::StartUpModel();
    static const auto model = zarnith::ScenarioModel::Create();
    // A whole copy each time: settings one input sets must not leak into the
    // next, or a finding would not replay on its own.
    model->CopyFrom(*startUp);
    std::string number(zarnith::StartUpScenarioNumber);
    const auto report = zarnith::ReadPcScenario(
        std::string_view(reinterpret_cast<const char*>(data), size), *model, &number);
    if (const std::string list = zarnith::fuzzcheck::OverCapacity(*model); !list.empty()) {
        std::fprintf(stderr, "PC reader: %s past their capacity\n", list.c_str());
        std::abort();
    }
    (void)zarnith::DescribeSkipped(report.Skipped, true);
    return 0;
}

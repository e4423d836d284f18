// Feeds arbitrary bytes to the Amiga reader, starting from the editor's state
// after start-up. Any crash, sanitizer report or list past its capacity is a
// finding. Inputs that do not end in FFFF are refused at once, so the fuzzer
// mostly learns to keep that ending.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto startUp = zarnith::StartUpModel();
    static const auto model = zarnith::ScenarioModel::Create();
    model->CopyFrom(*startUp);
    const auto report = zarnith::ReadAmigaScenario(
        std::string_view(reinterpret_cast<const char*>(data), size), *model);
    if (const std::string list = zarnith::fuzzcheck::OverCapacity(*model); !list.empty()) {
        std::fprintf(stderr, "Amiga reader: %s past their capacity\n", list.c_str());
        std::abort();
    }
    // The message for skipped records must be buildable for whatever was skipped.
    (void)zarnith::DescribeSkipped(report.Skipped, false);
    return 0;
}

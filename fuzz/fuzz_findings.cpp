// Feeds arbitrary bytes through the whole finding pipeline, as check and the
// Problems window run it: the staged load, the editor's check, the simulated
// game load for missions 1, 8 and 22, the forecast, the one list of
// problems, check's text and JSON writers, and the PC save read back. A
// failed check, a crash or a sanitizer report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FindingPipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zarnith::fuzzcheck::FindingPipeline pipeline;
    const std::string problem =
        pipeline.Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "findings: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

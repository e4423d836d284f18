// Reads arbitrary bytes as the editor would (Amiga when they end in FFFF,
// else PC), writes what the writer accepts in the same format, reads that
// back and writes again: the two writes must be equal. A difference, a list
// past its capacity, a crash or a sanitizer report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zarnith::fuzzcheck::RoundTrip roundTrip;
    const std::string problem =
        roundTrip.Check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "round trip: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

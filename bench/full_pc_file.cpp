// Writes the PC scenario file with every list at its capacity (FullModel.h)
// to the path given, for the benchmarks that run whole programs on it
// (bench/unanswered_input.py, bench/tool_check.py):
//
//     build/full_pc_file /tmp/full.ini
#include <cstdio>

#include "bench/FullModel.h"
#include "formats/PcScenario.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: full_pc_file OUT.ini\n");
        return 2;
    }
    auto model = zarnith::bench::FullModel();
    model->Seed = -4711;
    const std::string bytes = zarnith::WritePcScenario(*model, "4");
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

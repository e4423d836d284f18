// seedgen SEED: writes the terrain of SEED to the file FAKK in the current folder, one byte per
// cell (0 sand, 1 spice, 2 rock, 3 mountain), row by row.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "seedgen/Landscape.h"

namespace {

constexpr char kOutputName[] = "FAKK";

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Writes to a temporary file beside the target and renames it, so a reader sees either the old
// FAKK or the complete new one. Returns 0 or the errno of the step that failed.
int WriteReplacing(const char* name, const uint8_t* data, size_t size) {
    std::string temporary = std::string(".") + name + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return errno;
    }
    // mkstemp creates the file private to its owner; give it the permissions of a plain
    // newly created file instead.
    const mode_t mask = umask(0);
    umask(mask);
    const bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), name) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    namespace landscape = zarnith::landscape;
    const std::optional<int16_t> seed = argc == 2 ? landscape::ParseSeed(argv[1]) : std::nullopt;
    if (!seed) {
        std::fputs("usage: seedgen SEED (a number from -32768 to 32767, or 0 to 65535)\n", stderr);
        return 2;
    }
    const auto terrain = landscape::GenerateTerrain(*seed);
    if (const int error = WriteReplacing(kOutputName, terrain.data(), terrain.size()); error != 0) {
        std::fprintf(stderr, "seedgen: cannot write %s: %s\n", kOutputName, std::strerror(error));
        return 1;
    }
    return 0;
}

// A stand-in for the terrain generator: the seed picks what it does, so the
// tests can make the editor meet every kind of generator.
//   1: a 4096-byte FAKK (byte n = n % 4)     2: a 5000-byte FAKK (same start)
//   3: a 100-byte FAKK                       4: no FAKK at all
//   5: crashes                               6: hangs
//   -5: writes its argument into FAKK after a 4096-byte terrain of 1s
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void Write(const std::string& bytes) {
    std::FILE* f = std::fopen("FAKK", "wb");
    if (!f)
        std::exit(1);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i % 4);
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    const std::string seed = argv[1];
    if (seed == "1")
        Write(Pattern(4096));
    else if (seed == "2")
        Write(Pattern(5000));
    else if (seed == "3")
        Write(Pattern(100));
    else if (seed == "4")
        return 0;
    else if (seed == "5") {
        // A sanitizer build would catch the signal and exit normally.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    } else if (seed == "6")
        std::this_thread::sleep_for(std::chrono::seconds(60));
    else
        Write(std::string(4096, '\1') + seed);
    return 0;
}

/*
 * Tests the landscape generator from the inside out: the random number sequence, the terrain with
 * its intermediate sums, the parsing of seeds, and finally the built seedgen program. The library
 * tests compare with fixed tables and FNV-1a hashes. The program tests fork a child inside a
 * temporary folder of their own and judge it by exit status, standard error and the files it
 * leaves. Seed 4711 has the same hash in both halves, which ties the program's output to the
 * library's.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "seedgen/Landscape.h"

namespace {

namespace fs = std::filesystem;
using namespace zarnith::landscape;

TEST(Random, DrawsAndStateMatchReference) {
    // The state is compared after exactly twelve draws, so changing the number of draws also
    // invalidates abcAfter. Seeds 32767 and -32768 give equal draws from complementary states:
    // 0xe8 against 0x17, 0x0f against 0xf0.
    struct Case {
        int16_t seed;
        std::array<int, 12> draws;
        std::array<int, 3> abcAfter;
    };
    const Case cases[] = {
        {0, {128, 192, 224, 240, 248, 252, 126, 63, 159, 207, 231, 243}, {0xf3, 0x00, 0x1f}},
        {4711, {151, 17, 188, 182, 11, 165, 18, 137, 69, 33, 151, 68}, {0x48, 0x0c, 0xd2}},
        {-5, {2, 129, 64, 160, 208, 232, 244, 122, 189, 223, 109, 179}, {0x48, 0xfb, 0xf4}},
        {32767, {1, 131, 199, 239, 239, 199, 131, 129, 65, 163, 215, 231}, {0xe8, 0x0f, 0xf0}},
        {-32768, {1, 131, 199, 239, 239, 199, 131, 129, 65, 163, 215, 231}, {0x17, 0xf0, 0x0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random random(c.seed);
        std::array<int, 12> draws{};
        for (int& draw : draws) {
            draw = random.Next();
        }
        EXPECT_EQ(draws, c.draws);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array<int, 3>{random.A(), random.B(), random.C()}), c.abcAfter);
    }
}

TEST(Landscape, CheckpointsMatchReference) {
    // The fields follow the generator's stages, so the first mismatch shows how far a run still
    // agreed. In each row typeCounts adds up to 4096, the number of map cells.
    struct Case {
        int16_t seed;
        int coarseSum, sumAfterPass2, sumAfterPass3;
        int thresholdDraw1, thresholdDraw2;
        int spiceFields;
        std::array<int, 10> typeCounts;
        uint32_t fnv1a;
    };
    // clang-format off
    const Case cases[] = {
        // seed, sums after passes 1 to 3, threshold draws, spice fields, types 0..9, fnv1a
        {0,     1368, 22906, 21105,  60, 153,  2, {3931, 12,  11,  62,   3,  28,  0,  0,  38,  11},
         0x6f69dff0},
        {4711,  1380, 22854, 21087,  99, 242, 47, {2039, 13, 107, 194, 526, 477,  0,  3, 578, 159},
         0x6564886d},
        {-5,    1335, 22540, 20774,  27,  74, 42, {2919,  4,  77, 198,   2,  10,  0,  0, 631, 255},
         0xdad46ebf},
        {1000,  1749, 28691, 26864, 114,  43, 33, {1627, 11, 136, 192, 911, 629, 12, 56, 429,  93},
         0x520f3b91},
        {12345, 1660, 27597, 25808, 136, 104, 45, { 864, 22, 396, 567, 829, 594,  9, 28, 607, 180},
         0x94e6d467},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Checkpoints cp{};
        const auto terrain = GenerateTerrain(c.seed, &cp);
        EXPECT_EQ(cp.coarseSum, c.coarseSum);
        EXPECT_EQ(cp.sumAfterPass2, c.sumAfterPass2);
        EXPECT_EQ(cp.sumAfterPass3, c.sumAfterPass3);
        EXPECT_EQ(cp.thresholdDraw1, c.thresholdDraw1);
        EXPECT_EQ(cp.thresholdDraw2, c.thresholdDraw2);
        EXPECT_EQ(cp.spiceFields, c.spiceFields);
        EXPECT_EQ(cp.typeCounts, c.typeCounts);
        EXPECT_EQ(Fnv1a(terrain.data(), terrain.size()), c.fnv1a);
    }
}

// Negative seeds are sign-extended, and complementing the whole generator state leaves its
// output unchanged; zero-extending them would break this.
TEST(Landscape, ComplementedSeedGivesSameMap) {
    for (const int16_t seed : {0, 4711, 32767, 1000}) {
        SCOPED_TRACE(seed);
        // -seed - 1 flips every bit, so 4711 pairs with -4712. The sum is done in int and fits 16
        // bits again even for 32767, which gives -32768.
        EXPECT_EQ(GenerateLandscapeTypes(seed),
                  GenerateLandscapeTypes(static_cast<int16_t>(-seed - 1)));
    }
}

// No reference seed moves spice onto the right edge (x = 64), which the algorithm turns into
// column 0 of a neighbouring row rather than folding it back. This hash was recorded from this
// implementation after it matched all reference data, so that rule cannot be "fixed" unnoticed.
TEST(Landscape, SpiceMovedOntoRightEdgeKeepsRowRule) {
    const auto terrain = GenerateTerrain(51);
    EXPECT_EQ(Fnv1a(terrain.data(), terrain.size()), 0x97d1a282u);
}

// Only what an editor writes is accepted: an optional '-' and digits, nothing around them.
TEST(ParseSeed, AcceptsSignedAndUnsignedSixteenBitNumbers) {
    struct Case {
        const char* text;
        std::optional<int16_t> expected;
    };
    // Accepted values run from -32768 to 65535, and those above 32767 wrap by 65536: 65531 becomes
    // -5. The twenty-digit number is too large even for 64 bits, so it covers overflow during
    // parsing.
    const Case cases[] = {
        {"0", 0},
        {"4711", 4711},
        {"-5", -5},
        {"65531", -5},
        {"65535", -1},
        {"32767", 32767},
        {"32768", -32768},
        {"-32768", -32768},
        {"65536", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12x", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or a stray space visible in a failure message.
        EXPECT_EQ(ParseSeed(c.text), c.expected) << '"' << c.text << '"';
    }
}

class SeedgenProgram : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir_ can be set
        // only after the call.
        std::string pattern = (fs::temp_directory_path() / "seedgen-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    struct Result {
        // Stays -1 when the child couldn't be started or didn't exit normally, for example when a
        // signal ended it.
        int exitStatus = -1;
        std::string stderrText;
    };

    // Runs seedgen with `args` inside the test folder, capturing its standard error.
    Result Run(const std::vector<std::string>& args) const {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return {};
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Standard error now refers to the pipe, so the child can close both original
            // descriptors.
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            // argv[0] is the program's path by convention. The pointers refer to strings owned by
            // args, which stay alive until execv replaces the process.
            std::vector<char*> argv{const_cast<char*>(SEEDGEN_PATH)};
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            // Changing folder in the child leaves the test process where it was. A relative
            // SEEDGEN_PATH would be resolved from the test folder.
            if (chdir(dir_.c_str()) == 0) {
                execv(SEEDGEN_PATH, argv.data());
            }
            // Reached only if chdir or execv failed. _exit skips the exit handlers and buffered
            // output copied from the test process, and 127 differs from the statuses the tests
            // expect.
            _exit(127);
        }
        // While the parent holds the write end open, the read loop below would never see the end
        // of the stream.
        close(pipeFds[1]);
        Result result;
        char buffer[256];
        ssize_t n = 0;
        // The pipe is drained before waiting: a child that filled it would block, and waitpid
        // would then never return.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
            result.stderrText.append(buffer, static_cast<size_t>(n));
        }
        close(pipeFds[0]);
        int status = 0;
        // The check on pid matters after a failed fork, since waitpid(-1) would wait for any
        // child.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.exitStatus = WEXITSTATUS(status);
        }
        return result;
    }

    std::vector<std::string> Entries() const {
        // Directory order is unspecified. The callers expect at most one name; a test expecting
        // more would have to sort.
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    static bool IsOneLine(const std::string& text) {
        // The empty check must come first because back() is undefined on an empty string. "a\n"
        // passes, while "a" and "a\nb\n" don't.
        return !text.empty() && text.back() == '\n' &&
               std::count(text.begin(), text.end(), '\n') == 1;
    }

    fs::path dir_;
};

TEST_F(SeedgenProgram, WritesTerrainOfSeedToFakk) {
    const Result result = Run({"4711"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.stderrText, "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"FAKK"});

    std::ifstream file(dir_ / "FAKK", std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(Fnv1a(bytes.data(), bytes.size()), 0x6564886du);
}

TEST_F(SeedgenProgram, RejectsBadArgumentsWithoutWriting) {
    // No argument, no number, a number past 65535, and one argument too many. The folder is shared
    // by the cases, so a file left by one would also fail those after it.
    const std::vector<std::vector<std::string>> cases = {{}, {"abc"}, {"70000"}, {"1", "2"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result result = Run(args);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_TRUE(IsOneLine(result.stderrText)) << result.stderrText;
        EXPECT_TRUE(Entries().empty());
    }
}

TEST_F(SeedgenProgram, ReportsWriteFailureAndLeavesNoTemporaryFile) {
    // A folder named FAKK cannot be replaced by a file.
    fs::create_directory(dir_ / "FAKK");
    const Result result = Run({"0"});
    // Status 1 stands for a failed write, as opposed to 2 for bad arguments.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(IsOneLine(result.stderrText)) << result.stderrText;
    EXPECT_NE(result.stderrText.find("FAKK"), std::string::npos);
    // The folder made above must be the sole entry, so a leftover temporary file of whatever name
    // fails here.
    EXPECT_EQ(Entries(), std::vector<std::string>{"FAKK"});
}

}  // namespace

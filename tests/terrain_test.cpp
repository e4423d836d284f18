#include <QDir>
#include <QFile>

#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

class FakeGenerator : public EditorFixture {
protected:
    FakeGenerator() : EditorFixture(QStringLiteral(FAKEGEN_PATH)) {}
};

// What OK leaves behind for each kind of generator output.
TEST_F(FakeGenerator, TerrainFromEachKindOfOutput) {
    struct Case {
        const char* seed;
        bool opened;          // the scenario was made
        bool pattern;         // the terrain is the generator's pattern, else the default fill
        const char* message;  // the start of the message, if any
    };
    const Case cases[] = {
        {"1", true, true, nullptr},
        {"2", true, true, nullptr},   // 5000 bytes: the first 4096 are the map
        {"3", true, false, nullptr},  // 100 bytes: default fill, silently
        {"4", false, false, "The terrain generator left no terrain file"},
        {"5", false, false, "The terrain generator crashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        prompter.Messages.clear();
        model->ScenarioOpen = 0;
        model->Terrain.Assign(std::vector<std::uint8_t>(4096, 1).data());
        newScenario(QString::fromLatin1(c.seed));
        EXPECT_EQ(model->ScenarioOpen, c.opened ? 1 : 0);
        ASSERT_EQ(model->Terrain.Size(), 4096u);
        for (int cell = 0; cell < CellCount; ++cell)
            ASSERT_EQ(model->Terrain.At(cell), c.pattern ? cell % 4 : 3) << cell;
        if (c.message) {
            ASSERT_EQ(prompter.Messages.size(), 1u);
            EXPECT_TRUE(prompter.Messages[0].Text.startsWith(QString::fromLatin1(c.message)))
                << prompter.Messages[0].Text.toStdString();
            // The seed is taken, but the window stays in the seed-choosing state.
            EXPECT_EQ(model->Seed, std::stoi(c.seed));
            EXPECT_TRUE(find<QPushButton>("OKNewMap")->isEnabled());
            EXPECT_TRUE(find<QLineEdit>("SeedBox")->isEnabled());
            EXPECT_FALSE(find<QPushButton>("NewS")->isEnabled());
            click(find<QPushButton>("CANewMap"));
        } else {
            EXPECT_TRUE(prompter.Messages.empty());
        }
    }
}

TEST_F(FakeGenerator, NegativeSeedIsPassedWithItsSign) {
    TerrainMap terrain;
    GeneratorSettings settings;
    settings.Program = QStringLiteral(FAKEGEN_PATH);
    // The stand-in writes 4096 bytes of 1 and then its argument; only the map is read.
    ASSERT_TRUE(GenerateTerrain(-5, terrain, settings).Ok());
    EXPECT_EQ(terrain.Size(), 4096u);
    EXPECT_EQ(terrain.At(4095), 1);
}

TEST(Terrain, AHangingGeneratorIsStoppedAtTheTimeLimit) {
    TerrainMap terrain;
    GeneratorSettings settings;
    settings.Program = QStringLiteral(FAKEGEN_PATH);
    settings.TimeLimitMs = 500;
    const Result<> result = GenerateTerrain(6, terrain, settings);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(QString::fromStdString(result.Error()).contains(QStringLiteral("did not finish")))
        << result.Error();
    EXPECT_EQ(terrain.Size(), 4096u);
    EXPECT_EQ(terrain.At(0), 3);
}

TEST(Terrain, AMissingGeneratorIsReportedWithItsPath) {
    TerrainMap terrain;
    GeneratorSettings settings;
    settings.Program = QDir::temp().filePath(QStringLiteral("no-such-generator-here"));
    const Result<> result = GenerateTerrain(4711, terrain, settings);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(
        QString::fromStdString(result.Error()).contains(QStringLiteral("no-such-generator-here")))
        << result.Error();
    EXPECT_EQ(terrain.At(100), 3);
}

TEST(Terrain, RealGeneratorLeavesNothingBehindInTheCurrentFolder) {
    TerrainMap terrain;
    GeneratorSettings settings;
    settings.Program = QStringLiteral(SEEDGEN_PATH);
    ASSERT_TRUE(GenerateTerrain(0, terrain, settings).Ok());
    EXPECT_FALSE(QFile::exists(QStringLiteral("FAKK")));
    TerrainMap again;
    ASSERT_TRUE(GenerateTerrain(-1, again, settings).Ok());  // S and -S-1 give the same map
    EXPECT_EQ(std::vector<std::uint8_t>(terrain.Data(), terrain.Data() + 4096),
              std::vector<std::uint8_t>(again.Data(), again.Data() + 4096));
}

}  // namespace
}  // namespace zarnith::test

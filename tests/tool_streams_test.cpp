/*
 * Runs the command-line tool with "-" in place of file names and checks that standard input and
 * output carry the same scenarios, pictures and messages as files do. The fixture writes one
 * example scenario in the PC and the Amiga format; the tests feed those bytes to the tool and
 * compare the result with a run on files or with what the format writers return. Empty input and
 * lines the load leaves out are covered too.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/StartUpModel.h"
#include "tests/ScenarioSamples.h"
#include "tests/TestFiles.h"
#include "tests/ToolRunner.h"

namespace zarnith::test {
namespace {

// Holds the same scenario in both formats, so a test can convert one into the other and compare
// bytes without building a model first.
class ToolStreams : public ::testing::Test {
protected:
    ToolStreams() {
        auto model = StartUpModel();
        model->Houses[0].Brain = 1;
        AddExampleObjects(*model);
        // Number 1, which an Amiga file keeps by having none.
        pc = WritePcScenario(*model, "1");
        amiga = WriteAmigaScenario(*model);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::string pc;
    std::string amiga;
};

TEST_F(ToolStreams, InfoReadsStandardInputAsItReadsAFile) {
    for (const std::string& file : {pc, amiga}) {
        WriteBytes(path("f.ini"), file);
        const ToolRun fromFile = Tool({QStringLiteral("info"), path("f.ini")});
        // The second argument is what the tool reads on standard input; without it, as in the last
        // run below, the tool finds nothing there.
        const ToolRun fromInput = Tool({QStringLiteral("info"), QStringLiteral("-")}, Bytes(file));
        ASSERT_EQ(fromInput.Exit, 0) << fromInput.Err.toStdString();
        EXPECT_EQ(fromInput.Out, fromFile.Out);
    }
    // Nothing on standard input is no scenario: a broken step before it in a
    // pipe must not pass for a scenario at start-up.
    const ToolRun empty = Tool({QStringLiteral("info"), QStringLiteral("-")});
    EXPECT_EQ(empty.Exit, 1);
    EXPECT_EQ(empty.Out, QString());
    EXPECT_EQ(
        empty.Err,
        QStringLiteral("zarnith-tool: standard input: not a PC scenario file: it is empty\n"));
}

TEST_F(ToolStreams, ConvertReadsAndWritesTheStandardStreams) {
    const ToolRun toAmiga =
        Tool({QStringLiteral("convert"), QStringLiteral("-"), QStringLiteral("-"),
              QStringLiteral("--to"), QStringLiteral("amiga")},
             Bytes(pc));
    ASSERT_EQ(toAmiga.Exit, 0) << toAmiga.Err.toStdString();
    // An Amiga file is binary, hence the comparison of raw bytes rather than decoded text.
    EXPECT_EQ(toAmiga.OutBytes, Bytes(amiga));
    EXPECT_EQ(toAmiga.Err, QString());

    // A file on the way in, standard output on the way out; "-" is never a file name.
    WriteBytes(path("a.ini"), amiga);
    const ToolRun toPc = Tool({QStringLiteral("convert"), path("a.ini"), QStringLiteral("-"),
                               QStringLiteral("--to"), QStringLiteral("pc")});
    ASSERT_EQ(toPc.Exit, 0) << toPc.Err.toStdString();
    // Built anew with the number 1, since the Amiga file carried none to read back.
    auto expected = StartUpModel();
    expected->Houses[0].Brain = 1;
    AddExampleObjects(*expected);
    EXPECT_EQ(toPc.OutBytes, Bytes(WritePcScenario(*expected, "1")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
}

TEST_F(ToolStreams, RenderWritesThePictureToStandardOutput) {
    WriteBytes(path("map.ini"), pc);
    ASSERT_EQ(
        Tool({QStringLiteral("render"), path("map.ini"), QStringLiteral("-o"), path("map.png")})
            .Exit,
        0);
    const ToolRun run = Tool(
        {QStringLiteral("render"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
        Bytes(pc));
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.OutBytes.startsWith("\x89PNG\r\n"));
    // Decoded pictures are compared, so the two PNG files may differ in their bytes.
    EXPECT_EQ(QImage::fromData(run.OutBytes, "PNG"), QImage(path("map.png")));
}

TEST_F(ToolStreams, EveryLeftOutLineIsListedWithItsNumber) {
    std::string text = "[MAP]\r\nSeed=3\r\n[CHOAM]\r\n";
    for (int i = 0; i < 7; ++i)
        text += "Devistator" + std::to_string(i) + "=2\r\n";
    const ToolRun run = Tool({QStringLiteral("info"), QStringLiteral("-")}, Bytes(text));
    EXPECT_EQ(run.Exit, 0);
    // Each in the one form check lists them in, after the file and line.
    QString expected;
    for (int i = 0; i < 7; ++i)
        expected += QStringLiteral(
                        "standard input:%1: left out \"Devistator%2=2\": no unit type is called "
                        "\"Devistator%2\"\n")
                        .arg(i + 4)
                        .arg(i);
    EXPECT_EQ(run.Err, expected);
}

}  // namespace
}  // namespace zarnith::test

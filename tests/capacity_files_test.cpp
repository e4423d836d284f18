#include <QFile>
#include <QTemporaryDir>

#include "tests/TestFiles.h"
#include "tests/WindowFixture.h"

// Files that hold more entries than the lists have room for, loaded through
// the Load buttons: the lists fill to their capacity, the counts stay there
// and the user hears about the rest once.

namespace zarnith::test {
namespace {

constexpr int Units = 70000;
constexpr int Teams = 300;
constexpr int Reinforcements = 300;
constexpr int StarportEntries = 40000;
// One line or record left out for each entry past its list's capacity.
constexpr std::size_t LeftOut = (Units - UnitList::Capacity) + (Teams - TeamList::Capacity) +
                                (Reinforcements - ReinforcementList::Capacity) +
                                (StarportEntries - ChoamList::Capacity);

std::string Repeated(std::string_view line, int times) {
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

std::string PcFile() {
    return "[MAP]\nSeed=4711\n[CHOAM]\n" + Repeated("Quad=1\n", StarportEntries) + "[TEAMS]\n" +
           Repeated("1=Ordos,Normal,Foot,1,1\n", Teams) + "[UNITS]\n" +
           Repeated("ID001=Ordos,Quad,256,7,0,Guard\n", Units) + "[REINFORCEMENTS]\n" +
           Repeated("1=Ordos,Quad,Air,12+\n", Reinforcements);
}

std::string AmigaFile() {
    std::string bytes;
    const auto words = [&bytes](std::initializer_list<int> list) {
        for (const int w : list) {
            bytes.push_back(static_cast<char>((w >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(w & 0xFF));
        }
    };
    words({0x0153, 4711});
    for (int i = 0; i < StarportEntries; ++i)
        words({0x060F, 1});
    for (int i = 0; i < Teams; ++i)
        words({0x0700 | ((i + 1) & 0xFF), 2, 'N', 'F', 1, 1});
    for (int i = 0; i < Units; ++i)
        words({0x0800 | (i & 0xFF), 2, 15, 256, 7, 0, 3});
    for (int i = 0; i < Reinforcements; ++i)
        words({0x0A00 | ((i + 1) & 0xFF), 2, 15, 4, 0x0C2B});
    words({0xFFFF});
    return bytes;
}

class CapacityFiles : public EditorFixture {
protected:
    QTemporaryDir dir;
};

TEST_F(CapacityFiles, ExtrasAreDroppedAndReportedOnceAndCountsStayAtCapacity) {
    struct Case {
        const char* name;
        std::string bytes;
        QPushButton* load;
        const char* what;  // how the one message counts what was left out
    };
    const Case cases[] = {{"PC", PcFile(), find<QPushButton>("LoadPC"), "lines"},
                          {"AMIGA", AmigaFile(), find<QPushButton>("LoadAMIGA"), "records"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = dir.filePath(QString::fromLatin1(c.name) + ".ini");
        WriteBytes(name, c.bytes);
        prompter.Messages.clear();
        prompter.OpenNames.push_back(name);
        click(c.load);
        ASSERT_EQ(model->ScenarioOpen, 1);
        EXPECT_EQ(model->Seed, 4711);
        EXPECT_EQ(model->Units.Count(), UnitList::Capacity);
        EXPECT_EQ(model->Teams.Count(), TeamList::Capacity);
        EXPECT_EQ(model->Reinforcements.Count(), ReinforcementList::Capacity);
        EXPECT_EQ(model->Choam.Count(), ChoamList::Capacity);
        // The last entry kept is a whole one from the file.
        const UnitEntry last = model->Units[UnitList::Capacity - 1];
        EXPECT_EQ(last.Type, 15);
        EXPECT_EQ(last.Position, 7);
        EXPECT_EQ(model->Reinforcements[ReinforcementList::Capacity - 1].Time, 12);

        ASSERT_EQ(prompter.Messages.size(), 1u);
        const std::string expected = "The scenario was loaded, but " + std::to_string(LeftOut) +
                                     " " + c.what + " were left out:";
        EXPECT_EQ(
            prompter.Messages[0].Text.left(static_cast<qsizetype>(expected.size())).toStdString(),
            expected);
    }
}

}  // namespace
}  // namespace zarnith::test

// Writes a few scenarios in both formats into the folder given, as starting
// points for the fuzzers: the writers' layout is what the readers see most.
#include <cstdio>
#include <fstream>
#include <string>

#include "formats/AmigaScenario.h"
#include "formats/PcScenario.h"
#include "model/ScenarioModel.h"
#include "model/StartUpModel.h"

namespace {

void Save(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as the writer made them; text mode on Windows would turn
    // each LF into CR LF. The temporary stream is flushed and closed when the statement ends.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The number goes into the PC file alone, since the Amiga writer takes none.
void SaveBoth(const std::string& folder, const std::string& name,
              const zarnith::ScenarioModel& model, const std::string& number) {
    Save(folder + "/" + name + ".pc.ini", zarnith::WritePcScenario(model, number));
    Save(folder + "/" + name + ".amiga", zarnith::WriteAmigaScenario(model));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using namespace zarnith;

    auto model = StartUpModel();
    SaveBoth(folder, "startup", *model, "1");

    // The same model is edited further rather than made afresh, so this seed holds the start-up
    // state plus entries in all eight lists.
    model->Seed = 4711;
    model->Basic.TimeOut = 300;
    model->Basic.WinPicture = 43;
    model->Basic.LosePicture = 20;
    model->Basic.BriefPicture = 5;
    model->Houses[1].Brain = 0;
    model->Houses[2].Quota = 1500;
    model->SpiceFields.Append({CellIndex(10, 12)});
    model->SpiceFields.Append({CellIndex(11, 12)});
    model->Blooms.Append({CellIndex(30, 40)});
    model->Choam.Append({3, 4});
    // Signed fields get a negative value here and in Seed below, so the seeds also show the
    // readers a minus sign or its binary form.
    model->Choam.Append({11, -1});
    model->Teams.Append({1, 2, 1, 2, 5});
    model->Teams.Append({2, 0, 3, 1, 1});
    model->Units.Append({0, 5, 256, CellIndex(20, 20), 64, 1});
    model->Units.Append({2, 9, 128, CellIndex(21, 20), 0, 3});
    model->Units.Append({5, 17, 256, CellIndex(40, 2), 192, 0});
    model->GenericStructures.Append({CellIndex(5, 5), 0, 0});
    model->GenericStructures.Append({CellIndex(7, 5), 1, 14});
    model->Structures.Append({0, 8, 256, CellIndex(22, 22)});
    model->Structures.Append({2, 13, 200, CellIndex(50, 50)});
    model->Reinforcements.Append({1, 4, 2, 10, 1});
    model->Reinforcements.Append({0, 7, 5, 3, 0});
    SaveBoth(folder, "mixed", *model, "12");

    // The lists of the mixed seed stay as they are; this one differs in two Brain values, Seed and
    // a number that is not all digits.
    model->Houses[0].Brain = 0;
    model->Houses[3].Brain = 1;
    model->Seed = -3;
    SaveBoth(folder, "sardaukar", *model, "X7");
    return 0;
}

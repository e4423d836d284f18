#pragma once

#include <memory>

#include "app/uMain.h"
#include "dialogs/uBASIC.h"
#include "dialogs/uCHOAM.h"
#include "dialogs/uINIT.h"
#include "dialogs/uRF.h"
#include "dialogs/uTEAMZ.h"
#include "document/ScenarioDocument.h"
#include "mapview/Terrain.h"
#include "model/ScenarioModel.h"
#include "objectwindows/uBUILDSET.h"
#include "objectwindows/uSEL.h"
#include "objectwindows/uUNITZ.h"
#include "widgets/Prompter.h"

namespace zarnith {

// The editor's nine windows, made once in their fixed order (the main window
// first, then the dialogs) and kept until the end.
class EditorWindows {
public:
    EditorWindows(ScenarioModel& model, Prompter& prompter,
                  GeneratorSettings generator = GeneratorSettings::Default());
    ~EditorWindows();
    EditorWindows(const EditorWindows&) = delete;
    EditorWindows& operator=(const EditorWindows&) = delete;

    // The one document, made first and kept until every window is gone.
    std::unique_ptr<ScenarioDocument> Document;
    std::unique_ptr<TCP> CP;
    std::unique_ptr<TfCHOAM> fCHOAM;
    std::unique_ptr<TfINIT> fINIT;
    std::unique_ptr<TbsINIT> bsINIT;
    std::unique_ptr<TrfINIT> rfINIT;
    std::unique_ptr<TfTEAMZ> fTEAMZ;
    std::unique_ptr<Tfbuildset> fbuildset;
    std::unique_ptr<TfSELECT> fSELECT;
    std::unique_ptr<TfUNITZ> fUNITZ;
};

// The application font: the platform's sans-serif face at the small size the
// fixed layouts were made for.
void ApplyEditorFont();

}  // namespace zarnith

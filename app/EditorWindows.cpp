#include "EditorWindows.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>

namespace zarnith {

EditorWindows::EditorWindows(ScenarioModel& model, Prompter& prompter,
                             GeneratorSettings generator) {
    CP = std::make_unique<TCP>(model, prompter, std::move(generator));
    TCP* main = CP.get();
    const MainWindowLink link{[main] { main->HandBack(); }, [main] { main->RequestRedraw(); }};
    fCHOAM = std::make_unique<TfCHOAM>(model, prompter, link);
    fINIT = std::make_unique<TfINIT>(model, prompter, link);
    bsINIT = std::make_unique<TbsINIT>(model, prompter, link);
    rfINIT = std::make_unique<TrfINIT>(model, prompter, link);
    fTEAMZ = std::make_unique<TfTEAMZ>(model, prompter, link);
    fbuildset = std::make_unique<Tfbuildset>(model, prompter, link);
    fSELECT = std::make_unique<TfSELECT>(model, prompter, link);
    fUNITZ = std::make_unique<TfUNITZ>(model, prompter, link);
    fSELECT->AttachPropertyDialogs(fbuildset.get(), fUNITZ.get());
    CP->AttachDialogs({fCHOAM.get(), fINIT.get(), bsINIT.get(), rfINIT.get(), fTEAMZ.get(),
                       fbuildset.get(), fSELECT.get(), fUNITZ.get()});
}

EditorWindows::~EditorWindows() {
    // Dialogs go before the main window they hand back to.
    fUNITZ.reset();
    fSELECT.reset();
    fbuildset.reset();
    fTEAMZ.reset();
    rfINIT.reset();
    bsINIT.reset();
    fINIT.reset();
    fCHOAM.reset();
    CP.reset();
}

namespace {

// The fixed layouts have buttons only a little wider than their captions, so
// buttons keep just a small margin around the text.
class CompactStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ButtonMargin)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

void ApplyEditorFont() {
    QApplication::setStyle(new CompactStyle);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(7.5);
    QApplication::setFont(font);
}

}  // namespace zarnith

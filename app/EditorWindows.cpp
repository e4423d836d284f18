/*
 * Builds the editor's windows around one document, tears them down in reverse, and sets the style
 * and font they are drawn with. The main window is given the document; the dialogs then get the
 * model and a link with two callbacks into the main window, which at the end receives pointers to
 * the dialogs. The windows know one another by raw pointer while the unique_ptr members own them,
 * so the order of creation and destruction matters. CompactStyle adjusts a few sizes and the group
 * boxes and leaves the rest to the base style.
 */
#include "app/EditorWindows.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace zarnith {

EditorWindows::EditorWindows(ScenarioModel& model, Prompter& prompter,
                             GeneratorSettings generator) {
    // Reads the generator settings before the next line moves them into the main window; swapped,
    // the document would be given a moved-from value.
    Document = std::make_unique<ScenarioDocument>(model, GeneratorTerrain(generator));
    CP = std::make_unique<TCP>(model, *Document, prompter, std::move(generator));
    TCP* main = CP.get();
    // The lambdas hold a bare pointer to the main window, so they must not be called once CP is
    // gone.
    const MainWindowLink link{[main] { main->HandBack(); }, [main] { main->RequestRedraw(); }};
    fCHOAM = std::make_unique<TfCHOAM>(model, prompter, link);
    fINIT = std::make_unique<TfINIT>(model, prompter, link);
    bsINIT = std::make_unique<TbsINIT>(model, prompter, link);
    rfINIT = std::make_unique<TrfINIT>(model, prompter, link);
    fTEAMZ = std::make_unique<TfTEAMZ>(model, prompter, link);
    fbuildset = std::make_unique<Tfbuildset>(model, prompter, link);
    fSELECT = std::make_unique<TfSELECT>(model, prompter, link);
    fUNITZ = std::make_unique<TfUNITZ>(model, prompter, link);
    // Has to wait until fbuildset and fUNITZ are made; before that their pointers are null.
    fSELECT->AttachPropertyDialogs(fbuildset.get(), fUNITZ.get());
    // The "Scenario #" box shows and edits the document's number.
    Document->SetNumber(fINIT->ScenarioNumber());
    // The two connections run in opposite directions: typing in the box reaches the document, and
    // a number changed in the document reaches the box.
    QObject::connect(fINIT->Edit4, &QLineEdit::textChanged, Document.get(),
                     &ScenarioDocument::SetNumber);
    QObject::connect(Document.get(), &ScenarioDocument::NumberChanged, fINIT.get(),
                     &TfINIT::SetScenarioNumber);
    // The pointers have different types, so the list names their common base; a bare braced list
    // would give the loop no single type to deduce.
    for (FormWindow* dialog : std::initializer_list<FormWindow*>{
             fCHOAM.get(), fINIT.get(), bsINIT.get(), rfINIT.get(), fTEAMZ.get(), fbuildset.get(),
             fSELECT.get(), fUNITZ.get()})
        dialog->SetOwnerWindow(main);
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
    Document.reset();
}

namespace {

// The fixed layouts were made for a platform whose buttons keep only a small
// margin around their captions, whose check boxes and radio buttons keep
// their captions close to the indicator, and whose group boxes draw their
// caption on the frame's top line, so that a control placed just below the
// caption already sits inside the frame.
class CompactStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_ButtonMargin:
                return 2;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 3;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override {
        if (control != CC_GroupBox || !qstyleoption_cast<const QStyleOptionGroupBox*>(option))
            return QProxyStyle::subControlRect(control, option, subControl, widget);
        const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget)
                                .translated(CaptionIndent, 0);
        // The frame's top edge runs through the middle of the caption. For a box 169 by 113 at the
        // origin with a caption 14 pixels high at its top, the frame starts at y = 6, and the
        // contents run from (1, 14) to (167, 111).
        const QRect frame = option->rect.adjusted(0, label.center().y(), 0, 0);
        switch (subControl) {
            case SC_GroupBoxLabel:
                return label;
            case SC_GroupBoxFrame:
                return frame;
            case SC_GroupBoxContents:
                return QRect(QPoint(frame.left() + 1, label.bottom() + 1),
                             QPoint(frame.right() - 1, frame.bottom() - 1));
            default:
                return QProxyStyle::subControlRect(control, option, subControl, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (box->subControls & SC_GroupBoxFrame) {
            const QRectF frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(box->palette.color(QPalette::Window).darker(125));
            painter->setBrush(Qt::NoBrush);
            // The half-pixel inset puts the one-pixel pen on pixel centres, which keeps the
            // straight edges sharp under antialiasing.
            painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            // Clears the line just drawn behind the caption, with 2 pixels to spare on either
            // side, so this must follow the frame and precede the caption.
            if (!box->text.isEmpty())
                painter->fillRect(
                    subControlRect(control, option, SC_GroupBoxLabel, widget).adjusted(-2, 0, 2, 0),
                    box->palette.window());
            painter->restore();
        }
        // The base style gets a copy without the frame flag, or it would draw its own frame over
        // this one. The caption and a check indicator, if asked for, are still its work.
        QStyleOptionGroupBox caption(*box);
        caption.subControls = box->subControls & ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &caption, painter, widget);
    }

private:
    static constexpr int CaptionIndent = 6;
};

}  // namespace

void ApplyEditorFont() {
    // QApplication takes ownership of the style, so nothing here deletes it.
    QApplication::setStyle(new CompactStyle);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // The size is fractional, which the integer setPointSize could not express.
    font.setPointSizeF(7.5);
    QApplication::setFont(font);
}

}  // namespace zarnith

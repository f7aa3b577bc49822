/*
 * Lays out, in twips, the frame set of the report windows and the rows of controls inside its
 * inputs frame. Every height derives from the row count: makeFrameSet sizes the outer frame with
 * outerHeight and the inputs frame with inputsHeight. The row helpers place each label and box at
 * rowTop(row), so the rows passed to makeFrameSet must cover the highest row used. The print and
 * cancel buttons both start at x 0 and only stand side by side once centreButtons is called.
 */
#include "reports/ReportWindowKit.h"

#include "core/forms/Chrome.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ReportWindowKit {

namespace Local {

constexpr int FirstRowTop = 180;
constexpr int OptionLeft = 900;
constexpr int OptionWidth = 4800;
constexpr int LabelLeft = 300;
constexpr int LabelWidth = 1800;
constexpr int BoxLeft = 2220;
constexpr int BoxHeight = 330;
constexpr int DateWidth = 1350;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

// Row 0 is at 180 and each following row is 450 lower, so row 2 starts at 180 + 900 = 1080.
int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

// This leaves 60 below the last row, so two rows give an inputs frame of 180 + 900 + 60 = 1140.
int inputsHeight(int rows)
{
    return FirstRowTop + rows * RowStep + 60;
}

} // namespace Local

// The total stacks InputsTop (120 + 810 + 90 = 1020), the inputs frame, a 90 gap, the buttons
// frame and the bottom margin. For two rows that is 1020 + 1140 + 90 + 780 + 120 = 3150.
int outerHeight(int rows)
{
    return InputsTop + Local::inputsHeight(rows) + 90 + ButtonFrameHeight + Margin;
}

FrameSet makeFrameSet(QWidget* window, const FrameSetNames& n, int rows)
{
    using namespace Local;
    FrameSet f;
    const int height = outerHeight(rows);
    f.outer = MakeFrame(window, n.outer);
    Twips::setGeometry(f.outer, 0, 0, OuterWidth, height);
    f.title = MakeFrame(f.outer, n.title);
    Twips::setGeometry(f.title, Margin, Margin, InnerWidth, TitleFrameHeight);
    f.label = MakeTitle(f.title, n.label, n.caption);
    f.inputs = MakeFrame(f.outer, n.inputs);
    Twips::setGeometry(f.inputs, Margin, InputsTop, InnerWidth, inputsHeight(rows));
    f.buttons = MakeFrame(f.outer, n.buttons);
    // The buttons frame is placed up from the bottom of the outer height. With two rows it starts
    // at 3150 - 780 - 120 = 2250, which equals 1020 + 1140 + 90, just under the inputs frame and
    // its gap.
    Twips::setGeometry(f.buttons, Margin, height - ButtonFrameHeight - Margin, InnerWidth, ButtonFrameHeight);
    f.print = MakePictureButton(f.buttons, n.print, QStringLiteral("SEARCH"));
    f.cancel = MakePictureButton(f.buttons, n.cancel, QStringLiteral("CANCEL"));
    for (QPushButton* b : {f.print, f.cancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return f;
}

QRadioButton* makeOption(QWidget* inputs, const QString& name, const QString& caption, int row)
{
    using namespace Local;
    auto* o = new QRadioButton(caption, inputs);
    o->setObjectName(name);
    o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(o, OptionLeft, rowTop(row), OptionWidth, BoxHeight);
    return o;
}

MaskBox* makeDate(QWidget* inputs, const QString& name, const QString& label, int row)
{
    using namespace Local;
    QLabel* l = MakeFieldLabel(inputs, label);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    MaskBox* m = MakeMask(inputs, name, MaskBox::DateMask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    Bind::mask(m);
    return m;
}

MaskBox* makeCode(QWidget* inputs, const QString& name, const QString& label, int row)
{
    using namespace Local;
    QLabel* l = MakeFieldLabel(inputs, label);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    MaskBox* m = MakeMask(inputs, name, MaskBox::CodeMask);
    // The code box is given the same width as a date box.
    Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
    Bind::mask(m);
    return m;
}

QLabel* placeInRow(QWidget* inputs, const QString& label, QWidget* box, int row, int widthTwips)
{
    using namespace Local;
    QLabel* l = MakeFieldLabel(inputs, label);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    // The box is made by the caller and only moved here, so its type and its field routines remain
    // the caller's.
    Twips::setGeometry(box, BoxLeft, rowTop(row), widthTwips, BoxHeight);
    return l;
}

void centreButtons(const FrameSet& f)
{
    CentreButtons(f.buttons, f.print, f.cancel);
}

} // namespace ReportWindowKit

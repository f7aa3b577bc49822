/*
 * Prints the register of service entries between two dates. The design constants place two date
 * rows and one radio option in twips above a button frame. Form_Load proposes the first open date
 * and today. SEARCH's Check validates both dates before its Click writes them into the run state
 * and shows the report. CANCEL only hides the window.
 */
#include "services/frmOtherServiceRegister.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/viewer/ShowReport.h"
#include "services/ServiceReports.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace frmOtherServiceRegisterLocal {

// The design, in twips.
constexpr int OuterWidth = 6600;
constexpr int Margin = 120;
// 6600 - 2 × 120 = 6360.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleHeight = 780;
// 120 + 780 + 360 = 1260.
constexpr int FirstRowTop = Margin + TitleHeight + 360;
constexpr int RowStep = 480;
constexpr int BoxHeight = 345;
constexpr int LabelLeft = 300;
constexpr int BoxLeft = 2220;
constexpr int DateWidth = 1350;
constexpr int ButtonFrameHeight = 780;
// There are three rows (two dates and the option): 1260 + 3 × 480 + 180 = 2880.
constexpr int ButtonFrameTop = FirstRowTop + 3 * RowStep + 180;
// 2880 + 780 + 120 = 3780.
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

int rowTop(int row)
{
    // Row 1, DATE TO, is at 1260 + 480 = 1740.
    return FirstRowTop + row * RowStep;
}

} // namespace frmOtherServiceRegisterLocal

frmOtherServiceRegister::frmOtherServiceRegister()
{
    using namespace frmOtherServiceRegisterLocal;
    setObjectName(QStringLiteral("frmOtherServiceRegister"));
    setWindowTitle(ServiceRegisterText::Caption);
    ShortCaption = ServiceRegisterText::Caption;

    frDetailVoucher = MakeFrame(this, QStringLiteral("frDetailVoucher"));
    Twips::setGeometry(frDetailVoucher, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frDetailVoucher, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, Margin, InnerWidth, TitleHeight);
    lblSale = MakeTitle(frTitle, QStringLiteral("lblSale"), ServiceRegisterText::Title);

    auto date = [this](const QString& caption, const QString& name, int row) {
        QLabel* l = MakeFieldLabel(frDetailVoucher, caption);
        // 2220 - 60 - 300 = 1860 wide, which leaves 60 between the label and the box.
        Twips::setGeometry(l, LabelLeft, rowTop(row), BoxLeft - 60 - LabelLeft, BoxHeight);
        MaskBox* m = MakeMask(frDetailVoucher, name, MaskBox::DateMask);
        Twips::setGeometry(m, BoxLeft, rowTop(row), DateWidth, BoxHeight);
        return m;
    };
    mskDateFrom = date(QStringLiteral("DATE FROM:"), QStringLiteral("mskDateFrom"), 0);
    mskDateTo = date(QStringLiteral("DATE TO:"), QStringLiteral("mskDateTo"), 1);
    optOtherServicesRegister = new QRadioButton(QStringLiteral("LEDGER ENTRIES REGISTER"), frDetailVoucher);
    optOtherServicesRegister->setObjectName(QStringLiteral("optOtherServicesRegister"));
    optOtherServicesRegister->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // This is the only option and is always checked.
    optOtherServicesRegister->setChecked(true);
    // 6360 - 2220 = 4140 wide.
    Twips::setGeometry(optOtherServicesRegister, BoxLeft, rowTop(2), InnerWidth - BoxLeft, BoxHeight);

    frButton1 = MakeFrame(frDetailVoucher, QStringLiteral("frButton1"));
    Twips::setGeometry(frButton1, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdSearchRegister = MakePictureButton(frButton1, QStringLiteral("cmdSearchRegister"), QStringLiteral("SEARCH"));
    cmdCancel = MakePictureButton(frButton1, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdSearchRegister, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    // CANCEL comes before SEARCH in the tab order.
    QWidget* order[] = {mskDateFrom, mskDateTo, optOtherServicesRegister, cmdCancel, cmdSearchRegister};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    Bind::mask(mskDateFrom);
    Bind::mask(mskDateTo);
    Events* ev = Events::of(cmdSearchRegister);
    ev->Check = [this] { return cmdSearchRegister_Check(); };
    ev->Click = [this] { cmdSearchRegister_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmOtherServiceRegister::Form_Load()
{
    CenterFrame(this, frDetailVoucher);
    SetTitleLabel(lblSale, frTitle);
    CentreButtons(frButton1, cmdSearchRegister, cmdCancel);
    ShowFirstOpenDate(mskDateFrom);
    ShowDate(Clock::today(), mskDateTo);
}

bool frmOtherServiceRegister::cmdSearchRegister_Check()
{
    // The && stops at a bad DATE FROM, so DATE TO is checked only once DATE FROM passes.
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmOtherServiceRegister::cmdSearchRegister_Click()
{
    // SEARCH stays disabled until ShowReport returns.
    cmdSearchRegister->setEnabled(false);
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    // The report gets both the parsed dates and the texts as typed in the masks.
    ShowReport(RegisterLaunch(rt().ReportStartDate, rt().ReportEndDate, mskDateFrom->Text(), mskDateTo->Text()));
    cmdSearchRegister->setEnabled(true);
    mskDateFrom->setFocus();
}

void frmOtherServiceRegister::cmdCancel_Click()
{
    Hide();
}

void frmOtherServiceRegister::mnuPrintOtherServicesRegister_Click()
{
    instance()->Show();
}

void OpenOtherServiceRegister()
{
    frmOtherServiceRegister::mnuPrintOtherServicesRegister_Click();
}

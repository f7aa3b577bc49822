/*
 * Builds a report window of two code boxes and two date boxes on a shared frame set, proposes the
 * dates when it loads, and wires its two buttons through the Events table. The constructor creates
 * and names the widgets, fixes the tab order and attaches the report button's Check and Click.
 * Form_Load then centres the frames and reads the stored closing date. The report button's Click
 * runs only after its Check returns true.
 */
#include "reports/frmSubsidiaryLedger.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "reports/ReportWindowKit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace ReportWindowKit;

frmSubsidiaryLedger::frmSubsidiaryLedger()
{
    setObjectName(QStringLiteral("frmSubsidiaryLedger"));
    setWindowTitle(SubsidiaryLedgerText::Caption);
    ShortCaption = SubsidiaryLedgerText::ShortCaption;

    // makeFrameSet builds the outer frame, title, label, input frame and both buttons from these
    // names in this order. The last argument matches the four input rows filled below (rows 0 to
    // 3).
    const FrameSet f = makeFrameSet(this, {QStringLiteral("FrameEndYear"), QStringLiteral("frYear"),
                                           QStringLiteral("lblEndYear"), SubsidiaryLedgerText::Title,
                                           QStringLiteral("frInputs"), QStringLiteral("frEndYear"),
                                           QStringLiteral("cmdEndYearSubsidiaryLedgerReport"), QStringLiteral("cmdCancel")},
                                    4);
    FrameEndYear = f.outer;
    frYear = f.title;
    lblEndYear = f.label;
    frInputs = f.inputs;
    frEndYear = f.buttons;
    cmdEndYearSubsidiaryLedgerReport = f.print;
    cmdCancel = f.cancel;

    // Both code boxes are built alike: a mask box with the code mask, placed in its row beside its
    // label, then bound through Bind::mask before it is returned for its field.
    auto code = [this](const QString& name, const QString& label, int row) {
        MaskBox* m = MakeMask(frInputs, name, MaskBox::CodeMask);
        placeInRow(frInputs, label, m, row, 1350);
        Bind::mask(m);
        return m;
    };
    mskCodeFrom = code(QStringLiteral("mskCodeFrom"), QStringLiteral("CODE FROM:"), 0);
    mskCodeTo = code(QStringLiteral("mskCodeTo"), QStringLiteral("CODE TO:"), 1);
    mskDateFromYear = makeDate(frInputs, QStringLiteral("mskDateFromYear"), QStringLiteral("DATE FROM:"), 2);
    mskDateToYear = makeDate(frInputs, QStringLiteral("mskDateToYear"), QStringLiteral("DATE TO:"), 3);

    QWidget* order[] = {mskCodeFrom, mskCodeTo, mskDateFromYear, mskDateToYear, cmdEndYearSubsidiaryLedgerReport,
                        cmdCancel};
    // Starting at 1 links each pair (0,1) up to (4,5), which gives six stops from CODE FROM to
    // CANCEL.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The frames are created after the window's imgCancel and imgMinimize, so they would sit above
    // them; raising the two images keeps them visible.
    imgCancel->raise();
    imgMinimize->raise();

    Events* ev = Events::of(cmdEndYearSubsidiaryLedgerReport);
    ev->Check = [this] { return cmdEndYearSubsidiaryLedgerReport_Check(); };
    ev->Click = [this] { cmdEndYearSubsidiaryLedgerReport_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmSubsidiaryLedger::Form_Load()
{
    CenterFrame(this, FrameEndYear);
    SetTitleLabel(lblEndYear, frYear);
    centreButtons({FrameEndYear, frYear, lblEndYear, frInputs, frEndYear, cmdEndYearSubsidiaryLedgerReport, cmdCancel});
    const QDate closing = StoredClosingDate();
    if (!closing.isValid()) {
        MsgCritical(DateText::ClosingDateMissing);
        return;
    }
    // addDays(1) crosses month and year ends, so a closing date on the last day of a year proposes
    // the first day of the next.
    ShowDate(closing.addDays(1), mskDateFromYear);
    ShowDate(Clock::today(), mskDateToYear);
}

QWidget* frmSubsidiaryLedger::FirstBox()
{
    // CODE FROM, the first stop of the tab order set in the constructor.
    return mskCodeFrom;
}

bool frmSubsidiaryLedger::cmdEndYearSubsidiaryLedgerReport_Check()
{
    return CheckDate(mskDateFromYear) && CheckDate(mskDateToYear);
}

void frmSubsidiaryLedger::cmdEndYearSubsidiaryLedgerReport_Click()
{
    MsgInformation(SubsidiaryLedgerText::Completed);
}

void frmSubsidiaryLedger::cmdCancel_Click()
{
    Hide();
}

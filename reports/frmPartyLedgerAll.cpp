/*
 * Builds the all-party ledger window: a code range and a date range, and one button that launches
 * a single ledger report over them. CodesEntered is static, so every instance of the window shares
 * the one flag. Within a check, only CheckCodeRange writes it, and the Check reads it straight
 * after the call.
 */
#include "reports/frmPartyLedgerAll.h"

#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "reports/PartyCodeRange.h"
#include "reports/PartyReports.h"
#include "reports/ReportWindowKit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

frmPartyLedgerAll::frmPartyLedgerAll()
{
    setObjectName(QStringLiteral("frmPartyLedgerAll"));
    setWindowTitle(PartyLedgerAllText::Caption);
    ShortCaption = PartyLedgerAllText::Caption;
    // The count passed last matches the four rows of Frame1: two codes, then two dates, at indexes
    // 0 to 3.
    const FrameSet f = makeFrameSet(this, {QStringLiteral("frOuter"), QStringLiteral("frTitle"), QStringLiteral("lblTitle"),
                                           PartyLedgerAllText::Title, QStringLiteral("Frame1"), QStringLiteral("frButton"),
                                           QStringLiteral("cmdPartyLedgerAll"), QStringLiteral("cmdCancel")},
                                    4);
    frOuter = f.outer;
    frTitle = f.title;
    lblTitle = f.label;
    Frame1 = f.inputs;
    frButton = f.buttons;
    cmdPartyLedgerAll = f.print;
    cmdCancel = f.cancel;
    mskCodeFrom = makeCode(Frame1, QStringLiteral("mskCodeFrom"), QStringLiteral("CODE FROM:"), 0);
    mskCodeTo = makeCode(Frame1, QStringLiteral("mskCodeTo"), QStringLiteral("CODE TO:"), 1);
    mskDateFrom = makeDate(Frame1, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 2);
    mskDateTo = makeDate(Frame1, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 3);
    QWidget* order[] = {mskCodeFrom, mskCodeTo, mskDateFrom, mskDateTo, cmdPartyLedgerAll, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    Events* ev = Events::of(cmdPartyLedgerAll);
    ev->Check = [this] { return cmdPartyLedgerAll_Check(); };
    ev->Click = [this] { cmdPartyLedgerAll_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmPartyLedgerAll::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    centreButtons({frOuter, frTitle, lblTitle, Frame1, frButton, cmdPartyLedgerAll, cmdCancel});
}

QWidget* frmPartyLedgerAll::FirstBox()
{
    return mskCodeFrom;
}

void frmPartyLedgerAll::CheckCodeRange()
{
    // The flag is cleared before the test, so a refused range leaves it false when the caller
    // reads it after this returns.
    CodesEntered = false;
    switch (CodeRangeFaultOf(mskCodeFrom->Text(), mskCodeTo->Text())) {
    case CodeRangeFault::StartingMissing:
        MsgCritical(PartyCodeRangeText::StartingMissing);
        mskCodeFrom->setFocus();
        return;
    case CodeRangeFault::EndingMissing:
        MsgCritical(PartyCodeRangeText::EndingMissing);
        mskCodeTo->setFocus();
        return;
    case CodeRangeFault::None:
        break;
    }
    CodesEntered = true;
}

bool frmPartyLedgerAll::cmdPartyLedgerAll_Check()
{
    // Codes first: no date is checked before both codes are there.
    CheckCodeRange();
    // The && stops at the first failure. A refused range skips both date checks, and a refused
    // DATE FROM skips DATE TO.
    return CodesEntered && CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmPartyLedgerAll::cmdPartyLedgerAll_Click()
{
    // The range is tested again with this window's own message texts. On a fault it returns before
    // any date is stored or the button is touched.
    switch (CodeRangeFaultOf(mskCodeFrom->Text(), mskCodeTo->Text())) {
    case CodeRangeFault::StartingMissing:
        MsgCritical(PartyLedgerAllText::StartingMissing);
        mskCodeFrom->setFocus();
        return;
    case CodeRangeFault::EndingMissing:
        MsgCritical(PartyLedgerAllText::EndingMissing);
        mskCodeTo->setFocus();
        return;
    case CodeRangeFault::None:
        break;
    }
    // The dates are taken as DateOf gives them, with no further test here. They are stored in the
    // shared run state, and the launch is then given those stored values.
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    cmdPartyLedgerAll->setEnabled(false);
    // The guard re-enables the button and returns the focus to CODE FROM however the launch ends,
    // ready for the next range.
    const auto restore = qScopeGuard([this] {
        cmdPartyLedgerAll->setEnabled(true);
        mskCodeFrom->setFocus();
    });
    ShowReport(LedgerOfAccountAllLaunch(mskCodeFrom->Text(), mskCodeTo->Text(), rt().ReportStartDate,
                                        rt().ReportEndDate));
}

void frmPartyLedgerAll::cmdCancel_Click()
{
    Unload();
}

void OpenPartyLedgerAll()
{
    frmPartyLedgerAll::instance()->Show();
}

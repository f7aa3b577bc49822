/*
 * Builds one window holding two frames at the same spot: an all-care-of form with two dates, and a
 * single-care-of form with a party name and two dates. OpenAllCareOfRecovery and
 * OpenSingleCareOfRecovery reuse the single instance. Each shows one frame, hides the other and
 * resets the caption and title. Activating a report button runs its Check, which tests the two
 * dates, and then its Click, which stores the dates in the shared run state and launches the
 * matching report through ShowReport.
 */
#include "reports/frmCommissionReport.h"

#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/viewer/ShowReport.h"
#include "reports/RecoveryReports.h"
#include "reports/ReportWindowKit.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

frmCommissionReport::frmCommissionReport()
{
    setObjectName(QStringLiteral("frmCommissionReport"));
    setWindowTitle(CommissionText::Caption);
    ShortCaption = CommissionText::ShortCaption;

    // The count passed last matches this frame's two date rows at indexes 0 and 1. Likewise, the
    // single frame set's count of three matches its name row and two date rows.
    const FrameSet all = makeFrameSet(this, {QStringLiteral("frOuter"), QStringLiteral("frCommission"),
                                             QStringLiteral("lblCommissionReport"), CommissionText::Title,
                                             QStringLiteral("frDates"), QStringLiteral("frButton"),
                                             QStringLiteral("cmdAllCareOfRecoveryReport"), QStringLiteral("cmdCancel")},
                                      2);
    frOuter = all.outer;
    frCommission = all.title;
    lblCommissionReport = all.label;
    frDates = all.inputs;
    frButton = all.buttons;
    cmdAllCareOfRecoveryReport = all.print;
    cmdCancel = all.cancel;
    mskDateFrom = makeDate(frDates, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 0);
    mskDateTo = makeDate(frDates, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 1);

    const FrameSet single = makeFrameSet(this, {QStringLiteral("frOuterSingle"), QStringLiteral("frCommissionSingle"),
                                                QStringLiteral("lblCommissionSingle"), CommissionText::Title,
                                                QStringLiteral("frDatesSingle"), QStringLiteral("frButtonSingle"),
                                                QStringLiteral("cmdSingleCareOfRecoveryReport"),
                                                QStringLiteral("cmdCancelSingle")},
                                         3);
    frOuterSingle = single.outer;
    frCommissionSingle = single.title;
    lblCommissionSingle = single.label;
    frDatesSingle = single.inputs;
    frButtonSingle = single.buttons;
    cmdSingleCareOfRecoveryReport = single.print;
    cmdCancelSingle = single.cancel;
    // The name goes to the report as typed, apostrophes and all.
    cmbPartyName = MakeCombo(frDatesSingle, QStringLiteral("cmbPartyName"), true);
    placeInRow(frDatesSingle, QStringLiteral("PARTY NAME:"), cmbPartyName, 0, 3600);
    Bind::combo(cmbPartyName);
    mskDateFromSingle = makeDate(frDatesSingle, QStringLiteral("mskDateFromSingle"), QStringLiteral("DATE FROM:"), 1);
    mskDateToSingle = makeDate(frDatesSingle, QStringLiteral("mskDateToSingle"), QStringLiteral("DATE TO:"), 2);

    // One tab chain runs through both frames. Qt's focus chain passes over hidden widgets, so only
    // the boxes of the frame on show are visited.
    QWidget* order[] = {mskDateFrom, mskDateTo, cmdAllCareOfRecoveryReport, cmdCancel, cmbPartyName,
                        mskDateFromSingle, mskDateToSingle, cmdSingleCareOfRecoveryReport, cmdCancelSingle};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    Events* ev = Events::of(cmdAllCareOfRecoveryReport);
    ev->Check = [this] { return cmdAllCareOfRecoveryReport_Check(); };
    ev->Click = [this] { cmdAllCareOfRecoveryReport_Click(); };
    ev = Events::of(cmdSingleCareOfRecoveryReport);
    ev->Check = [this] { return cmdSingleCareOfRecoveryReport_Check(); };
    ev->Click = [this] { cmdSingleCareOfRecoveryReport_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
    Events::of(cmdCancelSingle)->Click = [this] { cmdCancelSingle_Click(); };
}

void frmCommissionReport::Form_Load()
{
    // Both frames stand at the same place; the menu item shows one of them.
    CenterFrame(this, frOuter);
    SetTitleLabel(lblCommissionReport, frCommission);
    centreButtons({frOuter, frCommission, lblCommissionReport, frDates, frButton, cmdAllCareOfRecoveryReport, cmdCancel});
    // Both frames are laid out on load, whichever one will be shown, so switching modes later
    // needs only visibility changes.
    CenterFrame(this, frOuterSingle);
    SetTitleLabel(lblCommissionSingle, frCommissionSingle);
    centreButtons({frOuterSingle, frCommissionSingle, lblCommissionSingle, frDatesSingle, frButtonSingle,
                   cmdSingleCareOfRecoveryReport, cmdCancelSingle});
}

bool frmCommissionReport::cmdAllCareOfRecoveryReport_Check()
{
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

bool frmCommissionReport::cmdSingleCareOfRecoveryReport_Check()
{
    return CheckDate(mskDateFromSingle) && CheckDate(mskDateToSingle);
}

void frmCommissionReport::cmdAllCareOfRecoveryReport_Click()
{
    // Dates in either order go to the report as they are. A report that
    // cannot be launched has been reported by the launch.
    cmdAllCareOfRecoveryReport->setEnabled(false);
    const auto restore = qScopeGuard([this] { cmdAllCareOfRecoveryReport->setEnabled(true); });
    // The dates go into rt(), the run state the rest of the program reads, and the launch is then
    // built from those same stored values.
    rt().ReportStartDate = DateOf(mskDateFrom);
    rt().ReportEndDate = DateOf(mskDateTo);
    ShowReport(AllCareOfRecoveryLaunch(rt().ReportStartDate, rt().ReportEndDate));
}

void frmCommissionReport::cmdSingleCareOfRecoveryReport_Click()
{
    cmdSingleCareOfRecoveryReport->setEnabled(false);
    const auto restore = qScopeGuard([this] { cmdSingleCareOfRecoveryReport->setEnabled(true); });
    // This follows the same order as the all-care-of print. The dates are stored in the run state
    // first, then the launch is built with the combo's current text as the party name.
    rt().ReportStartDate = DateOf(mskDateFromSingle);
    rt().ReportEndDate = DateOf(mskDateToSingle);
    ShowReport(SingleCareOfRecoveryLaunch(cmbPartyName->currentText(), rt().ReportStartDate, rt().ReportEndDate));
}

void frmCommissionReport::cmdCancel_Click()
{
    // Both CANCEL buttons unload the window, the same end as the close image.
    Unload();
}

void frmCommissionReport::cmdCancelSingle_Click()
{
    Unload();
}

QWidget* frmCommissionReport::FirstBox()
{
    // isVisibleTo(this) checks the frame's visibility relative to the window, so it gives the
    // right answer even before the window itself is shown. The cast gives the two branches, a
    // combo and a mask box, one common pointer type.
    return frOuterSingle->isVisibleTo(this) ? static_cast<QWidget*>(cmbPartyName) : mskDateFrom;
}

void OpenAllCareOfRecovery()
{
    frmCommissionReport* w = frmCommissionReport::instance();
    // Each opening sets the mode afresh, because the same instance may last have been shown in the
    // other mode.
    w->frOuter->setVisible(true);
    w->frOuterSingle->setVisible(false);
    w->cmdAllCareOfRecoveryReport->setVisible(true);
    // The caption and title set here replace the COMMISSION texts that the constructor gave.
    w->setWindowTitle(RecoveryReportText::AllCaption);
    w->lblCommissionReport->setText(CommissionText::RecoveryTitle);
    w->Show();
}

void OpenSingleCareOfRecovery()
{
    frmCommissionReport* w = frmCommissionReport::instance();
    w->frOuter->setVisible(false);
    w->frOuterSingle->setVisible(true);
    w->cmdSingleCareOfRecoveryReport->setVisible(true);
    // The list is refilled on every opening, so names added to the care-of register since the last
    // opening appear.
    FillCareOfNames(w->cmbPartyName);
    w->setWindowTitle(RecoveryReportText::SingleCaption);
    w->lblCommissionSingle->setText(CommissionText::RecoveryTitle);
    w->Show();
}

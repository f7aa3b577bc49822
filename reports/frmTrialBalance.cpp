/*
 * Builds a trial balance window with three exclusive options and two date boxes, and launches the
 * chosen report through ShowReport. The constructor lays out the frame set, groups the options,
 * checks the first one, and only then attaches the handlers. Each option's Click recomputes which
 * boxes are enabled from the checked option. The print button's Check tests the dates only for the
 * between-two-dates option. Its Click picks the report from the checked option and stores the
 * range in the run state first.
 */
#include "reports/frmTrialBalance.h"

#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/viewer/ShowReport.h"
#include "reports/FinancialReports.h"
#include "reports/ReportWindowKit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

frmTrialBalance::frmTrialBalance()
{
    setObjectName(QStringLiteral("frmTrialBalance"));
    setWindowTitle(TrialBalanceText::Caption);
    ShortCaption = TrialBalanceText::ShortCaption;

    const FrameSet f = makeFrameSet(this, {QStringLiteral("frOuter"), QStringLiteral("frTitle"), QStringLiteral("lblTitle"),
                                           TrialBalanceText::Title, QStringLiteral("Frame3"), QStringLiteral("frButton"),
                                           QStringLiteral("cmdPrintTrialBalance"), QStringLiteral("cmdCancel")},
                                    5);
    frOuter = f.outer;
    frTitle = f.title;
    lblTitle = f.label;
    Frame3 = f.inputs;
    frButton = f.buttons;
    cmdPrintTrialBalance = f.print;
    cmdCancel = f.cancel;

    optWithoutContact = makeOption(Frame3, QStringLiteral("optWithoutContact"), QStringLiteral("UPTO DATE WITHOUT CONTACT"), 0);
    optWithoutClosing = makeOption(Frame3, QStringLiteral("optWithoutClosing"), QStringLiteral("UPTO DATE WITHOUT CLOSING"), 1);
    optBetweenTwoDates = makeOption(Frame3, QStringLiteral("optBetweenTwoDates"), QStringLiteral("BETWEEN TWO DATES"), 2);
    // The group, parented to the window, is exclusive by default, so checking one option unchecks
    // the other two.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optWithoutContact, optWithoutClosing, optBetweenTwoDates})
        options->addButton(o);
    optWithoutContact->setChecked(true);
    mskDateFrom = makeDate(Frame3, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 3);
    mskDateTo = makeDate(Frame3, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 4);
    QWidget* order[] = {optWithoutContact, optWithoutClosing, optBetweenTwoDates, mskDateFrom, mskDateTo,
                        cmdPrintTrialBalance, cmdCancel};
    // This gives seven stops, from the first option through the two dates to CANCEL.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Wired after the initial choice, so that loading does not run them:
    // the dates stay enabled until an option is chosen.
    Events::of(optWithoutContact)->Click = [this] { optWithoutContact_Click(); };
    Events::of(optWithoutClosing)->Click = [this] { optWithoutClosing_Click(); };
    Events::of(optBetweenTwoDates)->Click = [this] { optBetweenTwoDates_Click(); };
    Events* ev = Events::of(cmdPrintTrialBalance);
    ev->Check = [this] { return cmdPrintTrialBalance_Check(); };
    ev->Click = [this] { cmdPrintTrialBalance_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmTrialBalance::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    centreButtons({frOuter, frTitle, lblTitle, Frame3, frButton, cmdPrintTrialBalance, cmdCancel});
}

QWidget* frmTrialBalance::FirstBox()
{
    return optWithoutContact;
}

void frmTrialBalance::EnableTrialBalanceDates()
{
    // All three options share this one rule, which reads the checked state rather than the clicked
    // option. For example, choosing UPTO DATE WITHOUT CLOSING disables both boxes, and choosing
    // BETWEEN TWO DATES enables both again.
    const bool on = optBetweenTwoDates->isChecked();
    mskDateFrom->setEnabled(on);
    mskDateTo->setEnabled(on);
}

void frmTrialBalance::optWithoutContact_Click()
{
    EnableTrialBalanceDates();
}

void frmTrialBalance::optWithoutClosing_Click()
{
    EnableTrialBalanceDates();
}

void frmTrialBalance::optBetweenTwoDates_Click()
{
    EnableTrialBalanceDates();
}

bool frmTrialBalance::cmdPrintTrialBalance_Check()
{
    // For the up-to-date options the dates are ignored, so empty or invalid boxes still let the
    // print go on.
    if (!optBetweenTwoDates->isChecked())
        return true;
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmTrialBalance::cmdPrintTrialBalance_Click()
{
    // The up-to-date balances take no input: their button stays enabled
    // and the focus where it is.
    if (optWithoutContact->isChecked()) {
        ShowReport(TrialBalanceLaunch(TrialBalanceReport::WithoutContact));
        return;
    }
    if (optWithoutClosing->isChecked()) {
        ShowReport(TrialBalanceLaunch(TrialBalanceReport::WithoutClosing));
        return;
    }
    // Between two dates; their order is not tested. A report that cannot be
    // launched has been reported by the launch; the button comes back all
    // the same.
    cmdPrintTrialBalance->setEnabled(false);
    // The guard runs on every exit from this point, including an exception thrown by the launch,
    // so the button is never left disabled.
    const auto restore = qScopeGuard([this] {
        cmdPrintTrialBalance->setEnabled(true);
        cmdPrintTrialBalance->setFocus();
    });
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    // The range is kept in the shared run state as well as passed to the launch. Only this branch
    // sets it, so the up-to-date prints leave whatever range was stored before.
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    ShowReport(TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, from, to));
}

void frmTrialBalance::cmdCancel_Click()
{
    Hide();
}

void OpenTrialBalance()
{
    frmTrialBalance::instance()->Show();
}

/*
 * Builds one window, reached through instance(), that holds three frame sets of equal size at one
 * place: profit and loss, credit list and debit list. Each set has four options, two dates, a
 * print button and a cancel button. The free Open functions hide all three frames through
 * HideProfitAndLossFrames and then show one, so FirstBox can tell the active frame from
 * visibility. Each print button has a Check hook that tests dates and a Click that turns the
 * checked option into a report enum for ShowReport, storing dates in the rt() run state only when
 * that report uses them.
 */
#include "reports/frmProfitAndLoss.h"

#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "reports/ReportWindowKit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

namespace {

// Four options and two dates; the three frame sets are the same size and
// stand at the same place.
constexpr int InputRows = 6;

} // namespace

frmProfitAndLoss::frmProfitAndLoss()
{
    setObjectName(QStringLiteral("frmProfitAndLoss"));
    setWindowTitle(ProfitAndLossText::Caption);
    ShortCaption = ProfitAndLossText::ShortCaption;

    // All three sets get InputRows rows, so their frames come out the same size. Form_Load then
    // centres each one, which puts all three at the same place.
    const FrameSet pl = makeFrameSet(this, {QStringLiteral("frOuterProfitAndLoss"), QStringLiteral("frProfitAndLoss"),
                                            QStringLiteral("lblProfitAndLoss"), ProfitAndLossText::ProfitAndLossTitle,
                                            QStringLiteral("Frame3"), QStringLiteral("frButton"),
                                            QStringLiteral("cmdProfitAndLoss"), QStringLiteral("cmdCancel")},
                                     InputRows);
    frOuterProfitAndLoss = pl.outer;
    frProfitAndLoss = pl.title;
    lblProfitAndLoss = pl.label;
    Frame3 = pl.inputs;
    frButton = pl.buttons;
    cmdProfitAndLoss = pl.print;
    cmdCancel = pl.cancel;

    const FrameSet cl = makeFrameSet(this, {QStringLiteral("frOuterCreditList"), QStringLiteral("frCreditList"),
                                            QStringLiteral("lblCreditList"), ProfitAndLossText::CreditListTitle,
                                            QStringLiteral("Frame5"), QStringLiteral("frButtonCreditList"),
                                            QStringLiteral("cmdPrintCreditList"), QStringLiteral("cmdCancelCreditList")},
                                     InputRows);
    frOuterCreditList = cl.outer;
    frCreditList = cl.title;
    lblCreditList = cl.label;
    Frame5 = cl.inputs;
    frButtonCreditList = cl.buttons;
    cmdPrintCreditList = cl.print;
    cmdCancelCreditList = cl.cancel;

    const FrameSet dl = makeFrameSet(this, {QStringLiteral("frOuterDebitList"), QStringLiteral("frDebitList"),
                                            QStringLiteral("lblDebitList"), ProfitAndLossText::DebitListTitle,
                                            QStringLiteral("Frame4"), QStringLiteral("frButtonDebitList"),
                                            QStringLiteral("cmdPrintDebitList"), QStringLiteral("cmdCancelDebit")},
                                     InputRows);
    frOuterDebitList = dl.outer;
    frDebitList = dl.title;
    lblDebitList = dl.label;
    Frame4 = dl.inputs;
    frButtonDebitList = dl.buttons;
    cmdPrintDebitList = dl.print;
    cmdCancelDebit = dl.cancel;

    // The profit-and-loss inputs, top to bottom in their tab order.
    optIncom = makeOption(Frame3, QStringLiteral("optIncom"), QStringLiteral("DAILY INCOM REPORT"), 0);
    optExpense = makeOption(Frame3, QStringLiteral("optExpense"), QStringLiteral("DAILY EXPENSE REPORT"), 1);
    // "&&" is the ampersand itself on a button.
    optProfitAndLoss = makeOption(Frame3, QStringLiteral("optProfitAndLoss"), QStringLiteral("PROFIT && LOSS"), 2);
    optProfitAndLossPartyWise = makeOption(Frame3, QStringLiteral("optProfitAndLossPartyWise"),
                                           QStringLiteral("PROFIT && LOSS PARTY WISE"), 3);
    // One group per frame keeps each frame's four options exclusive only among themselves. Profit
    // and loss is checked by default, so a fresh window prints that report.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optIncom, optExpense, optProfitAndLoss, optProfitAndLossPartyWise})
        options->addButton(o);
    optProfitAndLoss->setChecked(true);
    // The dates take rows 4 and 5, below the options in rows 0 to 3, which adds up to the six rows
    // of InputRows.
    mskDateFrom = makeDate(Frame3, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 4);
    mskDateTo = makeDate(Frame3, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 5);
    // Eight widgets give seven setTabOrder calls. Each frame has its own chain, and tabbing passes
    // over the widgets of the hidden frames.
    QWidget* order[] = {optIncom, optExpense, optProfitAndLoss, optProfitAndLossPartyWise, mskDateFrom, mskDateTo,
                        cmdProfitAndLoss, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The credit and debit lists: four options, then the two dates, then
    // the buttons, in their tab order.
    optPayableAirlines = makeOption(Frame5, QStringLiteral("optPayableAirlines"),
                                    QStringLiteral("PAYABLE POSITION UPTO DATE"), 0);
    optAllPayable = makeOption(Frame5, QStringLiteral("optAllPayable"), QStringLiteral("ALL PAYABLE"), 1);
    optAllPayableCareOf = makeOption(Frame5, QStringLiteral("optAllPayableCareOf"),
                                     QStringLiteral("ALL PAYABLE WITH CARE OF"), 2);
    optCreditListTwoDates = makeOption(Frame5, QStringLiteral("optCreditListTwoDates"),
                                       QStringLiteral("CREDIT LIST BETWEEN TWO DATES"), 3);
    mskDateFromCreditList = makeDate(Frame5, QStringLiteral("mskDateFromCreditList"), QStringLiteral("DATE FROM:"), 4);
    mskDateToCreditList = makeDate(Frame5, QStringLiteral("mskDateToCreditList"), QStringLiteral("DATE TO:"), 5);
    optReceivableCustomers = makeOption(Frame4, QStringLiteral("optReceivableCustomers"),
                                        QStringLiteral("RECEIVABLE POSITION UPTO DATE"), 0);
    optAllReceivable = makeOption(Frame4, QStringLiteral("optAllReceivable"), QStringLiteral("ALL RECEIVABLE"), 1);
    optAllReceivableCareOf = makeOption(Frame4, QStringLiteral("optAllReceivableCareOf"),
                                        QStringLiteral("ALL RECEIVABLE CARE OF"), 2);
    optDebitListTwoDates = makeOption(Frame4, QStringLiteral("optDebitListTwoDates"),
                                      QStringLiteral("DEBIT LIST BETWEEN TWO DATES"), 3);
    mskDateFromDebitList = makeDate(Frame4, QStringLiteral("mskDateFromDebitList"), QStringLiteral("DATE FROM:"), 4);
    mskDateToDebitList = makeDate(Frame4, QStringLiteral("mskDateToDebitList"), QStringLiteral("DATE TO:"), 5);
    // Separate groups for the credit and debit options, so checking one list's option leaves the
    // other list's choice alone.
    auto* creditOptions = new QButtonGroup(this);
    for (QRadioButton* o : {optPayableAirlines, optAllPayable, optAllPayableCareOf, optCreditListTwoDates})
        creditOptions->addButton(o);
    auto* debitOptions = new QButtonGroup(this);
    for (QRadioButton* o : {optReceivableCustomers, optAllReceivable, optAllReceivableCareOf, optDebitListTwoDates})
        debitOptions->addButton(o);
    // The first option of each list starts checked. The Enable routines are not run here, so the
    // date boxes' enabled state first changes when an option is clicked.
    optPayableAirlines->setChecked(true);
    optReceivableCustomers->setChecked(true);
    QWidget* creditOrder[] = {optPayableAirlines, optAllPayable, optAllPayableCareOf, optCreditListTwoDates,
                              mskDateFromCreditList, mskDateToCreditList, cmdPrintCreditList, cmdCancelCreditList};
    for (size_t i = 1; i < std::size(creditOrder); ++i)
        setTabOrder(creditOrder[i - 1], creditOrder[i]);
    QWidget* debitOrder[] = {optReceivableCustomers, optAllReceivable, optAllReceivableCareOf, optDebitListTwoDates,
                             mskDateFromDebitList, mskDateToDebitList, cmdPrintDebitList, cmdCancelDebit};
    for (size_t i = 1; i < std::size(debitOrder); ++i)
        setTabOrder(debitOrder[i - 1], debitOrder[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Only the three print buttons get a Check hook; the cancel buttons and the options get only a
    // Click.
    Events* ev = Events::of(cmdProfitAndLoss);
    ev->Check = [this] { return cmdProfitAndLoss_Check(); };
    ev->Click = [this] { cmdProfitAndLoss_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
    Events::of(cmdCancelDebit)->Click = [this] { cmdCancelDebit_Click(); };
    Events::of(cmdCancelCreditList)->Click = [this] { cmdCancelCreditList_Click(); };

    // All four options of a list call the same enabling routine, so a click on any of them, not
    // only on the two-dates option, reads again which option is checked.
    Events::of(optPayableAirlines)->Click = [this] { optPayableAirlines_Click(); };
    Events::of(optAllPayable)->Click = [this] { optAllPayable_Click(); };
    Events::of(optAllPayableCareOf)->Click = [this] { optAllPayableCareOf_Click(); };
    Events::of(optCreditListTwoDates)->Click = [this] { optCreditListTwoDates_Click(); };
    Events::of(optReceivableCustomers)->Click = [this] { optReceivableCustomers_Click(); };
    Events::of(optAllReceivable)->Click = [this] { optAllReceivable_Click(); };
    Events::of(optAllReceivableCareOf)->Click = [this] { optAllReceivableCareOf_Click(); };
    Events::of(optDebitListTwoDates)->Click = [this] { optDebitListTwoDates_Click(); };
    Events* credit = Events::of(cmdPrintCreditList);
    credit->Check = [this] { return cmdPrintCreditList_Check(); };
    credit->Click = [this] { cmdPrintCreditList_Click(); };
    Events* debit = Events::of(cmdPrintDebitList);
    debit->Check = [this] { return cmdPrintDebitList_Check(); };
    debit->Click = [this] { cmdPrintDebitList_Click(); };
}

void frmProfitAndLoss::Form_Load()
{
    // In the order profit and loss, debit list, credit list.
    const FrameSet sets[] = {
        {frOuterProfitAndLoss, frProfitAndLoss, lblProfitAndLoss, Frame3, frButton, cmdProfitAndLoss, cmdCancel},
        {frOuterDebitList, frDebitList, lblDebitList, Frame4, frButtonDebitList, cmdPrintDebitList, cmdCancelDebit},
        {frOuterCreditList, frCreditList, lblCreditList, Frame5, frButtonCreditList, cmdPrintCreditList,
         cmdCancelCreditList},
    };
    for (const FrameSet& f : sets) {
        // Every set is centred and gets its title label and centred buttons, whether or not it is
        // visible now.
        CenterFrame(this, f.outer);
        SetTitleLabel(f.label, f.title);
        centreButtons(f);
    }

    // The first open date and today; the closing date is read at load only.
    try {
        // If the closing date is invalid, a message is shown and both date boxes are left
        // unfilled. A DbError from reading it is shown as a message instead. With a valid date,
        // the from box gets the next day (a closing date of 31 March gives 1 April) and the to box
        // gets today. Only the profit-and-loss dates are filled; the list date boxes get nothing
        // here.
        const QDate closing = StoredClosingDate();
        if (!closing.isValid()) {
            MsgCritical(DateText::ClosingDateMissing);
        } else {
            ShowDate(closing.addDays(1), mskDateFrom);
            ShowDate(Clock::today(), mskDateTo);
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

QWidget* frmProfitAndLoss::FirstBox()
{
    // Tested in the order credit list, debit list, then profit and loss as the fallback.
    // isVisibleTo(this) answers relative to the window, so the result is right even before the
    // window itself is shown, between an Open function's setVisible and its Show.
    if (frOuterCreditList->isVisibleTo(this))
        return optPayableAirlines;
    if (frOuterDebitList->isVisibleTo(this))
        return optReceivableCustomers;
    return optIncom;
}

bool frmProfitAndLoss::cmdProfitAndLoss_Check()
{
    // The && stops at the first failure, so the to date is not tested while the from date is
    // refused.
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmProfitAndLoss::cmdProfitAndLoss_Click()
{
    // The order of the two dates is not tested. A report that cannot be
    // launched has been reported by the launch; the button and the focus
    // come back all the same.
    cmdProfitAndLoss->setEnabled(false);
    // Focus goes back to the from date, not to the button.
    const auto restore = qScopeGuard([this] {
        cmdProfitAndLoss->setEnabled(true);
        mskDateFrom->setFocus();
    });
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    // Three options are tested in turn. The party-wise report is chosen when none of them is
    // checked, which is the case when the fourth option is.
    const ProfitAndLossReport which = optIncom->isChecked()       ? ProfitAndLossReport::DailyIncom
                                    : optExpense->isChecked()     ? ProfitAndLossReport::DailyExpense
                                    : optProfitAndLoss->isChecked() ? ProfitAndLossReport::ProfitAndLoss
                                                                    : ProfitAndLossReport::PartyWise;
    ShowReport(ProfitAndLossLaunch(which, from, to));
}

void frmProfitAndLoss::cmdCancel_Click()
{
    // CANCEL here and on the debit list hides the window; only the credit list's CANCEL calls
    // Unload.
    Hide();
}

void frmProfitAndLoss::cmdCancelDebit_Click()
{
    Hide();
}

void frmProfitAndLoss::cmdCancelCreditList_Click()
{
    Unload();
}

void HideProfitAndLossFrames()
{
    // instance() is reached first, so calling this before the window exists creates it. All three
    // frames end up hidden, and each Open function then shows one.
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    w->frOuterProfitAndLoss->setVisible(false);
    w->frOuterDebitList->setVisible(false);
    w->frOuterCreditList->setVisible(false);
}

void OpenProfitAndLoss()
{
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    // Label and caption are written again on each open, before the profit-and-loss frame is made
    // the only visible one.
    w->lblProfitAndLoss->setText(ProfitAndLossText::ProfitAndLossTitle);
    w->setWindowTitle(ProfitAndLossText::Caption);
    HideProfitAndLossFrames();
    w->frOuterProfitAndLoss->setVisible(true);
    w->Show();
}

void frmProfitAndLoss::EnableCreditListDates()
{
    // Both date boxes follow the two-dates option: when it is checked both are enabled, and any
    // other option disables both.
    const bool on = optCreditListTwoDates->isChecked();
    mskDateFromCreditList->setEnabled(on);
    mskDateToCreditList->setEnabled(on);
}

void frmProfitAndLoss::EnableDebitListDates()
{
    const bool on = optDebitListTwoDates->isChecked();
    mskDateFromDebitList->setEnabled(on);
    mskDateToDebitList->setEnabled(on);
}

bool frmProfitAndLoss::cmdPrintCreditList_Check()
{
    // The other options use no date.
    if (!optCreditListTwoDates->isChecked())
        return true;
    // Each box is tested on its own, from date first; the two dates are not compared here.
    return CheckDate(mskDateFromCreditList) && CheckDate(mskDateToCreditList);
}

bool frmProfitAndLoss::cmdPrintDebitList_Check()
{
    if (!optDebitListTwoDates->isChecked())
        return true;
    return CheckDate(mskDateFromDebitList) && CheckDate(mskDateToDebitList);
}

void frmProfitAndLoss::cmdPrintCreditList_Click()
{
    // The button comes back, with the focus, once the viewer is shown (or
    // the report could not be read, which the launch has reported).
    cmdPrintCreditList->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        cmdPrintCreditList->setEnabled(true);
        cmdPrintCreditList->setFocus();
    });
    // TwoDates is the fallback when none of the first three options is checked. Every other choice
    // launches with the report kind alone and leaves rt() untouched.
    const CreditListReport which = optPayableAirlines->isChecked()    ? CreditListReport::PayableAirlines
                                 : optAllPayable->isChecked()         ? CreditListReport::AllPayable
                                 : optAllPayableCareOf->isChecked()   ? CreditListReport::AllPayableCareOf
                                                                      : CreditListReport::TwoDates;
    if (which != CreditListReport::TwoDates) {
        ShowReport(CreditListLaunch(which));
        return;
    }
    // Only the two-dates report stores its dates in the run state and passes them to the launch,
    // together with the typed texts.
    rt().ReportStartDate = DateOf(mskDateFromCreditList);
    rt().ReportEndDate = DateOf(mskDateToCreditList);
    ShowReport(CreditListLaunch(which, rt().ReportStartDate, rt().ReportEndDate, mskDateFromCreditList->Text(),
                                mskDateToCreditList->Text()));
}

void frmProfitAndLoss::cmdPrintDebitList_Click()
{
    cmdPrintDebitList->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        cmdPrintDebitList->setEnabled(true);
        cmdPrintDebitList->setFocus();
    });
    // Same choice as the credit list: TwoDates is the fallback, and only that report uses dates
    // and the run state.
    const DebitListReport which = optReceivableCustomers->isChecked()   ? DebitListReport::ReceivableCustomers
                                : optAllReceivable->isChecked()         ? DebitListReport::AllReceivable
                                : optAllReceivableCareOf->isChecked()   ? DebitListReport::AllReceivableCareOf
                                                                        : DebitListReport::TwoDates;
    if (which != DebitListReport::TwoDates) {
        ShowReport(DebitListLaunch(which));
        return;
    }
    rt().ReportStartDate = DateOf(mskDateFromDebitList);
    rt().ReportEndDate = DateOf(mskDateToDebitList);
    ShowReport(DebitListLaunch(which, rt().ReportStartDate, rt().ReportEndDate, mskDateFromDebitList->Text(),
                               mskDateToDebitList->Text()));
}

void OpenCreditList()
{
    // Hides all three frames, then shows the credit list. Its options, dates and checked state
    // stay as they were left.
    HideProfitAndLossFrames();
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    w->frOuterCreditList->setVisible(true);
    w->Show();
}

void OpenDebitList()
{
    // Same as OpenCreditList, but shows the debit-list frame.
    HideProfitAndLossFrames();
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    w->frOuterDebitList->setVisible(true);
    w->Show();
}

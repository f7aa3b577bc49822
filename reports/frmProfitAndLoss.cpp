#include "reports/frmProfitAndLoss.h"

#include "core/data/Clock.h"
#include "core/data/RunState.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "reports/FinancialReports.h"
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
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optIncom, optExpense, optProfitAndLoss, optProfitAndLossPartyWise})
        options->addButton(o);
    optProfitAndLoss->setChecked(true);
    mskDateFrom = makeDate(Frame3, QStringLiteral("mskDateFrom"), QStringLiteral("DATE FROM:"), 4);
    mskDateTo = makeDate(Frame3, QStringLiteral("mskDateTo"), QStringLiteral("DATE TO:"), 5);
    QWidget* order[] = {optIncom, optExpense, optProfitAndLoss, optProfitAndLossPartyWise, mskDateFrom, mskDateTo,
                        cmdProfitAndLoss, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    imgCancel->raise();
    imgMinimize->raise();

    Events* ev = Events::of(cmdProfitAndLoss);
    ev->Check = [this] { return cmdProfitAndLoss_Check(); };
    ev->Click = [this] { cmdProfitAndLoss_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
    Events::of(cmdCancelDebit)->Click = [this] { cmdCancelDebit_Click(); };
    Events::of(cmdCancelCreditList)->Click = [this] { cmdCancelCreditList_Click(); };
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
        CenterFrame(this, f.outer);
        SetTitleLabel(f.label, f.title);
        centreButtons(f);
    }

    // The first open date and today; the closing date is read at load only.
    try {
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

bool frmProfitAndLoss::cmdProfitAndLoss_Check()
{
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmProfitAndLoss::cmdProfitAndLoss_Click()
{
    // The order of the two dates is not tested. A report that cannot be
    // launched has been reported by the launch; the button and the focus
    // come back all the same.
    cmdProfitAndLoss->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        cmdProfitAndLoss->setEnabled(true);
        mskDateFrom->setFocus();
    });
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    const ProfitAndLossReport which = optIncom->isChecked()       ? ProfitAndLossReport::DailyIncom
                                    : optExpense->isChecked()     ? ProfitAndLossReport::DailyExpense
                                    : optProfitAndLoss->isChecked() ? ProfitAndLossReport::ProfitAndLoss
                                                                    : ProfitAndLossReport::PartyWise;
    ShowReport(ProfitAndLossLaunch(which, from, to));
}

void frmProfitAndLoss::cmdCancel_Click()
{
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
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    w->frOuterProfitAndLoss->setVisible(false);
    w->frOuterDebitList->setVisible(false);
    w->frOuterCreditList->setVisible(false);
}

void OpenProfitAndLoss()
{
    frmProfitAndLoss* w = frmProfitAndLoss::instance();
    w->lblProfitAndLoss->setText(ProfitAndLossText::ProfitAndLossTitle);
    w->setWindowTitle(ProfitAndLossText::Caption);
    HideProfitAndLossFrames();
    w->frOuterProfitAndLoss->setVisible(true);
    w->Show();
}

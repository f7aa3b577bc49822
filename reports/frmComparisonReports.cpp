/*
 * Builds the monthly comparison window: three exclusive options for income, expense or profit and
 * loss, and a four-digit year box. Activating the report button runs
 * cmdMonthlyComparisonReport_Check, which passes the year through CheckYearDate. The Click then
 * routes the checked option to PrintMonthlyComparison. That method stores 1 January of the year as
 * the working date and launches the report for the current run session. OpenComparisonReports
 * opens the single instance.
 */
#include "reports/frmComparisonReports.h"

#include "core/data/RunSession.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "reports/ReportWindowKit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace ReportWindowKit;

frmComparisonReports::frmComparisonReports()
{
    setObjectName(QStringLiteral("frmComparisonReports"));
    setWindowTitle(ComparisonWindowText::Caption);
    ShortCaption = ComparisonWindowText::ShortCaption;

    // The count passed last matches the four rows below: three options at indexes 0 to 2 and the
    // year box at row 3.
    const FrameSet f = makeFrameSet(this, {QStringLiteral("frOuter"), QStringLiteral("frReport"), QStringLiteral("lblReport"),
                                           ComparisonWindowText::Title, QStringLiteral("frOptions"),
                                           QStringLiteral("frButton"), QStringLiteral("cmdMonthlyComparisonReport"),
                                           QStringLiteral("cmdCancel")},
                                    4);
    frOuter = f.outer;
    frReport = f.title;
    lblReport = f.label;
    frOptions = f.inputs;
    frButton = f.buttons;
    cmdMonthlyComparisonReport = f.print;
    cmdCancel = f.cancel;

    optMonthlyIncomReport = makeOption(frOptions, QStringLiteral("optMonthlyIncomReport"),
                                       QStringLiteral("MONTHLY INCOM REPORT"), 0);
    optMonthlyExpenseReport = makeOption(frOptions, QStringLiteral("optMonthlyExpenseReport"),
                                         QStringLiteral("MONTHLY EXPENSE REPORT"), 1);
    optMonthlyProfitAndLossReport = makeOption(frOptions, QStringLiteral("optMonthlyProfitAndLossReport"),
                                               QStringLiteral("MONTHLY PROFIT AND LOSS REPORT"), 2);
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optMonthlyIncomReport, optMonthlyExpenseReport, optMonthlyProfitAndLossReport})
        options->addButton(o);
    optMonthlyIncomReport->setChecked(true);

    // The year box has no field routines of its own: no highlight, and
    // Enter stays in it.
    mskDate = MakeMask(frOptions, QStringLiteral("mskDate"), "####");
    // The year box sits on row 3, under the three options. The label that placeInRow returns is
    // given an object name so it can be found by name like the other widgets.
    lblDate = placeInRow(frOptions, QStringLiteral("REPORT YEAR :"), mskDate, 3, 800);
    lblDate->setObjectName(QStringLiteral("lblDate"));

    QWidget* order[] = {optMonthlyIncomReport, optMonthlyExpenseReport, optMonthlyProfitAndLossReport, mskDate,
                        cmdMonthlyComparisonReport, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    Events* ev = Events::of(cmdMonthlyComparisonReport);
    ev->Check = [this] { return cmdMonthlyComparisonReport_Check(); };
    ev->Click = [this] { cmdMonthlyComparisonReport_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmComparisonReports::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblReport, frReport);
    centreButtons({frOuter, frReport, lblReport, frOptions, frButton, cmdMonthlyComparisonReport, cmdCancel});
}

QWidget* frmComparisonReports::FirstBox()
{
    return optMonthlyIncomReport;
}

bool frmComparisonReports::CheckYearDate(MaskBox* box)
{
    // DateValid is cleared first, so every refusal below leaves it false, and only a year with no
    // fault sets it true.
    rt().DateValid = false;
    switch (YearFaultOf(box->Text())) {
    case DateFault::Missing:
        MsgCritical(DateText::DateMissing);
        box->setFocus();
        return false;
    case DateFault::Wrong:
        MsgCritical(DateText::WrongDate);
        box->setFocus();
        return false;
    case DateFault::None:
        break;
    }
    rt().DateValid = true;
    return true;
}

bool frmComparisonReports::cmdMonthlyComparisonReport_Check()
{
    return CheckYearDate(mskDate);
}

void frmComparisonReports::cmdMonthlyComparisonReport_Click()
{
    // Activation has checked the year; a year that never passed the check
    // prints nothing.
    if (YearFaultOf(mskDate->Text()) != DateFault::None)
        return;
    // The guard also puts the focus back in the year box on every way out, so another year can be
    // typed at once.
    cmdMonthlyComparisonReport->setEnabled(false);
    const auto restore = qScopeGuard([this] {
        cmdMonthlyComparisonReport->setEnabled(true);
        mskDate->setFocus();
    });
    // The group keeps one option checked, so exactly one of these branches runs, and the order of
    // the tests does not change which one.
    if (optMonthlyExpenseReport->isChecked())
        PrintMonthlyExpenseReport();
    else if (optMonthlyIncomReport->isChecked())
        PrintMonthlyIncomReport();
    else if (optMonthlyProfitAndLossReport->isChecked())
        PrintMonthlyProfitAndLossReport();
}

void frmComparisonReports::PrintMonthlyComparison(MonthlyComparison which)
{
    // The year text has already passed YearFaultOf in the Click, so toInt reads it as the year
    // number. A year Y sets the working date to 1 January of Y before the launch.
    const int year = mskDate->Text().toInt();
    rt().WorkingDate = QDate(year, 1, 1);
    // The launch carries the current run session's id along with the kind of comparison and the
    // year.
    ShowReport(MonthlyComparisonLaunch(which, year, RunSessions::currentId()));
}

void frmComparisonReports::cmdCancel_Click()
{
    Hide();
}

void OpenComparisonReports()
{
    frmComparisonReports::instance()->Show();
}

/*
 * Builds the balance sheet chooser window: three exclusive options for the summary, detail or
 * complete report, and a print button that launches the chosen one. The constructor makes the
 * frames and wires the clicks, and Form_Load centres them. cmdSearch_Click reads the checked
 * option and hands the matching launch to ShowReport. One reused instance is opened through
 * OpenBalanceSheet, and CANCEL only hides it, so the checked option is still set at the next
 * opening.
 */
#include "reports/frmBalanceSheet.h"

#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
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

frmBalanceSheet::frmBalanceSheet()
{
    setObjectName(QStringLiteral("frmBalanceSheet"));
    setWindowTitle(BalanceSheetText::Caption);
    ShortCaption = BalanceSheetText::ShortCaption;

    // The count passed last matches the three option rows placed in Frame3 below, at indexes 0 to
    // 2.
    const FrameSet f = makeFrameSet(this, {QStringLiteral("frOuter"), QStringLiteral("frTitle"), QStringLiteral("lblTitle"),
                                           BalanceSheetText::Title, QStringLiteral("Frame3"), QStringLiteral("frButton"),
                                           QStringLiteral("cmdSearch"), QStringLiteral("cmdCancel")},
                                    3);
    frOuter = f.outer;
    frTitle = f.title;
    lblTitle = f.label;
    Frame3 = f.inputs;
    frButton = f.buttons;
    cmdSearch = f.print;
    cmdCancel = f.cancel;

    optBalanceSheetSummary = makeOption(Frame3, QStringLiteral("optBalanceSheetSummary"),
                                        QStringLiteral("BALANCE SHEET SUMMARY"), 0);
    optBalanceSheetDetail = makeOption(Frame3, QStringLiteral("optBalanceSheetDetail"),
                                       QStringLiteral("BALANCE SHEET DETAIL"), 1);
    optCompleteBalanceSheet = makeOption(Frame3, QStringLiteral("optCompleteBalanceSheet"),
                                         QStringLiteral("COMPLETE BALANCE SHEET"), 2);
    // The group makes the three options exclusive, so exactly one stays checked once the summary
    // is preset.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* o : {optBalanceSheetSummary, optBalanceSheetDetail, optCompleteBalanceSheet})
        options->addButton(o);
    optBalanceSheetSummary->setChecked(true);
    QWidget* order[] = {optBalanceSheetSummary, optBalanceSheetDetail, optCompleteBalanceSheet, cmdSearch, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // These are raised after the frames are built, because widgets created later stack above
    // earlier siblings and would cover the close and minimise images.
    imgCancel->raise();
    imgMinimize->raise();

    // The print button gets a Click but no Check, so nothing is validated before the launch.
    Events::of(cmdSearch)->Click = [this] { cmdSearch_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmBalanceSheet::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    centreButtons({frOuter, frTitle, lblTitle, Frame3, frButton, cmdSearch, cmdCancel});
}

QWidget* frmBalanceSheet::FirstBox()
{
    return optBalanceSheetSummary;
}

void frmBalanceSheet::cmdSearch_Click()
{
    // A report that cannot be launched has been reported by the launch; the
    // button comes back all the same (the focus is not moved).
    cmdSearch->setEnabled(false);
    // The guard re-enables the button on every way out of this method, including an exception
    // thrown from the launch.
    const auto restore = qScopeGuard([this] { cmdSearch->setEnabled(true); });
    // If neither of the first two options is checked, the choice falls to the complete sheet.
    const BalanceSheetReport which = optBalanceSheetSummary->isChecked() ? BalanceSheetReport::Summary
                                   : optBalanceSheetDetail->isChecked()  ? BalanceSheetReport::Detail
                                                                         : BalanceSheetReport::Complete;
    ShowReport(BalanceSheetLaunch(which));
}

void frmBalanceSheet::cmdCancel_Click()
{
    Hide();
}

void OpenBalanceSheet()
{
    frmBalanceSheet::instance()->Show();
}

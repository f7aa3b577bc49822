// SEARCH on the voucher-number frame: the vouchers of a period listed in
// the grid, and a row picked there naming its voucher for VIEW.
#include "vouchers/frmJournalVoucher.h"

#include "core/data/Dates.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QList<DataGrid::Column> frmJournalVoucher::searchGridColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {{QStringLiteral("VOUCHER #"), 1200, centre},
            {QStringLiteral("TYPE"), 900, centre},
            {QStringLiteral("DATE"), 1100, centre, true}};
}

bool frmJournalVoucher::cmdSearch_Check()
{
    return CheckDate(mskDateFrom) && CheckDate(mskDateTo);
}

void frmJournalVoucher::cmdSearch_Click()
{
    const QDate from = DateOf(mskDateFrom);
    const QDate to = DateOf(mskDateTo);
    // Reached without the check: it says which date is wrong.
    if (!from.isValid() || !to.isValid()) {
        cmdSearch_Check();
        return;
    }
    cmdSearch->setEnabled(false);
    rt().ReportStartDate = from;
    rt().ReportEndDate = to;
    // The order of the two dates is not tested: a period that starts after
    // it ends lists nothing.
    // The grid lays out its captions and widths again with each fill.
    try {
        dg->bindRows(Vouchers::VouchersInPeriod(from, to));
    } catch (const DbError& e) {
        dg->clearRows();
        MsgCritical(e.message());
    }
    cmdSearch->setEnabled(true);
    cmdSearch->setFocus();
}

void frmJournalVoucher::dg_Click()
{
    const int row = dg->currentRow();
    if (row < 0)
        return;
    // The type list holds the types of the postings when it was filled; a
    // type posted since is found by refilling it.
    const QString type = dg->value(row, SearchType).toString();
    int i = cmbModifyVoucherType->findText(type, Qt::MatchFixedString);
    if (i < 0) {
        try {
            FillList(cmbModifyVoucherType, Vouchers::TypesInLedger());
        } catch (const DbError& e) {
            MsgCritical(e.message());
        }
        i = cmbModifyVoucherType->findText(type, Qt::MatchFixedString);
        if (i < 0) {
            cmbModifyVoucherType->addItem(type);
            i = cmbModifyVoucherType->count() - 1;
        }
    }
    cmbModifyVoucherType->setCurrentIndex(i);
    txtShowVoucherNo->setText(QString::number(dg->value(row, SearchNumber).toLongLong()));
    ShowDate(Dates::fromDb(dg->value(row, SearchDate)), mskDateModifyVoucher);
}

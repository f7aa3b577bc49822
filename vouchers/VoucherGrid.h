#pragma once
#include "core/forms/DataGrid.h"
#include "vouchers/WorkTable.h"

#include <QList>
#include <QString>

// The pending-lines grid of the voucher window: its caption and its nine
// columns (SR #, TYPE, DATE, V.#, INVOICE, DETAIL, A/C NAME, DEBIT, CREDIT),
// widths in twips, the line number hidden.
inline const QString VoucherGridCaption = QStringLiteral("VOUCHER TRANSACTION LIST");
QList<DataGrid::Column> VoucherGridColumns();
// Fills the grid with the session's pending lines and sets its caption and
// columns. Throws DbError when the query fails.
void BindVoucherGrid(DataGrid* grid, const WorkTable& table);

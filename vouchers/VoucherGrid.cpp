/*
 * Builds the column layout of the voucher window's pending-lines grid, then binds the grid to the
 * work table's query and applies the caption and those columns.
 */
#include "vouchers/VoucherGrid.h"

QList<DataGrid::Column> VoucherGridColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // SR # has width 0. The fourth field is set only on DATE and the fifth only on DEBIT and
    // CREDIT; what those flags do is up to DataGrid::Column.
    return {
        {QStringLiteral("SR #"), 0, centre},
        {QStringLiteral("TYPE"), 600, centre},
        {QStringLiteral("DATE"), 1100, left, true},
        {QStringLiteral("V.#"), 700, centre},
        {QStringLiteral("INVOICE"), 700, centre},
        {QStringLiteral("DETAIL"), 2613, left},
        {QStringLiteral("A/C NAME"), 2350, left},
        {QStringLiteral("DEBIT"), 1200, right, false, true},
        {QStringLiteral("CREDIT"), 1200, right, false, true},
    };
}

void BindVoucherGrid(DataGrid* grid, const WorkTable& table)
{
    grid->bind(table.db(), table.gridSql(), table.gridParams());
    grid->setCaption(VoucherGridCaption);
    grid->setColumns(VoucherGridColumns());
}

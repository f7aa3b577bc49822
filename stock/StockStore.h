#pragma once
// What the receipt and issue stores share: their lists, the highest number
// of their series, the check of an entry's item and date, and the frame of a
// change or removal of a picked line.

#include "core/data/DbConnection.h"
#include "core/data/Numbering.h"
#include "stock/StockRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace StockStore {

// The first column of a statement's rows, as texts.
QStringList FirstColumn(DbConnection& db, const QString& sql);

// The highest stored number of a series (receipts "SR" in tblStock, issues
// "SI" in tblStockIssue), 0 for none.
qint64 Highest(DbConnection& db, const QString& type);

// The item code names no item, the date is invalid, or the amount of the
// rate and quantity may not be stored (StockAmountAllowed), in that order.
StockRefusal LineRefusal(const QString& itemCode, const QDate& date, Money rate, qint64 quantity, DbConnection& db);

// The amount of a line that LineRefusal let through.
Money CheckedAmount(Money rate, qint64 quantity);

StockWrite Refused(StockRefusal r);

// A change or removal of the picked line: refused with none picked; then one
// transaction under the series' numbering lock, refused when the line is
// gone or was changed since it was picked (compared with `numbered`, the
// stored line of a number), then `write`, committed unless it refuses.
template <class Line, class Write>
StockWrite WritePicked(const std::optional<Line>& picked, const QString& type,
                       std::optional<Line> (*numbered)(qint64, DbConnection&), DbConnection& db, Write write)
{
    if (!picked)
        return Refused(StockRefusal::NothingPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {type});
    const std::optional<Line> stored = numbered(picked->number, db);
    if (!stored)
        return Refused(StockRefusal::Gone);
    if (!(*stored == *picked))
        return Refused(StockRefusal::ChangedElsewhere);
    const StockWrite w = write();
    if (w.refusal == StockRefusal::None)
        tx.commit();
    return w;
}

} // namespace StockStore

/*
 * Maintains the item master in tblItemCoding: it checks new items and name changes, inserts items,
 * changes an item under a guard, and supplies the lookups and lists the stock windows use.
 * ModifyItem runs in one transaction under the numbering lock named after the table. It re-reads
 * the item by its code, compares it with the pick and runs CheckItemChange, and only then updates.
 * Every early return comes before the commit. Single-item lookups share itemWhere, and list
 * queries share firstColumn.
 */
#include "stock/Items.h"

#include "core/data/Bound.h"
#include "core/data/Numbering.h"

namespace {

// Item writes are serialised like a numbering, so that a change compares
// and writes an item no other workstation is changing at that moment.
const QString ItemSeries = QStringLiteral("tblItemCoding");

// Steps through the cursor and turns column 0 of each row into text. No rows gives an empty list.
QStringList firstColumn(DbConnection& db, const QString& sql, const Params& params = {})
{
    QStringList out;
    QSqlQuery q = db.cursor(sql, params);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Only the value is bound; the condition is pasted into the SQL, so callers pass fixed text with
// one placeholder. When several rows match, the lowest code in code order is returned.
std::optional<Item> itemWhere(DbConnection& db, const QString& condition, const QString& value)
{
    const Rows r = db.rows(QStringLiteral("SELECT ItemCode, ItemName, UnitType, VehicleType FROM tblItemCoding WHERE ")
                               + condition + QStringLiteral(" ORDER BY ItemCode"),
                           {value});
    if (r.isEmpty())
        return std::nullopt;
    return Item{r.first().value(0).toString(), r.first().value(1).toString(), r.first().value(2).toString(),
                r.first().value(3).toString()};
}

} // namespace

QString ItemCheckText(ItemCheck check)
{
    switch (check) {
    case ItemCheck::Ok: return {};
    case ItemCheck::CodeMissing: return ItemText::CodeMissing;
    case ItemCheck::NameMissing: return ItemText::NameMissing;
    case ItemCheck::CodeTaken: return ItemText::CodeTaken;
    case ItemCheck::NameTaken: return ItemText::NameTaken;
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

ItemCheck CheckNewItem(const QString& code, const QString& name, DbConnection& db)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (c.isEmpty())
        return ItemCheck::CodeMissing;
    if (n.isEmpty())
        return ItemCheck::NameMissing;
    // The first item, in code order, that has the code or the name; on that
    // item the code is compared first.
    const QVariant which = db.scalar(QStringLiteral("SELECT CASE WHEN ItemCode = ? THEN 1 ELSE 2 END FROM tblItemCoding "
                                                    "WHERE ItemCode = ? OR ItemName = ? ORDER BY ItemCode LIMIT 1"),
                                     {c, c, n});
    // No item holds the code or the name.
    if (!which.isValid())
        return ItemCheck::Ok;
    // Example: new code A2 with name Bolt, where A1 Bolt and A2 Nut are stored. A1 comes first in
    // code order and its code is not A2, so the CASE gives 2 and the result is NameTaken.
    return which.toInt() == 1 ? ItemCheck::CodeTaken : ItemCheck::NameTaken;
}

ItemCheck CheckItemChange(const QString& code, const QString& name, DbConnection& db)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return ItemCheck::NameMissing;
    // Excluding the item's own code lets an unchanged name pass. The code is compared untrimmed,
    // as picked.
    if (db.scalar(QStringLiteral("SELECT 1 FROM tblItemCoding WHERE ItemName = ? AND ItemCode <> ?"), {n, code})
            .isValid())
        return ItemCheck::NameTaken;
    return ItemCheck::Ok;
}

void AddItem(const Item& item, DbConnection& db)
{
    // Runs no checks of its own; callers run CheckNewItem first.
    db.exec(QStringLiteral("INSERT INTO tblItemCoding (ItemCode, ItemName, UnitType, VehicleType) VALUES (?, ?, ?, ?)"),
            {item.code.trimmed(), item.name.trimmed(), Bound::Text(item.unitType), Bound::Text(item.vehicleType)});
}

QString ItemWriteText(ItemWrite w)
{
    switch (w) {
    case ItemWrite::Done: return {};
    case ItemWrite::NothingPicked: return ItemText::NothingPicked;
    case ItemWrite::Gone: return ItemText::Gone;
    case ItemWrite::ChangedElsewhere: return ItemText::ChangedElsewhere;
    case ItemWrite::NameMissing: return ItemText::NameMissing;
    case ItemWrite::NameTaken: return ItemText::NameTaken;
    }
    return {};
}

ItemWrite ModifyItem(const std::optional<Item>& picked, const Item& changed, DbConnection& db)
{
    if (!picked)
        return ItemWrite::NothingPicked;
    DbTransaction tx(db, true);
    // The lock is taken before the re-read, so the comparison and the update below see the same
    // stored row.
    LockNumbering(db, {ItemSeries});
    const std::optional<Item> stored = ItemWithCode(picked->code, db);
    if (!stored)
        return ItemWrite::Gone;
    // All four fields must still match the pick; any difference refuses the change.
    if (!(*stored == *picked))
        return ItemWrite::ChangedElsewhere;
    switch (CheckItemChange(picked->code, changed.name, db)) {
    case ItemCheck::NameMissing: return ItemWrite::NameMissing;
    case ItemCheck::NameTaken: return ItemWrite::NameTaken;
    // CheckItemChange never returns CodeMissing or CodeTaken, so only Ok falls through to the
    // update.
    default: break;
    }
    // The code is only the key of the update and is never rewritten.
    db.exec(QStringLiteral("UPDATE tblItemCoding SET ItemName = ?, UnitType = ?, VehicleType = ? WHERE ItemCode = ?"),
            {changed.name.trimmed(), Bound::Text(changed.unitType), Bound::Text(changed.vehicleType), picked->code});
    tx.commit();
    return ItemWrite::Done;
}

std::optional<Item> ItemNamed(const QString& name, DbConnection& db)
{
    // The name is trimmed before lookup; ItemWithCode passes the code as given.
    return itemWhere(db, QStringLiteral("ItemName = ?"), name.trimmed());
}

std::optional<Item> ItemWithCode(const QString& code, DbConnection& db)
{
    return itemWhere(db, QStringLiteral("ItemCode = ?"), code);
}

QString LastItemCode(DbConnection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(ItemCode) FROM tblItemCoding"));
    // MAX over an empty table yields NULL, which is returned as an empty string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QStringList UnitTypes(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT UnitType FROM tblItemCoding WHERE UnitType <> '' "
                                          "ORDER BY UnitType"));
}

QStringList ItemVehicleTypes(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT VehicleType FROM tblItemCoding WHERE VehicleType <> '' "
                                          "ORDER BY VehicleType"));
}

QStringList ItemNames(DbConnection& db)
{
    // Unlike the two lists above, empty names are not filtered out and duplicates are kept.
    return firstColumn(db, QStringLiteral("SELECT ItemName FROM tblItemCoding ORDER BY ItemName"));
}

Rows ItemRows(DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT ItemCode, ItemName, UnitType, VehicleType FROM tblItemCoding "
                                  "ORDER BY ItemCode"));
}

#pragma once
// The store of the records kept beside the books: the hotel and vehicle
// registers and the alerts. Each describes its table once, as a column
// table: the table, its number column, its numbering series and, for every
// other column, the record's field it holds and the kind of value it takes.
// The reads, the insert, the rewrite and the deletion of a picked record and
// the comparison of a pick with what is stored are made from that table.
//
// A new record takes its number inside the insert's transaction: under the
// numbering lock of the table's series, the highest stored number plus one
// at that moment, whatever number the window showed; a table without a
// series takes the number its database identity gives. A modification or
// deletion acts on the record as it was picked in a window's grid: refused
// when none was picked, when it has gone since, and when it was changed
// since (its stored values compared with the pick). A value a column cannot
// take is refused before anything is written, the first in the table's
// order; then, inside the write's transaction, a value that must name a
// stored row (a register's account) and names none.
//
// Rules only: no widget, no message. Values are bound; database errors reach
// the caller as DbError, with nothing written.

#include "core/data/Bound.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/data/Money.h"
#include "core/data/Stamp.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace RegisterLimits {
// Rooms, beds and seats: what an INTEGER column holds on both engines.
inline constexpr qint64 LargestCount = 2147483647;
// Rent, price and an alert's amount are whole amounts up to the largest
// amount a ledger line takes (99,999,999,999.9999): 99,999,999,999.
inline constexpr qint64 LargestWholeAmount = 99'999'999'999LL;
} // namespace RegisterLimits

enum class RegisterRefusal {
    None,
    NotPicked,          // modification or deletion with no record picked
    Gone,               // the picked record is no longer stored
    ChangedElsewhere,   // the picked record was changed since it was picked
    DateMissing,        // no valid record date (hotel, alert)
    OutOfRange,         // a value beyond what its column takes (see `field`)
    NoAccount,          // the register's account name names no account
};

struct RegisterWrite {
    RegisterRefusal refusal = RegisterRefusal::None;
    qint64 recordNo = 0;   // the number written, modified or deleted
    QString field;         // OutOfRange: the box's name ("Rooms")
};

// One column of a record table.
template <class Record>
struct StoredColumn {
    QString name;
    // The value a write binds: the record's, or the stamp's for the audit
    // columns.
    std::function<QVariant(const Record&, const Stamp&)> bound;
    // The stored value into the record.
    std::function<void(Record&, const QVariant&)> read;
    // What a write of the record refuses for this column (None: nothing);
    // empty for a column that takes any value.
    std::function<RegisterWrite(const Record&)> refusal;
    // What a write refuses for this column against the stored rows, asked
    // inside the write's transaction; empty for a column that names no row.
    std::function<RegisterWrite(const Record&, DbConnection&)> storedRefusal = {};
};

namespace StoredValue {
// A raw date box text as bound: an empty one as the empty mask.
QVariant MaskText(const QString& s);
// A stored text: a null as an empty text.
QString TextOf(const QVariant& v);
RegisterWrite Refused(RegisterRefusal r, const QString& field = {});
// None for 0 up to `largest`, else OutOfRange naming `field`.
RegisterWrite Bounded(qint64 n, qint64 largest, const QString& field);
// None for a whole amount up to the largest, else OutOfRange naming `field`.
RegisterWrite WholeAmount(Money m, const QString& field);
} // namespace StoredValue

// The kinds of column. `name` is the column's, `field` the record's member
// that holds it; `box` names the box in an OutOfRange refusal.

// Free text, stored as given.
template <class R>
StoredColumn<R> TextColumn(const char* name, QString R::*field)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return Bound::Text(r.*field); },
            [field](R& r, const QVariant& v) { r.*field = StoredValue::TextOf(v); }, {}};
}

// The name of an account, stored as given: a write is refused when no
// account has the name (trimmed, any case), as the register's window
// refuses it.
template <class R>
StoredColumn<R> AccountNameColumn(const char* name, QString R::*field)
{
    StoredColumn<R> c = TextColumn(name, field);
    c.storedRefusal = [field](const R& r, DbConnection& db) {
        return PartyNameExists(r.*field, db) ? RegisterWrite{} : StoredValue::Refused(RegisterRefusal::NoAccount);
    };
    return c;
}

// A raw date box text, stored as the box shows it, never checked.
template <class R>
StoredColumn<R> MaskDateColumn(const char* name, QString R::*field)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return StoredValue::MaskText(r.*field); },
            [field](R& r, const QVariant& v) { r.*field = StoredValue::TextOf(v); }, {}};
}

// The record's date: a write without a valid one is refused.
template <class R>
StoredColumn<R> DateColumn(const char* name, QDate R::*field)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return Dates::toDb(r.*field); },
            [field](R& r, const QVariant& v) { r.*field = Dates::fromDb(v); },
            [field](const R& r) {
                return (r.*field).isValid() ? RegisterWrite{} : StoredValue::Refused(RegisterRefusal::DateMissing);
            }};
}

// A whole number from 0 up to what an INTEGER column holds.
template <class R>
StoredColumn<R> CountColumn(const char* name, qint64 R::*field, const char* box)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return Bound::Number(r.*field); },
            [field](R& r, const QVariant& v) { r.*field = v.toLongLong(); },
            [field, box = QString::fromLatin1(box)](const R& r) {
                return StoredValue::Bounded(r.*field, RegisterLimits::LargestCount, box);
            }};
}

// A whole amount from 0 up to the largest.
template <class R>
StoredColumn<R> WholeAmountColumn(const char* name, Money R::*field, const char* box)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return (r.*field).toDb(); },
            [field](R& r, const QVariant& v) { r.*field = Money::fromDb(v); },
            [field, box = QString::fromLatin1(box)](const R& r) { return StoredValue::WholeAmount(r.*field, box); }};
}

// One of a few texts, exactly as listed.
template <class R>
StoredColumn<R> ChoiceColumn(const char* name, QString R::*field, const char* box, QStringList choices)
{
    return {QString::fromLatin1(name), [field](const R& r, const Stamp&) { return Bound::Text(r.*field); },
            [field](R& r, const QVariant& v) { r.*field = StoredValue::TextOf(v); },
            [field, box = QString::fromLatin1(box), choices](const R& r) {
                return choices.contains(r.*field) ? RegisterWrite{}
                                                  : StoredValue::Refused(RegisterRefusal::OutOfRange, box);
            }};
}

// Who wrote the record last: the stamp's user at every write.
template <class R>
StoredColumn<R> UserColumn(const char* name, QString R::*field)
{
    return {QString::fromLatin1(name), [](const R&, const Stamp& s) { return Bound::Text(s.user); },
            [field](R& r, const QVariant& v) { r.*field = StoredValue::TextOf(v); }, {}};
}

// The day the record was written last: the stamp's day at every write.
template <class R>
StoredColumn<R> EntryDateColumn(const char* name, QDate R::*field)
{
    return {QString::fromLatin1(name), [](const R&, const Stamp& s) { return Dates::toDb(s.today); },
            [field](R& r, const QVariant& v) { r.*field = Dates::fromDb(v); }, {}};
}

// What the typed stores share: the statements, made from the column names.
class RecordStoreBase {
public:
    // The number a window shows for the next record: the highest stored plus
    // one, 1 for an empty table. Only a preview: the save settles the number.
    qint64 nextNumber(DbConnection& db = DbConnection::shared()) const;
    // The distinct stored values of a column, empty ones left out, in order.
    QStringList distinctValues(const char* column, DbConnection& db = DbConnection::shared()) const;

protected:
    // series: the numbering series; empty for a table its database numbers.
    RecordStoreBase(const char* table, const char* key, const char* series, QStringList columns);

    // The stored row of a number: the number, then the columns in order.
    // For a write it is locked on PostgreSQL until the transaction ends
    // (SQLite's immediate transaction holds the whole database already).
    std::optional<QSqlRecord> row(qint64 n, bool forWrite, DbConnection& db) const;
    // What a write's transaction asks before it writes (None: go on).
    using StoredCheck = std::function<RegisterWrite(DbConnection&)>;
    // Inserts the values of the columns in one transaction, once `check`
    // lets it, and returns the number the row took.
    RegisterWrite insert(const Params& values, const StoredCheck& check, DbConnection& db) const;
    // The row of a number rewritten with `values` (once `check` lets it), or
    // deleted without, in one transaction under the series' lock, provided
    // it is still stored and `unchanged` holds for it.
    RegisterWrite rewrite(qint64 n, const std::function<bool(const QSqlRecord&)>& unchanged, const Params* values,
                          const StoredCheck& check, DbConnection& db) const;

private:
    qint64 highest(DbConnection& db) const;
    QString table_;
    QString key_;
    QString series_;
    QStringList columns_;
};

template <class Record>
class RecordStore : public RecordStoreBase {
public:
    RecordStore(const char* table, const char* key, qint64 Record::*number, const char* series,
                QList<StoredColumn<Record>> columns)
        : RecordStoreBase(table, key, series, namesOf(columns)), number_(number), columns_(std::move(columns))
    {
    }

    // The stored record of that number.
    std::optional<Record> numbered(qint64 n, DbConnection& db = DbConnection::shared()) const
    {
        const std::optional<QSqlRecord> r = row(n, false, db);
        return r ? std::optional<Record>(recordOf(*r)) : std::nullopt;
    }

    // Stores a new record under the next free number (the record's own is
    // not used), stamped.
    RegisterWrite save(const Record& record, const Stamp& stamp, DbConnection& db = DbConnection::shared()) const
    {
        if (RegisterWrite w = refusalOf(record); w.refusal != RegisterRefusal::None)
            return w;
        return insert(valuesOf(record, stamp), storedCheckOf(record), db);
    }

    // Rewrites the picked record with the edited values, stamped; its number
    // stays.
    RegisterWrite modify(const std::optional<Record>& picked, const Record& edited, const Stamp& stamp,
                         DbConnection& db = DbConnection::shared()) const
    {
        if (!picked)
            return StoredValue::Refused(RegisterRefusal::NotPicked);
        if (RegisterWrite w = refusalOf(edited); w.refusal != RegisterRefusal::None)
            return w;
        const Params values = valuesOf(edited, stamp);
        return rewrite((*picked).*number_, sameAs(*picked), &values, storedCheckOf(edited), db);
    }

    // Deletes the picked record.
    RegisterWrite remove(const std::optional<Record>& picked, DbConnection& db = DbConnection::shared()) const
    {
        if (!picked)
            return StoredValue::Refused(RegisterRefusal::NotPicked);
        return rewrite((*picked).*number_, sameAs(*picked), nullptr, {}, db);
    }

    qint64 numberOf(const Record& record) const { return record.*number_; }

private:
    static QStringList namesOf(const QList<StoredColumn<Record>>& columns)
    {
        QStringList names;
        for (const StoredColumn<Record>& c : columns)
            names << c.name;
        return names;
    }

    Record recordOf(const QSqlRecord& r) const
    {
        Record record;
        record.*number_ = r.value(0).toLongLong();
        for (qsizetype i = 0; i < columns_.size(); ++i)
            columns_[i].read(record, r.value(int(i) + 1));
        return record;
    }

    Params valuesOf(const Record& record, const Stamp& stamp) const
    {
        Params values;
        for (const StoredColumn<Record>& c : columns_)
            values << c.bound(record, stamp);
        return values;
    }

    RegisterWrite refusalOf(const Record& record) const
    {
        for (const StoredColumn<Record>& c : columns_)
            if (c.refusal)
                if (RegisterWrite w = c.refusal(record); w.refusal != RegisterRefusal::None)
                    return w;
        return {};
    }

    StoredCheck storedCheckOf(const Record& record) const
    {
        return [this, &record](DbConnection& db) {
            for (const StoredColumn<Record>& c : columns_)
                if (c.storedRefusal)
                    if (RegisterWrite w = c.storedRefusal(record, db); w.refusal != RegisterRefusal::None)
                        return w;
            return RegisterWrite{};
        };
    }

    std::function<bool(const QSqlRecord&)> sameAs(const Record& picked) const
    {
        return [this, &picked](const QSqlRecord& stored) { return recordOf(stored) == picked; };
    }

    qint64 Record::*number_;
    QList<StoredColumn<Record>> columns_;
};

#include "services/Alerts.h"

#include "core/data/Dates.h"
#include "core/data/RunState.h"

#include <QSqlRecord>

namespace {

const QString Columns =
    QStringLiteral("SrNo, Subject, AlertDate, EventDate, Amount, Remarks, Status, UserName, EntryDate");

QVariant number(qint64 n)
{
    return QVariant::fromValue<qlonglong>(n);
}

QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QString textOf(const QSqlRecord& r, int i)
{
    return r.value(i).isNull() ? QString(QStringLiteral("")) : r.value(i).toString();
}

Alert alertOf(const QSqlRecord& r)
{
    Alert a;
    a.srNo = r.value(0).toLongLong();
    a.subject = textOf(r, 1);
    a.alertDate = Dates::fromDb(r.value(2));
    a.eventDate = textOf(r, 3);
    a.amount = Money::fromDb(r.value(4));
    a.remarks = textOf(r, 5);
    a.status = textOf(r, 6);
    a.userName = textOf(r, 7);
    a.entryDate = Dates::fromDb(r.value(8));
    return a;
}

RegisterWrite refused(RegisterRefusal r, const QString& field = {})
{
    RegisterWrite w;
    w.refusal = r;
    w.field = field;
    return w;
}

// What a write refuses before it touches the database.
RegisterWrite checked(const Alert& a)
{
    if (!a.alertDate.isValid())
        return refused(RegisterRefusal::DateMissing);
    if (a.amount.isNegative() || a.amount.raw() % Money::Unit != 0
        || a.amount.raw() / Money::Unit > RegisterLimits::LargestWholeAmount)
        return refused(RegisterRefusal::OutOfRange, QStringLiteral("Amount"));
    if (a.status != AlertText::Process && a.status != AlertText::Complete)
        return refused(RegisterRefusal::OutOfRange, QStringLiteral("Status"));
    return {};
}

Params values(const Alert& a)
{
    return {text(a.subject), Dates::toDb(a.alertDate), a.eventDate.isEmpty() ? Dates::EmptyMask : a.eventDate,
            a.amount.toDb(), text(a.remarks), a.status, text(rt().CurrentUserName), Dates::toDb(rt().TodayDate)};
}

// The stored alert, locked on PostgreSQL until the transaction ends.
std::optional<Alert> alertForWrite(DbConnection& db, qint64 srNo)
{
    QString sql = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblAlert WHERE SrNo = ?");
    if (!db.isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const Rows rows = db.rows(sql, {number(srNo)});
    if (rows.isEmpty())
        return std::nullopt;
    return alertOf(rows.first());
}

RegisterWrite checkPicked(DbConnection& db, const Alert& picked)
{
    const std::optional<Alert> stored = alertForWrite(db, picked.srNo);
    if (!stored)
        return refused(RegisterRefusal::Gone);
    if (!(*stored == picked))
        return refused(RegisterRefusal::ChangedElsewhere);
    return {};
}

} // namespace

qint64 NextAlertNo(DbConnection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(SrNo) FROM tblAlert"));
    return (v.isValid() && !v.isNull() ? std::max<qint64>(v.toLongLong(), 0) : 0) + 1;
}

std::optional<Alert> AlertNumbered(qint64 srNo, DbConnection& db)
{
    const Rows rows = db.rows(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblAlert WHERE SrNo = ?"),
                              {number(srNo)});
    if (rows.isEmpty())
        return std::nullopt;
    return alertOf(rows.first());
}

RegisterWrite SaveAlert(const Alert& a, DbConnection& db)
{
    if (RegisterWrite w = checked(a); w.refusal != RegisterRefusal::None)
        return w;
    RegisterWrite w;
    w.recordNo = db.scalar(QStringLiteral("INSERT INTO tblAlert (Subject, AlertDate, EventDate, Amount, Remarks, "
                                          "Status, UserName, EntryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING SrNo"),
                           values(a))
                     .toLongLong();
    return w;
}

RegisterWrite ModifyAlert(const std::optional<Alert>& picked, const Alert& edited, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    if (RegisterWrite w = checked(edited); w.refusal != RegisterRefusal::None)
        return w;
    DbTransaction tx(db, true);
    if (RegisterWrite w = checkPicked(db, *picked); w.refusal != RegisterRefusal::None)
        return w;
    Params v = values(edited);
    v << number(picked->srNo);
    db.exec(QStringLiteral("UPDATE tblAlert SET Subject = ?, AlertDate = ?, EventDate = ?, Amount = ?, Remarks = ?, "
                           "Status = ?, UserName = ?, EntryDate = ? WHERE SrNo = ?"),
            v);
    tx.commit();
    RegisterWrite w;
    w.recordNo = picked->srNo;
    return w;
}

RegisterWrite DeleteAlert(const std::optional<Alert>& picked, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    DbTransaction tx(db, true);
    if (RegisterWrite w = checkPicked(db, *picked); w.refusal != RegisterRefusal::None)
        return w;
    db.exec(QStringLiteral("DELETE FROM tblAlert WHERE SrNo = ?"), {number(picked->srNo)});
    tx.commit();
    RegisterWrite w;
    w.recordNo = picked->srNo;
    return w;
}

Rows AlertGridRows(const QString& status, DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT SrNo, Subject, AlertDate, EventDate, Amount, Remarks FROM tblAlert "
                                  "WHERE Status = ? ORDER BY AlertDate, SrNo"),
                   {text(status)});
}

QStringList AlertSubjects(DbConnection& db)
{
    QStringList out;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("SELECT DISTINCT Subject FROM tblAlert WHERE Subject <> '' ORDER BY Subject")))
        out << r.value(0).toString();
    return out;
}

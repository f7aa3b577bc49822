/*
 * Records, loads, changes and deletes service entries, each stored as one row of tblOtherServices
 * plus the ledger lines of its "OS" voucher in tblPartyBalance. SaveServiceEntry settles free
 * record and voucher numbers, then writes the row and its two or three lines. LoadServiceEntry
 * reads a row and its lines into a LoadedEntry, working out which line serves which account and
 * keeping a text snapshot of everything it read. ModifyServiceEntry and DeleteServiceEntry take
 * that LoadedEntry back, re-read the entry under the numbering lock and act only when the fresh
 * snapshot still equals the loaded one. They then address each line by the SrNo found at load.
 */
#include "services/ServiceEntries.h"

#include "core/data/Bound.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/data/Numbering.h"
#include "vouchers/Postings.h"

#include <QSqlRecord>
#include <algorithm>

namespace {

// Builds a result that carries only the refusal, with zero numbers and no lines written.
ServiceResult refused(ServiceRefusal r)
{
    ServiceResult out;
    out.refusal = r;
    return out;
}

bool isGroupCode(const QString& code)
{
    // A code is a group code when it has at least nine characters and characters 7 to 9 are "000".
    // For example, "20-10-000" is a group code and "20-10-012" is not. Shorter codes never count
    // as group codes.
    return code.size() >= 9 && code.mid(6, 3) == QLatin1String("000");
}

// The chart's name of a code that takes postings; empty for any other code.
QString postingAccountName(DbConnection& db, const QString& code)
{
    // Group codes return empty before any query runs, so they read as "no such account" to every
    // caller.
    if (code.isEmpty() || isGroupCode(code))
        return {};
    const QVariant v = db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

struct Names {
    QString party, agent, income;
};

// Looks up all three names before checking any of them, so one empty name refuses the whole entry.
// The caller does not learn which code failed.
std::optional<Names> namesOf(DbConnection& db, const ServiceEntry& e)
{
    Names n{postingAccountName(db, e.partyCode), postingAccountName(db, e.agentCode),
            postingAccountName(db, e.incomeCode)};
    if (n.party.isEmpty() || n.agent.isEmpty() || n.income.isEmpty())
        return std::nullopt;
    return n;
}

ServiceRefusal closingRefusal(DbConnection& db, const QDate& date)
{
    // The latest stored closing date decides. A null result becomes whatever Dates::fromDb makes
    // of it, which ClosingFaultOf then judges.
    const QDate closing = Dates::fromDb(db.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
    switch (ClosingFaultOf(date, closing)) {
    case ClosingFault::Missing: return ServiceRefusal::ClosingDateMissing;
    case ClosingFault::Closed: return ServiceRefusal::DateClosed;
    case ClosingFault::None: break;
    }
    // The date's own validity is tested only after ClosingFaultOf finds no fault, so the closing
    // faults take precedence over DateMissing.
    return date.isValid() ? ServiceRefusal::None : ServiceRefusal::DateMissing;
}

qint64 highest(DbConnection& db, const QString& sql, const Params& params = {})
{
    const QVariant v = db.scalar(sql, params);
    // A null result from an empty table, or a negative stored value, counts as 0. The "plus one"
    // callers therefore start at 1.
    return v.isValid() && !v.isNull() ? std::max<qint64>(v.toLongLong(), 0) : 0;
}

bool voucherNumberTaken(DbConnection& db, qint64 n)
{
    // A number counts as taken when either the ledger lines or the service rows already hold it
    // for type "OS". This keeps the voucher window's "OS" vouchers and the service entries from
    // sharing numbers.
    return db.scalar(QStringLiteral("SELECT 1 FROM tblPartyBalance WHERE VoucherType = ? AND VoucherNo = ? LIMIT 1"),
                     {VoucherTypes::OtherServices, Bound::Number(n)})
               .isValid()
        || db.scalar(QStringLiteral("SELECT 1 FROM tblOtherServices WHERE VoucherType = ? AND VoucherNo = ? LIMIT 1"),
                     {VoucherTypes::OtherServices, Bound::Number(n)})
               .isValid();
}

qint64 nextVoucherNumber(DbConnection& db)
{
    const Params os{VoucherTypes::OtherServices};
    // One past the higher of the two tables' maxima. For example, a ledger maximum of 41 and a
    // service maximum of 39 give 42.
    return std::max(highest(db, QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"), os),
                    highest(db, QStringLiteral("SELECT MAX(VoucherNo) FROM tblOtherServices WHERE VoucherType = ?"), os))
        + 1;
}

bool recordNumberTaken(DbConnection& db, qint64 n)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM tblOtherServices WHERE RecordNo = ?"), {Bound::Number(n)}).isValid();
}

// A value as text for the snapshot; null is told apart from empty text.
QString snapshotValue(const QVariant& v)
{
    // A null value gets a marker text of its own, so a NULL column and an empty string give
    // different snapshots and a change between them is detected.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01null");
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Column order matters: snapshots compare values by position, so any change to these lists changes
// every snapshot taken from then on.
const QString EntryColumns = QStringLiteral(
    "RecordNo, VoucherType, VoucherNo, InvoiceNo, PartyCode, PartyName, ServiceDate, Service, ServiceAmount, "
    "AgentCode, AgentName, AgentAmount, CareOf, UserName, Remarks, IncomeCode, IncomeName, EntryDate");
// readEntry reads SrNo at index 0 and PartyCode at index 5 of this list, so those two positions
// must stay where they are.
const QString LineColumns = QStringLiteral(
    "SrNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, "
    "PartyDesc, CareOf, UserName, EntryDate, SearchDesc, RecordNo");

struct EntryRead {
    std::optional<QSqlRecord> row;
    // Each pair holds the line's SrNo and its PartyCode, taken from positions 0 and 5 of
    // LineColumns.
    QList<QPair<qint64, QString>> lines;   // SrNo and account code, in SrNo order
    // Holds the row's values first, then for each line a marker followed by that line's values.
    // Adding, removing or reordering lines therefore changes the snapshot.
    QStringList snapshot;
};

// The row of an entry and the lines of its voucher (type "OS", its voucher
// number and date, its record number), as they stand.
EntryRead readEntry(DbConnection& db, qint64 voucherNo, qint64 recordNo)
{
    EntryRead out;
    const Rows rows =
        db.rows(QStringLiteral("SELECT ") + EntryColumns
                    + QStringLiteral(" FROM tblOtherServices WHERE RecordNo = ? AND VoucherType = ? "
                                     "AND VoucherNo = ? AND Remarks = ?"),
                {Bound::Number(recordNo), VoucherTypes::OtherServices, Bound::Number(voucherNo), ServiceText::Remarks});
    if (rows.isEmpty())
        return out;
    out.row = rows.first();
    for (int i = 0; i < out.row->count(); ++i)
        out.snapshot << snapshotValue(out.row->value(i));
    const QDate date = Dates::fromDb(out.row->value(QStringLiteral("ServiceDate")));
    // Lines are matched by record number and by the voucher key built from the row's own stored
    // date. A line whose VDate differs from ServiceDate is not read.
    QSqlQuery q = db.cursor(
        QStringLiteral("SELECT ") + LineColumns + QStringLiteral(" FROM tblPartyBalance WHERE RecordNo = ? AND ")
            + VoucherKey::where() + QStringLiteral(" ORDER BY SrNo"),
        Params{Bound::Number(recordNo)} + VoucherKey{VoucherTypes::OtherServices, voucherNo, date}.params());
    while (q.next()) {
        out.snapshot << QStringLiteral("\x01line");
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            out.snapshot << snapshotValue(r.value(i));
        out.lines.append({r.value(0).toLongLong(), r.value(5).toString()});
    }
    return out;
}

// Every line of an entry carries the entry's service text as its narration and the entry's invoice
// number.
PostingLine lineOf(const QString& code, const QString& name, Money amount, Side side, const ServiceEntry& e)
{
    PostingLine l;
    l.partyCode = code;
    l.partyName = name;
    l.amount = amount;
    l.side = side;
    l.desc = e.service;
    l.invoiceNo = e.invoiceNo;
    return l;
}

// The income line of a margin that is not 0: a credit above 0, a debit below.
PostingLine incomeLineOf(const ServiceEntry& e, const QString& name, Money margin)
{
    // For example, a margin of 200 gives a credit of 200 and a margin of -200 gives a debit of
    // 200. Callers never pass a zero margin.
    return lineOf(e.incomeCode, name, margin.abs(), margin.isNegative() ? Side::DR : Side::CR, e);
}

} // namespace

Money ServiceMargin(Money received, Money paid)
{
    // No rounding is applied. Received 1000.50 and paid 800 give 200.50.
    return received - paid;
}

QString ServiceRefusalText(ServiceRefusal r)
{
    switch (r) {
    case ServiceRefusal::None: return {};
    case ServiceRefusal::DateMissing: return DateText::DateMissing;
    case ServiceRefusal::ClosingDateMissing: return DateText::ClosingDateMissing;
    case ServiceRefusal::DateClosed: return DateText::DateClosed;
    case ServiceRefusal::AccountMissing: return ServiceText::CodeNotFound;
    case ServiceRefusal::SameAccounts: return ServiceText::SameAccounts;
    case ServiceRefusal::Swapped: return ServiceText::Swapped;
    case ServiceRefusal::NotLoaded: return ServiceText::RecordMissing;
    case ServiceRefusal::ChangedElsewhere: return ServiceText::ChangedElsewhere;
    case ServiceRefusal::LinesDisagree: return ServiceText::LinesDisagree;
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

qint64 NextRecordNumber(DbConnection& db)
{
    // Record numbers are counted over every row of tblOtherServices, whatever its voucher type or
    // remark.
    return highest(db, QStringLiteral("SELECT MAX(RecordNo) FROM tblOtherServices")) + 1;
}

bool IsPostingAccount(const QString& code, DbConnection& db)
{
    return !postingAccountName(db, code).isEmpty();
}

ServiceResult SaveServiceEntry(const ServiceEntry& e, const Stamp& stamp, DbConnection& db)
{
    // A missing date is refused before the transaction and the lock are taken.
    if (!e.date.isValid())
        return refused(ServiceRefusal::DateMissing);
    DbTransaction tx(db, true);
    // The record numbers of the entries are settled under the same lock as
    // their voucher numbers.
    LockNumbering(db, {VoucherTypes::OtherServices});
    if (const ServiceRefusal r = closingRefusal(db, e.date); r != ServiceRefusal::None)
        return refused(r);
    const std::optional<Names> names = namesOf(db, e);
    if (!names)
        return refused(ServiceRefusal::AccountMissing);
    if (e.partyCode == e.agentCode)
        return refused(ServiceRefusal::SameAccounts);

    ServiceResult out;
    // A positive proposed number is kept when it is still free. Otherwise the next free number is
    // used. For example, a proposed voucher 42 already taken becomes 43 and sets renumbered. A
    // proposal of 0 takes the next number without counting as renumbered.
    out.voucherNo = e.voucherNo > 0 && !voucherNumberTaken(db, e.voucherNo) ? e.voucherNo : nextVoucherNumber(db);
    out.recordNo = e.recordNo > 0 && !recordNumberTaken(db, e.recordNo) ? e.recordNo : NextRecordNumber(db);
    out.renumbered = (e.voucherNo > 0 && out.voucherNo != e.voucherNo) || (e.recordNo > 0 && out.recordNo != e.recordNo);
    // An invoice number left as proposed (the voucher number) follows the
    // voucher number the entry takes.
    out.invoiceNo = e.invoiceNo == QString::number(e.voucherNo) ? QString::number(out.voucherNo) : e.invoiceNo;

    ServiceEntry saved = e;
    saved.recordNo = out.recordNo;
    saved.voucherNo = out.voucherNo;
    saved.invoiceNo = out.invoiceNo;
    // The stored names are the chart's names read just now under the lock, not the names shown in
    // the window.
    db.exec(QStringLiteral("INSERT INTO tblOtherServices (RecordNo, VoucherType, VoucherNo, InvoiceNo, PartyCode, "
                           "PartyName, ServiceDate, Service, ServiceAmount, AgentCode, AgentName, AgentAmount, CareOf, "
                           "UserName, Remarks, IncomeCode, IncomeName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {Bound::Number(saved.recordNo), VoucherTypes::OtherServices, Bound::Number(saved.voucherNo),
             Bound::Text(saved.invoiceNo), saved.partyCode, names->party, Dates::toDb(saved.date),
             Bound::Text(saved.service), saved.serviceAmount.toDb(), saved.agentCode, names->agent,
             saved.agentAmount.toDb(), Bound::Text(saved.careOf), Bound::Text(stamp.user), ServiceText::Remarks,
             saved.incomeCode, names->income});

    // All lines share the voucher key (type, number, date) and the record number. readEntry uses
    // these same values to find them again.
    const VoucherKey key{VoucherTypes::OtherServices, saved.voucherNo, saved.date};
    InsertServiceLine(key, saved.recordNo, lineOf(saved.partyCode, names->party, saved.serviceAmount, Side::DR, saved),
                      saved.careOf, stamp, db);
    InsertServiceLine(key, saved.recordNo, lineOf(saved.agentCode, names->agent, saved.agentAmount, Side::CR, saved),
                      saved.careOf, stamp, db);
    out.linesWritten = 2;
    // For example, received 1000 and paid 800 give a third line crediting 200 to income. Received
    // 800 and paid 1000 give a debit of 200. Equal amounts write no income line, so linesWritten
    // stays 2.
    if (const Money margin = ServiceMargin(saved.serviceAmount, saved.agentAmount); !margin.isZero()) {
        InsertServiceLine(key, saved.recordNo, incomeLineOf(saved, names->income, margin), saved.careOf, stamp, db);
        ++out.linesWritten;
    }
    // Every refusal above returns before this commit.
    tx.commit();
    return out;
}

QList<qint64> RecordNumbersOf(qint64 voucherNo, DbConnection& db)
{
    QList<qint64> out;
    // Only "OK" rows are listed, matching the rows that readEntry will load.
    QSqlQuery q = db.cursor(QStringLiteral("SELECT RecordNo FROM tblOtherServices WHERE VoucherType = ? "
                                           "AND VoucherNo = ? AND Remarks = ? ORDER BY RecordNo"),
                            {VoucherTypes::OtherServices, Bound::Number(voucherNo), ServiceText::Remarks});
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

std::optional<LoadedEntry> LoadServiceEntry(qint64 voucherNo, qint64 recordNo, DbConnection& db)
{
    // The row and its lines are read inside one transaction, but without the numbering lock. Only
    // the later write checks the snapshot.
    DbTransaction tx(db);
    const EntryRead read = readEntry(db, voucherNo, recordNo);
    if (!read.row)
        return std::nullopt;
    const QSqlRecord& r = *read.row;
    LoadedEntry out;
    ServiceEntry& e = out.entry;
    e.recordNo = r.value(QStringLiteral("RecordNo")).toLongLong();
    e.voucherNo = r.value(QStringLiteral("VoucherNo")).toLongLong();
    e.invoiceNo = r.value(QStringLiteral("InvoiceNo")).toString();
    e.date = Dates::fromDb(r.value(QStringLiteral("ServiceDate")));
    e.partyCode = r.value(QStringLiteral("PartyCode")).toString();
    e.agentCode = r.value(QStringLiteral("AgentCode")).toString();
    e.incomeCode = r.value(QStringLiteral("IncomeCode")).toString().trimmed();
    // A blank income code is replaced by the default. The snapshot still records the blank, so
    // modify compares against what is actually stored.
    if (e.incomeCode.isEmpty())
        e.incomeCode = ServiceText::DefaultIncomeCode;
    e.service = r.value(QStringLiteral("Service")).toString();
    e.serviceAmount = Money::fromDb(r.value(QStringLiteral("ServiceAmount")));
    e.agentAmount = Money::fromDb(r.value(QStringLiteral("AgentAmount")));
    e.careOf = r.value(QStringLiteral("CareOf")).toString();
    out.margin = ServiceMargin(e.serviceAmount, e.agentAmount);
    // Unlike postingAccountName, this lookup does not filter out group codes, so a stored group
    // code still shows its chart name.
    const auto chartName = [&db](const QString& code) {
        const QVariant v = db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code});
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    out.partyName = chartName(e.partyCode);
    out.agentName = chartName(e.agentCode);
    out.incomeName = chartName(e.incomeCode);

    // Each line by the order the save writes them, on the account of its
    // part: the first line on the receivable account, then the first other
    // line on the payable account, then one on the income account.
    QList<bool> taken(read.lines.size(), false);
    const auto take = [&](const QString& code) -> std::optional<qint64> {
        for (int i = 0; i < read.lines.size(); ++i)
            if (!taken[i] && read.lines[i].second == code) {
                taken[i] = true;
                return read.lines[i].first;
            }
        return std::nullopt;
    };
    out.receivableSrNo = take(e.partyCode);
    out.payableSrNo = take(e.agentCode);
    out.incomeSrNo = take(e.incomeCode);
    // The income line is optional, but every line must be claimed. For example, an extra fourth
    // line, or a missing agent line, makes the entry deletable only.
    out.linesAgree = out.receivableSrNo && out.payableSrNo && !taken.contains(false);
    out.snapshot = read.snapshot;
    tx.commit();
    return out;
}

ServiceResult ModifyServiceEntry(const LoadedEntry& loaded, const ServiceEntry& edited, const Stamp& stamp,
                                 DbConnection& db)
{
    const ServiceEntry& old = loaded.entry;
    // A default LoadedEntry has zero numbers, so this catches a modify attempted with no entry
    // loaded.
    if (old.recordNo <= 0 || old.voucherNo <= 0)
        return refused(ServiceRefusal::NotLoaded);
    if (!edited.date.isValid())
        return refused(ServiceRefusal::DateMissing);
    DbTransaction tx(db, true);
    LockNumbering(db, {VoucherTypes::OtherServices});
    // Neither the entry's stored date nor its new one may be closed.
    for (const QDate& d : {old.date, edited.date})
        if (const ServiceRefusal r = closingRefusal(db, d); r != ServiceRefusal::None)
            return refused(r);
    // The entry is re-read under the lock. Any difference from the loaded snapshot, including a
    // vanished row (empty snapshot), refuses the change before anything is written.
    if (readEntry(db, old.voucherNo, old.recordNo).snapshot != loaded.snapshot)
        return refused(ServiceRefusal::ChangedElsewhere);
    if (!loaded.linesAgree)
        return refused(ServiceRefusal::LinesDisagree);
    const std::optional<Names> names = namesOf(db, edited);
    if (!names)
        return refused(ServiceRefusal::AccountMissing);
    if (edited.partyCode == edited.agentCode)
        return refused(ServiceRefusal::SameAccounts);
    // For example, stored party A with agent B, edited to party B with agent A, is refused.
    // Changing only one of the two accounts is allowed.
    if (edited.agentCode == old.partyCode && edited.partyCode == old.agentCode)
        return refused(ServiceRefusal::Swapped);

    ServiceEntry e = edited;
    e.recordNo = old.recordNo;
    e.voucherNo = old.voucherNo;
    // The record number, voucher number and type never change. EntryDate takes the stamp's date,
    // and the narration and invoice follow the edited values.
    const int rows = db.exec(
        QStringLiteral("UPDATE tblOtherServices SET InvoiceNo = ?, PartyCode = ?, PartyName = ?, ServiceDate = ?, "
                       "Service = ?, ServiceAmount = ?, AgentCode = ?, AgentName = ?, AgentAmount = ?, CareOf = ?, "
                       "UserName = ?, Remarks = ?, EntryDate = ?, IncomeName = ?, IncomeCode = ? "
                       "WHERE RecordNo = ? AND VoucherType = ? AND VoucherNo = ?"),
        {Bound::Text(e.invoiceNo), e.partyCode, names->party, Dates::toDb(e.date), Bound::Text(e.service),
         e.serviceAmount.toDb(), e.agentCode, names->agent, e.agentAmount.toDb(), Bound::Text(e.careOf),
         Bound::Text(stamp.user), ServiceText::Remarks, Dates::toDb(stamp.today), names->income, e.incomeCode,
         Bound::Number(e.recordNo), VoucherTypes::OtherServices, Bound::Number(e.voucherNo)});
    // Any count other than exactly one updated row means the row is no longer as loaded. The
    // refusal returns before commit.
    if (rows != 1)
        return refused(ServiceRefusal::ChangedElsewhere);

    ServiceResult out;
    // The existing lines are found under the old date. RewriteServiceLine is given the new date to
    // write as well.
    const VoucherKey stored{VoucherTypes::OtherServices, old.voucherNo, old.date};
    // Dereferencing is sound because linesAgree, checked above, requires both SrNos to be set.
    if (!RewriteServiceLine(*loaded.receivableSrNo, stored, e.recordNo, e.date,
                            lineOf(e.partyCode, names->party, e.serviceAmount, Side::DR, e), stamp, db)
        || !RewriteServiceLine(*loaded.payableSrNo, stored, e.recordNo, e.date,
                               lineOf(e.agentCode, names->agent, e.agentAmount, Side::CR, e), stamp, db))
        return refused(ServiceRefusal::ChangedElsewhere);
    out.linesWritten = 2;
    // The income line by whether the entry has one, not by the old margin.
    const Money margin = ServiceMargin(e.serviceAmount, e.agentAmount);
    // These cases follow the new margin and whether a stored income line exists. A zero margin
    // deletes an existing income line, a non-zero margin rewrites it, and a new one is inserted
    // only when none existed.
    if (margin.isZero()) {
        if (loaded.incomeSrNo) {
            if (!DeleteServiceLine(*loaded.incomeSrNo, stored, e.recordNo, db))
                return refused(ServiceRefusal::ChangedElsewhere);
            ++out.linesWritten;
        }
    } else if (loaded.incomeSrNo) {
        if (!RewriteServiceLine(*loaded.incomeSrNo, stored, e.recordNo, e.date, incomeLineOf(e, names->income, margin),
                                stamp, db))
            return refused(ServiceRefusal::ChangedElsewhere);
        ++out.linesWritten;
    } else {
        // A new line takes the new care-of name; the others keep theirs.
        InsertServiceLine({VoucherTypes::OtherServices, e.voucherNo, e.date}, e.recordNo,
                          incomeLineOf(e, names->income, margin), e.careOf, stamp, db);
        ++out.linesWritten;
    }
    tx.commit();
    out.recordNo = e.recordNo;
    out.voucherNo = e.voucherNo;
    out.invoiceNo = e.invoiceNo;
    return out;
}

ServiceResult DeleteServiceEntry(const LoadedEntry& loaded, DbConnection& db)
{
    const ServiceEntry& old = loaded.entry;
    if (old.recordNo <= 0 || old.voucherNo <= 0)
        return refused(ServiceRefusal::NotLoaded);
    DbTransaction tx(db, true);
    LockNumbering(db, {VoucherTypes::OtherServices});
    // Only the stored date is checked, since a deletion has no new date.
    if (const ServiceRefusal r = closingRefusal(db, old.date); r != ServiceRefusal::None)
        return refused(r);
    const EntryRead current = readEntry(db, old.voucherNo, old.recordNo);
    if (current.snapshot != loaded.snapshot)
        return refused(ServiceRefusal::ChangedElsewhere);
    // The row is deleted before its lines. A failed line deletion later returns without commit,
    // like every other refusal.
    if (db.exec(QStringLiteral("DELETE FROM tblOtherServices WHERE RecordNo = ? AND VoucherType = ? AND VoucherNo = ?"),
                {Bound::Number(old.recordNo), VoucherTypes::OtherServices, Bound::Number(old.voucherNo)})
        != 1)
        return refused(ServiceRefusal::ChangedElsewhere);
    ServiceResult out;
    const VoucherKey stored{VoucherTypes::OtherServices, old.voucherNo, old.date};
    // Every line read is deleted by its SrNo, including lines that were not matched at load. For
    // this reason delete, unlike modify, does not need linesAgree.
    for (const auto& line : current.lines) {
        if (!DeleteServiceLine(line.first, stored, old.recordNo, db))
            return refused(ServiceRefusal::ChangedElsewhere);
        ++out.linesWritten;
    }
    tx.commit();
    out.recordNo = old.recordNo;
    out.voucherNo = old.voucherNo;
    out.invoiceNo = old.invoiceNo;
    return out;
}

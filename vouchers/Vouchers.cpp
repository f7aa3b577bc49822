/*
 * Loads, posts, modifies and deletes vouchers in tblPartyBalance, and answers the per-type rules
 * the voucher window uses: title, entry types, balancing, forced side and cash balance.
 * LoadForModify copies a stored voucher into the session's rows of tblPartyBalanceEmpty and keeps
 * a snapshot of every stored column. SaveVoucher and DeleteVoucher later reread the voucher under
 * lock inside a write transaction and refuse with ChangedElsewhere when it no longer matches that
 * snapshot. The checks on numbering, closing date, accounts, amounts and balance return a Refusal
 * before anything is written. Cash vouchers get a generated cash-in-hand row that balances their
 * lines.
 */
#include "vouchers/Vouchers.h"

#include "core/data/Bound.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/data/Numbering.h"

#include <QSqlRecord>
#include <algorithm>

namespace Vouchers {

namespace {

// Any row with this type and number counts, whatever its date; KeyTaken also matches the date.
bool numberTaken(DbConnection& db, const QString& type, qint64 n)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM tblPartyBalance WHERE VoucherType = ? AND VoucherNo = ? LIMIT 1"),
                     {type, Bound::Number(n)})
        .isValid();
}

// MAX over no rows gives NULL, so a type with no postings starts at 1, as does a highest of zero
// or less. Example: highest 41 gives 42. The result can exceed LargestVoucherNo, so callers check
// it.
qint64 nextNumber(DbConnection& db, const QString& type)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"),
                                 {type});
    const qint64 highest = v.isValid() && !v.isNull() ? v.toLongLong() : 0;
    return std::max<qint64>(highest, 0) + 1;
}

// The stored columns of a voucher's rows, in a fixed order, by SrNo.
const QString RowColumns = QStringLiteral(
    "SrNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, "
    "PartyDesc, CareOf, UserName, EntryDate, SearchDesc, RecordNo");

// Which lock clause rowsOf adds outside SQLite: none, FOR SHARE or FOR UPDATE.
enum class RowLock { None, Share, Update };

// Every row of a voucher with every stored column. On PostgreSQL the rows
// can be locked against other writers until the transaction ends; SQLite's
// transaction already keeps them as read.
QList<QVariantList> rowsOf(DbConnection& db, const VoucherKey& key, RowLock lock)
{
    // Ordering by SrNo makes two reads of the same voucher compare equal element by element, which
    // the snapshot comparisons rely on.
    QString sql = QStringLiteral("SELECT %1 FROM tblPartyBalance WHERE ").arg(RowColumns) + VoucherKey::where()
                  + QStringLiteral(" ORDER BY SrNo");
    // SQLite has no FOR SHARE or FOR UPDATE clause, so the lock is only added on other databases.
    if (!db.isSqlite() && lock == RowLock::Share)
        sql += QStringLiteral(" FOR SHARE");
    else if (!db.isSqlite() && lock == RowLock::Update)
        sql += QStringLiteral(" FOR UPDATE");
    QList<QVariantList> out;
    QSqlQuery q = db.cursor(sql, key.params());
    // The count comes from the result, so each row list holds the RowColumns values with SrNo
    // first.
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << q.value(c);
        out << row;
    }
    return out;
}

// The totals of the lines, added with overflow checks.
std::optional<WorkTotals> totalsOf(const QList<WorkLine>& lines)
{
    WorkTotals t;
    for (const WorkLine& l : lines) {
        // A failed sum refuses the whole total. An empty list gives zero totals.
        const std::optional<Money> debit = t.debit.plus(l.dr);
        const std::optional<Money> credit = t.credit.plus(l.cr);
        if (!debit || !credit)
            return std::nullopt;
        t.debit = *debit;
        t.credit = *credit;
    }
    return t;
}

// The cash row of a cash voucher: the amount that balances its lines, on
// the cash side. Nothing when the lines net to the wrong side.
std::optional<Money> cashRowAmount(const QString& type, const WorkTotals& t)
{
    // Both totals are 0 or more, so their difference cannot wrap.
    const Money amount = type == VoucherTypes::CashPaid ? t.debit - t.credit : t.credit - t.debit;
    // Example: a CP voucher with debits 500 and credits 200 gives 300 on the cash side; debits 200
    // and credits 500 give -300, so nothing.
    if (amount.isNegative())
        return std::nullopt;
    return amount;
}


const QString RewriteRow = QStringLiteral(
    "UPDATE tblPartyBalance SET InvoiceNo = ?, PartyCode = ?, PartyName = ?, VoucherType = ?, VoucherNo = ?, "
    "VDate = ?, PartyDR = ?, PartyCR = ?, PartyBalance = ?, PartyDesc = ?, UserName = ?, EntryDate = ?, "
    "SearchDesc = ? WHERE SrNo = ? AND ");

// Rewrites one row of the stored voucher under the new key; false when the
// stored voucher holds no such row.
bool rewriteRow(DbConnection& db, qint64 srNo, const VoucherKey& stored, const VoucherKey& key,
                const PostingLine& line, const Stamp& stamp)
{
    // These checks throw PostingRefused instead of returning false, so SaveVoucher does not turn
    // them into a Refusal.
    if (line.amount.isNegative())
        throw PostingRefused(QStringLiteral("Amount can not be negative, please enter the amount with its DR/CR side"));
    if (key.number > Postings::LargestVoucherNo)
        throw PostingRefused(Postings::NumberTooLarge);
    // The unsigned amount and its side give the DR, CR and balance values written below.
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    // The new values are bound first and the stored key's parameters last, matching RewriteRow
    // followed by VoucherKey::where(). Exactly one row must change; zero means the row is gone or
    // no longer under the stored key.
    return db.exec(RewriteRow + VoucherKey::where(),
                   Params{Bound::Text(line.invoiceNo), line.partyCode, line.partyName, key.type,
                          Bound::Number(key.number), Dates::toDb(key.date), a.dr.toDb(), a.cr.toDb(), a.balance.toDb(),
                          Bound::Text(line.desc), Bound::Text(stamp.user), Dates::toDb(stamp.today),
                          Bound::Text(line.searchDesc), Bound::Number(srNo)}
                       + stored.params())
        == 1;
}

PostingLine cashLine(const QString& type, Money amount)
{
    // The cash row takes the side opposite the lines: a credit for CP, a debit for CR.
    PostingLine cash;
    cash.partyCode = Accounts::CashInHandCode;
    cash.partyName = Postings::CashName;
    cash.amount = amount;
    cash.side = type == VoucherTypes::CashPaid ? Side::CR : Side::DR;
    cash.desc = Postings::CashDesc;
    cash.invoiceNo = QStringLiteral("");
    cash.searchDesc = QStringLiteral("");
    return cash;
}

// Every early refusal of the save and delete paths returns through here with only the refusal set.
SaveResult refused(Refusal r)
{
    SaveResult out;
    out.refusal = r;
    return out;
}

} // namespace

// An unknown type gives an empty title.
QString TitleOf(const QString& type)
{
    if (type == VoucherTypes::Journal)
        return QStringLiteral("JOURNAL VOUCHER");
    if (type == VoucherTypes::CashPaid)
        return QStringLiteral("CASH PAID VOUCHER");
    if (type == VoucherTypes::CashReceived)
        return QStringLiteral("CASH RECEIVED VOUCHER");
    if (type == VoucherTypes::BankPaid)
        return QStringLiteral("BANK PAID VOUCHER");
    if (type == VoucherTypes::BankReceived)
        return QStringLiteral("BANK RECEIVED VOUCHER");
    return {};
}

// Journal vouchers take journal and invoice lines, and bank vouchers take their own type and
// journal; every other type, cash included, takes only its own type.
QStringList EntryTypeList(const QString& type)
{
    if (type == VoucherTypes::Journal)
        return {VoucherTypes::Journal, VoucherTypes::Invoice};
    if (type == VoucherTypes::BankPaid || type == VoucherTypes::BankReceived)
        return {type, VoucherTypes::Journal};
    return {type};
}

bool IsCashVoucher(const QString& type)
{
    return type == VoucherTypes::CashPaid || type == VoucherTypes::CashReceived;
}

// Cash vouchers are balanced by their generated cash row. Any type not named here or as cash is
// saved without a balance check.
bool MustBalance(const QString& type)
{
    return type == VoucherTypes::Journal || type == VoucherTypes::BankPaid || type == VoucherTypes::BankReceived;
}

// Lines of a cash-paid voucher are debits and of a cash-received voucher credits; the cash row
// takes the other side.
std::optional<Side> ForcedSide(const QString& type)
{
    if (type == VoucherTypes::CashPaid)
        return Side::DR;
    if (type == VoucherTypes::CashReceived)
        return Side::CR;
    return std::nullopt;
}

// A negative balance shows its absolute value followed by CR; zero and positive balances show DR.
QString CashShown(Money signedBalance, int decimals)
{
    return signedBalance.abs().rounded(decimals).toPlainString() + u' '
           + sideText(signedBalance.isNegative() ? Side::CR : Side::DR);
}

// A CP voucher lowers the balance by the lines' net debit, and a CR voucher raises it by their net
// credit. Example: balance 1000 with CP debits 300 and credits 100 gives 800. Nothing comes back
// on overflow; other types leave the balance as it was.
std::optional<Money> CashAfter(Money signedBefore, const QString& type, const WorkTotals& totals)
{
    if (type == VoucherTypes::CashPaid) {
        const std::optional<Money> net = totals.debit.minus(totals.credit);
        return net ? signedBefore.minus(*net) : std::nullopt;
    }
    if (type == VoucherTypes::CashReceived) {
        const std::optional<Money> net = totals.credit.minus(totals.debit);
        return net ? signedBefore.plus(*net) : std::nullopt;
    }
    return signedBefore;
}

Rows VouchersInPeriod(const QDate& from, const QDate& to, DbConnection& db)
{
    // DISTINCT over the three key parts, so each voucher appears once.
    return db.rows(QStringLiteral("SELECT DISTINCT VoucherNo, VoucherType, VDate FROM tblPartyBalance "
                                  "WHERE VDate BETWEEN ? AND ? ORDER BY VoucherNo, VoucherType, VDate"),
                   {Dates::toDb(from), Dates::toDb(to)});
}

QStringList TypesInLedger(DbConnection& db)
{
    // One index step per type instead of a pass over the whole ledger.
    QStringList out;
    // Each step finds the next larger type; when MIN returns NULL the recursion stops, and that
    // NULL is filtered out.
    QSqlQuery q = db.cursor(QStringLiteral(
        "WITH RECURSIVE t(v) AS (SELECT MIN(VoucherType) FROM tblPartyBalance "
        "UNION ALL SELECT (SELECT MIN(VoucherType) FROM tblPartyBalance WHERE VoucherType > t.v) "
        "FROM t WHERE t.v IS NOT NULL) SELECT v FROM t WHERE v IS NOT NULL"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList SearchDescriptions(DbConnection& db)
{
    QStringList out;
    // NULL and empty descriptions are excluded; the empty string is bound rather than written into
    // the SQL.
    QSqlQuery q = db.cursor(QStringLiteral("SELECT DISTINCT SearchDesc FROM tblPartyBalance "
                                           "WHERE SearchDesc IS NOT NULL AND SearchDesc <> ? ORDER BY SearchDesc"),
                            {QStringLiteral("")});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::optional<Loaded> LoadForModify(WorkTable& table, const VoucherKey& key)
{
    DbConnection& db = table.db();
    DbTransaction tx(db);
    // The session's work rows are cleared before any check, so a failed load leaves an empty
    // table.
    table.clear();
    // A number beyond the ledger's largest names no voucher.
    if (key.number <= Postings::OpeningVoucherNo || key.number > Postings::LargestVoucherNo || key.type.isEmpty()
        || !key.date.isValid()) {
        tx.commit();
        return std::nullopt;
    }
    Loaded loaded;
    loaded.key = key;
    // Read first and, on PostgreSQL, held until the copy below is done, so
    // the lines copied are the rows kept.
    loaded.rows = rowsOf(db, key, RowLock::Share);
    if (loaded.rows.isEmpty()) {
        tx.commit();
        return std::nullopt;
    }
    if (IsCashVoucher(key.type)) {
        // The generated cash row: the first row on the cash account on the
        // cash side (a credit of a "CP", a debit of a "CR" voucher).
        const QString zeroSide = key.type == VoucherTypes::CashPaid ? QStringLiteral("PartyDR")
                                                                      : QStringLiteral("PartyCR");
        // MIN(SrNo) takes the first qualifying row. When none qualifies, cashRowSrNo stays empty
        // and the cash rows are copied as ordinary lines.
        const QVariant v = db.scalar(QStringLiteral("SELECT MIN(SrNo) FROM tblPartyBalance WHERE PartyCode = ? AND %1 = 0 AND ")
                                         .arg(zeroSide)
                                         + VoucherKey::where(),
                                     Params{Accounts::CashInHandCode} + key.params());
        if (v.isValid() && !v.isNull())
            loaded.cashRowSrNo = v.toLongLong();
    }
    // Copies every row except the cash row into the session's work table, marked Update. With no
    // cash row, -1 is bound for SrNo. The count of copied rows becomes lines.
    loaded.lines = db.exec(
        QStringLiteral("INSERT INTO tblPartyBalanceEmpty (SessionId, SrNo, VoucherType, VoucherNo, InvoiceNo, VDate, "
                       "PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, SearchDesc, DBCR) "
                       "SELECT ?, SrNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, PartyName, PartyDR, "
                       "PartyCR, PartyBalance, PartyDesc, SearchDesc, ? FROM tblPartyBalance "
                       "WHERE SrNo <> ? AND ")
            + VoucherKey::where(),
        Params{table.session(), LineStates::Update, Bound::Number(loaded.cashRowSrNo.value_or(-1))} + key.params());
    // A voucher whose only row is its cash row still loads, with no lines.
    if (loaded.lines == 0 && !loaded.cashRowSrNo) {
        tx.commit();
        return std::nullopt;
    }
    tx.commit();
    return loaded;
}

bool KeyTaken(const VoucherKey& key, DbConnection& db)
{
    // Unlike numberTaken, this matches the whole key, date included.
    return db.scalar(QStringLiteral("SELECT 1 FROM tblPartyBalance WHERE ") + VoucherKey::where()
                         + QStringLiteral(" LIMIT 1"),
                     key.params())
        .isValid();
}

QString RefusalText(Refusal r)
{
    switch (r) {
    case Refusal::None: return {};
    case Refusal::NoLines: return VoucherText::NoEntry;
    case Refusal::Unbalanced: return VoucherText::Unbalanced;
    case Refusal::Duplicate: return VoucherText::Duplicate;
    case Refusal::OpeningNumber: return VoucherText::OpeningNumber;
    case Refusal::ClosingDateMissing: return DateText::ClosingDateMissing;
    case Refusal::DateClosed: return DateText::DateClosed;
    case Refusal::NotFound: return VoucherText::NotFound;
    case Refusal::ChangedElsewhere: return VoucherText::ChangedElsewhere;
    case Refusal::NumberTooLarge: return Postings::NumberTooLarge;
    case Refusal::AmountTooLarge: return Postings::AmountTooLarge;
    case Refusal::TotalTooLarge: return VoucherText::TotalTooLarge;
    case Refusal::ServiceVoucher: return VoucherText::ServiceVoucher;
    case Refusal::StockIssueVoucher: return VoucherText::StockIssueVoucher;
    case Refusal::PartyCodeNotFound: return VoucherText::PartyCodeNotFound;
    case Refusal::CashIsOtherSide: return VoucherText::CashIsOtherSide;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// SaveVoucher and DeleteVoucher refuse these two types, both as the new and as the stored type.
Refusal OwnedTypeRefusal(const QString& type)
{
    if (type == VoucherTypes::OtherServices)
        return Refusal::ServiceVoucher;
    if (type == VoucherTypes::StockIssue)
        return Refusal::StockIssueVoucher;
    return Refusal::None;
}

Refusal LineAccountRefusal(const QString& type, const QString& code, DbConnection& db)
{
    // A group account (serial 000) heads its group and takes no postings.
    if (code.size() == 9 && code.endsWith(QStringLiteral("000")))
        return Refusal::PartyCodeNotFound;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyCode = ?"), {code}).isValid())
        return Refusal::PartyCodeNotFound;
    // A cash voucher's lines may not post to the cash account, because its generated cash row
    // does.
    if (code == Accounts::CashInHandCode && IsCashVoucher(type))
        return Refusal::CashIsOtherSide;
    return Refusal::None;
}

Refusal ClosingDateRefusal(const QDate& date, DbConnection& db)
{
    // Only the latest closing date counts. When it does not read as a valid date, every save and
    // delete is refused as ClosingDateMissing.
    const QDate closing = Dates::fromDb(db.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
    if (!closing.isValid())
        return Refusal::ClosingDateMissing;
    // A voucher dated on the closing date itself is refused; the day after passes.
    if (!date.isValid() || date <= closing)
        return Refusal::DateClosed;
    return Refusal::None;
}

SaveResult SaveVoucher(WorkTable& table, const SaveRequest& request, const Stamp& stamp)
{
    DbConnection& db = table.db();
    const VoucherKey& header = request.header;
    const std::optional<Loaded>& stored = request.stored;
    // Checks that need no database come before the write transaction opens.
    if (header.number <= Postings::OpeningVoucherNo || (stored && stored->key.number <= Postings::OpeningVoucherNo))
        return refused(Refusal::OpeningNumber);
    if (header.number > Postings::LargestVoucherNo)
        return refused(Refusal::NumberTooLarge);
    if (const Refusal r = OwnedTypeRefusal(header.type); r != Refusal::None)
        return refused(r);
    if (stored) {
        if (const Refusal r = OwnedTypeRefusal(stored->key.type); r != Refusal::None)
            return refused(r);
    }

    DbTransaction tx(db, true);
    // Both the new and the stored type are passed to LockNumbering before any check reads the
    // ledger.
    LockNumbering(db, stored ? QStringList{header.type, stored->key.type} : QStringList{header.type});

    if (const Refusal r = ClosingDateRefusal(header.date, db); r != Refusal::None)
        return refused(r);
    if (stored) {
        if (const Refusal r = ClosingDateRefusal(stored->key.date, db); r != Refusal::None)
            return refused(r);
    }

    // A modified voucher: the rows stored must be the rows loaded, to the
    // last column, or someone has changed it since; they stay locked until
    // the rewrite is done.
    QList<WorkLine> loaded;
    if (stored) {
        const QList<QVariantList> now = rowsOf(db, stored->key, RowLock::Update);
        if (now.isEmpty())
            return refused(Refusal::NotFound);
        // Whole rows are compared, so a change to any stored column, user and entry date included,
        // is caught.
        if (now != stored->rows)
            return refused(Refusal::ChangedElsewhere);
        // The SrNos of the work table's Update and Delete lines, plus the cash row, must be
        // exactly the stored SrNos; a line added to or removed from the stored voucher fails this.
        QList<qint64> rows;
        for (const QVariantList& r : now)
            rows << r.first().toLongLong();
        loaded = table.lines({LineStates::Update, LineStates::Delete});
        QList<qint64> expected;
        for (const WorkLine& l : loaded)
            expected << l.lineNo;
        if (stored->cashRowSrNo)
            expected << *stored->cashRowSrNo;
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        if (rows != expected)
            return refused(Refusal::ChangedElsewhere);
    }

    // Delete lines are left out, so the totals and checks cover only the lines that will remain.
    const QList<WorkLine> lines = table.lines({LineStates::Insert, LineStates::Update});
    if (lines.isEmpty())
        return refused(Refusal::NoLines);
    for (const WorkLine& l : lines) {
        if (l.posting().amount > Postings::LargestAmount)
            return refused(Refusal::AmountTooLarge);
        if (const Refusal r = LineAccountRefusal(header.type, l.partyCode, db); r != Refusal::None)
            return refused(r);
    }
    const std::optional<WorkTotals> summed = totalsOf(lines);
    if (!summed)
        return refused(Refusal::TotalTooLarge);
    const WorkTotals totals = *summed;
    std::optional<Money> cash;
    // A journal or bank voucher needs equal totals; a cash voucher must net to the side its cash
    // row balances.
    if (MustBalance(header.type) && totals.debit != totals.credit)
        return refused(Refusal::Unbalanced);
    if (IsCashVoucher(header.type)) {
        cash = cashRowAmount(header.type, totals);
        if (!cash)
            return refused(Refusal::Unbalanced);
    }

    SaveResult result;
    VoucherKey key = header;
    if (!stored) {
        // A proposedNumber of 0 or less means no proposal. A number typed by the user that is
        // already taken is refused as a duplicate instead of renumbered.
        if (request.proposedNumber > 0 && header.number == request.proposedNumber) {
            // The number the window proposed: taken meanwhile by another
            // workstation, the voucher takes the next free one.
            if (numberTaken(db, key.type, key.number)) {
                // The next number can exceed the largest allowed one, hence the check.
                key.number = nextNumber(db, key.type);
                if (key.number > Postings::LargestVoucherNo)
                    return refused(Refusal::NumberTooLarge);
                result.renumbered = true;
            }
        } else if (KeyTaken(key, db)) {
            return refused(Refusal::Duplicate);
        }
        QList<PostingLine> postings;
        for (const WorkLine& l : lines)
            postings << l.posting();
        result.rowsWritten += InsertVoucherLines(key, postings, cash, stamp, db);
    } else {
        const VoucherKey& old = stored->key;
        // Keeping the same key is no duplicate; moving to another key already in use is.
        if (!(key == old) && KeyTaken(key, db))
            return refused(Refusal::Duplicate);

        // Each Update line is rewritten under the new key and each Delete line removed, both by
        // SrNo and the old key; each must touch exactly one row.
        for (const WorkLine& l : loaded) {
            if (l.state == LineStates::Update) {
                if (!rewriteRow(db, l.lineNo, old, key, l.posting(), stamp))
                    return refused(Refusal::ChangedElsewhere);
            } else if (db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE SrNo = ? AND ") + VoucherKey::where(),
                               Params{Bound::Number(l.lineNo)} + old.params())
                       != 1) {
                return refused(Refusal::ChangedElsewhere);
            }
            ++result.rowsWritten;
        }
        QList<PostingLine> added;
        for (const WorkLine& l : lines)
            if (l.state == LineStates::Insert)
                added << l.posting();
        // Added lines are inserted without cash; the stored cash row is handled below.
        result.rowsWritten += InsertVoucherLines(key, added, std::nullopt, stamp, db);
        // Example: a CP voucher saved as a journal has no cash amount, so its old cash row is
        // deleted. A cash voucher with no stored cash row gets a new one.
        if (stored->cashRowSrNo) {
            const bool ok = cash ? rewriteRow(db, *stored->cashRowSrNo, old, key, cashLine(key.type, *cash), stamp)
                                 : db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE SrNo = ? AND ")
                                               + VoucherKey::where(),
                                           Params{Bound::Number(*stored->cashRowSrNo)} + old.params())
                                       == 1;
            if (!ok)
                return refused(Refusal::ChangedElsewhere);
            ++result.rowsWritten;
        } else if (cash) {
            InsertCashRow(key, *cash, stamp, db);
            ++result.rowsWritten;
        }
    }
    // The work table is cleared before the commit.
    table.clear();
    tx.commit();
    result.saved = key;
    return result;
}

SaveResult DeleteVoucher(const Loaded& loaded, DbConnection& db)
{
    const VoucherKey& key = loaded.key;
    // The same order as SaveVoucher: checks without the database, then the transaction and lock,
    // the closing date and the snapshot comparison.
    if (key.number <= Postings::OpeningVoucherNo)
        return refused(Refusal::OpeningNumber);
    if (const Refusal r = OwnedTypeRefusal(key.type); r != Refusal::None)
        return refused(r);
    DbTransaction tx(db, true);
    LockNumbering(db, {key.type});
    if (const Refusal r = ClosingDateRefusal(key.date, db); r != Refusal::None)
        return refused(r);
    // Only the voucher as it was loaded is deleted.
    const QList<QVariantList> now = rowsOf(db, key, RowLock::Update);
    if (now.isEmpty())
        return refused(Refusal::NotFound);
    if (now != loaded.rows)
        return refused(Refusal::ChangedElsewhere);
    SaveResult result;
    // Every row of the key goes, the cash row included; zero rows deleted means they vanished
    // after the comparison.
    result.rowsWritten = db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE ") + VoucherKey::where(),
                                 key.params());
    if (result.rowsWritten == 0)
        return refused(Refusal::NotFound);
    tx.commit();
    result.saved = key;
    return result;
}

} // namespace Vouchers

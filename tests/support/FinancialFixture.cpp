/*
 * Writes a small ledger into the database, with figures worked out by hand. addAccount adds a row
 * to the chart of parties. voucher writes one balance row per posting line, under the name looked
 * up from that chart at insert time. books puts the closing date, the chart and the quarter's
 * vouchers in one transaction, adding the accounts before the vouchers that name them.
 */
#include "support/FinancialFixture.h"

#include "core/data/Dates.h"
#include "core/data/Money.h"

namespace FinancialFixture {

void addAccount(DbConnection& db, const QString& code, const QString& name, const QString& careOf, const QString& phone)
{
    // The description is always an empty text; name, care-of and phone are stored as given.
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc, CareOf, PartyPhone) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {code, name, QStringLiteral(""), careOf + QStringLiteral(""), phone + QStringLiteral("")});
}

void voucher(DbConnection& db, const QString& type, qint64 no, const QDate& date, const QList<Line>& lines,
             const QString& desc)
{
    for (const Line& l : lines) {
        // The figures are plain number text such as "800.50", dereferenced on the understanding
        // that they parse. Debit less credit gives the balance column, so a 920.75 credit stores
        // -920.75.
        const Money d = *Money::parse(QString::fromLatin1(l.dr));
        const Money c = *Money::parse(QString::fromLatin1(l.cr));
        const QString code = QString::fromLatin1(l.code);
        // One query per line, so the chart rows must be in place before the voucher.
        const QString name = db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"),
                                       {code}).toString();
        // The voucher date also serves as the entry date, and every line is entered as ADMIN.
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                               "PartyDR, PartyCR, PartyBalance, PartyDesc, UserName, EntryDate) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {type, no, Dates::toDb(date), code, name, d.toDb(), c.toDb(), (d - c).toDb(), desc,
                 QStringLiteral("ADMIN"), Dates::toDb(date)});
    }
}

// A small office's first quarter: eighteen postings over classes 10 to 21,
// the cash account and a bank. By hand, to date: debit balances 50,250.00
// (equipment 12,000.00, O'BRIEN 500.00, cash 8,079.25, bank 28,750.00, rent
// 800.50, electricity 120.25), credit balances 50,250.00 (capital 50,000.00,
// service income 250.00); the airline and the sales account net to nil; the
// profit-and-loss accounts to a loss of 670.75.
void books(DbConnection& db)
{
    // Every row goes in under this one transaction, which is committed at the end.
    DbTransaction tx(db);
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    addAccount(db, QStringLiteral("10-10-001"), QStringLiteral("OWNER'S CAPITAL"));
    addAccount(db, QStringLiteral("12-10-001"), QStringLiteral("OFFICE EQUIPMENT"));
    addAccount(db, QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"), QStringLiteral("AHMED"),
               QStringLiteral("042-111-2233"));
    addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), QStringLiteral("BILAL"),
               QStringLiteral("0300-1234567"));
    addAccount(db, QStringLiteral("19-10-000"), QStringLiteral("CASH"));
    addAccount(db, QStringLiteral("19-20-000"), QStringLiteral("BANKS"));
    addAccount(db, QStringLiteral("19-20-001"), QStringLiteral("CITY BANK"));
    addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
    addAccount(db, QStringLiteral("21-10-002"), QStringLiteral("ELECTRICITY"));
    const QDate open(2026, 1, 1);
    const QString opening = QStringLiteral("OPENING BALANCE");
    // Each opening balance is its own JV numbered 0, one line per account.
    voucher(db, QStringLiteral("JV"), 0, open, {{"10-10-001", "0", "50000"}}, opening);
    voucher(db, QStringLiteral("JV"), 0, open, {{"12-10-001", "12000", "0"}}, opening);
    voucher(db, QStringLiteral("JV"), 0, open, {{"19-10-001", "8000", "0"}}, opening);
    voucher(db, QStringLiteral("JV"), 0, open, {{"19-20-001", "30000", "0"}}, opening);
    // Balanced: 1,500.00 debit against 1,250.00 plus 250.00 credit.
    voucher(db, QStringLiteral("OS"), 1, QDate(2026, 1, 3),
            {{"17-10-001", "1500", "0"}, {"14-10-001", "0", "1250"}, {"20-10-012", "0", "250"}},
            QStringLiteral("TICKET DXB-LHR"));
    voucher(db, QStringLiteral("CR"), 1, QDate(2026, 1, 10), {{"17-10-001", "0", "1000"}, {"19-10-001", "1000", "0"}},
            QStringLiteral("RECEIVED"));
    // 800.50 plus 120.25 gives the 920.75 credited.
    voucher(db, QStringLiteral("CP"), 1, QDate(2026, 1, 31),
            {{"21-10-001", "800.50", "0"}, {"21-10-002", "120.25", "0"}, {"19-10-001", "0", "920.75"}},
            QStringLiteral("JANUARY BILLS"));
    voucher(db, QStringLiteral("BP"), 1, QDate(2026, 2, 5), {{"14-10-001", "1250", "0"}, {"19-20-001", "0", "1250"}},
            QStringLiteral("PAID BY CHEQUE"));
    // This JV and the next reverse each other, so the sales account and the customer's share of
    // them net to nil.
    voucher(db, QStringLiteral("JV"), 1, QDate(2026, 2, 20), {{"17-10-001", "400", "0"}, {"20-10-001", "0", "400"}},
            QStringLiteral("EXTRA BAGGAGE SOLD"));
    voucher(db, QStringLiteral("JV"), 2, QDate(2026, 3, 5), {{"20-10-001", "400", "0"}, {"17-10-001", "0", "400"}},
            QStringLiteral("EXTRA BAGGAGE REFUNDED"));
    tx.commit();
}

} // namespace FinancialFixture

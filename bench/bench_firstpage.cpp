// Every report launch the menus offer, on the ledger benchmark's year
// (bench/LedgerYear.h) with the registers written beside it
// (FillRegisters in bench/BenchYear.h: customers in care-of persons' care,
// hotel and vehicle records, the store's items, receipts and issues, alerts
// of both statuses), so that no launch stands on an empty table: the first
// page from the launch to the viewer painting it, at several sizes of the
// year and on both engines side by side; the event loop's largest gap while
// the viewer lays out the rest of the long reports; and the PDF of the
// ledger of all accounts, whose peak memory /usr/bin/time -v measures.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_firstpage [--runs n] [--only words] [--gaps seconds] [--plans]
//                               [--keep folder] [postings...]
//   build/bench/bench_firstpage --open file.db [--only words] [--runs n] ...
//   build/bench/bench_firstpage --open-server database [--only words] [--runs n] ...
//   build/bench/bench_firstpage --pdf file.db [postings]
//
// The sizes default to 1,000,000 postings; each is filled into a fresh
// SQLite database and, with KORVANT_TEST_PG_HOST (and _PORT, _USER) set, a
// fresh PostgreSQL one, vacuumed as autovacuum would. With --keep the year
// of each size is kept (the file folder/firstpage-N.db, the server's
// database KorvantFirstPage_N) and opened again by the next run, brought
// up to the program's schema as any opening does (then analysed again);
// KORVANT_BENCH_SERVER_ONLY skips SQLite.
//
// Each launch is made as its window makes it (the launch function the
// window hands to ShowReport: the parameters written, the rows read or the
// reading begun, the first page laid out, the viewer shown) and the viewer
// painted once; the figure is the median of the runs. Then its pages are
// counted, laid out for two seconds at most ("+": more were still to
// come). The table at the end puts the columns side by side, a figure over
// the target (100 ms on SQLite, 150 ms on PostgreSQL) marked "!".
//
// For the long reports (those marked `gaps`) the viewer is then left to lay
// out the rest while a 5 ms timer records the largest interval between its
// ticks, for --gaps seconds (3 by default) or to the last page: the longest
// wait a click or a key would meet meanwhile, with the processor time the
// program spent in it (the rest is waiting for the server or the machine).
//
// --plans prints each launch's reading with the database's plan: SQLite's
// EXPLAIN QUERY PLAN, PostgreSQL's EXPLAIN ANALYZE (of the first 200 rows
// for a reading in turn, as its cursor is planned for its first rows).
//
// --open times the launches on a year filled before, such as --pdf's file;
// --open-server on a database of the test server, such as one
// KORVANT_BENCH_KEEP kept (bench/BenchYear.h). KORVANT_BENCH_PARTS=1 prints
// the parts of the first page of each launch read whole (reading,
// validating, the first rows laid out); KORVANT_BENCH_SQL=file runs each
// statement of the file (ended by ";" and a new line) --runs times on the
// year instead and prints its times, for the pieces of a source.
//
// --pdf fills the year into file.db the first time (and stops); run again,
// it opens the file and writes the ledger of all accounts for the year as
// PDF from its viewer, as SAVE AS PDF does, so that the peak memory of that
// second run is the PDF's alone.

#include "accounts/ChartOfAccountReports.h"
#include "accounts/LedgerReports.h"
#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/data/SchemaVersion.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ComparisonReports.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "reports/RecoveryReports.h"
#include "services/ServiceReports.h"
#include "stock/StockReports.h"
#include "vouchers/CashReceipt.h"
#include "vouchers/VoucherReports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

// What the launches of one voucher, one receipt and one invoice open, and
// the typical and busiest accounts, read from the year itself.
struct Picks {
    Account typical;
    Account busiest;
    qint64 journal = 0;          // a journal voucher of the day
    qint64 received = 0;         // a cash received voucher of the day ...
    QString receivedParty;       // ... and its first party
    qint64 service = 0;          // a service entry of the day ...
    QString invoice;             // ... and its invoice number
    QString careOf;              // the care-of person whose customers post the most
    QString hotel;               // the hotel with the most records ...
    QString city;                // ... and its city
    QString vehicle;             // the vehicle with the most issues
    QString item;                // the item with the most receipts and issues
};

const QDate Day(2026, 6, 15);

Picks pick(DbConnection& db)
{
    Picks p;
    // The typical account has about the mean number of postings, the
    // busiest the most (the cash account left out); ties go to the lower code.
    const char* const accounts[] = {
        "SELECT PartyCode, MAX(PartyName) FROM tblPartyBalance WHERE PartyCode <> '19-10-001' GROUP BY PartyCode "
        "ORDER BY ABS(COUNT(*) - (SELECT COUNT(*) FROM tblPartyBalance) / "
        "(SELECT COUNT(DISTINCT PartyCode) FROM tblPartyBalance)), PartyCode LIMIT 1",
        "SELECT PartyCode, MAX(PartyName) FROM tblPartyBalance WHERE PartyCode <> '19-10-001' GROUP BY PartyCode "
        "ORDER BY COUNT(*) DESC, PartyCode LIMIT 1"};
    QList<Account> picked;
    for (const char* sql : accounts) {
        const QSqlRecord r = db.rows(QString::fromLatin1(sql)).value(0);
        picked.append({r.value(0).toString(), r.value(1).toString(), 1});
    }
    p.typical = picked[0];
    p.busiest = picked[1];
    const QVariant day = Dates::toDb(Day);
    p.journal = db.scalar(QStringLiteral("SELECT MIN(VoucherNo) FROM tblPartyBalance WHERE VDate = ? AND VoucherType = 'JV'"),
                          {day}).toLongLong();
    const QSqlRecord r = db.rows(QStringLiteral("SELECT VoucherNo, PartyCode FROM tblPartyBalance WHERE VDate = ? "
                                                "AND VoucherType = 'CR' AND PartyCode <> '19-10-001' "
                                                "ORDER BY VoucherNo, PartyCode LIMIT 1"), {day}).value(0);
    p.received = r.value(0).toLongLong();
    p.receivedParty = r.value(1).toString();
    const QSqlRecord s = db.rows(QStringLiteral("SELECT VoucherNo, InvoiceNo FROM tblOtherServices WHERE ServiceDate = ? "
                                                "ORDER BY VoucherNo LIMIT 1"), {day}).value(0);
    p.service = s.value(0).toLongLong();
    p.invoice = s.value(1).toString();
    p.careOf = db.scalar(QStringLiteral("SELECT p.CareOf FROM tblPartyBalance b JOIN tblPartyInfo p ON p.PartyCode = "
                                        "b.PartyCode WHERE p.CareOf <> '' GROUP BY p.CareOf "
                                        "ORDER BY COUNT(*) DESC, p.CareOf LIMIT 1")).toString();
    const QSqlRecord h = db.rows(QStringLiteral("SELECT HotelName, MAX(Location) FROM tblHotel GROUP BY HotelName "
                                                "ORDER BY COUNT(*) DESC, HotelName LIMIT 1")).value(0);
    p.hotel = h.value(0).toString();
    p.city = h.value(1).toString();
    p.vehicle = db.scalar(QStringLiteral("SELECT VehicleNo FROM tblStockIssue GROUP BY VehicleNo "
                                         "ORDER BY COUNT(*) DESC, VehicleNo LIMIT 1")).toString();
    p.item = db.scalar(QStringLiteral("SELECT i.ItemName FROM tblItemCoding i JOIN (SELECT ItemCode FROM tblStock "
                                      "UNION ALL SELECT ItemCode FROM tblStockIssue) m ON m.ItemCode = i.ItemCode "
                                      "GROUP BY i.ItemName ORDER BY COUNT(*) DESC, i.ItemName LIMIT 1")).toString();
    out << "typical account " << p.typical.code << ", busiest " << p.busiest.code << "; JV " << p.journal << ", CR "
        << p.received << " (" << p.receivedParty << "), service entry " << p.service << " of " << Dates::show(Day)
        << "; care of " << p.careOf << ", hotel " << p.hotel << " (" << p.city << "), vehicle " << p.vehicle
        << ", item " << p.item << Qt::endl;
    return p;
}

// Every report launch the menus offer, in menu order, with the variants of
// each window that read another source or cost another amount.
QList<Launch> launches(const Picks& p)
{
    const QDate june(2026, 6, 1), juneEnd(2026, 6, 30), offFrom(2026, 6, 10), offTo(2026, 7, 20),
        halfFrom(2026, 6, 16), halfTo(2026, 12, 15);
    const QString juneText = Dates::show(june), juneEndText = Dates::show(juneEnd);
    const QString offFromText = Dates::show(offFrom), offToText = Dates::show(offTo);
    const QString halfFromText = Dates::show(halfFrom), halfToText = Dates::show(halfTo);
    const QString yearText = Dates::show(YearStart), yearEndText = Dates::show(YearEnd);
    const QString parties = QStringLiteral("14-00-000"), partiesEnd = QStringLiteral("19-99-999");
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Account typical = p.typical, busiest = p.busiest;
    using P = PartyPositionOrder;
    QList<Launch> l = {
        // ACCOUNT > CHART OF ACCOUNT
        {QStringLiteral("chart of account, account wise"), [] { return ChartOfAccountAccountWiseLaunch(); }},
        {QStringLiteral("chart of account, name wise"), [] { return ChartOfAccountNameWiseLaunch(); }},
        // VIEW/PRINT REPORTS > PRINT VOUCHER, CASH RECEIPT, CASH AND BANKS, RECORD TRACKING, VOUCHER LISTING
        {QStringLiteral("single voucher"), [=] { return SingleVoucherLaunch({QStringLiteral("JV"), p.journal, Day}); }},
        {QStringLiteral("cash receipt"),
         [=] { return CashReceiptLaunch(p.receivedParty, {QStringLiteral("CR"), p.received, Day}); }},
        {QStringLiteral("cash book, June"), [=] { return CashBookLaunch(june, juneEnd); }},
        {QStringLiteral("cash book, 10 June - 20 July"), [=] { return CashBookLaunch(offFrom, offTo); }},
        {QStringLiteral("cash book, year"), [] { return CashBookLaunch(YearStart, YearEnd); }, true},
        {QStringLiteral("cash and banks up to date"), [] { return CashAndBankUptoDateLaunch(); }},
        {QStringLiteral("record tracking, June"), [=] { return RecordTrackingLaunch(june, juneEnd); }},
        {QStringLiteral("record tracking, 10 June - 20 July"), [=] { return RecordTrackingLaunch(offFrom, offTo); }},
        {QStringLiteral("record tracking, 16 June - 15 December"),
         [=] { return RecordTrackingLaunch(halfFrom, halfTo); }, true},
        {QStringLiteral("record tracking, year"), [] { return RecordTrackingLaunch(YearStart, YearEnd); }, true},
        {QStringLiteral("voucher listing, June, CP"),
         [=] { return VoucherListingLaunch(june, juneEnd, QStringLiteral("CP")); }},
        {QStringLiteral("voucher listing, June, all types"),
         [=] { return VoucherListingLaunch(june, juneEnd, VoucherReportText::AllTypes); }},
        {QStringLiteral("voucher listing, 10 June - 20 July, all types"),
         [=] { return VoucherListingLaunch(offFrom, offTo, VoucherReportText::AllTypes); }},
        {QStringLiteral("voucher listing, year, CP"),
         [] { return VoucherListingLaunch(YearStart, YearEnd, QStringLiteral("CP")); }, true},
        {QStringLiteral("voucher listing, year, all types"),
         [] { return VoucherListingLaunch(YearStart, YearEnd, VoucherReportText::AllTypes); }, true},
        {QStringLiteral("daily transaction list, one day"), [] { return DailyTransactionListLaunch(Day, Day); }},
        {QStringLiteral("daily transaction list, 10 June - 20 July"),
         [=] { return DailyTransactionListLaunch(offFrom, offTo); }},
        {QStringLiteral("voucher crash report, 10 June - 20 July"),
         [=] { return VoucherCrashReportLaunch(offFrom, offTo); }},
        {QStringLiteral("voucher crash report, year"), [] { return VoucherCrashReportLaunch(YearStart, YearEnd); }},
        // DEBIT LIST / RECEIVABLE, CREDIT LIST / PAYABLE
        {QStringLiteral("debit list, customers receivable"),
         [] { return DebitListLaunch(DebitListReport::ReceivableCustomers); }},
        {QStringLiteral("debit list, all receivable"), [] { return DebitListLaunch(DebitListReport::AllReceivable); }},
        {QStringLiteral("debit list, all receivable care of"),
         [] { return DebitListLaunch(DebitListReport::AllReceivableCareOf); }},
        {QStringLiteral("debit list, June"),
         [=] { return DebitListLaunch(DebitListReport::TwoDates, june, juneEnd, juneText, juneEndText); }},
        {QStringLiteral("debit list, 10 June - 20 July"),
         [=] { return DebitListLaunch(DebitListReport::TwoDates, offFrom, offTo, offFromText, offToText); }},
        {QStringLiteral("credit list, airlines payable"),
         [] { return CreditListLaunch(CreditListReport::PayableAirlines); }},
        {QStringLiteral("credit list, all payable"), [] { return CreditListLaunch(CreditListReport::AllPayable); }},
        {QStringLiteral("credit list, all payable care of"),
         [] { return CreditListLaunch(CreditListReport::AllPayableCareOf); }},
        {QStringLiteral("credit list, June"),
         [=] { return CreditListLaunch(CreditListReport::TwoDates, june, juneEnd, juneText, juneEndText); }},
        {QStringLiteral("credit list, 10 June - 20 July"),
         [=] { return CreditListLaunch(CreditListReport::TwoDates, offFrom, offTo, offFromText, offToText); }},
        // TRIAL BALANCE, BALANCE SHEET
        {QStringLiteral("trial balance up to date, without contact"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }},
        {QStringLiteral("trial balance up to date, without closing"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing); }},
        {QStringLiteral("trial balance of June"),
         [=] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, june, juneEnd); }},
        {QStringLiteral("trial balance of 10 June - 20 July"),
         [=] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, offFrom, offTo); }},
        {QStringLiteral("trial balance of 16 June - 15 December"),
         [=] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, halfFrom, halfTo); }},
        {QStringLiteral("balance sheet summary"), [] { return BalanceSheetLaunch(BalanceSheetReport::Summary); }},
        {QStringLiteral("balance sheet detail"), [] { return BalanceSheetLaunch(BalanceSheetReport::Detail); }},
        {QStringLiteral("complete balance sheet"), [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); }},
        // PARTY POSITION, PARTY POSITION UP TO
        {QStringLiteral("party position by code, year"),
         [=] { return PartyPositionLaunch(P::ByCode, parties, partiesEnd, YearStart, YearEnd); }},
        {QStringLiteral("party position by name, year"),
         [=] { return PartyPositionLaunch(P::ByName, parties, partiesEnd, YearStart, YearEnd); }},
        {QStringLiteral("party position by code, 10 June - 20 July"),
         [=] { return PartyPositionLaunch(P::ByCode, parties, partiesEnd, offFrom, offTo); }},
        {QStringLiteral("party position by name, 16 June - 15 December"),
         [=] { return PartyPositionLaunch(P::ByName, parties, partiesEnd, halfFrom, halfTo); }},
        {QStringLiteral("party position up to 20 July, by code"),
         [=] { return PartyPositionSingleDateLaunch(P::ByCode, parties, partiesEnd, offTo); }},
        {QStringLiteral("party position up to 20 July, by name"),
         [=] { return PartyPositionSingleDateLaunch(P::ByName, parties, partiesEnd, offTo); }},
        // LEDGER OF ACCOUNT, LEDGER OF ACCOUNT BY VOUCHER, ALL PARTY LEDGER
        {QStringLiteral("ledger of the typical account, year"),
         [=] { return LedgerOfAccountLaunch(typical.code, typical.name, YearStart, YearEnd); }},
        {QStringLiteral("ledger of the busiest account, year"),
         [=] { return LedgerOfAccountLaunch(busiest.code, busiest.name, YearStart, YearEnd); }, true},
        {QStringLiteral("ledger of the busiest account, 10 June - 20 July"),
         [=] { return LedgerOfAccountLaunch(busiest.code, busiest.name, offFrom, offTo); }},
        {QStringLiteral("ledger of the cash account, June"),
         [=] { return LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), june, juneEnd); }},
        {QStringLiteral("ledger by voucher, busiest account, CP, year"), [=] {
             return LedgerOfAccountByVoucherLaunch(busiest.code, busiest.name, YearStart, YearEnd,
                                                   QStringLiteral("CP"), QString());
         }},
        {QStringLiteral("ledger by voucher, busiest account, JV, year"), [=] {
             return LedgerOfAccountByVoucherLaunch(busiest.code, busiest.name, YearStart, YearEnd,
                                                   QStringLiteral("JV"), QString());
         }},
        {QStringLiteral("ledger by voucher, busiest account, OS, year"), [=] {
             return LedgerOfAccountByVoucherLaunch(busiest.code, busiest.name, YearStart, YearEnd,
                                                   QStringLiteral("OS"), QString());
         }},
        {QStringLiteral("ledger of all accounts, year"), [] {
             return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart,
                                             YearEnd);
         }, true},
        {QStringLiteral("ledger of all accounts, 10 June - 20 July"), [=] {
             return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), offFrom, offTo);
         }, true},
        {QStringLiteral("ledger of all accounts, 16 June - 15 December"), [=] {
             return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), halfFrom,
                                             halfTo);
         }, true},
        {QStringLiteral("ledger of all accounts, cash account alone, year"),
         [] { return LedgerOfAccountAllLaunch(Cash, Cash, YearStart, YearEnd); }, true},
        // PROFIT AND LOSS
        {QStringLiteral("daily income, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, june, juneEnd); }},
        {QStringLiteral("daily expense, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyExpense, june, juneEnd); }},
        {QStringLiteral("profit and loss, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, june, juneEnd); }},
        {QStringLiteral("daily income, 10 June - 20 July"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, offFrom, offTo); }},
        {QStringLiteral("profit and loss, 16 June - 15 December"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, halfFrom, halfTo); }},
        {QStringLiteral("profit and loss, year"),
         [] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, YearStart, YearEnd); }},
        {QStringLiteral("profit and loss party wise, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, june, juneEnd); }},
        {QStringLiteral("profit and loss party wise, year"),
         [] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, YearStart, YearEnd); }, true},
        {QStringLiteral("profit and loss party wise, 10 June - 20 July"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, offFrom, offTo); }},
        // RECOVERY REPORT, COMPARISON REPORTS
        {QStringLiteral("recovery, all care of, June"), [=] { return AllCareOfRecoveryLaunch(june, juneEnd); }},
        {QStringLiteral("recovery, all care of, 10 June - 20 July"),
         [=] { return AllCareOfRecoveryLaunch(offFrom, offTo); }},
        {QStringLiteral("recovery, all care of, year"), [] { return AllCareOfRecoveryLaunch(YearStart, YearEnd); }},
        {QStringLiteral("recovery, single care of, June"),
         [=] { return SingleCareOfRecoveryLaunch(p.careOf, june, juneEnd); }},
        {QStringLiteral("recovery, single care of, 16 June - 15 December"),
         [=] { return SingleCareOfRecoveryLaunch(p.careOf, halfFrom, halfTo); }},
        {QStringLiteral("recovery, single care of, year"),
         [=] { return SingleCareOfRecoveryLaunch(p.careOf, YearStart, YearEnd); }},
        {QStringLiteral("monthly expense comparison"),
         [=] { return MonthlyComparisonLaunch(MonthlyComparison::Expense, 2026, session); }},
        {QStringLiteral("monthly income comparison"),
         [=] { return MonthlyComparisonLaunch(MonthlyComparison::Incom, 2026, session); }},
        {QStringLiteral("monthly profit and loss comparison"),
         [=] { return MonthlyComparisonLaunch(MonthlyComparison::ProfitAndLoss, 2026, session); }},
        // LEDGER ENTRY > DEBIT CREDIT INVOICE, VIEW DEBIT/CREDIT REGISTER
        {QStringLiteral("debit credit invoice, by voucher"),
         [=] { return InvoiceLaunch(InvoiceByVoucherSelection(Day, p.service)); }},
        {QStringLiteral("debit credit invoice, by invoice number"),
         [=] { return InvoiceLaunch(InvoiceByNumberSelection(Day, p.invoice)); }},
        {QStringLiteral("debit/credit register, June"),
         [=] { return RegisterLaunch(june, juneEnd, juneText, juneEndText); }},
        {QStringLiteral("debit/credit register, 10 June - 20 July"),
         [=] { return RegisterLaunch(offFrom, offTo, offFromText, offToText); }},
        // HOTEL, VEHICLE, SPARE PART, ALERT: the registers written beside the year
        {QStringLiteral("hotel report, June"),
         [=] { return HotelReportLaunch(june, juneEnd, juneText, juneEndText, QString(), QString()); }},
        {QStringLiteral("hotel report, 10 June - 20 July"),
         [=] { return HotelReportLaunch(offFrom, offTo, offFromText, offToText, QString(), QString()); }},
        {QStringLiteral("hotel report, year"),
         [=] { return HotelReportLaunch(YearStart, YearEnd, yearText, yearEndText, QString(), QString()); }},
        {QStringLiteral("hotel report, busiest hotel, year"),
         [=] { return HotelReportLaunch(YearStart, YearEnd, yearText, yearEndText, p.hotel, QString()); }},
        {QStringLiteral("hotel report, one city, year"),
         [=] { return HotelReportLaunch(YearStart, YearEnd, yearText, yearEndText, QString(), p.city); }},
        {QStringLiteral("vehicle report"), [] { return VehicleReportLaunch({}, {}, {}, {}); }},
        {QStringLiteral("vehicle report, one vehicle"), [=] { return VehicleReportLaunch(p.vehicle, {}, {}, {}); }},
        {QStringLiteral("vehicle report, one company"),
         [] { return VehicleReportLaunch({}, {}, {}, QStringLiteral("TOYOTA")); }},
        {QStringLiteral("item coding"), [] { return ItemCodingLaunch(); }},
        {QStringLiteral("stock purchase, June"),
         [=] { return StockPurchaseLaunch(june, juneEnd, {}, {}, juneText, juneEndText); }},
        {QStringLiteral("stock purchase, year"),
         [=] { return StockPurchaseLaunch(YearStart, YearEnd, {}, {}, yearText, yearEndText); }},
        {QStringLiteral("stock purchase, busiest item, year"),
         [=] { return StockPurchaseLaunch(YearStart, YearEnd, {}, p.item, yearText, yearEndText); }},
        {QStringLiteral("stock issue, June"),
         [=] { return StockIssueLaunch(june, juneEnd, {}, {}, {}, juneText, juneEndText); }},
        {QStringLiteral("stock issue, year"),
         [=] { return StockIssueLaunch(YearStart, YearEnd, {}, {}, {}, yearText, yearEndText); }},
        {QStringLiteral("stock issue, busiest vehicle, year"),
         [=] { return StockIssueLaunch(YearStart, YearEnd, p.vehicle, {}, {}, yearText, yearEndText); }},
        {QStringLiteral("stock summary"), [] { return StockSummaryLaunch(); }},
        {QStringLiteral("ledger of stock, busiest item, June"),
         [=] { return LedgerOfStockLaunch(p.item, june, juneEnd, juneText, juneEndText); }},
        {QStringLiteral("ledger of stock, busiest item, 16 June - 15 December"),
         [=] { return LedgerOfStockLaunch(p.item, halfFrom, halfTo, halfFromText, halfToText); }},
        {QStringLiteral("ledger of stock, busiest item, year"),
         [=] { return LedgerOfStockLaunch(p.item, YearStart, YearEnd, yearText, yearEndText); }},
        {QStringLiteral("process alert"), [] { return AlertReportLaunch(QStringLiteral("PROCESS")); }},
        {QStringLiteral("complete alert"), [] { return AlertReportLaunch(QStringLiteral("COMPLETE")); }},
    };
    return l;
}

QList<Launch> picked(const Picks& p, const QString& only)
{
    QList<Launch> all;
    for (const Launch& l : launches(p))
        if (only.isEmpty() || l.name.contains(only))
            all << l;
    return all;
}

struct Gaps {
    double worst = -1;       // the largest interval between two ticks
    double worstCpu = 0;     // the program's processor time in it
    int over50 = 0;          // intervals over 50 ms
    double seconds = 0;      // how long it was watched
    int pages = 0;           // pages laid out by then
    bool done = false;       // the last page among them
};

// The viewer left to lay out the rest while a 5 ms timer ticks, for
// `seconds` or to the last page.
Gaps watchGaps(frmViewReport* v, double seconds)
{
    Gaps g;
    QEventLoop loop;
    GapMeter meter;
    meter.onTick = [&](double now) {
        if (v->crViewer->allPagesLaidOut() || now > seconds * 1000)
            loop.quit();
    };
    meter.start();
    loop.exec();
    meter.stop();
    // The viewer is shown already: the first interval is a gap like the rest.
    const bool firstWorst = meter.first() > meter.worst();
    g.worst = firstWorst ? meter.first() : meter.worst();
    g.worstCpu = firstWorst ? meter.firstCpu() : meter.worstCpu();
    g.over50 = meter.over50() + (meter.first() > 50 ? 1 : 0);
    g.seconds = meter.elapsed() / 1000.0;
    g.pages = v->crViewer->pageCount();
    g.done = v->crViewer->allPagesLaidOut();
    return g;
}

struct Figure {
    double median = -1;
    int pages = 0;
    bool allPages = false;
    Gaps gaps;
};
struct Column {
    QString name;       // "SQLite 1,000,000"
    QString size;       // "1,000,000"
    bool sqlite = true;
};
// launch -> column -> figure
std::map<QString, std::map<QString, Figure>> table;
QList<Column> columns;
QStringList order;

QString pagesText(const Figure& f)
{
    return f.pages ? QString::number(f.pages) + (f.allPages ? QString() : QStringLiteral("+")) : QStringLiteral("-");
}

// The statement a launch reads its rows with, as the launch composes it.
void printPlan(const Launch& l, DbConnection& db)
{
    ReportLaunch launch = l.make();
    Params values;
    const QString where = launch.preselect ? launch.selection.sqlCondition(values) : QString();
    QString sql = QStringLiteral("SELECT * FROM ") + launch.source;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (launch.streamed && !launch.streamOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + launch.streamOrder.join(QStringLiteral(", "));
    if (launch.streamed && !db.isSqlite())
        sql += QStringLiteral(" LIMIT 200");
    out << l.name << (launch.streamed ? " (read in turn)" : " (read whole)") << Qt::endl;
    try {
        DbTransaction tx(db, false);
        if (launch.fill)
            launch.fill(db);
        WriteReportParams(launch.params, db);
        PrintPlan(db, sql, values, !db.isSqlite());
    } catch (const DbError& e) {
        out << "    (no plan: " << e.message() << ")" << Qt::endl;
    } catch (const std::exception& e) {
        out << "    (no plan: " << e.what() << ")" << Qt::endl;
    }
}

void timeAll(const Column& column, const QList<Launch>& all, int runs, double gapSeconds, bool plans,
             DbConnection& db)
{
    columns << column;
    ScriptedSeams seams;
    for (const Launch& l : all) {
        if (!order.contains(l.name))
            order << l.name;
        if (plans)
            printPlan(l, db);
        QList<double> times, cpuTimes;
        Figure f;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            const double cpu = ThreadCpuMs();
            frmViewReport* v = ShowReport(l.make());
            if (!v) {
                out << "  " << l.name << " failed: " << seams.texts().join(u'|') << Qt::endl;
                seams.clear();
                break;
            }
            v->grab();
            times << clock.nsecsElapsed() / 1e6;
            cpuTimes << ThreadCpuMs() - cpu;
            if (i == 0 && !l.gaps) {
                // The pages, as far as two seconds of layout go.
                QElapsedTimer counting;
                counting.start();
                while (!v->crViewer->allPagesLaidOut() && counting.elapsed() < 2000)
                    v->crViewer->showPage(v->crViewer->pageCount() + 20);
                f.pages = v->crViewer->pageCount();
                f.allPages = v->crViewer->allPagesLaidOut();
            }
            v->close();
            delete v;
            QCoreApplication::processEvents();
        }
        f.median = times.isEmpty() ? -1 : Median(times);
        if (l.gaps && !times.isEmpty() && gapSeconds > 0) {
            frmViewReport* v = ShowReport(l.make());
            if (v) {
                v->grab();
                f.gaps = watchGaps(v, gapSeconds);
                f.pages = f.gaps.pages;
                f.allPages = f.gaps.done;
                v->close();
                delete v;
                QCoreApplication::processEvents();
            }
        }
        table[l.name][column.name] = f;
        out << column.name << " | " << l.name << " | " << pagesText(f) << " pages | first page "
            << QString::number(f.median, 'f', 1) << " ms (" << QString::number(Median(cpuTimes), 'f', 1)
            << " ms processor)";
        if (f.gaps.worst >= 0)
            out << " | largest gap " << QString::number(f.gaps.worst, 'f', 0) << " ms ("
                << QString::number(f.gaps.worstCpu, 'f', 0) << " ms processor), " << f.gaps.over50
                << " over 50 ms in " << QString::number(f.gaps.seconds, 'f', 1) << " s";
        out << Qt::endl;
    }
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 1 : 0);
}

void printTable()
{
    // The sizes in order, each with its SQLite and PostgreSQL columns.
    out << Qt::endl << "First page, median (\"!\" over the target of 100 ms on SQLite, 150 ms on PostgreSQL):"
        << Qt::endl << Qt::endl << "| launch | pages |";
    for (const Column& c : columns)
        out << ' ' << c.name << " |";
    out << Qt::endl << "|---|---|";
    for (int i = 0; i < columns.size(); ++i)
        out << "---:|";
    out << Qt::endl;
    int over = 0, met = 0;
    for (const QString& name : order) {
        // The pages at each size, from the first column of that size that counted them.
        QStringList pages, sizes;
        for (const Column& c : columns) {
            if (sizes.contains(c.size))
                continue;
            const Figure& f = table[name][c.name];
            if (f.pages) {
                sizes << c.size;
                pages << pagesText(f);
            }
        }
        bool allMet = true;
        out << "| " << name << " | " << (pages.isEmpty() ? QStringLiteral("-") : pages.join(QStringLiteral(" / ")))
            << " |";
        for (const Column& c : columns) {
            const Figure f = table[name][c.name];
            const bool late = f.median > (c.sqlite ? 100 : 150);
            allMet = allMet && !late && f.median >= 0;
            out << ' ' << (f.median < 0 ? QStringLiteral("-") : ms(f.median)) << (late ? " !" : "") << " |";
        }
        out << Qt::endl;
        (allMet ? met : over) += 1;
    }
    out << Qt::endl << met << " of " << order.size() << " launches within the target in every column" << Qt::endl;

    bool any = false;
    for (const QString& name : order)
        for (const Column& c : columns)
            any = any || table[name][c.name].gaps.worst >= 0;
    if (!any)
        return;
    out << Qt::endl << "Largest gap of the event loop while the rest is laid out (processor time of the program in "
                       "it; pages laid out by the end of the watch, \"+\" more to come):" << Qt::endl << Qt::endl
        << "| launch |";
    for (const Column& c : columns)
        out << ' ' << c.name << " |";
    out << Qt::endl << "|---|";
    for (int i = 0; i < columns.size(); ++i)
        out << "---:|";
    out << Qt::endl;
    for (const QString& name : order) {
        bool has = false;
        for (const Column& c : columns)
            has = has || table[name][c.name].gaps.worst >= 0;
        if (!has)
            continue;
        out << "| " << name << " |";
        for (const Column& c : columns) {
            const Figure f = table[name][c.name];
            if (f.gaps.worst < 0)
                out << " - |";
            else
                out << ' ' << ms(f.gaps.worst) << " (" << ms(f.gaps.worstCpu) << "), " << pagesText(f) << " p. |";
        }
        out << Qt::endl;
    }
}

QString sizeName(int postings)
{
    return QLocale(QLocale::English).toString(postings);
}

int pdfOfTheWholeLedger(const QString& file, int postings)
{
    if (!QFileInfo::exists(file)) {
        Generator g(postings, false);
        g.run();
        if (!OpenNewSqlite(file))
            return 1;
        DbConnection& db = DbConnection::shared();
        Bench::UseFillingCache(db);
        fill(db, g);
        FillRegisters(db, g);
        Bench::UseProgramCache(db);
        db.exec(QStringLiteral("ANALYZE"));
        out << "filled " << file << "; run again to write the PDF" << Qt::endl;
        return 0;
    }
    QString error;
    if (!DbConnection::shared().openSqlite(file, &error)) {
        out << error << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    frmViewReport* v = ShowReport(
        LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart, YearEnd));
    if (!v)
        return 1;
    const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
    if (!v->crViewer->exportPdf(pdf, &error)) {
        out << "PDF failed: " << error << Qt::endl;
        return 1;
    }
    out << "ledger of all accounts, year: " << v->crViewer->pageCount() << " pages, "
        << QFileInfo(pdf).size() / (1024 * 1024) << " MiB of PDF in " << clock.elapsed() << " ms" << Qt::endl;
    v->close();
    delete v;
    return 0;
}

// A kept year opened again: brought up to the program's schema as any
// opening does, and analysed again when that rewrote its indexes.
bool bringUp(DbConnection& db)
{
    const Schema::Opening o = Schema::bringUpToDate(db);
    if (!o.refusal.isEmpty()) {
        out << o.refusal << Qt::endl;
        return false;
    }
    if (o.rewritten) {
        out << "brought up from schema version " << o.found << Qt::endl;
        if (db.isSqlite())
            db.exec(QStringLiteral("ANALYZE"));
        else
            VacuumUntilVisible(db, QStringLiteral("tblpartybalance"));
    }
    return true;
}

// A year kept before the registers were written beside the ledger gets
// them now, and is analysed again.
void addRegisters(DbConnection& db, const std::function<const Generator&()>& generated)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblHotel")).toLongLong() > 0)
        return;
    FillRegisters(db, generated());
    if (db.isSqlite())
        db.exec(QStringLiteral("ANALYZE"));
    else
        VacuumUntilVisible(db, QStringLiteral("tblpartybalance"));
    out << "wrote the registers beside the kept year" << Qt::endl;
}

struct Options {
    int runs = 7;
    double gapSeconds = 3;
    bool plans = false;
    QString only;
};

// The year of each size on each engine, filled fresh or kept in `keep`.
int timeSizes(const QList<int>& sizes, const QString& keep, const Options& o)
{
    for (int postings : sizes) {
        std::optional<Generator> g;
        auto generated = [&]() -> const Generator& {
            if (!g) {
                g.emplace(postings, false);
                g->run();
                out << "generated " << g->rows.size() << " postings" << Qt::endl;
            }
            return *g;
        };
        auto run = [&](bool sqlite, DbConnection& db) {
            const Picks p = pick(db);
            timeAll({(sqlite ? QStringLiteral("SQLite ") : QStringLiteral("PostgreSQL ")) + sizeName(postings),
                     sizeName(postings), sqlite},
                    picked(p, o.only), o.runs, o.gapSeconds, o.plans, db);
        };
        if (keep.isEmpty()) {
            const int status = RunOnBothEngines(generated(), QStringLiteral("tblpartybalance"),
                                                [&](const QString& engine, DbConnection& db) {
                                                    run(engine == QLatin1String("SQLite"), db);
                                                },
                                                true);
            if (status != 0)
                return status;
            continue;
        }
        DbConnection& db = DbConnection::shared();
        if (!qEnvironmentVariableIsSet("KORVANT_BENCH_SERVER_ONLY")) {
            QDir().mkpath(keep);
            const QString file = QDir(keep).filePath(QStringLiteral("firstpage-%1.db").arg(postings));
            QString error;
            if (QFileInfo::exists(file)) {
                if (!db.openSqlite(file, &error)) {
                    out << error << Qt::endl;
                    return 1;
                }
                if (!bringUp(db))
                    return 1;
                addRegisters(db, generated);
            } else {
                if (!OpenNewSqlite(file))
                    return 1;
                QElapsedTimer clock;
                clock.start();
                Bench::UseFillingCache(db);
                fill(db, generated());
                FillRegisters(db, generated());
                Bench::UseProgramCache(db);
                db.exec(QStringLiteral("ANALYZE"));
                out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
            }
            run(true, db);
            db.close();
        }
        if (const std::optional<PgTarget> server = TestServer()) {
            const QString name = QStringLiteral("KorvantFirstPage_%1").arg(postings);
            PgTarget target = *server;
            target.database = name;
            QString error;
            bool exists = false;
            {
                DbConnection admin;
                if (!admin.openPostgres(*server, &error)) {
                    out << error << Qt::endl;
                    return 1;
                }
                exists = admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name})
                             .toInt() > 0;
            }
            if (!exists && !Schema::createPostgres(*server, name, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"),
                                                   &error)) {
                out << "cannot create the PostgreSQL database: " << error << Qt::endl;
                return 1;
            }
            if (!db.openPostgres(target, &error)) {
                out << error << Qt::endl;
                return 1;
            }
            if (exists) {
                if (!bringUp(db))
                    return 1;
                addRegisters(db, generated);
            } else {
                QElapsedTimer clock;
                clock.start();
                fill(db, generated());
                FillRegisters(db, generated());
                VacuumUntilVisible(db, QStringLiteral("tblpartybalance"));
                out << "PostgreSQL filled in " << clock.elapsed() << " ms" << Qt::endl;
            }
            run(false, db);
            db.close();
        }
    }
    return 0;
}

void printParts(const QList<Launch>& all, DbConnection& db)
{
    for (const Launch& l : all) {
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer c;
            c.start();
            ReportLaunch launch = l.make();
            if (launch.streamed)
                break;
            BindReport(launch, db);
            const double bind = c.nsecsElapsed() / 1e6;
            for (const auto& t : launch.texts)
                launch.report->SetText(t.first, t.second);
            launch.report->setRecordSelection(launch.selection);
            launch.report->validate();
            const double valid = c.nsecsElapsed() / 1e6;
            ReportStream st(*launch.report);
            const double begun = c.nsecsElapsed() / 1e6;
            st.layOut(1);
            const double first = c.nsecsElapsed() / 1e6;
            out << l.name << ": bind " << bind << " validate " << valid - bind << " begin " << begun - valid
                << " first page " << first - begun << " rows " << launch.report->data().rowCount() << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes on every window shown say nothing of the figures.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
    QApplication app(argc, argv);
    Options o;
    QList<int> sizes;
    QString pdfFile, openFile, serverDatabase, keep;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool value = i + 1 < argc;
        if (a == QLatin1String("--runs") && value)
            o.runs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--gaps") && value)
            o.gapSeconds = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (a == QLatin1String("--plans"))
            o.plans = true;
        else if (a == QLatin1String("--open") && value)
            openFile = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--open-server") && value)
            serverDatabase = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--only") && value)
            o.only = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--keep") && value)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--pdf") && value)
            pdfFile = QString::fromLocal8Bit(argv[++i]);
        else
            sizes << a.toInt();
    }
    if (sizes.isEmpty())
        sizes << 1000000;
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");
    // Qt's registry of connections must outlive the shared connection,
    // which closes itself at exit: create it first.
    (void)QSqlDatabase::connectionNames();
    if (!pdfFile.isEmpty())
        return pdfOfTheWholeLedger(pdfFile, sizes.first());
    if (!openFile.isEmpty() || !serverDatabase.isEmpty()) {
        QString error;
        DbConnection& db = DbConnection::shared();
        std::optional<PgTarget> server = TestServer();
        if (server)
            server->database = serverDatabase;
        if (openFile.isEmpty() ? !server || !db.openPostgres(*server, &error) : !db.openSqlite(openFile, &error)) {
            out << (error.isEmpty() ? QStringLiteral("no test server") : error) << Qt::endl;
            return 1;
        }
        if (!bringUp(db))
            return 1;
        if (qEnvironmentVariableIsSet("KORVANT_BENCH_SQL")) {
            QFile f(qEnvironmentVariable("KORVANT_BENCH_SQL"));
            f.open(QIODevice::ReadOnly);
            for (const QString& s : QString::fromUtf8(f.readAll()).split(QStringLiteral(";\n"))) {
                if (s.trimmed().isEmpty())
                    continue;
                for (int i = 0; i < o.runs; ++i) {
                    QElapsedTimer c;
                    c.start();
                    const double cpu = ThreadCpuMs();
                    QList<QSqlRecord> rows;
                    try {
                        rows = db.rows(s);
                    } catch (const DbError& e) {
                        out << e.message() << Qt::endl;
                    }
                    out << QString::number(c.nsecsElapsed() / 1e6, 'f', 1) << " ms ("
                        << QString::number(ThreadCpuMs() - cpu, 'f', 1) << " ms processor) " << rows.size() << " rows | "
                        << s.simplified().left(100) << Qt::endl;
                    if (s.trimmed().startsWith(QLatin1String("EXPLAIN"))) {
                        for (const QSqlRecord& r : rows)
                            out << "    " << r.value(r.count() - 1).toString() << Qt::endl;
                        break;
                    }
                }
            }
            return 0;
        }
        const QList<Launch> all = picked(pick(db), o.only);
        const bool sqlite = !openFile.isEmpty();
        timeAll({sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"), QString(), sqlite}, all, o.runs,
                o.gapSeconds, o.plans, db);
        if (qEnvironmentVariableIsSet("KORVANT_BENCH_PARTS"))
            printParts(all, db);
        printTable();
        return 0;
    }
    if (const int status = timeSizes(sizes, keep, o))
        return status;
    printTable();
    return 0;
}

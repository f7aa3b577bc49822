// How quickly the ledger and financial reports read their data: an
// account-year database filled with a ledger of a year (about 1,000
// accounts and 1,000,000 postings in vouchers of 2 to 20 lines), then every
// data source of the ledger, voucher printing, the voucher listings, the
// trial balances, balance sheet, profit and loss and cash and banks read as
// their launches read them, those reports opened to their first page, and
// for comparison the per-account sums taken from the postings themselves.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_ledger [postings] [runs] [--plans] [--heavy] [--financial | --services | --accounts] [--pdf folder]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well (KORVANT_BENCH_KEEP_PG keeps it and names
// it, KORVANT_BENCH_PG names a kept one to run on again, unfilled;
// KORVANT_BENCH_SQLITE names a SQLite file to keep and reuse, and
// KORVANT_BENCH_SERVER_ONLY skips SQLite). --plans prints the query plan of each read;
// --heavy draws a ledger with more and longer cash vouchers; --financial
// runs the financial reports alone; --pdf writes the ledger of an account
// for a month, the cash book of a day, the trial balance, the complete
// balance sheet and the profit and loss of a month as PDF.
//
// The "OS" vouchers are service entries, each with its tblOtherServices row.
// After the reports, the service windows are timed on that ledger: SAVE of
// a new entry, the load of an entry by its voucher number, MODIFY and
// DELETE (--services: these alone).
// Then the chart of accounts: a code and name change of the busiest account
// with its service entries (the whole cascade, committed), and the search
// of postings by narration and by amount, a few hundred found and every
// posting (--accounts: these alone).

#include "accounts/AccountModification.h"
#include "accounts/LedgerReports.h"
#include "bench/BenchSupport.h"
#include "bench/LedgerYear.h"
#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "core/data/Schema.h"
#include "core/forms/RunState.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReports.h"
#include "reports/ReportDefinitions.h"
#include "vouchers/VoucherReports.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "services/ServiceEntries.h"
#include "services/frmModifyOtherServices.h"
#include "services/frmOtherServices.h"
#include "vouchers/PostingSearch.h"
#include "vouchers/frmSearch.h"
#include "core/forms/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <random>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

struct Case {
    QString name;
    std::function<void(ReportLaunch&)> prepare;   // definition, source, parameters
};

// The plans of the statements a launch runs: its source (with the
// preselection, when the launch asks for one) and its linked sub-reports.
void printPlan(DbConnection& db, ReportLaunch& l)
{
    DbTransaction tx(db);
    WriteReportParams(l.params, db);
    QList<QPair<QString, Params>> statements;
    Params values;
    const QString where = l.preselect ? l.selection.sqlCondition(values) : QString();
    statements.append({QStringLiteral("SELECT * FROM ") + l.source + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where), values});
    for (const SubreportSource& sub : l.subreports) {
        if (!sub.linkedRowsOnly) {
            statements.append({QStringLiteral("SELECT * FROM ") + sub.source, {}});
            continue;
        }
        const ReportObject* o = l.report->findObject(sub.subreport);
        QStringList keys, on;
        for (int i = 0; i < o->links().size(); ++i) {
            keys << QStringLiteral("%1 AS k%2").arg(o->links()[i].hostField).arg(i);
            on << QStringLiteral("s.%1 = h.k%2").arg(o->links()[i].subField).arg(i);
        }
        statements.append({QStringLiteral("SELECT s.* FROM (SELECT DISTINCT %1 FROM %2) h JOIN %3 s ON %4")
                               .arg(keys.join(QStringLiteral(", ")), l.source, sub.source, on.join(QStringLiteral(" AND "))),
                           {}});
    }
    for (const auto& st : statements)
        PrintPlan(db, st.first, st.second);
}

void run(const QString& engine, DbConnection& db, const Generator& g, int runs, bool plans, const QString& pdfFolder,
         bool financialOnly)
{
    // The accounts: one of about the average number of postings, the busiest
    // party and the cash account.
    const LedgerYear::NotedAccounts noted = LedgerYear::typicalAndBusiest(g);
    const int typical = noted.typical, busiest = noted.busiest;
    QHash<int, int> counts = noted.counts;
    const Account& ta = g.accounts[typical];
    const Account& ba = g.accounts[busiest];
    out << engine << ": typical account " << ta.code << " with " << counts[typical] << " postings, busiest "
        << ba.code << " with " << counts[busiest] << ", cash " << counts[g.cash] << Qt::endl;

    const QDate day(2026, 6, 15);
    auto ledger = [](const Account& a, QDate from, QDate to) {
        return [a, from, to](ReportLaunch& l) {
            l = LedgerOfAccountLaunch(a.code, a.name, from, to);
        };
    };
    const QList<Case> cases{
        {QStringLiteral("Ledger, typical account, year"), ledger(ta, YearStart, YearEnd)},
        {QStringLiteral("Ledger, busiest account, year"), ledger(ba, YearStart, YearEnd)},
        {QStringLiteral("Ledger, cash account, one month"), ledger({Cash, QStringLiteral("CASH IN HAND")}, QDate(2026, 6, 1), QDate(2026, 6, 30))},
        {QStringLiteral("LedgerOfAccountByVoucher (CP), typical account, year"), [&](ReportLaunch& l) {
             l = LedgerOfAccountByVoucherLaunch(ta.code, ta.name, YearStart, YearEnd, QStringLiteral("CP"), QString());
         }},
        {QStringLiteral("LedgerOfAccountByVoucherJV, typical account, year"), [&](ReportLaunch& l) {
             l = LedgerOfAccountByVoucherLaunch(ta.code, ta.name, YearStart, YearEnd, QStringLiteral("JV"), QString());
         }},
        {QStringLiteral("SingleVoucher, one voucher"), [&](ReportLaunch& l) {
             l = SingleVoucherLaunch({QStringLiteral("JV"), 2000, QDate()});
             // The number's date, as the user would type it.
             const QVariant d = DbConnection::shared().scalar(
                 QStringLiteral("SELECT VDate FROM tblPartyBalance WHERE VoucherType = 'JV' AND VoucherNo = 2000"));
             l = SingleVoucherLaunch({QStringLiteral("JV"), 2000, Dates::fromDb(d)});
         }},
        {QStringLiteral("CashVoucher, one month"), [&](ReportLaunch& l) {
             l = CashBookLaunch(QDate(2026, 6, 1), QDate(2026, 6, 30));
         }},
        {QStringLiteral("CashVoucher, one day"), [&](ReportLaunch& l) { l = CashBookLaunch(day, day); }},
        {QStringLiteral("VoucherListing, one day, ALL"), [&](ReportLaunch& l) {
             l = VoucherListingLaunch(day, day, QStringLiteral("ALL"));
         }},
        {QStringLiteral("VoucherListing, one month, CP"), [&](ReportLaunch& l) {
             l = VoucherListingLaunch(QDate(2026, 6, 1), QDate(2026, 6, 30), QStringLiteral("CP"));
         }},
        {QStringLiteral("VoucherListing, daily transaction list, one day"), [&](ReportLaunch& l) {
             l = DailyTransactionListLaunch(day, day);
         }},
        {QStringLiteral("VoucherListing, record tracking, one day"), [&](ReportLaunch& l) {
             l = RecordTrackingLaunch(day, day);
         }},
        {QStringLiteral("VoucherListingNotEqual, year"), [&](ReportLaunch& l) {
             l = VoucherCrashReportLaunch(YearStart, YearEnd);
         }},
    };
    const QDate june(2026, 6, 1), juneEnd(2026, 6, 30);
    const QList<Case> financial{
        {QStringLiteral("TrialBalanceUptoDate + LedgerLink"), [](ReportLaunch& l) {
             l = TrialBalanceLaunch(TrialBalanceReport::WithoutContact);
         }},
        {QStringLiteral("TrialBalanceSummary + LedgerLink, June"), [&](ReportLaunch& l) {
             l = TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, june, juneEnd);
         }},
        {QStringLiteral("TrialBalanceSummary + LedgerLink, 10 June to 20 July"), [&](ReportLaunch& l) {
             l = TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, QDate(2026, 6, 10), QDate(2026, 7, 20));
         }},
        {QStringLiteral("TrialBalanceSummary + LedgerLink, year"), [](ReportLaunch& l) {
             l = TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, YearStart, YearEnd);
         }},
        {QStringLiteral("ProfitAndLoss, June"), [&](ReportLaunch& l) {
             l = ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, june, juneEnd);
         }},
        {QStringLiteral("ProfitAndLoss, year"), [](ReportLaunch& l) {
             l = ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, YearStart, YearEnd);
         }},
        {QStringLiteral("TrialBalanceUptoDate, complete balance sheet"), [](ReportLaunch& l) {
             l = BalanceSheetLaunch(BalanceSheetReport::Complete);
         }},
        {QStringLiteral("CashAndBankUptoDate"), [](ReportLaunch& l) { l = CashAndBankUptoDateLaunch(); }},
        {QStringLiteral("ProfitAndLossPartyWise, June"), [&](ReportLaunch& l) {
             l = ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, june, juneEnd);
         }},
    };
    const QList<Case>& chosen = financialOnly ? financial : cases + financial;


    for (const Case& c : chosen) {
        QList<double> times;
        int rows = 0, subRows = 0;
        for (int i = 0; i < runs; ++i) {
            ReportLaunch l;
            c.prepare(l);
            QElapsedTimer t;
            t.start();
            BindReport(l, db);
            times << t.nsecsElapsed() / 1e6;
            rows = l.report->data().rowCount();
            subRows = 0;
            for (const SubreportSource& s : l.subreports)
                subRows += l.report->OpenSubreport(s.subreport).data().rowCount();
        }
        if (qEnvironmentVariable("KORVANT_BENCH_EACH") == QLatin1String("1")) {
            for (double t : times)
                out << QString::number(t, 'f', 1) << " ";
            out << Qt::endl;
        }
        out << engine << " | " << c.name << " | " << rows << " rows";
        if (subRows)
            out << " + " << subRows << " sub-report rows";
        out << " | " << QString::number(Median(times), 'f', 1) << " ms" << Qt::endl;
        if (plans) {
            ReportLaunch l;
            c.prepare(l);
            printPlan(db, l);
        }
    }

    // From the launch to the viewer painting its first page (rows read, the
    // whole report laid out, the window shown).
    QList<QPair<QString, std::function<ReportLaunch()>>> firstPages{
        {QStringLiteral("Ledger of the typical account, year"),
         [&] { return LedgerOfAccountLaunch(ta.code, ta.name, YearStart, YearEnd); }},
        {QStringLiteral("Cash book, one month"), [] { return CashBookLaunch(QDate(2026, 6, 1), QDate(2026, 6, 30)); }},
    };
    if (financialOnly)
        firstPages.clear();
    firstPages.append({
        {QStringLiteral("Trial balance up to date with the ledger summary"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }},
        {QStringLiteral("Trial balance without closing with the ledger summary"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing); }},
        {QStringLiteral("Trial balance of June with the ledger summary"),
         [&] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, june, juneEnd); }},
        {QStringLiteral("Trial balance of the year with the ledger summary"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, YearStart, YearEnd); }},
        {QStringLiteral("Profit and loss, June"),
         [&] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, june, juneEnd); }},
        {QStringLiteral("Profit and loss, year"),
         [] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, YearStart, YearEnd); }},
        {QStringLiteral("Complete balance sheet"), [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); }},
        {QStringLiteral("Cash and banks up to date"), [] { return CashAndBankUptoDateLaunch(); }},
        {QStringLiteral("Profit and loss party wise, June"),
         [&] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, june, juneEnd); }},
    });
    // Beside the time on the clock, the processor time the program spent
    // (the machine the benchmark shares may keep it waiting for a processor).
    for (const auto& fp : firstPages) {
        QList<double> first, cpu;
        int pages = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const std::clock_t c = std::clock();
            frmViewReport* v = ShowReport(fp.second());
            if (!v)
                break;
            v->grab();
            first << t.nsecsElapsed() / 1e6;
            cpu << double(std::clock() - c) * 1000.0 / CLOCKS_PER_SEC;
            pages = v->crViewer->pageCount();
            v->close();
            QCoreApplication::processEvents();
        }
        out << engine << " | " << fp.first << ", first page on screen | " << pages << " pages | "
            << QString::number(Median(first), 'f', 0) << " ms | processor " << QString::number(Median(cpu), 'f', 0)
            << " ms" << Qt::endl;
    }

    // For comparison, not a report: the same per-account sums taken from the
    // postings themselves, as the views would without the monthly totals.
    const QList<QPair<QString, QString>> reference{
        {QStringLiteral("per-account debits, credits and balance summed over the postings"),
         QStringLiteral("SELECT PartyCode, SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance) FROM tblPartyBalance "
                        "GROUP BY PartyCode")},
        {QStringLiteral("the same with the count and the last date (the ledger summary)"),
         QStringLiteral("SELECT PartyCode, COUNT(*), MAX(VDate), SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance) "
                        "FROM tblPartyBalance GROUP BY PartyCode")},
    };
    for (const auto& ref : reference) {
        QList<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const Rows r = db.rows(ref.second);
            times << t.nsecsElapsed() / 1e6;
        }
        out << engine << " | reference: " << ref.first << " | " << QString::number(Median(times), 'f', 1) << " ms"
            << Qt::endl;
    }

    // The ledger of the typical account for a month and the cash book of a
    // day as PDF, to be looked at.
    if (!pdfFolder.isEmpty()) {
        const QList<QPair<QString, ReportLaunch (*)(const Account&)>> prints{
            {QStringLiteral("ledger"), [](const Account& a) {
                 return LedgerOfAccountLaunch(a.code, a.name, QDate(2026, 6, 1), QDate(2026, 6, 30));
             }},
            {QStringLiteral("cashbook"), [](const Account&) { return CashBookLaunch(QDate(2026, 6, 15), QDate(2026, 6, 15)); }},
            {QStringLiteral("trialbalance"), [](const Account&) { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }},
            {QStringLiteral("completesheet"), [](const Account&) { return BalanceSheetLaunch(BalanceSheetReport::Complete); }},
            {QStringLiteral("profitandloss"), [](const Account&) {
                 return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, QDate(2026, 6, 1), QDate(2026, 6, 30));
             }},
        };
        for (const auto& p : prints) {
            frmViewReport* v = ShowReport(p.second(ta));
            QString error;
            const QString file = pdfFolder + u'/' + p.first + u'-' + engine + QStringLiteral(".pdf");
            if (!v || !v->crViewer->exportPdf(file, &error))
                out << "PDF failed: " << error << Qt::endl;
            else
                out << "written " << file << " (" << v->crViewer->pageCount() << " pages)" << Qt::endl;
            if (v)
                v->close();
        }
    }
}

// The service windows on the ledger: SAVE of a new entry (its checks, the
// save under the numbering lock, the next numbers), the load of a stored
// entry by its voucher number (its record list and the entry), MODIFY and
// DELETE of the entry just saved, each through the window's own handlers.
void runServices(const QString& engine, DbConnection& db, const Generator& g, int runs, bool plans)
{
    out << engine << ": " << g.services.size() << " service entries" << Qt::endl;
    db.exec(QStringLiteral("DELETE FROM tblClosingDate"));
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(YearStart.addDays(-1))});
    rt().CurrentUserName = QStringLiteral("BENCH");
    ScriptedSeams seams;
    OpenOtherServices();
    frmOtherServices* w = frmOtherServices::instance();
    OpenModifyOtherServices();
    frmModifyOtherServices* m = frmModifyOtherServices::instance();
    std::mt19937_64 rnd(7);
    QList<double> save, load, modify, remove;
    const auto expect = [&](const QString& message, const char* what) {
        if (seams.texts() == QStringList{message})
            return true;
        out << "  " << what << " failed: " << seams.texts().join(u'|') << Qt::endl;
        return false;
    };
    for (int r = 0; r < runs; ++r) {
        SetComboText(w->cmbPartyName, QStringLiteral("CUSTOMER %1").arg(1 + r % 300));
        SetComboText(w->cmbPayableName, QStringLiteral("AIRLINE / AGENT %1").arg(1 + r % 150));
        w->mskDate->setMaskText(QStringLiteral("30/12/2026"));
        w->txtDescription->setText(QStringLiteral("TICKET %1").arg(r));
        w->txtReceivedAmount->setText(QString::number(1000 + r));
        w->txtPaidAmount->setText(QStringLiteral("900"));
        const QString voucher = w->txtVoucherNo->text();
        seams.clear();
        save << Timed([w] { Events::of(w->cmdOkay)->activate(); });
        if (!expect(ServiceText::Saved, "save"))
            return;

        // A stored entry, by the number a user would type.
        const size_t pick = g.services[std::uniform_int_distribution<size_t>(0, g.services.size() - 1)(rnd)];
        m->txtVoucherNo->setText(QString::number(g.rows[pick].no));
        seams.clear();
        load << Timed([m] { m->ListRecords(); });
        if (!m->loadedEntry() || !seams.texts().isEmpty()) {
            out << "  load failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }

        m->txtVoucherNo->setText(voucher);
        m->ListRecords();
        m->txtPaidAmount->setText(QStringLiteral("950"));
        seams.clear();
        modify << Timed([m] { Events::of(m->cmdModify)->activate(); });
        if (!expect(ServiceText::Modified, "modify"))
            return;
        m->txtVoucherNo->setText(voucher);
        m->ListRecords();
        seams.clear();
        remove << Timed([m] { Events::of(m->cmdDelete)->activate(); });
        if (!expect(ServiceText::Deleted, "delete"))
            return;
    }
    PrintTimes(engine, QStringLiteral("SAVE, new service entry"), save);
    PrintTimes(engine, QStringLiteral("load of an entry by voucher number"), load);
    PrintTimes(engine, QStringLiteral("MODIFY, service entry"), modify);
    PrintTimes(engine, QStringLiteral("DELETE, service entry"), remove);
    w->Unload();
    m->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (plans) {
        const QVariant os = QStringLiteral("OS");
        const Posting& p = g.rows[g.services[g.services.size() / 2]];
        const QVariant no = QVariant::fromValue<qlonglong>(p.no);
        out << "Plans, the numbering reads:" << Qt::endl;
        PrintPlan(db, QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"), {os});
        PrintPlan(db, QStringLiteral("SELECT MAX(VoucherNo) FROM tblOtherServices WHERE VoucherType = ?"), {os});
        PrintPlan(db, QStringLiteral("SELECT MAX(RecordNo) FROM tblOtherServices"), {});
        PrintPlan(db, QStringLiteral("SELECT 1 FROM tblPartyBalance WHERE VoucherType = ? AND VoucherNo = ? LIMIT 1"),
                           {os, no});
        PrintPlan(db, QStringLiteral("SELECT 1 FROM tblOtherServices WHERE RecordNo = ?"), {no});
        out << "Plans, the load:" << Qt::endl;
        PrintPlan(db, QStringLiteral("SELECT RecordNo FROM tblOtherServices WHERE VoucherType = ? AND VoucherNo = ? "
                                              "AND Remarks = ? ORDER BY RecordNo"),
                           {os, no, QStringLiteral("OK")});
        PrintPlan(db, QStringLiteral("SELECT * FROM tblOtherServices WHERE RecordNo = ? AND VoucherType = ? "
                                              "AND VoucherNo = ? AND Remarks = ?"),
                           {no, os, no, QStringLiteral("OK")});
        PrintPlan(db, QStringLiteral("SELECT * FROM tblPartyBalance WHERE RecordNo = ? AND VoucherType = ? "
                                              "AND VoucherNo = ? AND VDate = ? ORDER BY SrNo"),
                           {no, os, no, Dates::toDb(p.date)});
    }
}

// The chart of accounts: the modification's cascade and the search of
// postings, each through what the window calls.

void runAccounts(const QString& engine, DbConnection& db, int runs, bool plans)
{
    db.exec(QStringLiteral("DELETE FROM tblClosingDate"));
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(YearStart.addDays(-1))});
    rt().CurrentUserName = QStringLiteral("BENCH");

    // The busiest account, and the busiest one with service entries (the
    // window changes neither the cash account nor the fixed income and
    // stock accounts).
    const QString anyAccount = QStringLiteral(
        "SELECT PartyCode, COUNT(*) FROM tblPartyBalance WHERE PartyCode NOT IN ('19-10-001', '20-10-001', '20-10-002') "
        "GROUP BY PartyCode ORDER BY 2 DESC LIMIT 1");
    const QString withServices = QStringLiteral(
        "SELECT PartyCode, COUNT(*) FROM tblPartyBalance WHERE PartyCode NOT IN ('19-10-001', '20-10-001', '20-10-002') "
        "AND PartyCode IN (SELECT PartyCode FROM tblOtherServices UNION SELECT AgentCode FROM tblOtherServices "
        "UNION SELECT IncomeCode FROM tblOtherServices) "
        "GROUP BY PartyCode ORDER BY 2 DESC LIMIT 1");
    QStringList codes;
    for (const QString& sql : {anyAccount, withServices}) {
        const QString c = db.rows(sql).value(0).value(0).toString();
        if (!codes.contains(c))
            codes << c;
    }
    QString planCode, planOther, planName;
    for (const QString& code : codes) {
        const QString name =
            db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code}).toString();
        const int postings =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {code}).toInt();
        const int services = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblOtherServices WHERE PartyCode = ? "
                                                      "OR AgentCode = ? OR IncomeCode = ?"),
                                       {code, code, code})
                                 .toInt();
        out << engine << ": account " << code << " " << name << ", " << postings << " postings, " << services
            << " service entries" << Qt::endl;

        // Back and forth between two codes and names, a run each way; after
        // an odd number of runs one more, untimed, leaves the account as it
        // was for a run on the same database.
        const QString otherCode = code.left(6) + QStringLiteral("999");
        planCode = code;
        planOther = otherCode;
        planName = name;
        QList<double> load, modify;
        QString from = code, fromName = name;
        for (int i = 0; i < runs + runs % 2; ++i) {
            const QString to = from == code ? otherCode : code;
            const QString toName = from == code ? name + QStringLiteral(" X") : name;
            QElapsedTimer t;
            t.start();
            const std::optional<Accounts::LoadedAccount> a = Accounts::LoadAccountByName(fromName);
            load << t.nsecsElapsed() / 1e6;
            Accounts::AccountChange c;
            c.code = to;
            c.name = toName;
            c.careOf = a->careOf;
            c.paymentTerm = QString::number(a->paymentTerm);
            c.creditLimit = QString::number(a->creditLimit);
            c.balanceText = Accounts::ShownBalance(*a->opening);
            c.side = a->opening->shownSide();
            c.openingDate = a->opening->date;
            t.restart();
            const Accounts::ModifyResult r = Accounts::ModifyAccount(a, c, CurrentStamp());
            if (i < runs)
                modify << t.nsecsElapsed() / 1e6;
            else
                load.removeLast();
            if (r.refusal != Accounts::ModifyRefusal::None || i == 0)
                out << "  modify: refusal " << int(r.refusal) << ", " << r.postings << " postings, " << r.serviceRows
                    << " service entries" << Qt::endl;
            from = to;
            fromName = toName;
        }
        out << QStringLiteral("  %1 | load of the account | median %2 ms, worst %3 ms")
                   .arg(engine)
                   .arg(Median(load), 0, 'f', 1)
                   .arg(*std::max_element(load.begin(), load.end()), 0, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("  %1 | MODIFY, code and name, committed | median %2 ms, worst %3 ms")
                   .arg(engine)
                   .arg(Median(modify), 0, 'f', 1)
                   .arg(*std::max_element(modify.begin(), modify.end()), 0, 'f', 1)
            << Qt::endl;
    }

    // The search, through the window's own handler.
    frmSearch* w = frmSearch::instance();
    // An amount text that finds a few hundred postings.
    QString amountText;
    int amountCount = 0;
    for (const char* candidate : {"987", "876", "765", "654", "9876", "8765"}) {
        const PostingSearch::Query q = PostingSearch::ByAmount(QString::fromLatin1(candidate), 2);
        amountCount = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + q.sql + QStringLiteral(") x"), q.params).toInt();
        amountText = QString::fromLatin1(candidate);
        if (amountCount >= 100 && amountCount <= 1000)
            break;
    }
    struct SearchCase {
        QString label;
        QString text;
        bool byAmount;
    };
    const QList<SearchCase> cases{{QStringLiteral("BY NAME \"OPENING\""), QStringLiteral("OPENING"), false},
                                  {QStringLiteral("BY AMOUNT \"%1\"").arg(amountText), amountText, true},
                                  {QStringLiteral("BY NAME, empty (every posting)"), QString(), false},
                                  {QStringLiteral("BY AMOUNT, empty (every posting)"), QString(), true}};
    for (const SearchCase& c : cases) {
        w->txtSearch->setText(c.text);
        (c.byAmount ? w->optSearchByAmount : w->optSearchByName)->setChecked(true);
        QList<double> times;
        const int searchRuns = c.text.isEmpty() ? std::min(runs, 3) : runs;
        for (int i = 0; i < searchRuns; ++i) {
            w->dgSearch->clearRows();
            QElapsedTimer t;
            t.start();
            w->Search();
            times << t.nsecsElapsed() / 1e6;
        }
        out << QStringLiteral("  %1 | search %2 | %3 rows | median %4 ms, worst %5 ms")
                   .arg(engine, c.label)
                   .arg(w->dgSearch->rowCount())
                   .arg(Median(times), 0, 'f', 1)
                   .arg(*std::max_element(times.begin(), times.end()), 0, 'f', 1)
            << Qt::endl;
    }
    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (plans) {
        out << "Plans, the cascade:" << Qt::endl;
        PrintPlan(db, QStringLiteral("UPDATE tblPartyBalance SET PartyCode = ?, PartyName = ? WHERE PartyCode = ?"),
                           {planOther, planName, planCode});
        PrintPlan(db, QStringLiteral("UPDATE tblOtherServices SET PartyCode = CASE WHEN PartyCode = ? THEN ? "
                                     "ELSE PartyCode END, AgentCode = CASE WHEN AgentCode = ? THEN ? ELSE AgentCode "
                                     "END, IncomeCode = CASE WHEN IncomeCode = ? THEN ? ELSE IncomeCode END "
                                     "WHERE PartyCode = ? OR AgentCode = ? OR IncomeCode = ?"),
                  {planCode, planOther, planCode, planOther, planCode, planOther, planCode, planCode, planCode});
        PrintPlan(db, QStringLiteral("UPDATE tblDBCR SET PartyCode = ? WHERE PartyCode = ?"), {planOther, planCode});
        out << "Plans, the search:" << Qt::endl;
        const PostingSearch::Query byName = PostingSearch::ByNarration(QStringLiteral("OPENING"));
        PrintPlan(db, byName.sql, byName.params);
        const PostingSearch::Query byAmount = PostingSearch::ByAmount(amountText, 2);
        PrintPlan(db, byAmount.sql, byAmount.params);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int postings = 1000000, runs = 5;
    bool plans = false, heavy = false, financialOnly = false, servicesOnly = false, accountsOnly = false;
    QString pdfFolder;
    QList<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--plans"))
            plans = true;
        else if (a == QLatin1String("--heavy"))
            heavy = true;
        else if (a == QLatin1String("--financial"))
            financialOnly = true;
        else if (a == QLatin1String("--services"))
            servicesOnly = true;
        else if (a == QLatin1String("--accounts"))
            accountsOnly = true;
        else if (a == QLatin1String("--pdf") && i + 1 < argc)
            pdfFolder = QString::fromLocal8Bit(argv[++i]);
        else
            numbers << a.toInt();
    }
    if (numbers.size() > 0)
        postings = numbers[0];
    if (numbers.size() > 1)
        runs = numbers[1];
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    // Qt's registry of connections must outlive the shared connection,
    // which closes itself at exit: create it first.
    (void)QSqlDatabase::connectionNames();

    Generator g(postings, heavy);
    QElapsedTimer clock;
    clock.start();
    g.run();
    out << "generated " << g.rows.size() << " postings on " << g.accounts.size() << " accounts in "
        << clock.elapsed() << " ms" << Qt::endl;

    QTemporaryDir dir;
    // KORVANT_BENCH_SERVER_ONLY skips SQLite.
    if (!qEnvironmentVariableIsSet("KORVANT_BENCH_SERVER_ONLY")) {
        // KORVANT_BENCH_SQLITE names a database file to keep (and to reuse
        // when it exists, with the same number of postings).
        const QString kept = qEnvironmentVariable("KORVANT_BENCH_SQLITE");
        const QString file = kept.isEmpty() ? dir.filePath(QStringLiteral("KorvantBench.db")) : kept;
        const bool reuse = !kept.isEmpty() && QFileInfo::exists(kept);
        QString error;
        if (!reuse && !Schema::createSqlite(file, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
            out << "cannot create the database: " << error << Qt::endl;
            return 1;
        }
        if (!DbConnection::shared().openSqlite(file, &error)) {
            out << error << Qt::endl;
            return 1;
        }
        if (!reuse) {
            clock.restart();
            Bench::UseFillingCache(DbConnection::shared());
            fill(DbConnection::shared(), g);
            Bench::UseProgramCache(DbConnection::shared());
            out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        }
        if (!servicesOnly && !accountsOnly)
            run(QStringLiteral("SQLite"), DbConnection::shared(), g, runs, plans, pdfFolder, financialOnly);
        if (!financialOnly && !accountsOnly)
            runServices(QStringLiteral("SQLite"), DbConnection::shared(), g, runs, plans);
        if (!financialOnly && !servicesOnly)
            runAccounts(QStringLiteral("SQLite"), DbConnection::shared(), runs, plans);
        DbConnection::shared().close();
    }

    const std::optional<PgTarget> server = TestServer();
    if (server && qEnvironmentVariable("KORVANT_BENCH_NO_PG").isEmpty()) {
        // KORVANT_BENCH_PG names a database of the server that an earlier
        // run kept (KORVANT_BENCH_KEEP_PG), filled with the same number of
        // postings: reused as it stands, and kept.
        const QString keptPg = qEnvironmentVariable("KORVANT_BENCH_PG");
        std::optional<PgTarget> target;
        if (keptPg.isEmpty()) {
            target = CreateBenchDatabase(*server);
        } else {
            target = *server;
            target->database = keptPg;
        }
        if (!target)
            return 1;
        QString error;
        if (DbConnection::shared().openPostgres(*target, &error)) {
            if (keptPg.isEmpty()) {
                clock.restart();
                fill(DbConnection::shared(), g);
                VacuumUntilVisible(DbConnection::shared(), QStringLiteral("tblpartybalance"));
                out << "PostgreSQL filled in " << clock.elapsed() << " ms" << Qt::endl;
            }
            if (!servicesOnly && !accountsOnly)
                run(QStringLiteral("PostgreSQL"), DbConnection::shared(), g, runs, plans, {}, financialOnly);
            if (!financialOnly && !accountsOnly)
                runServices(QStringLiteral("PostgreSQL"), DbConnection::shared(), g, runs, plans);
            if (!financialOnly && !servicesOnly)
                runAccounts(QStringLiteral("PostgreSQL"), DbConnection::shared(), runs, plans);
            DbConnection::shared().close();
        } else {
            out << error << Qt::endl;
        }
        // KORVANT_BENCH_KEEP_PG keeps the database, to look at its plans.
        if (qEnvironmentVariable("KORVANT_BENCH_KEEP_PG").isEmpty() && keptPg.isEmpty())
            Schema::dropPostgres(*server, target->database, nullptr);
        else
            out << "kept " << target->database << Qt::endl;
    }
    return 0;
}

// How large SQLite's log (the -wal file beside the database) grows while
// workstations write without pause. The ledger benchmark's year (a million
// postings unless told) is filled once; then `writers` processes, each a
// workstation of its own on the file, enter and save cash paid vouchers of
// ten lines for `seconds` seconds: every line into the work table (as the
// voucher window writes it, one statement at a time), then OK (the voucher
// rule under the next number), with `--pause ms` between vouchers (none
// unless told). With --reader one more process holds a read snapshot
// through the middle third of the run, reading the ledger a little at a time
// as the viewer reads a streamed report. The log's and the database's sizes
// are printed every second, then each workstation's saves (how many, the
// median and the longest, and every one refused with its message).
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_wal [postings] [writers] [seconds] [--reader] [--pause ms]

#include "bench/BenchSupport.h"
#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/data/Schema.h"
#include "core/data/Stamp.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <memory>

using namespace Bench;

namespace {

QTextStream out(stdout);

constexpr int Lines = 10;

double megabytes(qint64 bytes)
{
    return bytes / 1048576.0;
}

qint64 sizeOf(const QString& file)
{
    const QFileInfo f(file);
    return f.exists() ? f.size() : 0;
}

// One workstation: vouchers entered and saved until the time is up. Prints
// one line the parent reads: the count of vouchers saved, the median and
// longest save, then each refusal's message with its count.
int writer(const QString& file, int seconds, int number, int pauseMs)
{
    DbConnection& db = DbConnection::shared();
    QString error;
    if (!db.openSqlite(file, &error)) {
        out << "RESULT 0 vouchers, cannot open: " << error << Qt::endl;
        return 1;
    }
    const Stamp stamp{QStringLiteral("BENCH"), LedgerYear::YearEnd};
    WorkTable table(db, QStringLiteral("bench-writer-%1").arg(number));
    const QList<LedgerYear::Account> accounts = LedgerYear::makeAccounts();
    QList<double> saves;
    QMap<QString, int> refused;
    QDeadlineTimer deadline(seconds * 1000);
    for (int v = 0; !deadline.hasExpired(); ++v) {
        QElapsedTimer clock;
        clock.start();
        try {
            const qint64 proposed = NextVoucherNumber(VoucherTypes::CashPaid);
            const VoucherKey header{VoucherTypes::CashPaid, proposed, LedgerYear::YearEnd.addDays(-(v % 28))};
            table.clear();
            for (int l = 0; l < Lines; ++l) {
                const LedgerYear::Account& a = accounts[(number * 7919 + v * Lines + l) % accounts.size()];
                PostingLine line;
                line.partyCode = a.code;
                line.partyName = a.name;
                line.amount = Money::fromUnits(10 + l);
                line.desc = QStringLiteral("WORKSTATION %1 LINE %2").arg(number).arg(l + 1);
                table.addLine(header, line);
            }
            QElapsedTimer save;
            save.start();
            const Vouchers::SaveResult r = Vouchers::SaveVoucher(table, {header, proposed, std::nullopt}, stamp);
            if (r.refusal != Vouchers::Refusal::None)
                ++refused[Vouchers::RefusalText(r.refusal)];
            else
                saves << save.nsecsElapsed() / 1e6;
        } catch (const DbError& e) {
            ++refused[e.message()];
        }
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
    }
    std::sort(saves.begin(), saves.end());
    out << "RESULT " << saves.size() << " vouchers, save median "
        << QString::number(saves.isEmpty() ? 0 : saves[saves.size() / 2], 'f', 1) << " ms, longest "
        << QString::number(saves.isEmpty() ? 0 : saves.last(), 'f', 1) << " ms";
    for (auto i = refused.cbegin(); i != refused.cend(); ++i)
        out << " | " << i.value() << "x " << QString(i.key()).replace(u'\n', u' ');
    out << Qt::endl;
    return 0;
}

// A long reader: from `from` to `to` seconds into the run, one read
// snapshot over the ledger, a thousand rows every tenth of a second.
int reader(const QString& file, int from, int to)
{
    QThread::msleep(quint64(from) * 1000);
    DbConnection db(QStringLiteral("reader"));
    QString error;
    if (!db.openSqlite(file, &error)) {
        out << "RESULT 0 vouchers, cannot open: " << error << Qt::endl;
        return 1;
    }
    QDeadlineTimer deadline((to - from) * 1000);
    qint64 read = 0;
    try {
        db.beginSnapshot();
        QSqlQuery q = db.cursor(QStringLiteral("SELECT PartyCode, VDate, PartyDR, PartyCR FROM tblPartyBalance "
                                               "ORDER BY PartyCode, VDate, SrNo"));
        while (!deadline.hasExpired()) {
            for (int i = 0; i < 1000 && q.next(); ++i)
                ++read;
            QThread::msleep(100);
        }
        db.rollback();
    } catch (const DbError& e) {
        out << "RESULT reader failed: " << e.message() << Qt::endl;
        return 1;
    }
    out << "RESULT " << read << " rows read in one snapshot" << Qt::endl;
    return 0;
}

QString fillYear(const QTemporaryDir& dir, int postings)
{
    LedgerYear::Generator g(postings, false);
    g.run();
    const QString file = dir.filePath(QStringLiteral("KorvantWal.db"));
    QString error;
    DbConnection db(QStringLiteral("fill"));
    if (!Schema::createSqlite(file, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)
        || !db.openSqlite(file, &error)) {
        out << "cannot create the database: " << error << Qt::endl;
        return {};
    }
    Bench::UseFillingCache(db);
    LedgerYear::fill(db, g);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM tblClosingDate")).isValid())
        db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                {Dates::toDb(LedgerYear::YearStart.addDays(-1))});
    db.exec(QStringLiteral("ANALYZE"));
    db.rows(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    out << "filled " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toLongLong()
        << " postings, " << QString::number(megabytes(sizeOf(file)), 'f', 0) << " MB" << Qt::endl;
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--writer"))
        return writer(args.value(1), args.value(2).toInt(), args.value(3).toInt(), args.value(4).toInt());
    if (args.value(0) == QLatin1String("--reader"))
        return reader(args.value(1), args.value(2).toInt(), args.value(3).toInt());

    int postings = 1000000, writers = 8, seconds = 60, pauseMs = 0;
    bool withReader = false;
    QList<int> numbers;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--reader"))
            withReader = true;
        else if (args[i] == QLatin1String("--pause"))
            pauseMs = args.value(++i).toInt();
        else
            numbers << args[i].toInt();
    }
    if (numbers.size() > 0)
        postings = numbers[0];
    if (numbers.size() > 1)
        writers = numbers[1];
    if (numbers.size() > 2)
        seconds = numbers[2];

    QTemporaryDir dir;
    const QString file = fillYear(dir, postings);
    if (file.isEmpty())
        return 1;
    const QString wal = file + QStringLiteral("-wal");

    std::vector<std::unique_ptr<QProcess>> procs;
    auto start = [&](const QStringList& a) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), a);
        procs.push_back(std::move(p));
    };
    for (int w = 0; w < writers; ++w)
        start({QStringLiteral("--writer"), file, QString::number(seconds), QString::number(w + 1),
               QString::number(pauseMs)});
    const int readFrom = seconds / 3, readTo = 2 * seconds / 3;
    if (withReader)
        start({QStringLiteral("--reader"), file, QString::number(readFrom), QString::number(readTo)});

    out << writers << " workstations writing for " << seconds << " s, "
        << (pauseMs > 0 ? QStringLiteral("%1 ms between vouchers").arg(pauseMs) : QStringLiteral("without pause"))
        << (withReader ? QStringLiteral(", one snapshot held from %1 s to %2 s").arg(readFrom).arg(readTo) : QString())
        << Qt::endl;
    QElapsedTimer clock;
    clock.start();
    qint64 largest = 0;
    for (int s = 1; s <= seconds + 1; ++s) {
        QThread::msleep(quint64(std::max<qint64>(0, s * 1000 - clock.elapsed())));
        const qint64 w = sizeOf(wal);
        largest = std::max(largest, w);
        out << "  " << s << " s: log " << QString::number(megabytes(w), 'f', 1) << " MB, database "
            << QString::number(megabytes(sizeOf(file)), 'f', 0) << " MB" << Qt::endl;
    }
    int saved = 0;
    for (size_t i = 0; i < procs.size(); ++i) {
        procs[i]->waitForFinished(-1);
        const QString line = QString::fromLocal8Bit(procs[i]->readAllStandardOutput()).trimmed();
        const bool isReader = withReader && i + 1 == procs.size();
        out << (isReader ? QStringLiteral("  reader: ") : QStringLiteral("  workstation %1: ").arg(i + 1))
            << line.mid(7) << Qt::endl;
        if (!isReader)
            saved += line.mid(7).section(u' ', 0, 0).toInt();
    }
    out << "vouchers saved " << saved << ", largest log seen " << QString::number(megabytes(largest), 'f', 1)
        << " MB, log at the end " << QString::number(megabytes(sizeOf(wal)), 'f', 1) << " MB, database "
        << QString::number(megabytes(sizeOf(file)), 'f', 0) << " MB" << Qt::endl;
    return 0;
}

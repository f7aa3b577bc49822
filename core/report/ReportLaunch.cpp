#include "core/report/ReportLaunch.h"

#include "core/data/NameCompare.h"
#include "core/data/SchemaVersion.h"
#include "core/data/Settings.h"
#include "core/report/ReportStream.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

ReportSourceError::ReportSourceError(const QString& source, const QString& dbMessage)
    : DbError(QStringLiteral("The report data source %1 could not be read:\n%2").arg(source, dbMessage)),
      source_(source), dbMessage_(dbMessage)
{
}

void WriteReportParams(const ReportParams& p, DbConnection& db)
{
    QStringList columns;
    Params values;
    auto add = [&](const char* column, const QVariant& v) {
        columns << QString::fromLatin1(column);
        values << v;
    };
    if (p.SDate) add("SDate", Dates::toDb(*p.SDate));
    if (p.EDate) add("EDate", Dates::toDb(*p.EDate));
    if (p.PartyCode) add("PartyCode", *p.PartyCode);
    if (p.PartyCode1) add("PartyCode1", *p.PartyCode1);
    if (p.PartyName) add("PartyName", *p.PartyName);
    if (p.VoucherType) add("VoucherType", *p.VoucherType);
    if (p.CareOf) add("CareOf", *p.CareOf);
    if (columns.isEmpty())
        return;
    // The column names are this function's own; only the values vary.
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    const int changed = db.exec(QStringLiteral("UPDATE tblQVClientInfo SET ") + sets.join(QStringLiteral(", ")), values);
    if (changed == 0) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO tblQVClientInfo (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    }
}

namespace {

// A data source or field is named, never built from input: a plain name only.
bool isPlainName(const QString& s)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return name.match(s).hasMatch();
}

ReportTable readSource(const QString& source, const QString& where, const Params& values, DbConnection& db)
{
    if (!isPlainName(source))
        throw ReportSourceError(source, QStringLiteral("not a data source name"));
    try {
        QString sql = QStringLiteral("SELECT * FROM ") + source;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        QSqlQuery q = db.cursor(sql, values);
        return ReportTable::fromQuery(q, source);
    } catch (const DbError& e) {
        throw ReportSourceError(source, e.message());
    }
}

} // namespace

ReportTable ReadReportParams(DbConnection& db)
{
    const QString source = QStringLiteral("tblQVClientInfo");
    try {
        QSqlQuery q = db.cursor(QStringLiteral(
            "SELECT MAX(SDate) AS SDate, MAX(EDate) AS EDate, MAX(PartyCode) AS PartyCode, MAX(PartyCode1) AS PartyCode1, "
            "MAX(PartyName) AS PartyName, MAX(VoucherType) AS VoucherType, MAX(CareOf) AS CareOf FROM tblQVClientInfo"));
        return ReportTable::fromQuery(q, source);
    } catch (const DbError& e) {
        throw ReportSourceError(source, e.message());
    }
}

ReportTable ReadReportSource(const QString& source, DbConnection& db)
{
    return readSource(source, {}, {}, db);
}

ReportTable ReadReportSource(const QString& source, DbConnection& db, const ReportFilter& preselection)
{
    Params values;
    const QString where = preselection.sqlCondition(values);
    return readSource(source, where, values, db);
}

ReportTable ReadLinkedReportSource(const QString& source, const QString& hostSource,
                                   const QList<ReportObject::Link>& links, DbConnection& db)
{
    if (links.isEmpty())
        return readSource(source, {}, {}, db);
    if (!isPlainName(hostSource))
        throw ReportSourceError(hostSource, QStringLiteral("not a data source name"));
    // The host's distinct keys drive the read, so the database reaches the
    // linked rows through an index on the link fields.
    QStringList keys, on;
    for (int i = 0; i < links.size(); ++i) {
        const ReportObject::Link& l = links[i];
        if (!isPlainName(l.subField) || !isPlainName(l.hostField))
            throw ReportSourceError(source, QStringLiteral("a link field is not a field name"));
        keys << QStringLiteral("%1 AS k%2").arg(l.hostField).arg(i);
        on << QStringLiteral("s.%1 = h.k%2").arg(l.subField).arg(i);
    }
    if (!isPlainName(source))
        throw ReportSourceError(source, QStringLiteral("not a data source name"));
    try {
        QSqlQuery q = db.cursor(QStringLiteral("SELECT s.* FROM (SELECT DISTINCT %1 FROM %2) h JOIN %3 s ON %4")
                                    .arg(keys.join(QStringLiteral(", ")), hostSource, source,
                                         on.join(QStringLiteral(" AND "))));
        return ReportTable::fromQuery(q, source);
    } catch (const DbError& e) {
        throw ReportSourceError(source, e.message());
    }
}

void FillReportHeader(Report& report)
{
    namespace H = ReportHeaderObjects;
    const Settings::ReportHeader h = Settings::reportHeader();
    report.SetText(H::QVClientName, h.name);
    report.SetText(H::QVClientAddress, h.address);
    report.SetText(H::QVClientPhone, h.phone);
    report.SetText(H::QVClientEmail, h.email);
    report.SetText(H::QVClientFullAddress, h.fullAddress);
    report.SetText(H::AgentAirlineCode, h.airlineCode);
    report.SetText(H::TravelAgentCode, h.travelAgentCode);
    report.SetText(H::QVCompanyName, h.developerLine);
    report.SetText(H::QVContact, h.contactLine);
    report.SetText(H::FullName, QString());
}

void PrintReport(Report& report, const QString& source, DbConnection& db)
{
    report.SetDataSource(ReadReportSource(source, db));
    FillReportHeader(report);
}

namespace {
void bindInSnapshot(ReportLaunch& launch, DbConnection& db);
bool readsLinesInTurn(const ReportLaunch& launch);
void fillHeaders(ReportLaunch& launch);

void giveWindowValues(ReportLaunch& launch)
{
    if (launch.printDate.isValid())
        launch.report->setPrintDate(launch.printDate);
    if (launch.amountDecimals)
        launch.report->setAmountDecimals(*launch.amountDecimals);
}
} // namespace

void BindReport(ReportLaunch& launch, DbConnection& db)
{
    if (!launch.report)
        throw ReportError(QStringLiteral("No report to launch."));
    giveWindowValues(launch);
    if (readsLinesInTurn(launch)) {
        bindInSnapshot(launch, db);
        return;
    }
    // The parameter row is shared by every workstation: the write takes its
    // lock (the write lock at once on SQLite), so another launch waits until
    // this one has read its rows.
    DbTransaction tx(db, !launch.params.isEmpty() || launch.fill);
    if (launch.fill)
        launch.fill(db);
    WriteReportParams(launch.params, db);
    launch.report->SetDataSource(launch.preselect ? ReadReportSource(launch.source, db, launch.selection)
                                                  : ReadReportSource(launch.source, db));
    for (const SubreportSource& s : launch.subreports) {
        Report& sub = launch.report->OpenSubreport(s.subreport);
        const ReportObject* placed = launch.report->findObject(s.subreport);
        if (s.linkedRowsOnly && placed && placed->kind() == ReportObject::Kind::Subreport)
            sub.SetDataSource(ReadLinkedReportSource(s.source, launch.source, placed->links(), db));
        else
            sub.SetDataSource(ReadReportSource(s.source, db));
    }
    launch.report->setParameterRow(ReadReportParams(db));
    tx.commit();
    fillHeaders(launch);
}

namespace {

// The connection a snapshot read runs on, lent for one launch's reading.
// One is kept for the run and lent again (a new server connection costs a
// second or more on a busy server, and a kept file connection keeps its
// page cache); a second one is opened only while another launch still
// reads, and one for another database is closed.
class ReadLease {
public:
    // Throws ReportSourceError when no connection can be opened.
    static std::shared_ptr<ReadLease> acquire(DbConnection& like, const QString& source)
    {
        std::unique_ptr<DbConnection>& idle = idleConnection();
        std::unique_ptr<DbConnection> conn;
        if (idle && idle->sameTargetAs(like))
            conn = std::move(idle);
        idle.reset();
        if (!conn) {
            conn = std::make_unique<DbConnection>();
            QString error;
            if (!conn->openLike(like, &error))
                throw ReportSourceError(source, error);
            // It opens the database as any opening does: one of another
            // version is brought up to date or refused before it is read.
            Schema::Opening o;
            try {
                o = Schema::bringUpToDate(*conn);
            } catch (const DbError& e) {
                throw ReportSourceError(source, e.message());
            }
            if (!o.refusal.isEmpty())
                throw ReportSourceError(source, o.refusal);
        }
        return std::shared_ptr<ReadLease>(new ReadLease(std::move(conn)));
    }
    ~ReadLease()
    {
        try {
            if (conn_->transactionDepth() > 0)
                conn_->rollback();
        } catch (const DbError&) {
            // A read-only snapshot: nothing is lost with it; the connection
            // is opened again by its next statement should it be lost.
        }
        std::unique_ptr<DbConnection>& idle = idleConnection();
        if (conn_->transactionDepth() == 0 && !idle)
            idle = std::move(conn_);
    }
    DbConnection& db() { return *conn_; }

private:
    explicit ReadLease(std::unique_ptr<DbConnection> conn) : conn_(std::move(conn)) {}

    // Closed while the application object still lives, as the shared
    // connection is (Qt SQL's drivers are gone by static destruction).
    static std::unique_ptr<DbConnection>& idleConnection()
    {
        static auto* idle = [] {
            auto* p = new std::unique_ptr<DbConnection>();
            qAddPostRoutine([] { idleConnection().reset(); });
            return p;
        }();
        static QPointer<QCoreApplication> watched;
        if (QCoreApplication* app = QCoreApplication::instance(); app && watched != app) {
            watched = app;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { idleConnection().reset(); });
        }
        return *idle;
    }

    std::unique_ptr<DbConnection> conn_;
};

// On the server: a reading's cursor's name and the first number of the
// settings that carry its values, both unique within the snapshot.
struct StreamCursor {
    QString name = QStringLiteral("korvant_stream");
    int firstSetting = 0;
};

// The rows of a source read on a lent connection, inside one snapshot,
// which ends (and the connection goes back) with the last row. On
// PostgreSQL through a cursor of the server, fetched a batch at a time: the
// server then plans for the first rows, and sends no more than are asked
// for; the first batch is small, so the first page waits for few rows.
class CursorRows : public ReportRowSource {
public:
    // Opens `select`, a reading of `source` (its names plain, checked by
    // the caller; "?" only where a value of `values` goes), in a
    // transaction given readingSettings on the server; throws DbError.
    // `run`: `sql` reads one run in order from an index.
    CursorRows(std::shared_ptr<ReadLease> lease, const QString& source, QString sql, const Params& values,
               bool run = false, const StreamCursor& cursor = {})
        : lease_(std::move(lease)), source_(source), server_(!lease_->db().isSqlite()), cursor_(cursor.name)
    {
        DbConnection& conn = lease_->db();
        if (server_ && !values.isEmpty())
            sql = settingsFor(sql, values, conn, cursor.firstSetting);
        if (server_) {
            // The run's rows in their order from the index: the server
            // would otherwise gather them by bitmap and sort them whole.
            if (run)
                conn.exec(QStringLiteral("SET LOCAL enable_bitmapscan = off"));
            conn.exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(cursor_) + sql);
            if (run)
                conn.exec(QStringLiteral("SET LOCAL enable_bitmapscan TO DEFAULT"));
            fetch();
        } else {
            query_ = conn.cursor(sql, values);
            const QSqlRecord rec = query_.record();
            for (int i = 0; i < rec.count(); ++i)
                columns_ << rec.fieldName(i);
        }
    }

    // The first page waits for the first rows alone: the server is told
    // to plan for a few of them (a cursor's default is a tenth, which can
    // make it sort an account's year before giving one), and not to
    // compile a statement first, which a long reading's estimated cost
    // would otherwise have it do for hundreds of milliseconds before the
    // first row. For the rest of the snapshot's transaction.
    static void readingSettings(DbConnection& conn)
    {
        conn.exec(QStringLiteral("SET LOCAL cursor_tuple_fraction = 0.001"));
        conn.exec(QStringLiteral("SET LOCAL jit = off"));
    }
    ~CursorRows() override { close(); }

    QString source() const override { return source_; }
    QStringList columns() const override { return columns_; }
    bool next(QVariantList& row) override
    {
        if (!lease_)
            return false;
        if (server_) {
            if (batch_.empty() && !last_) {
                try {
                    fetch();
                } catch (const DbError& e) {
                    close();
                    throw ReportSourceError(source_, e.message());
                }
            }
            if (batch_.empty()) {
                close();
                return false;
            }
            row = std::move(batch_.front());
            batch_.pop_front();
            return true;
        }
        if (!query_.next()) {
            const QSqlError e = query_.lastError();
            close();
            if (e.isValid())
                throw ReportSourceError(source_, e.text());
            return false;
        }
        row.clear();
        for (int i = 0; i < columns_.size(); ++i)
            row << query_.value(i);
        return true;
    }

private:
    // Reads the next batch whole before any row of it is given: the
    // server's driver hands rows over as they arrive, and loses the rest of
    // a result once another statement runs on the connection, as the lines
    // read beneath a ledger's do between rows. The first two batches are
    // small, since the server works out every row of a batch before it
    // sends one (the first page of a sparse report, such as the crash
    // report's, waits for two batches at most); then they double, up to
    // 250 rows: the window waits for each batch while it lays out in the
    // background, and a thousand rows kept it 40 to 60 ms on a busy server.
    // Throws DbError.
    void fetch()
    {
        DbConnection& conn = lease_->db();
        // The values straight from the query: a record per row would copy
        // every column's name and type with it.
        QSqlQuery q = conn.cursor(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(batchRows_).arg(cursor_));
        if (++fetches_ >= 2)
            batchRows_ = std::min(250, batchRows_ * 2);
        if (columns_.isEmpty()) {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                columns_ << rec.fieldName(i);
        }
        const int count = int(columns_.size());
        int got = 0;
        while (q.next()) {
            QVariantList values;
            values.reserve(count);
            for (int i = 0; i < count; ++i)
                values << q.value(i);
            batch_.push_back(std::move(values));
            ++got;
        }
        if (q.lastError().isValid())
            throw DbError(q.lastError().text());
        last_ = got == 0;
    }

    // A cursor's query takes no bound values on the server (Qt prepares a
    // statement, and a cursor's declaration cannot be one): each value is
    // bound into a setting of the transaction instead, all in one
    // statement, which the query reads back as its type. `sql` holds "?"
    // only where a value goes.
    static QString settingsFor(const QString& sql, const Params& values, DbConnection& conn, int first)
    {
        QString out;
        QStringList sets;
        Params settings;
        int next = 0;
        for (const QChar c : sql) {
            if (c != u'?' || next >= values.size()) {
                out += c;
                continue;
            }
            const QVariant& v = values[next];
            const QString name = QStringLiteral("korvant.stream_%1").arg(first + next++);
            const bool date = v.typeId() == QMetaType::QDate;
            sets << QStringLiteral("set_config(?, ?, true)");
            settings << name << (date ? v.toDate().toString(Qt::ISODate) : QString::number(v.toLongLong()));
            out += QStringLiteral("CAST(current_setting('%1') AS %2)").arg(name, date ? QStringLiteral("DATE")
                                                                                      : QStringLiteral("BIGINT"));
        }
        if (!sets.isEmpty())
            conn.rows(QStringLiteral("SELECT ") + sets.join(QStringLiteral(", ")), settings);
        return out;
    }


    void close()
    {
        query_ = QSqlQuery();
        lease_.reset();
    }

    std::shared_ptr<ReadLease> lease_;
    QString source_;
    bool server_;
    QString cursor_;                   // the server: the cursor's name
    QSqlQuery query_;                  // SQLite: the statement, stepped row by row
    std::deque<QVariantList> batch_;   // the server: the rows of the batch fetched last
    bool last_ = false;                // ... and no batch is left
    int batchRows_ = 100;              // the rows the next batch asks for
    int fetches_ = 0;
    QStringList columns_;
};

// Whether the parameter row holds the values a launch wrote.
bool holdsParams(const ReportParams& p, DbConnection& db)
{
    const Rows rows = db.rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo"));
    if (rows.size() != 1)
        return false;
    const QSqlRecord& r = rows.first();
    auto sameDate = [&](const std::optional<QDate>& d, int i) { return !d || Dates::fromDb(r.value(i)) == *d; };
    auto sameText = [&](const std::optional<QString>& t, int i) { return !t || r.value(i).toString() == *t; };
    return sameDate(p.SDate, 0) && sameDate(p.EDate, 1) && sameText(p.PartyCode, 2) && sameText(p.PartyCode1, 3)
        && sameText(p.PartyName, 4) && sameText(p.VoucherType, 5) && sameText(p.CareOf, 6);
}

// Writes and commits the parameter row on `db`, then begins a snapshot on
// `conn` that holds it. Another workstation may write the parameter row
// between this one's write and the snapshot: the snapshot is taken again
// after writing again.
void snapshotWithParams(const ReportParams& params, DbConnection& db, DbConnection& conn, const QString& source)
{
    constexpr int Attempts = 5;
    for (int attempt = 1;; ++attempt) {
        {
            DbTransaction tx(db, true);
            WriteReportParams(params, db);
            tx.commit();
        }
        try {
            conn.beginSnapshot();
            if (params.isEmpty() || holdsParams(params, conn))
                return;
            conn.rollback();
        } catch (const DbError& e) {
            throw ReportSourceError(source, e.message());
        }
        if (attempt == Attempts)
            throw ReportSourceError(source, QStringLiteral("the report parameters were changed by another workstation "
                                                           "each time they were written"));
    }
}

// A linked sub-report's rows read for the host rows the layout reaches, by
// their link values, inside the snapshot the host's rows were read in.
class SnapshotLinkedRows : public ReportLinkedRows {
public:
    SnapshotLinkedRows(std::shared_ptr<ReadLease> lease, const QString& source, QStringList subFields)
        : lease_(std::move(lease)), source_(source), subFields_(std::move(subFields))
    {
    }
protected:
    ReportTable readRows(const QList<QVariantList>& keys) override
    {
        if (!lease_)
            throw ReportSourceError(source_, QStringLiteral("the reading of this report has ended"));
        // The source and field names were checked as plain names; the values are bound.
        QStringList one;
        for (const QString& f : subFields_)
            one << f + QStringLiteral(" = ?");
        const QString term = u'(' + one.join(QStringLiteral(" AND ")) + u')';
        QStringList terms;
        Params values;
        for (const QVariantList& key : keys) {
            terms << term;
            values << key;
        }
        try {
            QSqlQuery q = lease_->db().cursor(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                                  .arg(source_, terms.join(QStringLiteral(" OR "))),
                                              values);
            return ReportTable::fromQuery(q, source_);
        } catch (const DbError& e) {
            throw ReportSourceError(source_, e.message());
        }
    }
public:
    void finish() override { lease_.reset(); }

private:
    std::shared_ptr<ReadLease> lease_;
    QString source_;
    QStringList subFields_;
};

// The sub-report object placed in a detail section under that name, or none.
const ReportObject* detailSubreport(const Report& report, const QString& name)
{
    for (const ReportSection* s : report.sections(ReportArea::Detail))
        if (const ReportObject* o = s->subreportObject(); o && o->name() == name && !o->links().isEmpty())
            return o;
    return nullptr;
}

// A launch whose linked rows beneath its detail lines are read as the
// layout reaches them: the host's rows and those lines then come from one
// snapshot. A launch that fills a work table first reads as before.
bool readsLinesInTurn(const ReportLaunch& launch)
{
    if (launch.fill)
        return false;
    for (const SubreportSource& s : launch.subreports)
        if (s.linkedRowsOnly && detailSubreport(*launch.report, s.subreport))
            return true;
    return false;
}

// Binds the launch's sub-reports on the snapshot of `lease`: one placed
// beneath the detail and read linkedRowsOnly reads its rows as the layout
// reaches their host rows; the rest are read now.
void bindSubreports(ReportLaunch& launch, const std::shared_ptr<ReadLease>& lease)
{
    Report& report = *launch.report;
    DbConnection& conn = lease->db();
    for (const SubreportSource& s : launch.subreports) {
        Report& sub = report.OpenSubreport(s.subreport);
        const ReportObject* inDetail = detailSubreport(report, s.subreport);
        const ReportObject* placed = report.findObject(s.subreport);
        if (s.linkedRowsOnly && inDetail) {
            QStringList subFields;
            for (const ReportObject::Link& l : inDetail->links()) {
                if (!isPlainName(l.subField) || !isPlainName(l.hostField))
                    throw ReportSourceError(s.source, QStringLiteral("a link field is not a field name"));
                subFields << l.subField;
            }
            // Bound to the source's columns alone; the rows come as the layout asks.
            sub.SetDataSource(readSource(s.source, QStringLiteral("1 = 0"), {}, conn));
            sub.setLinkedRows(std::make_shared<SnapshotLinkedRows>(lease, s.source, subFields));
        } else if (s.linkedRowsOnly && placed && placed->kind() == ReportObject::Kind::Subreport) {
            sub.SetDataSource(ReadLinkedReportSource(s.source, launch.source, placed->links(), conn));
        } else {
            sub.SetDataSource(ReadReportSource(s.source, conn));
        }
    }
}

void fillHeaders(ReportLaunch& launch)
{
    FillReportHeader(*launch.report);
    for (const SubreportSource& s : launch.subreports)
        FillReportHeader(launch.report->OpenSubreport(s.subreport));
}

void bindInSnapshot(ReportLaunch& launch, DbConnection& db)
{
    Report& report = *launch.report;
    std::shared_ptr<ReadLease> lease = ReadLease::acquire(db, launch.source);
    DbConnection& conn = lease->db();
    snapshotWithParams(launch.params, db, conn, launch.source);
    report.SetDataSource(launch.preselect ? ReadReportSource(launch.source, conn, launch.selection)
                                          : ReadReportSource(launch.source, conn));
    bindSubreports(launch, lease);
    report.setParameterRow(ReadReportParams(conn));
    fillHeaders(launch);
}

QString selectOf(const QString& source, const QString& where, const QString& order)
{
    QString sql = QStringLiteral("SELECT * FROM ") + source;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// One run of a reading merged from runs: the rows of one value of the run
// column (none: those without a value), and the least value of the first
// order column among them (null when it cannot be told, and the run is
// then read at once).
struct Run {
    QVariant value;
    bool withoutValue = false;
    QVariant first;
};

// Orders two values of an order column as the engine's ORDER BY does:
// dates as dates, numbers as numbers, the program's texts folded by code
// point (core/data/NameCompare.h); nulls first on SQLite, last on
// PostgreSQL.
int engineCompare(const QVariant& a, const QVariant& b, bool server)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : ((an != server) ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    if (ta == QMetaType::QString && tb == QMetaType::QString)
        return NameCompare::compare(a.toString(), b.toString());
    return ReportValue::compare(a, b);
}

// The runs of the launch's run column among the rows `where` keeps, each
// value found by one step down the column's index and its least first
// order column by one more; none when it has no runs.
std::optional<QList<Run>> runsOf(const ReportLaunch& launch, const QString& where, const Params& values,
                                 DbConnection& conn)
{
    if (launch.streamRunsOf.isEmpty() || launch.streamOrder.isEmpty())
        return std::nullopt;
    const QString& column = launch.streamRunsOf;
    const QString& first = launch.streamOrder.first();
    const QString kept = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
    const Rows found = conn.rows(
        QStringLiteral("WITH RECURSIVE r(v) AS (SELECT MIN(%1) FROM %2 WHERE %1 IS NOT NULL%3 "
                       "UNION ALL SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > r.v%3) FROM r WHERE r.v IS NOT NULL) "
                       "SELECT v, 1 AS n, (SELECT MIN(%4) FROM %2 WHERE %1 = r.v%3) AS f FROM r WHERE v IS NOT NULL "
                       "UNION ALL SELECT NULL, 0, (SELECT MIN(%4) FROM %2 WHERE %1 IS NULL%3) "
                       "WHERE EXISTS (SELECT 1 FROM %2 WHERE %1 IS NULL%3)")
            .arg(column, launch.source, kept, first),
        values + values + values + values + values);
    QList<Run> runs;
    for (const QSqlRecord& r : found)
        runs.append(Run{r.value(0), r.value(1).toInt() == 0, r.value(2)});
    return runs;
}

// A reading merged from runs, each read in the launch's order from an
// index (record tracking's entry days, each by voucher date), as the
// merge comes to them: a run is opened only once its least first order
// value could come next, so the first page waits for the runs it draws
// on, not for a statement over every run of the period (a year's 366
// entry days took the server over a second to plan as one).
class MergedRuns : public ReportRowSource {
public:
    // `runs` in any order; `select(run)` the reading of one run with its values.
    MergedRuns(std::shared_ptr<ReadLease> lease, const QString& source, QList<Run> runs,
               std::function<std::pair<QString, Params>(const Run&)> select, const QStringList& order)
        : lease_(std::move(lease)), source_(source), runs_(std::move(runs)), select_(std::move(select)),
          order_(order), server_(!lease_->db().isSqlite())
    {
        // Runs whose first value cannot be told come first, so they are read at once.
        std::stable_sort(runs_.begin(), runs_.end(), [this](const Run& a, const Run& b) {
            if (a.first.isNull() || b.first.isNull())
                return a.first.isNull() && !b.first.isNull();
            return engineCompare(a.first, b.first, server_) < 0;
        });
        if (!runs_.isEmpty()) {
            open(0);
            next_ = 1;
        } else {
            CursorRows none(lease_, source_, selectOf(source_, QStringLiteral("1 = 0"), {}), {}, false, cursor());
            columns_ = none.columns();
        }
    }

    QString source() const override { return source_; }
    QStringList columns() const override { return columns_; }
    bool next(QVariantList& row) override
    {
        if (!lease_)
            return false;
        // Every run that may hold the next row is open: one not yet opened
        // holds no value of the first order column below its least.
        try {
            while (next_ < runs_.size()
                   && (open_.empty() || runs_[next_].first.isNull()
                       || engineCompare(runs_[next_].first, open_.front().key.value(0), server_) <= 0))
                open(next_++);
        } catch (const ReportSourceError&) {
            throw;
        } catch (const DbError& e) {
            throw ReportSourceError(source_, e.message());
        }
        if (open_.empty()) {
            lease_.reset();
            return false;
        }
        std::pop_heap(open_.begin(), open_.end(), later());
        Head& h = open_.back();
        row = std::move(h.row);
        if (advance(h))
            std::push_heap(open_.begin(), open_.end(), later());
        else
            open_.pop_back();
        return true;
    }

private:
    struct Head {
        std::unique_ptr<CursorRows> rows;
        QVariantList row;
        QVariantList key;
    };

    // The heap's order: the least key at its front.
    struct Later {
        bool server;
        bool operator()(const Head& a, const Head& b) const
        {
            for (int i = 0; i < a.key.size(); ++i)
                if (const int c = engineCompare(a.key[i], b.key[i], server); c != 0)
                    return c > 0;
            return false;
        }
    };
    Later later() const { return Later{server_}; }

    StreamCursor cursor()
    {
        return StreamCursor{QStringLiteral("korvant_run_%1").arg(cursors_++), settings_};
    }

    void open(qsizetype i)
    {
        const auto [sql, values] = select_(runs_[i]);
        const StreamCursor c = cursor();
        settings_ += int(values.size());
        Head h{std::make_unique<CursorRows>(lease_, source_, sql, values, true, c), {}, {}};
        if (columns_.isEmpty()) {
            columns_ = h.rows->columns();
            for (const QString& name : order_)
                for (int k = 0; k < columns_.size(); ++k)
                    if (columns_[k].compare(name, Qt::CaseInsensitive) == 0) {
                        keyColumns_ << k;
                        break;
                    }
            if (keyColumns_.size() != order_.size())
                throw DbError(QStringLiteral("an order column is not a column of %1").arg(source_));
        }
        if (advance(h)) {
            open_.push_back(std::move(h));
            std::push_heap(open_.begin(), open_.end(), later());
        }
    }

    bool advance(Head& h)
    {
        if (!h.rows->next(h.row)) {
            h.rows.reset();
            return false;
        }
        h.key.clear();
        for (int k : keyColumns_)
            h.key << h.row.value(k);
        return true;
    }

    std::shared_ptr<ReadLease> lease_;
    QString source_;
    QList<Run> runs_;
    std::function<std::pair<QString, Params>(const Run&)> select_;
    QStringList order_;
    bool server_;
    qsizetype next_ = 0;          // the first run not yet opened
    std::vector<Head> open_;      // the open runs' next rows, a heap
    QStringList columns_;
    QList<int> keyColumns_;
    int cursors_ = 0;
    int settings_ = 0;
};

// The sub-reports a streamed launch reads in turn beneath its detail.
QStringList linesInTurn(const ReportLaunch& launch)
{
    QStringList names;
    for (const SubreportSource& s : launch.subreports)
        if (s.linkedRowsOnly && detailSubreport(*launch.report, s.subreport))
            names << s.subreport;
    return names;
}

} // namespace

std::unique_ptr<ReportStream> StreamReport(ReportLaunch& launch, DbConnection& db, int partRows)
{
    if (!launch.report)
        throw ReportError(QStringLiteral("No report to launch."));
    giveWindowValues(launch);
    Report& report = *launch.report;
    ReportStream::check(report, linesInTurn(launch),
                        ReportSplit{.atInnerGroups = launch.streamByInnerGroups,
                                    .onFirstSortField = launch.streamSortedWithinGroups});
    if (!isPlainName(launch.source))
        throw ReportSourceError(launch.source, QStringLiteral("not a data source name"));
    for (const QString& column : launch.streamOrder)
        if (!isPlainName(column))
            throw ReportSourceError(launch.source, QStringLiteral("an order column is not a field name"));
    if (!launch.streamRunsOf.isEmpty() && !isPlainName(launch.streamRunsOf))
        throw ReportSourceError(launch.source, QStringLiteral("the column of its runs is not a field name"));
    std::shared_ptr<ReadLease> lease = ReadLease::acquire(db, launch.source);
    snapshotWithParams(launch.params, db, lease->db(), launch.source);
    Params values;
    const QString where = launch.preselect ? launch.selection.sqlCondition(values) : QString();
    std::unique_ptr<ReportRowSource> rows;
    try {
        report.setParameterRow(ReadReportParams(lease->db()));
        bindSubreports(launch, lease);
        const QString order = launch.streamOrder.join(QStringLiteral(", "));
        if (!lease->db().isSqlite())
            CursorRows::readingSettings(lease->db());
        std::optional<QList<Run>> runs = runsOf(launch, where, values, lease->db());
        if (runs) {
            const QString kept = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
            const QString& column = launch.streamRunsOf;
            const QString source = launch.source;
            auto select = [=](const Run& r) {
                if (r.withoutValue)
                    return std::pair{selectOf(source, column + QStringLiteral(" IS NULL") + kept, order), values};
                return std::pair{selectOf(source, column + QStringLiteral(" = ?") + kept, order), Params{r.value} + values};
            };
            rows = std::make_unique<MergedRuns>(std::move(lease), launch.source, std::move(*runs), select,
                                                launch.streamOrder);
        } else {
            rows = std::make_unique<CursorRows>(std::move(lease), launch.source, selectOf(launch.source, where, order),
                                                values);
        }
    } catch (const ReportSourceError&) {
        throw;
    } catch (const DbError& e) {
        throw ReportSourceError(launch.source, e.message());
    }
    report.SetDataSource(ReportTable(rows->columns(), launch.source));
    fillHeaders(launch);
    auto stream = std::make_unique<ReportStream>(report, std::move(rows), partRows);
    stream->splitGroupsOnFirstSortField(launch.streamSortedWithinGroups);
    stream->splitGroupsAtInnerGroups(launch.streamByInnerGroups);
    return stream;
}

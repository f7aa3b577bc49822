/*
 * Takes a report launch to an open viewer. The set selection parameters are written into the row
 * of tblQVClientInfo, and each named data source, the main report's and every subreport's, is read
 * into the report within one transaction. The header text objects are then filled from the
 * settings. ShowReport adds the launch's extra texts and record selection, validates the report
 * and hands it to a new frmViewReport. Errors raised on the way are caught in ShowReport and shown
 * as critical messages, with nullptr returned, while a wait cursor covers the work.
 */
#include "core/ReportLaunch.h"

#include "core/RunState.h"
#include "core/Seams.h"
#include "core/Settings.h"
#include "core/frmViewReport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

// Both the source name and the database's text are kept, besides the combined message.
ReportSourceError::ReportSourceError(const QString& source, const QString& dbMessage)
    : DbError(QStringLiteral("The report data source %1 could not be read:\n%2").arg(source, dbMessage)),
      source_(source), dbMessage_(dbMessage)
{
}

void WriteReportParams(const ReportParams& p, DbConnection& db)
{
    QStringList columns;
    Params values;
    // Columns and values are collected in pairs, so the i-th "?" binds the i-th column's value.
    auto add = [&](const char* column, const QVariant& v) {
        columns << QString::fromLatin1(column);
        values << v;
    };
    // Only the fields that are set are written; the others keep their stored values.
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
    // With SDate and PartyCode set this runs "UPDATE tblQVClientInfo SET SDate = ?, PartyCode = ?"
    // with two values. There is no WHERE clause, so every row is updated.
    const int changed = db.exec(QStringLiteral("UPDATE tblQVClientInfo SET ") + sets.join(QStringLiteral(", ")), values);
    // Zero changed rows means the table has no row yet, so one is inserted with the same columns
    // and values.
    if (changed == 0) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO tblQVClientInfo (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    }
}

ReportTable ReadReportSource(const QString& source, DbConnection& db)
{
    // A data source is named, never built from input: a view or table name only.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    // "vwLedger" passes; "a b" or "x;y" is refused, as is any name longer than 63 characters.
    if (!name.match(source).hasMatch())
        throw ReportSourceError(source, QStringLiteral("not a data source name"));
    // Database errors come back as ReportSourceError, so ShowReport names the source rather than
    // the parameters.
    try {
        QSqlQuery q = db.cursor(QStringLiteral("SELECT * FROM ") + source);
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
    // FullName is always emptied.
    report.SetText(H::FullName, QString());
}

// Reads the source without writing any parameters and without a transaction.
void PrintReport(Report& report, const QString& source, DbConnection& db)
{
    report.SetDataSource(ReadReportSource(source, db));
    FillReportHeader(report);
}

void BindReport(ReportLaunch& launch, DbConnection& db)
{
    if (!launch.report)
        throw ReportError(QStringLiteral("No report to launch."));
    // The parameter row is shared by every workstation: the write takes its
    // lock (the write lock at once on SQLite), so another launch waits until
    // this one has read its rows.
    DbTransaction tx(db, !launch.params.isEmpty());
    WriteReportParams(launch.params, db);
    launch.report->SetDataSource(ReadReportSource(launch.source, db));
    // The subreports are read in the same transaction, so every source sees the same parameter
    // row.
    for (const SubreportSource& s : launch.subreports)
        launch.report->OpenSubreport(s.subreport).SetDataSource(ReadReportSource(s.source, db));
    // The header needs no database and is filled after the commit.
    tx.commit();
    FillReportHeader(*launch.report);
    for (const SubreportSource& s : launch.subreports)
        FillReportHeader(launch.report->OpenSubreport(s.subreport));
}

namespace {

class WaitCursor {
public:
    WaitCursor()
    {
        // Without a QApplication, as in a console run, no cursor is set and restore has nothing to
        // undo.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active_ = false;
    }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
        // Cleared so that the destructor does not restore a second time after an early restore.
        active_ = false;
    }
private:
    bool active_ = true;
};

} // namespace

frmViewReport* ShowReport(ReportLaunch launch, DbConnection& db)
{
    WaitCursor wait;
    try {
        BindReport(launch, db);
        // Every extra text must name an existing text object; a missing one stops the launch with
        // a message.
        for (const auto& t : launch.texts)
            if (!launch.report->SetText(t.first, t.second))
                throw ReportError(QStringLiteral("The report %1 has no text object %2.")
                                      .arg(launch.report->name(), t.first));
        launch.report->setRecordSelection(launch.selection);
        launch.report->validate();
    } catch (const ReportSourceError& e) {
        // The cursor is restored first, so the message box does not show the wait cursor.
        wait.restore();
        MsgCritical(e.message());
        return nullptr;
    } catch (const DbError& e) {
        wait.restore();
        MsgCritical(QStringLiteral("The report parameters could not be written:\n%1").arg(e.message()));
        return nullptr;
    } catch (const ReportError& e) {
        wait.restore();
        MsgCritical(e.message());
        return nullptr;
    }

    // The viewer is created only once every step has succeeded; the report then moves into it.
    auto* viewer = new frmViewReport();
    if (!launch.caption.isEmpty())
        viewer->setWindowTitle(launch.caption);
    viewer->crViewer->setReportSource(std::move(launch.report));
    viewer->crViewer->ViewReport();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    viewer->crViewer->Zoom(rt().ReportZoom);
    viewer->crViewer->pageView->setFocus();
    return viewer;
}

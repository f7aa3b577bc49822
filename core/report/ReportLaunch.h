#pragma once
// Launching a report: the data side, which the viewer's ShowReport
// (core/viewer/ShowReport.h) stands on. Every printed output goes the same way:
//
//   ReportLaunch l;
//   l.caption = "CHART OF ACCOUNT BY CODE";
//   l.report = Reports::createReport("crChartOfAccount");
//   l.source = "ChartOfAccount";
//   l.subreports = {{"LinkLedgerOfAccountLink", "LedgerLink"}};
//   ShowReport(std::move(l));
//
// The launch writes the report's parameters into the parameter row
// tblQVClientInfo and reads the report's rows (and its sub-reports') in one
// transaction, so two workstations launching reports at once each read
// their own parameters (BindReport; a streamed launch reads them in a
// snapshot of its own, StreamReport); it fills the header lines. ShowReport
// then sets the opener's texts and record selection and opens a new viewer
// window zoomed to ReportZoom. A data source that cannot be read is
// reported to the user with the source's name and the database's message,
// and no viewer opens.

#include "core/data/DbConnection.h"
#include "core/report/Report.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The columns of the parameter row a launch writes; unset ones keep their value.
struct ReportParams {
    std::optional<QDate> SDate;
    std::optional<QDate> EDate;
    std::optional<QString> PartyCode;
    std::optional<QString> PartyCode1;
    std::optional<QString> PartyName;
    std::optional<QString> VoucherType;
    std::optional<QString> CareOf;
    bool isEmpty() const
    {
        return !SDate && !EDate && !PartyCode && !PartyCode1 && !PartyName && !VoucherType && !CareOf;
    }
};

// A data source that could not be read (missing, failing, or not a name).
class ReportSourceError : public DbError {
public:
    ReportSourceError(const QString& source, const QString& dbMessage);
    const QString& source() const { return source_; }
    const QString& dbMessage() const { return dbMessage_; }
private:
    QString source_;
    QString dbMessage_;
};

// Writes the given columns of the parameter row (adding the row should it be missing).
void WriteReportParams(const ReportParams& params, DbConnection& db);

// Reads the parameter row as the data sources read it (each column's
// greatest value, so more than one row reads as the views read it). Throws
// ReportSourceError.
ReportTable ReadReportParams(DbConnection& db);

// Reads every row of a data source, a view or table opened by its bare name.
// Throws ReportSourceError.
ReportTable ReadReportSource(const QString& source, DbConnection& db);

// Reads the rows of a data source that may meet a record selection: the
// database tests the selection's date and number comparisons
// (ReportFilter::sqlCondition), the report still applies the whole
// selection. Throws ReportSourceError.
ReportTable ReadReportSource(const QString& source, DbConnection& db, const ReportFilter& preselection);

// Reads the rows of a sub-report's data source that link to some row of
// the host's source: those whose link fields (the sub-report object's
// links) equal the host fields of a host row, as the database compares
// them. Throws ReportSourceError.
ReportTable ReadLinkedReportSource(const QString& source, const QString& hostSource,
                                   const QList<ReportObject::Link>& links, DbConnection& db);

// Sets the header text objects the report has from the report header
// settings; objects the report lacks are skipped.
void FillReportHeader(Report& report);

// Binds a report or sub-report to its data source and fills its header
// lines. Throws ReportSourceError when the source cannot be read.
void PrintReport(Report& report, const QString& source, DbConnection& db = DbConnection::shared());

struct SubreportSource {
    QString subreport;
    QString source;
    // Read only the rows that link to a row of the report's own source
    // (ReadLinkedReportSource) rather than the whole source: all that a
    // linked sub-report can print, when its source is large. Placed in the
    // detail section, the sub-report reads them as the layout reaches their
    // host rows instead (BindReport).
    bool linkedRowsOnly = false;
};

struct ReportLaunch {
    QString caption;                           // the viewer's caption; empty keeps "REPORT"
    std::unique_ptr<Report> report;            // a new instance for this launch
    QString source;                            // its data source
    ReportParams params;                       // written just before the rows are read
    QList<SubreportSource> subreports;         // sub-reports bound to their own sources
    QList<QPair<QString, QString>> texts;      // the opener's text objects: name, text
    ReportFilter selection;                    // the record selection; empty selects all
    // The database tests the selection's dates and numbers while the rows are
    // read (ReadReportSource with a preselection), so a selection from a
    // large source reads only the rows it can keep.
    bool preselect = false;
    // The rows are read in turn and laid out as the viewer asks for pages
    // (StreamReport), so the first page waits for its own rows alone. The
    // source must give the rows of each outermost group of the report
    // together and the groups in the report's order: in the order of
    // streamOrder, or in its view's own order when that is empty (the
    // contract of a report read in turn: docs/architecture.md).
    bool streamed = false;
    QStringList streamOrder;
    // The source also gives an outermost group's rows in the order of the
    // inner groups' keys, or of the report's first sort field, so a long
    // group is read in parts too (ReportStream::splitGroupsAtInnerGroups,
    // splitGroupsOnFirstSortField).
    bool streamByInnerGroups = false;
    bool streamSortedWithinGroups = false;
    // The source gives the rows of each value of this column (of dates or
    // whole numbers) in the order of streamOrder, from an index on the
    // column and then streamOrder's columns, but not all of them in that
    // order (record tracking's entry days, each by voucher date): the rows
    // the preselection keeps are read as the merge of those runs, one for
    // each value it keeps, so neither engine sorts them all; a run is
    // opened only once its first rows could come next, so the first page
    // waits for the runs it draws on alone.
    QString streamRunsOf;
    // Run first in the launch's transaction, before the parameters are
    // written: a work table that is the report's source, filled for this
    // launch, so its rows, the parameters and the read stand or fall
    // together. Throws DbError or ReportError (shown as it says).
    std::function<void(DbConnection&)> fill;
    // What the window gives the report (ShowReport gives the run's): the
    // day it prints as its date (Report::printDate; unset, the
    // workstation's) and the decimals of the rounding settings for a report
    // whose amounts follow them (Report::followAmountDecimals; unset, two).
    QDate printDate;
    std::optional<int> amountDecimals;
};

// The launch's fill, the parameter write and the reading of the report's
// and its sub-reports' rows and of the parameter row (Report::parameterRow),
// in one transaction; then the header lines. Throws
// ReportSourceError, or DbError when the parameters cannot be written.
//
// A launch with a linked sub-report beneath its detail lines read
// linkedRowsOnly (the voucher lines under a ledger) reads those rows as the
// layout reaches their host rows, a batch of host rows at a time, by their
// link values (Report::setLinkedRows): the parameter row is then written
// and committed on `db`, and the report's rows and those linked rows are
// read on a read connection of the run inside one snapshot, which holds
// the parameters just written and ends once the viewer has laid out the
// last page (or the report goes).
void BindReport(ReportLaunch& launch, DbConnection& db);

// A streamed launch's reading: the parameter row is written and committed
// on `db`; the run's read connection then reads the source (WHERE the
// launch's preselection, ORDER BY its streamOrder, merged from its runs
// where it has streamRunsOf), inside one snapshot
// that holds the parameters just written (read again, and written again
// should another workstation have changed them meanwhile). Its sub-reports
// read linkedRowsOnly beneath the detail read their rows in the same
// snapshot as the layout reaches their host rows. Nothing of `db`
// (transaction, lock) is held while the rows are read; the snapshot ends
// once the last row and the lines beneath it are read, or when the stream
// goes. The report is bound to the source's columns alone, with its header
// lines. Throws ReportSourceError, ReportError (a report that cannot be
// laid out as its rows are read, ReportStream::check), or DbError when the
// parameters cannot be written.
//
// The read connection is opened at the first such reading, kept for the
// run and lent to each reading in turn (a snapshot each), since a new
// server connection costs a second or more on a busy server; one that was
// lost is opened again by its next statement, and a second is opened only
// while another reading still holds the first.
class ReportStream;
// partRows: how many rows (at least) are read and laid out at a time.
std::unique_ptr<ReportStream> StreamReport(ReportLaunch& launch, DbConnection& db, int partRows = 400);

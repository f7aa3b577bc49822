#pragma once
// A report laid out as its pages are asked for: every report in the viewer,
// its rows read whole or, for a source too large to read whole before the
// first page is shown, as they are read.

#include "core/report/ReportLayout.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QVariantList>
#include <memory>

// The rows of a report read in turn, the rows of each outermost group
// together and the groups in the report's order (ReportStream; within a
// group the report orders them).
class ReportRowSource {
public:
    virtual ~ReportRowSource() = default;
    // The source's name and column names.
    virtual QString source() const = 0;
    virtual QStringList columns() const = 0;
    // The next row; false once there is none (the source may then let go
    // of what it held). Throws what its reading throws (DbError).
    virtual bool next(QVariantList& row) = 0;
};

// Where a part of a report read in turn may end inside the outermost group,
// besides at its end. A launch asks for it where its source orders the rows
// of a group by the inner groups' keys (a listing's day by voucher type and
// number), or by those and then the report's first sort field (the ledger's
// dates within its months); a long group then comes in parts as well.
struct ReportSplit {
    bool atInnerGroups = false;     // where an inner group changes
    bool onFirstSortField = false;  // where the first sort field changes, within the innermost group
};

// A report laid out as its pages are asked for, the one way every report
// is laid out: the viewer shows the first page as soon as it is laid out
// and the rest follow as they are asked for, so the count of pages is
// known only at the end. The pages are exactly those Report::format()
// gives; until the end the page foot names its page alone ("Page 3"), and
// then "Page 3 of 40".
//
// Its rows are either the report's own, read whole (BindReport): every
// figure of the whole report and of its groups is worked out from them
// before it prints, and a linked sub-report may read its rows in turn
// (ReportLinkedRows); or read in turn from a source (StreamReport), for a
// report that keeps the contract of a report read in turn (check()): the
// parts read so far give its running sums, a group's footer and the
// report's footer add up every part they close. Its sub-reports then read
// their rows in turn beneath its detail lines. The report must outlive the
// stream.
//
// Pages past the first few hundred are kept in a temporary file once laid
// out, so a long report takes the memory of a few pages, however many it
// has; page() reads one back.
class ReportStream {
public:
    // The report's own rows (bound), `stepRows` of them laid out at a time
    // (one by default, so the layout stops close to its deadline however
    // many lines a row prints beneath it); throws ReportError when it
    // cannot be laid out.
    explicit ReportStream(const Report& report, int stepRows = 1);
    ReportStream(const Report& report, std::unique_ptr<ReportRowSource> rows, int partRows = 400);
    ~ReportStream();
    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

    using Split = ReportSplit;
    // Set before the layout. Throws ReportError, as check() does, when the
    // report's figures cannot be carried across such parts.
    void splitGroupsAtInnerGroups(bool on);
    void splitGroupsOnFirstSortField(bool on);

    // Throws ReportError when the report cannot be laid out as its rows are
    // read, in parts that end where `split` says (the contract of a report
    // read in turn, docs/architecture.md): a figure of the whole report
    // printed before its end; a figure of a group printed outside the
    // group, or before its end where a part may end inside it; a group
    // printed only with its detail where a part may end inside it; a
    // sub-report other than one of `linesInTurn` placed beneath the detail.
    // The order of the rows is checked as they are read.
    static void check(const Report& report, const QStringList& linesInTurn = {}, Split split = {});

    // Lays out until `count` pages are finished, or all of them, or, once
    // `until` has passed, at the end of the step under way: a row read or
    // laid out, so a caller that gives it a few milliseconds at a time
    // keeps its window answering. The pages are the same wherever the
    // layout stops. Throws what the reading throws (DbError)
    // and ReportError; once it has thrown, the layout goes no further
    // (nothing is read again) and throws ReportError.
    void layOut(int count, const QDeadlineTimer& until = QDeadlineTimer(QDeadlineTimer::Forever));
    void layOutAll();
    // The same, its failure told in `error` (when given) rather than thrown.
    bool layOutAll(QString* error);
    bool done() const;
    // The layout stopped on an error: the pages laid out are not the whole report.
    bool failed() const;
    // The rows taken from the source so far (none when the rows are the
    // report's own): what the pages laid out so far have waited for.
    qint64 rowsRead() const;
    int pageCount() const;
    // One page (0-based) as it prints, held in memory or read back from the
    // temporary file. Throws ReportError when it cannot be read back.
    ReportPage page(int index) const;
    // The layout without its pages' items: paper, fonts, pictures.
    const ReportPages& layout() const;
    // Every page laid out so far, in memory (read back from the file).
    const ReportPages& pages() const;

    // Every page, laid out first, on a paged device or as a PDF file
    // (written beside its name until it is complete, ReportPdfFile), one
    // page at a time; false with the reason. ReportPaintRun paints them a
    // page at a time for whoever shows its progress.
    bool paintAll(QPagedPaintDevice& device, int from, int to, QString* error);
    bool writePdf(const QString& fileName, const QString& title, QString* error);

    // How many pages stay in memory before the rest go to the file (set
    // before the layout begins).
    static constexpr int PagesInMemory = 300;
    void keepInMemory(int pages);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

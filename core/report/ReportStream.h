#pragma once
// A report laid out as its rows are read, for a source too large to read
// whole before the first page is shown.

#include "core/report/ReportLayout.h"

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

// A report laid out as its rows are read: pages are laid out as they are
// asked for, so the first is shown before the last row is read, and the
// count of pages is known once the rows are done. The pages are exactly
// those Report::format() gives for the same rows; until the end the page
// foot names its page alone ("Page 3"), and then "Page 3 of 40".
//
// Only a report that prints no figure of the whole report can be streamed
// (check()): its groups are keyed by fields, every summary adds up a group
// or less, and it holds no sub-report. The report must outlive the stream.
class ReportStream {
public:
    ReportStream(const Report& report, std::unique_ptr<ReportRowSource> rows, int partRows = 400);
    ~ReportStream();
    ReportStream(const ReportStream&) = delete;
    ReportStream& operator=(const ReportStream&) = delete;

    // Throws ReportError when the report cannot be laid out in turn.
    static void check(const Report& report);

    // Lays out until `count` pages are finished, or all of them.
    void layOut(int count);
    void layOutAll();
    bool done() const;
    const ReportPages& pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

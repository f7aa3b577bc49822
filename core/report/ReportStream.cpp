#include "core/report/ReportStream.h"

#include "core/report/ReportFormatter.h"
#include "core/report/ReportOutput.h"

#include "core/data/DbConnection.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {
// The main rows of a part read in turn laid out at a time: one, so that a
// step is as short as a row with the lines it prints beneath it, and the
// layout stops close to its deadline (sixteen rows of the busiest ledger
// took up to 13 ms, a slice's length again).
constexpr int StepRows = 1;

// How many group levels, from the outermost, a part may end inside.
int levelsSplit(const Report& report, ReportSplit split)
{
    const int levels = report.groupCount();
    if (levels == 0)
        return 0;
    if (split.onFirstSortField && !report.sortFields().isEmpty())
        return levels;
    return split.atInnerGroups ? levels - 1 : 0;
}
} // namespace

struct ReportStream::Impl {
    Impl(const Report& r, std::unique_ptr<ReportRowSource> s, int n)
        : report(r), source(std::move(s)), formatter(r), partRows(std::max(1, n))
    {
        formatter.spillFrom(PagesInMemory);
        formatter.finishReadingWhenDone(true);
    }
    const Report& report;
    std::unique_ptr<ReportRowSource> source;
    ReportFormatting::Formatter formatter;
    int partRows;
    bool bound = false;
    QStringList columns;
    QStringList linesInTurn;       // the sub-reports read in turn beneath the detail
    ReportSplit split;             // where a part may end inside a group, as asked
    int levels = 0;                // the report's group levels
    int parts = 0;                 // parts read so far
    qint64 rowsRead = 0;           // rows taken from the source so far
    bool splittable = false;       // a part may end inside an outer group
    std::vector<int> sortColumns;  // the sort fields' columns, where they order the source
    QVariantList lastKeys;         // the group keys of the row kept last
    QVariantList lastSortValues;   // ... and its values of sortColumns
    bool seen = false;
    std::optional<QVariantList> held;
    bool done = false;
    bool failed = false;           // the layout stopped on an error

    [[noreturn]] void outOfOrder() const
    {
        throw ReportError(QStringLiteral("The rows of %1 are not in the order of the report %2.")
                              .arg(source->source(), report.name()));
    }

    // The part being read: its rows so far, the selection's test over them,
    // how many rows it wants, and whether the source has more.
    std::shared_ptr<ReportTable> reading;
    std::function<bool(int)> selected;
    int wanted = 0;

    // Reads the next part: at least partRows rows the report prints (the
    // first part fewer, so the first page waits for few), up to the end of
    // the outermost group the last of them is in, or of an inner group (or
    // a value of the first sort field) when groups may be split; a report
    // without groups may end a part at any row. The record selection is
    // applied as the rows come, so a part holds only rows that print. The
    // order the parts rest on is checked row by row: the groups' keys, and
    // the sort fields where a part may end between their values. The
    // reading stops once `until` has passed and goes on at the next call;
    // true once the part is read and given to the layout.
    bool readPart(const QDeadlineTimer& until)
    {
        if (!reading) {
            reading = std::make_shared<ReportTable>(columns, source->source());
            if (parts == 0) {
                splittable = levelsSplit(report, split) > 0;
                const ReportTable probe(columns, source->source());
                const int orderedFields = levels == 0 ? int(report.sortFields().size())
                                        : splittable && split.onFirstSortField ? 1 : 0;
                for (int f = 0; f < orderedFields; ++f)
                    sortColumns.push_back(probe.requireColumn(report.sortFields().at(f).first));
            }
            // The selection's test reads the part's own rows.
            selected = report.recordSelection().compile(*reading);
            if (held) {
                reading->appendRow(*held);
                held.reset();
            }
            wanted = parts == 0 ? std::max(1, partRows / 4) : partRows;
            ++parts;
        }
        ReportTable& part = *reading;
        int continues = 0;
        QVariantList row;
        bool more = true;
        for (int read = 0;; ++read) {
            // The clock is looked at every row: a row may wait for the
            // source (the server's next batch, an account's balance brought
            // forward), and a few such rows would pass the deadline.
            if (read > 0 && until.hasExpired())
                return false;
            if (!(more = source->next(row)))
                break;
            ++rowsRead;
            part.appendRow(row);
            const int at = part.rowCount() - 1;
            if (!selected(at)) {
                part.removeLastRow();
                continue;
            }
            // The outermost level whose group changes at this row (levels
            // + 1: none), checked against the report's order.
            int change = levels + 1;
            QVariantList keys;
            for (int l = 1; l <= levels; ++l) {
                const ReportGroup& g = report.group(l);
                keys << g.keyOf(ReportRow(&part, at));
                if (change <= levels || !seen)
                    continue;
                const int c = ReportValue::compare(keys.back(), lastKeys.value(l - 1));
                if (c != 0) {
                    // Outer groups must come in order; inner ones too where
                    // a part may end inside an outer group.
                    if ((l == 1 || splittable) && (g.descending ? c > 0 : c < 0))
                        outOfOrder();
                    change = l;
                }
            }
            if (!seen)
                change = 1;
            // The sort fields, within the innermost group (every row of a
            // report without groups is in one): the first where a part may
            // end between its values, every one where a part may end at any
            // row, in the report's order.
            QVariantList sortValues;
            for (int c : sortColumns)
                sortValues << row.value(c);
            bool newSortValue = false;
            for (int f = 0; seen && change > levels && f < sortValues.size(); ++f) {
                const int c = ReportValue::compare(sortValues[f], lastSortValues[f]);
                if (c == 0)
                    continue;
                if (report.sortFields().at(f).second ? c > 0 : c < 0)
                    outOfOrder();
                newSortValue = f == 0;
                break;
            }
            lastKeys = keys;
            lastSortValues = sortValues;
            seen = true;
            const bool cut = levels == 0 || change == 1
                || (splittable && ((split.atInnerGroups && change <= levels) || (change > levels && newSortValue)));
            if (part.rowCount() > wanted && cut) {
                continues = levels == 0 ? 0 : std::min(change, levels + 1) - 1;
                part.removeLastRow();
                held = row;
                break;
            }
        }
        std::shared_ptr<ReportTable> done = std::move(reading);
        reading.reset();
        selected = nullptr;
        if (done->rowCount() > 0)
            formatter.streamPart(std::move(done), continues);
        if (!more)
            source.reset();
        return true;
    }
};

ReportStream::ReportStream(const Report& report, int stepRows)
    : d_(std::make_unique<Impl>(report, nullptr, stepRows))
{
    report.validate();
    d_->bound = true;
    d_->formatter.begin();
}

ReportStream::ReportStream(const Report& report, std::unique_ptr<ReportRowSource> rows, int partRows)
    : d_(std::make_unique<Impl>(report, std::move(rows), partRows))
{
    for (const QString& name : report.subreportNames())
        if (const Report* sub = report.subreport(name); sub && sub->linkedRows())
            d_->linesInTurn << name;
    check(report, d_->linesInTurn);
    d_->columns = d_->source->columns();
    d_->levels = report.groupCount();
    // The keys are worked out from the row once it is in a part, as the
    // layout works them out; a group on a field checks the field is there.
    for (int l = 1; l <= d_->levels; ++l)
        if (!report.group(l).key)
            ReportTable(d_->columns, d_->source->source()).requireColumn(report.group(l).field);
    d_->formatter.streamBegin();
}

ReportStream::~ReportStream() = default;

void ReportStream::check(const Report& report, const QStringList& linesInTurn, Split split)
{
    auto refuse = [&](const QString& why) {
        throw ReportError(QStringLiteral("The report %1 cannot be laid out as its rows are read: %2.")
                              .arg(report.name(), why));
    };
    const int levels = report.groupCount();
    const int inside = levelsSplit(report, split);
    for (int l = 1; l <= inside; ++l)
        if (report.group(l).hideWithoutDetail)
            refuse(QStringLiteral("a group prints only with its detail, and a part may end inside it"));
    for (const ReportSection* s : report.allSections())
        for (const auto& o : s->objects()) {
            if (o->kind() == ReportObject::Kind::Subreport) {
                if (s->area() != ReportArea::Detail || o->links().isEmpty() || !linesInTurn.contains(o->name()))
                    refuse(QStringLiteral("it holds a sub-report read whole"));
                continue;
            }
            if (o->kind() != ReportObject::Kind::Summary)
                continue;
            // A running sum is what the parts read so far add up to, and
            // prints anywhere.
            const bool running = o->summaryOp == ReportObject::SummaryOp::RunningSum;
            const int level = ReportFormatting::summaryLevel(*o, *s);
            if (level == 0 || level > levels) {
                // The report's end adds up every part; a figure of the whole
                // report anywhere before it would want every row first.
                if (!running && s->area() != ReportArea::ReportFooter)
                    refuse(QStringLiteral("a summary adds up the whole report before its end"));
                continue;
            }
            // A group's figure prints where its rows are known: in the
            // group's own sections, its inner groups' and the detail.
            const bool grouped = s->area() == ReportArea::GroupHeader || s->area() == ReportArea::GroupFooter;
            if (!(s->area() == ReportArea::Detail || (grouped && s->groupLevel() >= level)))
                refuse(QStringLiteral("a summary adds up a group outside it"));
            // Where a part may end inside the group, its footer adds up
            // every part of it; anywhere before would want its last row first.
            if (level <= inside && !running && !(s->area() == ReportArea::GroupFooter && s->groupLevel() == level))
                refuse(QStringLiteral("a summary adds up a group before its end, and a part may end inside the group"));
        }
}

void ReportStream::layOut(int count, const QDeadlineTimer& until)
{
    // A reading that failed has lost its place (its source may even read as
    // ended): laid out further, the report would pass for whole.
    if (d_->failed)
        throw ReportError(QStringLiteral("The report %1 could not be read.").arg(d_->report.name()));
    try {
        // At least one step, however late: each call takes the layout further.
        bool first = true;
        while (!d_->done && d_->formatter.pageCount() < count && (first || !until.hasExpired())) {
            first = false;
            if (d_->bound)
                d_->done = d_->formatter.step(d_->partRows);
            else if (d_->reading)
                d_->readPart(until);
            else if (!d_->formatter.streamStep(StepRows))
                continue;
            else if (d_->source)
                d_->readPart(until);
            else {
                d_->formatter.streamEnd();
                d_->done = true;
            }
        }
    } catch (...) {
        d_->failed = true;
        throw;
    }
}

void ReportStream::layOutAll()
{
    layOut(std::numeric_limits<int>::max());
}

void ReportStream::splitGroupsOnFirstSortField(bool on)
{
    Split split = d_->split;
    split.onFirstSortField = on;
    check(d_->report, d_->linesInTurn, split);
    d_->split = split;
}

void ReportStream::splitGroupsAtInnerGroups(bool on)
{
    Split split = d_->split;
    split.atInnerGroups = on;
    check(d_->report, d_->linesInTurn, split);
    d_->split = split;
}

void ReportStream::keepInMemory(int pages)
{
    d_->formatter.spillFrom(std::max(0, pages));
}

bool ReportStream::done() const
{
    return d_->done;
}

bool ReportStream::failed() const
{
    return d_->failed;
}

qint64 ReportStream::rowsRead() const
{
    return d_->rowsRead;
}

int ReportStream::pageCount() const
{
    return d_->formatter.pageCount();
}

ReportPage ReportStream::page(int index) const
{
    return d_->formatter.page(index);
}

const ReportPages& ReportStream::layout() const
{
    return d_->formatter.pages();
}

const ReportPages& ReportStream::pages() const
{
    return d_->formatter.wholePages();
}

bool ReportStream::layOutAll(QString* error)
{
    try {
        layOutAll();
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
    } catch (const ReportError& e) {
        if (error)
            *error = e.message();
    }
    return false;
}

bool ReportStream::paintAll(QPagedPaintDevice& device, int from, int to, QString* error)
{
    return layOutAll(error) && ReportPaintRun(*this, device, from, to).paintAll(error);
}

bool ReportStream::writePdf(const QString& fileName, const QString& title, QString* error)
{
    ReportPdfFile pdf(fileName, title, layout());
    return pdf.open(error) && paintAll(pdf.device(), 0, 0, error) && pdf.commit(error);
}

#include "core/report/ReportStream.h"

#include "core/report/ReportFormatter.h"

#include "core/data/DbConnection.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {
// The main rows of a part read in turn laid out at a time, so a step stays
// short however many lines each prints beneath it.
constexpr int StepRows = 16;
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
    int levels = 0;                // the report's group levels
    int parts = 0;                 // parts read so far
    bool splitOnSortField = false; // asked for: splitGroupsOnFirstSortField
    bool splitAtGroups = false;    // asked for: splitGroupsAtInnerGroups
    bool splittable = false;       // a part may end inside an outer group
    int sortColumn = -1;           // the first sort field's column, when split on it
    QVariantList lastKeys;         // the group keys of the row kept last
    QVariant lastSortValue;
    bool seen = false;
    std::optional<QVariantList> held;
    bool done = false;
    bool failed = false;           // the layout stopped on an error

    // Whether a part may end inside outer groups, the next going on with
    // them: asked for (the source orders a group's rows by the inner
    // groups' keys, or by the first sort field), and a report whose group
    // headers add nothing up (a group's end is not known when its header
    // prints) and that prints a group with or without detail. So a month
    // of a ledger, or a day of a listing, comes in parts of a few hundred
    // rows, however many it holds.
    bool canSplitGroups() const
    {
        if (levels == 0 || (!splitAtGroups && !(splitOnSortField && !report.sortFields().isEmpty())))
            return false;
        for (int l = 1; l <= levels; ++l) {
            if (report.group(l).hideWithoutDetail)
                return false;
            for (const ReportSection* s : report.sections(ReportArea::GroupHeader, l))
                for (const auto& o : s->objects())
                    if (o->kind() == ReportObject::Kind::Summary || o->kind() == ReportObject::Kind::Subreport)
                        return false;
        }
        return true;
    }

    [[noreturn]] void outOfOrder() const
    {
        throw ReportError(QStringLiteral("The rows of %1 are not in the order of the report %2.")
                              .arg(source->source(), report.name()));
    }

    // Reads the next part: at least partRows rows the report prints (the
    // first part fewer, so the first page waits for few), up to the end of
    // the outermost group the last of them is in, or of an inner group (or
    // a value of the first sort field) when groups may be split. The record
    // selection is applied as the rows come, so a part holds only rows
    // that print.
    void readPart()
    {
        auto part = std::make_shared<ReportTable>(columns, source->source());
        if (parts == 0) {
            splittable = canSplitGroups();
            if (splittable && splitOnSortField && !report.sortFields().isEmpty())
                sortColumn = ReportTable(columns, source->source()).requireColumn(report.sortFields().first().first);
        }
        // The selection's test reads the part's own rows.
        const std::function<bool(int)> selected = report.recordSelection().compile(*part);
        if (held) {
            part->appendRow(*held);
            held.reset();
        }
        const int wanted = parts == 0 ? std::max(1, partRows / 4) : partRows;
        ++parts;
        int continues = 0;
        QVariantList row;
        bool more = true;
        while ((more = source->next(row))) {
            part->appendRow(row);
            const int at = part->rowCount() - 1;
            if (!selected(at)) {
                part->removeLastRow();
                continue;
            }
            // The outermost level whose group changes at this row (levels
            // + 1: none), checked against the report's order.
            int change = levels + 1;
            QVariantList keys;
            for (int l = 1; l <= levels; ++l) {
                const ReportGroup& g = report.group(l);
                keys << g.keyOf(ReportRow(part.get(), at));
                if (change <= levels || !seen)
                    continue;
                const int c = ReportValue::compare(keys.back(), lastKeys.value(l - 1));
                if (c != 0) {
                    // Outer groups must come in order; inner ones too where
                    // a part may end at them.
                    if ((l == 1 || splitAtGroups) && (g.descending ? c > 0 : c < 0))
                        outOfOrder();
                    change = l;
                }
            }
            if (!seen)
                change = 1;
            bool newSortValue = false;
            if (sortColumn >= 0) {
                const QVariant value = row.value(sortColumn);
                const int d = ReportValue::compare(value, lastSortValue);
                if (seen && change > levels && (report.sortFields().first().second ? d > 0 : d < 0))
                    outOfOrder();
                newSortValue = d != 0;
                lastSortValue = value;
            }
            lastKeys = keys;
            seen = true;
            const bool cut = levels == 0 || change == 1
                || (splittable && ((splitAtGroups && change <= levels) || (change > levels && newSortValue)));
            if (part->rowCount() > wanted && cut) {
                continues = levels == 0 ? 0 : std::min(change, levels + 1) - 1;
                part->removeLastRow();
                held = row;
                break;
            }
        }
        if (part->rowCount() > 0)
            formatter.streamPart(std::move(part), continues);
        if (!more)
            source.reset();
    }
};

// A few main rows are laid out at a time, so a step stays short however
// many lines each prints beneath it.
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
    QStringList linesInTurn;
    for (const QString& name : report.subreportNames())
        if (const Report* sub = report.subreport(name); sub && sub->linkedRows())
            linesInTurn << name;
    check(report, linesInTurn);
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

void ReportStream::check(const Report& report, const QStringList& linesInTurn)
{
    auto refuse = [&](const QString& why) {
        throw ReportError(QStringLiteral("The report %1 cannot be laid out as its rows are read: %2.")
                              .arg(report.name(), why));
    };
    for (const ReportSection* s : report.allSections())
        for (const auto& o : s->objects()) {
            if (o->kind() == ReportObject::Kind::Subreport) {
                if (s->area() != ReportArea::Detail || o->links().isEmpty() || !linesInTurn.contains(o->name()))
                    refuse(QStringLiteral("it holds a sub-report read whole"));
                continue;
            }
            if (o->kind() != ReportObject::Kind::Summary)
                continue;
            // The parts read so far add up a running sum and the report's
            // end; a figure of the whole report anywhere before its end
            // would want every row first.
            const int level = ReportFormatting::summaryLevel(*o, *s);
            const bool whole = level == 0 || level > report.groupCount();
            if (whole && o->summaryOp != ReportObject::SummaryOp::RunningSum && s->area() != ReportArea::ReportFooter)
                refuse(QStringLiteral("a summary adds up the whole report before its end"));
        }
}

void ReportStream::layOut(int count)
{
    // A reading that failed has lost its place (its source may even read as
    // ended): laid out further, the report would pass for whole.
    if (d_->failed)
        throw ReportError(QStringLiteral("The report %1 could not be read.").arg(d_->report.name()));
    try {
        while (!d_->done && d_->formatter.pageCount() < count) {
            if (d_->bound)
                d_->done = d_->formatter.step(d_->partRows);
            else if (!d_->formatter.streamStep(StepRows))
                continue;
            else if (d_->source)
                d_->readPart();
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
    d_->splitOnSortField = on;
}

void ReportStream::splitGroupsAtInnerGroups(bool on)
{
    d_->splitAtGroups = on;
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

bool ReportStream::paintAll(QPagedPaintDevice& device, int from, int to, QString* error)
{
    try {
        layOutAll();
        return ReportFormatting::paintPages(layout(), pageCount(), [this](int i) { return page(i); }, device, from,
                                            to, error);
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
    } catch (const ReportError& e) {
        if (error)
            *error = e.message();
    }
    return false;
}

bool ReportStream::writePdf(const QString& fileName, const QString& title, QString* error)
{
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Korvant"));
    const ReportPages& l = layout();
    writer.setPageLayout(QPageLayout(l.pageSize, l.orientation, QMarginsF(0, 0, 0, 0)));
    return paintAll(writer, 0, 0, error);
}

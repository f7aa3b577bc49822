#include "core/report/ReportStream.h"

#include "core/report/ReportFormatter.h"

#include "core/data/DbConnection.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>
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
    bool grouped = false;          // the report has groups: a part ends with the outermost
    bool descending = false;
    int parts = 0;                 // parts read so far
    bool splitOnSortField = false; // asked for: splitGroupsOnFirstSortField
    bool splittable = false;       // a part may end inside the outermost group
    int sortColumn = -1;           // ... where this column changes
    bool sortDescending = false;
    QVariant lastSortValue;
    QVariant lastKey;              // the outermost group of the row read last
    bool seen = false;
    std::optional<QVariantList> held;
    bool done = false;

    // Whether a part may end inside the outermost group, the next going on
    // with it: asked for (the source orders a group's rows by the first
    // sort field), and a report of one group level whose header adds
    // nothing up (its group's end is not known when it prints), that
    // prints a group with or without detail, and whose every row prints (no
    // record selection, so no part is left empty). The ledger's months so
    // come in parts of a few hundred rows, however many a month holds.
    bool canSplitGroups() const
    {
        if (!splitOnSortField || report.sortFields().isEmpty() || report.groupCount() != 1
            || report.group(1).hideWithoutDetail || !report.recordSelection().isEmpty())
            return false;
        for (const ReportSection* s : report.sections(ReportArea::GroupHeader, 1))
            for (const auto& o : s->objects())
                if (o->kind() == ReportObject::Kind::Summary || o->kind() == ReportObject::Kind::Subreport)
                    return false;
        return true;
    }

    // Reads the next part: at least partRows rows (the first part fewer,
    // so the first page waits for few), up to the end of the outermost
    // group the last of them is in, or not when groups may be split.
    void readPart()
    {
        auto part = std::make_shared<ReportTable>(columns, source->source());
        if (held) {
            part->appendRow(*held);
            held.reset();
        }
        if (parts == 0) {
            splittable = canSplitGroups();
            if (splittable) {
                sortColumn = ReportTable(columns, source->source()).requireColumn(report.sortFields().first().first);
                sortDescending = report.sortFields().first().second;
            }
        }
        const int wanted = parts == 0 ? std::max(1, partRows / 4) : partRows;
        ++parts;
        bool continues = false;
        QVariantList row;
        bool more = true;
        while ((more = source->next(row))) {
            part->appendRow(row);
            bool newGroup = false;
            bool newSortValue = false;
            if (grouped) {
                const QVariant key = report.group(1).keyOf(ReportRow(part.get(), part->rowCount() - 1));
                const int c = ReportValue::compare(key, lastKey);
                // The rows of a group come together and the groups in the
                // report's order, or the pages would not be the report's.
                if (seen && (descending ? c > 0 : c < 0))
                    throw ReportError(QStringLiteral("The rows of %1 are not in the order of the report %2.")
                                          .arg(source->source(), report.name()));
                newGroup = !seen || c != 0;
                if (splittable) {
                    const QVariant value = row.value(sortColumn);
                    const int d = ReportValue::compare(value, lastSortValue);
                    if (!newGroup && (sortDescending ? d > 0 : d < 0))
                        throw ReportError(QStringLiteral("The rows of %1 are not in the order of the report %2.")
                                              .arg(source->source(), report.name()));
                    newSortValue = newGroup || d != 0;
                    lastSortValue = value;
                }
                lastKey = key;
                seen = true;
            }
            if (part->rowCount() > wanted && (!grouped || newGroup || (splittable && newSortValue))) {
                continues = grouped && !newGroup;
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
    if (report.groupCount() > 0) {
        const ReportGroup& outer = report.group(1);
        d_->descending = outer.descending;
        d_->grouped = true;
        // The key is worked out from the row once it is in a part, as the
        // layout works it out; a group on a field checks the field is there.
        if (!outer.key)
            ReportTable(d_->columns, d_->source->source()).requireColumn(outer.field);
    }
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
}

void ReportStream::layOutAll()
{
    layOut(std::numeric_limits<int>::max());
}

void ReportStream::splitGroupsOnFirstSortField(bool on)
{
    d_->splitOnSortField = on;
}

void ReportStream::keepInMemory(int pages)
{
    d_->formatter.spillFrom(std::max(0, pages));
}

bool ReportStream::done() const
{
    return d_->done;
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

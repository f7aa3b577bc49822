#include "core/report/ReportStream.h"

#include "core/report/ReportFormatter.h"

#include "core/data/DbConnection.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>
#include <limits>
#include <optional>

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
    int groupColumn = -1;          // the outermost group's field; -1 without groups
    bool descending = false;
    QVariant lastKey;              // the outermost group of the row read last
    bool seen = false;
    std::optional<QVariantList> held;
    bool done = false;

    // Reads the next part: at least partRows rows, up to the end of the
    // outermost group the last of them is in.
    void readPart()
    {
        auto part = std::make_shared<ReportTable>(columns, source->source());
        if (held) {
            part->appendRow(*held);
            held.reset();
        }
        QVariantList row;
        bool more = true;
        while ((more = source->next(row))) {
            bool newGroup = false;
            if (groupColumn >= 0) {
                const QVariant key = row.value(groupColumn);
                const int c = ReportValue::compare(key, lastKey);
                // The rows of a group come together and the groups in the
                // report's order, or the pages would not be the report's.
                if (seen && (descending ? c > 0 : c < 0))
                    throw ReportError(QStringLiteral("The rows of %1 are not in the order of the report %2.")
                                          .arg(source->source(), report.name()));
                newGroup = !seen || c != 0;
                lastKey = key;
                seen = true;
            }
            if (part->rowCount() >= partRows && (groupColumn < 0 || newGroup)) {
                held = row;
                break;
            }
            part->appendRow(row);
        }
        if (part->rowCount() > 0)
            formatter.streamPart(std::move(part));
        if (!more) {
            formatter.streamEnd();
            done = true;
            source.reset();
        }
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
    check(report);
    d_->columns = d_->source->columns();
    if (report.groupCount() > 0) {
        const QString field = report.group(1).field;
        d_->descending = report.group(1).descending;
        for (int i = 0; i < d_->columns.size(); ++i)
            if (d_->columns[i].compare(field, Qt::CaseInsensitive) == 0)
                d_->groupColumn = i;
        if (d_->groupColumn < 0)
            throw ReportError(QStringLiteral("The field %1 is not in the data source %2.")
                                  .arg(field, d_->source->source()));
    }
    d_->formatter.streamBegin();
}

ReportStream::~ReportStream() = default;

void ReportStream::check(const Report& report)
{
    auto refuse = [&](const QString& why) {
        throw ReportError(QStringLiteral("The report %1 cannot be laid out as its rows are read: %2.")
                              .arg(report.name(), why));
    };
    for (int l = 1; l <= report.groupCount(); ++l)
        if (report.group(l).key)
            refuse(QStringLiteral("a group has a computed key"));
    if (!report.subreportNames().isEmpty())
        refuse(QStringLiteral("it holds a sub-report"));
    for (ReportArea area : {ReportArea::ReportHeader, ReportArea::PageHeader, ReportArea::GroupHeader,
                            ReportArea::Detail, ReportArea::GroupFooter, ReportArea::ReportFooter,
                            ReportArea::PageFooter}) {
        QList<ReportSection*> sections;
        if (area == ReportArea::GroupHeader || area == ReportArea::GroupFooter) {
            for (int l = 1; l <= report.groupCount(); ++l)
                sections += report.sections(area, l);
        } else {
            sections = report.sections(area);
        }
        for (const ReportSection* s : sections)
            for (const auto& o : s->objects()) {
                if (o->kind() != ReportObject::Kind::Summary)
                    continue;
                int level = o->summaryScope();
                if (level < 0)
                    level = (area == ReportArea::GroupHeader || area == ReportArea::GroupFooter) ? s->groupLevel() : 0;
                if (level <= 0)
                    refuse(QStringLiteral("a summary adds up the whole report"));
            }
    }
}

void ReportStream::layOut(int count)
{
    while (!d_->done && d_->formatter.pageCount() < count) {
        if (d_->bound)
            d_->done = d_->formatter.step(d_->partRows);
        else
            d_->readPart();
    }
}

void ReportStream::layOutAll()
{
    layOut(std::numeric_limits<int>::max());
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

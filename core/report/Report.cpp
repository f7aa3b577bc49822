/*
 * Builds and queries report definitions. Each section owns its objects in the order they were
 * added, and a Report owns its sections, groups, sort fields, format handlers, SetText texts and
 * sub-reports. Before layout, validate checks the bound table against every field the layout
 * names, and does the same for each sub-report. orderedRows applies the record selection and then
 * stable-sorts the rows by the group keys and the sort fields, using key columns computed once per
 * call. followAmountDecimals and setAmountDecimals push amount decimals down through every section
 * and sub-report. ReportLogo reads the logo file and decodes it again only when the file's content
 * changes.
 */
#include "core/report/Report.h"

#include "core/data/Clock.h"
#include "core/report/ReportLayout.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <algorithm>

ReportObject& ReportSection::add(ReportObject::Kind kind, const QString& name, const QRectF& rect)
{
    // Objects are held through unique_ptr, so the reference returned here stays valid when later
    // additions grow the vector.
    objects_.push_back(std::make_unique<ReportObject>(kind, name, rect));
    return *objects_.back();
}

ReportObject& ReportSection::text(const QString& name, const QString& text, const QRectF& rect)
{
    // A label passes an empty name, so object() and SetText never reach it.
    ReportObject& o = add(ReportObject::Kind::Text, name, rect);
    o.text = text;
    return o;
}

ReportObject& ReportSection::field(const QString& field, const QRectF& rect)
{
    ReportObject& o = add(ReportObject::Kind::Field, field, rect);
    o.field = field;
    return o;
}

ReportObject& ReportSection::formula(const QString& name, ReportObject::Formula f, const QRectF& rect)
{
    ReportObject& o = add(ReportObject::Kind::Formula, name, rect);
    o.formula = std::move(f);
    return o;
}

ReportObject& ReportSection::summary(ReportObject::SummaryOp op, const QString& field, const QRectF& rect)
{
    ReportObject& o = add(ReportObject::Kind::Summary, field, rect);
    o.field = field;
    o.summaryOp = op;
    // Count prints as a right-aligned number. Every other operation becomes Money, which is the
    // format giveAmountDecimals looks for later.
    if (op == ReportObject::SummaryOp::Count)
        o.asNumber();
    else
        o.asMoney();
    return o;
}

ReportObject& ReportSection::special(ReportObject::Special s, const QRectF& rect)
{
    ReportObject& o = add(ReportObject::Kind::Special, QString(), rect);
    o.special = s;
    return o;
}

ReportObject& ReportSection::line(double x1, double y, double x2)
{
    // A zero-height rect from x1 to x2. For example, line(36, 10, 300) gives QRectF(36, 10, 264,
    // 0).
    return add(ReportObject::Kind::Line, QString(), QRectF(x1, y, x2 - x1, 0));
}

ReportObject& ReportSection::box(const QRectF& rect)
{
    return add(ReportObject::Kind::Box, QString(), rect);
}

ReportObject& ReportSection::picture(const QString& name, const QRectF& rect)
{
    return add(ReportObject::Kind::Picture, name, rect);
}

ReportObject& ReportSection::subreport(const QString& name, const QRectF& rect)
{
    // name_ here is the section's name, since the error is about the section already holding a
    // sub-report.
    if (subreportObject())
        throw ReportError(QStringLiteral("The section %1 holds a sub-report already.").arg(name_));
    return add(ReportObject::Kind::Subreport, name, rect);
}

ReportObject* ReportSection::object(const QString& name) const
{
    // Matches are case-insensitive and unnamed objects are skipped. The first match in the order
    // added wins.
    for (const auto& o : objects_)
        if (!o->name().isEmpty() && o->name().compare(name, Qt::CaseInsensitive) == 0)
            return o.get();
    return nullptr;
}

ReportObject* ReportSection::subreportObject() const
{
    for (const auto& o : objects_)
        if (o->kind() == ReportObject::Kind::Subreport)
            return o.get();
    return nullptr;
}

namespace ReportLogo {

QString path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Logo.jpg");
}

QImage load()
{
    QFile f(path());
    // A missing, unreadable or empty file gives a null image and leaves the cache as it was.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return {};
    // The file is read on every call; decoding is skipped while its content
    // stays the same, and the same image lets a PDF hold the picture once.
    static QByteArray lastDigest;
    static QImage lastImage;
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    if (digest != lastDigest) {
        // Bytes that do not decode give a null image, and that null image is cached like any
        // other.
        lastImage = QImage::fromData(bytes);
        lastDigest = digest;
    }
    return lastImage;
}

ReportFormatHandler handler(const QStringList& pictureNames)
{
    // The names are captured by value. The file is read on each formatting, and a null logo
    // returns before any picture is set.
    return [pictureNames](ReportFormatEvent& ev) {
        const QImage logo = load();
        if (logo.isNull())
            return;
        for (const QString& n : pictureNames)
            ev.setPicture(n, logo);
    };
}

} // namespace ReportLogo

Report::Report(const QString& name)
    : name_(name)
{
}

Report::~Report() = default;

QSizeF Report::paperSize() const
{
    // Portrait A4 is about 595 × 842 points, and landscape transposes it to 842 × 595.
    const QSizeF s = pageSize_.size(QPageSize::Point);
    return orientation_ == QPageLayout::Landscape ? s.transposed() : s;
}

double Report::bodyWidth() const
{
    // With the default 36-point side margins, portrait A4 gives 595 − 72 = 523 points.
    return paperSize().width() - margins_.left() - margins_.right();
}

static QString areaName(ReportArea a)
{
    switch (a) {
    case ReportArea::ReportHeader: return QStringLiteral("ReportHeaderSection");
    case ReportArea::PageHeader: return QStringLiteral("PageHeaderSection");
    case ReportArea::GroupHeader: return QStringLiteral("GroupHeaderSection");
    case ReportArea::Detail: return QStringLiteral("DetailSection");
    case ReportArea::GroupFooter: return QStringLiteral("GroupFooterSection");
    case ReportArea::ReportFooter: return QStringLiteral("ReportFooterSection");
    case ReportArea::PageFooter: return QStringLiteral("PageFooterSection");
    }
    return {};
}

ReportSection& Report::addSection(ReportArea area, double height, const QString& name, int groupLevel)
{
    const bool grouped = area == ReportArea::GroupHeader || area == ReportArea::GroupFooter;
    // addGroup must run before any group section of that level is added. Sections outside the
    // group areas are stored with level 0 whatever level is passed.
    if (grouped && (groupLevel < 1 || groupLevel > groupCount()))
        throw ReportError(QStringLiteral("%1: no group of level %2.").arg(name_).arg(groupLevel));
    QString n = name;
    if (n.isEmpty()) {
        // The count covers every section of the area, named or not. So a third unnamed detail
        // section after two others becomes DetailSection3.
        int count = 1;
        for (const auto& s : sections_)
            if (s->area() == area)
                ++count;
        n = areaName(area) + QString::number(count);
    }
    // This also catches an explicit name that collides with a generated one. Section names compare
    // case-sensitively, unlike object names.
    if (section(n))
        throw ReportError(QStringLiteral("%1: the section %2 exists already.").arg(name_, n));
    sections_.push_back(std::make_unique<ReportSection>(this, area, n, grouped ? groupLevel : 0, height));
    return *sections_.back();
}

ReportSection* Report::section(const QString& name) const
{
    for (const auto& s : sections_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

QList<ReportSection*> Report::sections(ReportArea area, int groupLevel) const
{
    QList<ReportSection*> out;
    for (const auto& s : sections_)
        if (s->area() == area && s->groupLevel() == groupLevel)
            out << s.get();
    return out;
}

QList<ReportSection*> Report::allSections() const
{
    QList<ReportSection*> out;
    for (const auto& s : sections_)
        out << s.get();
    return out;
}

ReportObject* Report::findObject(const QString& objectName) const
{
    // When several sections hold an object of that name, the one in the earliest-added section
    // wins.
    for (const auto& s : sections_)
        if (ReportObject* o = s->object(objectName))
            return o;
    return nullptr;
}

ReportGroup& Report::addGroup(const QString& field)
{
    // Each call appends the next inner level, and group(level) reads index level − 1.
    groups_.push_back(ReportGroup());
    groups_.back().field = field;
    return groups_.back();
}

ReportGroup& Report::addGroup(std::function<QVariant(const ReportRow&)> key)
{
    groups_.push_back(ReportGroup());
    groups_.back().key = std::move(key);
    return groups_.back();
}

void Report::sortBy(const QString& field, bool descending)
{
    sortFields_.append({field, descending});
}

void Report::onFormat(const QString& sectionName, ReportFormatHandler handler)
{
    // A section has at most one handler; a second onFormat for the same name replaces the first.
    handlers_.insert(sectionName, std::move(handler));
}

void Report::SetDataSource(ReportTable table)
{
    table_ = std::move(table);
    // Binding counts even for an empty table, and validate and orderedRows test only this flag.
    bound_ = true;
}

bool Report::hasTextObject(const QString& objectName) const
{
    const ReportObject* o = findObject(objectName);
    return o && o->kind() == ReportObject::Kind::Text;
}

bool Report::SetText(const QString& objectName, const QString& text)
{
    if (!hasTextObject(objectName))
        return false;
    // The key is lowercased so that lookups match the case-insensitive object search.
    texts_.insert(objectName.toLower(), text);
    return true;
}

QString Report::textObject(const QString& objectName) const
{
    // A SetText value comes first, then the design text of the first text object found, and
    // otherwise an empty string.
    const auto it = texts_.constFind(objectName.toLower());
    if (it != texts_.constEnd())
        return *it;
    for (const auto& s : sections_)
        if (ReportObject* o = s->object(objectName); o && o->kind() == ReportObject::Kind::Text)
            return o->text;
    return {};
}

QString Report::textFor(const ReportObject& object) const
{
    // Unnamed labels always print their design text, and nothing is looked up while no SetText has
    // been made.
    if (object.name().isEmpty() || texts_.isEmpty())
        return object.text;
    return texts_.value(object.name().toLower(), object.text);
}

Report& Report::addSubreport(std::unique_ptr<Report> sub)
{
    // Sub-report names must be unique, compared case-sensitively.
    if (subreport(sub->name()))
        throw ReportError(QStringLiteral("%1 holds the sub-report %2 already.").arg(name_, sub->name()));
    subreports_.push_back(std::move(sub));
    return *subreports_.back();
}

Report& Report::OpenSubreport(const QString& name)
{
    for (const auto& s : subreports_)
        if (s->name() == name)
            return *s;
    throw ReportError(QStringLiteral("The report %1 has no sub-report %2.").arg(name_, name));
}

const Report* Report::subreport(const QString& name) const
{
    for (const auto& s : subreports_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

QStringList Report::subreportNames() const
{
    QStringList out;
    for (const auto& s : subreports_)
        out << s->name();
    return out;
}

QDate Report::printDate() const
{
    // Without a set date, each call asks Clock again.
    return printDate_.isValid() ? printDate_ : Clock::today();
}

void Report::followAmountDecimals()
{
    followsDecimals_ = true;
    // Amounts start at 2 decimals here. Only objects already in Money format are changed, so
    // amounts added after this call keep their own decimals.
    giveAmountDecimals(2);
}

void Report::setAmountDecimals(int decimals)
{
    // A report that was never told to follow keeps its definition's decimals and ignores this
    // call.
    if (followsDecimals_)
        giveAmountDecimals(decimals);
}

void Report::giveAmountDecimals(int decimals)
{
    decimals_ = decimals;
    for (const auto& s : sections_)
        for (const auto& o : s->objects())
            if (o->format() == ReportObject::Format::Money) {
                const ReportAlign kept = o->alignment();
                // asMoney forces right alignment, so the previous alignment is restored; a centred
                // amount stays centred.
                o->asMoney(decimals).align(kept);
            }
    // Sub-reports receive the decimals whether or not they called followAmountDecimals themselves.
    for (const auto& sub : subreports_)
        sub->giveAmountDecimals(decimals);
}

void Report::validate() const
{
    // An unbound report skips every check, including those of its sub-reports.
    if (!bound_)
        return;
    const ReportTable& t = table_;
    selection_.compile(t);   // throws on a missing field
    for (const ReportGroup& g : groups_)
        if (!g.key)
            t.requireColumn(g.field);
    for (const auto& sf : sortFields_)
        t.requireColumn(sf.first);
    for (const auto& s : sections_) {
        for (const auto& o : s->objects()) {
            switch (o->kind()) {
            case ReportObject::Kind::Field:
                t.requireColumn(o->field);
                break;
            case ReportObject::Kind::Summary:
                // A Count summary may have an empty field and then needs no column.
                if (!o->field.isEmpty())
                    t.requireColumn(o->field);
                break;
            case ReportObject::Kind::Subreport: {
                const Report* sub = subreport(o->name());
                if (!sub)
                    throw ReportError(QStringLiteral("The report %1 has no sub-report %2.").arg(name_, o->name()));
                // Links are checked only when the sub-report is bound, each side against its own
                // table.
                if (sub->hasData()) {
                    for (const auto& l : o->links()) {
                        t.requireColumn(l.hostField);
                        sub->data().requireColumn(l.subField);
                    }
                }
                break;
            }
            default:
                break;
            }
        }
    }
    for (const auto& sub : subreports_)
        sub->validate();
}

std::vector<int> Report::orderedRows() const
{
    // An unbound report prints no rows.
    if (!bound_)
        return {};
    return orderedRows(table_);
}

std::vector<int> Report::orderedRows(const ReportTable& table) const
{
    std::vector<int> rows;
    const auto test = selection_.compile(table);
    const int n = table.rowCount();
    rows.reserve(size_t(n));
    // Kept rows stay in table order, which the stable sort below preserves for equal keys.
    for (int r = 0; r < n; ++r)
        if (test(r))
            rows.push_back(r);

    // Sort keys: the groups outermost first, then the sort fields.
    struct Key {
        std::function<QVariant(int)> get;
        bool descending;
    };
    std::vector<Key> keys;
    // The lambdas capture this pointer, so they are valid only during this call.
    const ReportTable* t = &table;
    for (const ReportGroup& g : groups_) {
        if (g.key) {
            auto fn = g.key;
            keys.push_back({[t, fn](int r) { return fn(ReportRow(t, r)); }, g.descending});
        } else {
            const int c = t->requireColumn(g.field);
            keys.push_back({[t, c](int r) { return t->value(r, c); }, g.descending});
        }
    }
    for (const auto& sf : sortFields_) {
        const int c = t->requireColumn(sf.first);
        keys.push_back({[t, c](int r) { return t->value(r, c); }, sf.second});
    }
    // Without groups or sort fields, the rows come back in table order.
    if (keys.empty())
        return rows;
    const size_t k = keys.size();
    const size_t count = rows.size();
    // Each key's values in a form that compares quickly and exactly as
    // ReportValue::compare does: whole numbers, dates and ASCII texts (folded
    // once) when every value of the key is of that one kind; otherwise the
    // values themselves.
    enum class Kind { Values, Whole, Date, Ascii };
    struct Column {
        Kind kind = Kind::Values;
        bool descending = false;
        std::vector<QVariant> values;
        std::vector<qint64> whole;
        std::vector<QString> texts;
        std::vector<char> null;
    };
    // Only integer types count as whole; doubles, bools and strings make the key fall back to
    // Values or Ascii.
    auto integral = [](const QVariant& v) {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            return true;
        default:
            return false;
        }
    };
    auto ascii = [](const QString& t) {
        for (QChar c : t)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    };
    std::vector<Column> cols(k);
    for (size_t j = 0; j < k; ++j) {
        Column& c = cols[j];
        c.descending = keys[j].descending;
        c.values.resize(count);
        c.null.resize(count);
        // Null values leave the flags untouched. A key whose values are all null therefore ends up
        // as Whole with nothing filled in, and the null branch of the sort decides every
        // comparison.
        bool allWhole = true, allDates = true, allAscii = true;
        for (size_t i = 0; i < count; ++i) {
            c.values[i] = keys[j].get(rows[i]);
            const QVariant& v = c.values[i];
            c.null[i] = v.isNull();
            if (c.null[i])
                continue;
            allWhole = allWhole && integral(v);
            allDates = allDates && v.metaType().id() == QMetaType::QDate;
            allAscii = allAscii && v.metaType().id() == QMetaType::QString && ascii(v.toString());
        }
        // When both flags hold, which happens only if every value is null, Whole is chosen.
        if (allWhole || allDates) {
            c.kind = allWhole ? Kind::Whole : Kind::Date;
            c.whole.resize(count);
            for (size_t i = 0; i < count; ++i)
                if (!c.null[i])
                    c.whole[i] = allWhole ? c.values[i].toLongLong() : c.values[i].toDate().toJulianDay();
            // The original values are no longer needed once the fast form is built, so they are
            // released.
            c.values = {};
        } else if (allAscii) {
            c.kind = Kind::Ascii;
            c.texts.resize(count);
            for (size_t i = 0; i < count; ++i)
                if (!c.null[i])
                    c.texts[i] = c.values[i].toString().toLower();
            c.values = {};
        }
    }
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (const Column& col : cols) {
            int c;
            // A null sorts before any value, and two nulls tie. Ascending [5, null, 3] becomes
            // null, 3, 5.
            if (col.null[a] || col.null[b]) {
                c = col.null[a] == col.null[b] ? 0 : (col.null[a] ? -1 : 1);
            } else {
                switch (col.kind) {
                case Kind::Whole:
                case Kind::Date:
                    c = col.whole[a] < col.whole[b] ? -1 : (col.whole[b] < col.whole[a] ? 1 : 0);
                    break;
                case Kind::Ascii:
                    c = col.texts[a].compare(col.texts[b]);
                    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
                    break;
                default:
                    c = ReportValue::compare(col.values[a], col.values[b]);
                    break;
                }
            }
            // Negating after the null check puts nulls last on a descending key.
            if (col.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        // Rows equal on every key return false, so the stable sort keeps their selection order.
        return false;
    });
    std::vector<int> sorted;
    sorted.reserve(count);
    // Positions in rows are mapped back to the table's row indexes.
    for (size_t i : order)
        sorted.push_back(rows[i]);
    return sorted;
}

QString Report::toText() const
{
    // This lays out the whole report again, so format handlers and the logo read run again.
    return format().text();
}

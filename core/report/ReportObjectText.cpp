/*
 * Turns report objects into the text they print on a band, and measures how far a band grows when
 * those texts wrap. moneyText and valueText format amounts and field values by the object's
 * format. ObjectText::of picks the source by the object's kind: the report's fixed text, the row's
 * field, a formula, a summary figure or a page special. measureGrowth calls of for each text
 * object of the band and asks the fitter how many lines it takes.
 */
#include "core/report/ReportObjectText.h"

#include "core/report/ReportFigures.h"
#include "core/report/ReportTextFit.h"

#include <algorithm>

namespace ReportFormatting {

QString moneyText(const ReportObject& o, Money m)
{
    // Blankness is judged after rounding, so 0.004 at two decimals prints blank.
    if (o.isBlankWhenZero() && m.rounded(o.decimals()).isZero())
        return {};
    if (o.isDrCr()) {
        // Dr or Cr is judged on the rounded amount: -0.004 at two decimals gets no suffix, and a
        // negative amount prints without its sign followed by " Cr".
        const Money r = m.rounded(o.decimals());
        QString s = r.abs().toFixedString(o.decimals(), o.hasGrouping());
        if (r.isNegative())
            s += QStringLiteral(" Cr");
        else if (!r.isZero())
            s += QStringLiteral(" Dr");
        return s;
    }
    return m.toFixedString(o.decimals(), o.hasGrouping());
}

QString valueText(const ReportObject& o, const QVariant& v)
{
    switch (o.format()) {
    case ReportObject::Format::Text:
        return ReportValue::text(v);
    case ReportObject::Format::Date: {
        if (v.isNull())
            return {};
        const QDate d = ReportValue::date(v);
        // A value that does not read as a date prints as its plain text.
        return d.isValid() ? Dates::show(d) : ReportValue::text(v);
    }
    case ReportObject::Format::Money:
        // A null amount prints as zero in the object's format, or blank where the object says so.
        return v.isNull() ? (o.isBlankWhenZero() ? QString() : moneyText(o, Money())) : moneyText(o, ReportValue::money(v));
    case ReportObject::Format::Number: {
        if (v.isNull())
            return {};
        const qint64 n = ReportValue::number(v);
        if (n == 0 && o.isBlankWhenZero())
            return {};
        return QString::number(n);
    }
    }
    return {};
}

QString ObjectText::of(const ReportObject& o, const Band& b, const ReportContext& ctx,
                       ReportItem::Placeholder* placeholder) const
{
    switch (o.kind()) {
    case ReportObject::Kind::Text:
        return b.section->report().textFor(o);
    case ReportObject::Kind::Field:
        return ctx.row.isValid() ? valueText(o, ctx.row.value(o.field)) : QString();
    case ReportObject::Kind::Formula:
        return o.formula ? o.formula(ctx.row) : QString();
    case ReportObject::Kind::Summary: {
        const qint64 v = figures_.value(o, b);
        // A wording for amounts takes precedence over the money format, and the figure is read as
        // raw money units.
        if (o.amountWording())
            return o.amountWording()(Money::fromRaw(v));
        if (o.format() == ReportObject::Format::Money)
            return moneyText(o, Money::fromRaw(v));
        if (v == 0 && o.isBlankWhenZero())
            return {};
        return QString::number(v);
    }
    case ReportObject::Kind::Special:
        switch (o.special) {
        case ReportObject::Special::PrintDate:
            return Dates::show(main_.printDate());
        case ReportObject::Special::PageNumber:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::PageNumber;
            return QStringLiteral("0");
        case ReportObject::Special::TotalPages:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::TotalPages;
            return QStringLiteral("0");
        case ReportObject::Special::PageNofM:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::PageNofM;
            return QStringLiteral("Page 0 of 0");
        }
        return {};
    default:
        return {};
    }
}

void ObjectText::measureGrowth(Band& b, const ReportContext& ctx)
{
    for (const auto& o : b.section->objects()) {
        const ReportObject::Kind k = o->kind();
        // Only text objects whose top lies in [lo, hi) are measured, so an object on a band's
        // lower edge counts for the next band.
        if (k == ReportObject::Kind::Line || k == ReportObject::Kind::Box || k == ReportObject::Kind::Picture
            || k == ReportObject::Kind::Subreport || o->rect().top() < b.lo || o->rect().top() >= b.hi)
            continue;
        if (o->suppressCondition() && o->suppressCondition()(ctx))
            continue;
        const QString t = of(*o, b, ctx);
        // An empty text counts as one line and adds nothing.
        const int lines = t.isEmpty() ? 1 : int(fitter_.fit(t, *o).lines.size());
        if (lines > 1) {
            // Three lines in an object 12 points high add 24 points; grow keeps the largest
            // addition and growAt the highest foot among the objects that wrap.
            const double extra = (lines - 1) * o->rect().height();
            b.grow = std::max(b.grow, extra);
            b.growAt = std::min(b.growAt, o->rect().bottom());
        }
    }
    // The band grows once by the largest addition, not by their sum.
    b.height += b.grow;
}

} // namespace ReportFormatting

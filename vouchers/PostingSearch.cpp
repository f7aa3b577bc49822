#include "vouchers/PostingSearch.h"

#include "core/data/Like.h"

#include <QtGlobal>

namespace PostingSearch {

namespace {

const QString Columns = QStringLiteral("PartyCode, PartyName, VDate, PartyBalance, PartyDesc");
const QString Order = QStringLiteral(" ORDER BY VDate, SrNo");

// Powers of ten as SQL literals: fixed words of this code, never a value
// from outside, so the expressions may carry them.
const char* const Powers[] = {"1", "10", "100", "1000", "10000"};
const char* const Halves[] = {"0", "5", "50", "500", "5000"};

bool digitsOnly(const QString& text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

} // namespace

Query ByNarration(const QString& text)
{
    if (text.isEmpty())
        return {QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblPartyBalance") + Order, {}};
    // A null narration reads as empty text.
    return {QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblPartyBalance WHERE ")
                + Like::condition(QStringLiteral("COALESCE(PartyDesc, '')")) + Order,
            {Like::containing(text)}};
}

QString AmountText(const QString& column, int decimals)
{
    const int d = qBound(0, decimals, 4);
    // The magnitude in units of the last shown place, rounded half to even:
    // whole part t and remainder m of |amount| / q.
    const QString q = QLatin1String(Powers[4 - d]);
    const QString p = QLatin1String(Powers[d]);
    const QString a = QStringLiteral("ABS(%1)").arg(column);
    const QString t = QStringLiteral("(%1 / %2)").arg(a, q);
    const QString m = QStringLiteral("(%1 % %2)").arg(a, q);
    const QString n = QStringLiteral("(%1 + CASE WHEN 2 * %2 > %3 OR (2 * %2 = %3 AND %1 % 2 = 1) THEN 1 ELSE 0 END)")
                          .arg(t, m, q);
    // A minus sign when the rounded amount is not 0: its magnitude is above half a unit.
    QString s = QStringLiteral("CASE WHEN %1 < 0 AND %2 > %3 THEN '-' ELSE '' END || CAST(%4 / %5 AS TEXT)")
                    .arg(column, a, QLatin1String(Halves[4 - d]), n, p);
    if (d > 0)
        s += QStringLiteral(" || '.' || SUBSTR(CAST(%1 + %2 % %1 AS TEXT), 2)").arg(p, n);
    return QStringLiteral("(") + s + QStringLiteral(")");
}

Query ByAmount(const QString& text, int decimals, Engine engine)
{
    if (text.isEmpty())
        return {QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblPartyBalance") + Order, {}};
    QString where;
    Params params;
    if (digitsOnly(text)) {
        // A cheap test first, that every amount the text is found in
        // passes: the digits shown are those of the magnitude in units of
        // the last shown place, the whole part f or, rounded up, f + 1
        // (below one unit of the integer part, padded with zeros).
        const int d = qBound(0, decimals, 4);
        const QString f = QStringLiteral("(ABS(PartyBalance) / %1)").arg(QLatin1String(Powers[4 - d]));
        const QString find = engine == Engine::SQLite ? QStringLiteral("instr(%1, ?) > 0") : QStringLiteral("strpos(%1, ?) > 0");
        where = QStringLiteral("(%1 < %2 OR %3 OR %4) AND ")
                    .arg(f, QLatin1String(Powers[d]), find.arg(QStringLiteral("CAST(%1 AS TEXT)").arg(f)),
                         find.arg(QStringLiteral("CAST(%1 + 1 AS TEXT)").arg(f)));
        params << text << text;
    }
    where += Like::condition(AmountText(QStringLiteral("PartyBalance"), decimals));
    params << Like::containing(text);
    return {QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblPartyBalance WHERE ") + where + Order, params};
}

} // namespace PostingSearch

#include "vouchers/PostingSearch.h"

#include "core/data/Like.h"

#include <QtGlobal>

namespace PostingSearch {

namespace {

const QString Columns = QStringLiteral("PartyCode, PartyName, VDate, PartyBalance, PartyDesc");
const QString Order = QStringLiteral(" ORDER BY VDate, SrNo");

// Powers of ten as SQL literals: fixed words of this code, never a value
// from outside, so the expression may carry them.
const char* const Powers[] = {"1", "10", "100", "1000", "10000"};

} // namespace

Query ByNarration(const QString& text)
{
    // A null narration reads as empty text, so an empty search lists every posting.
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
    QString s = QStringLiteral("CASE WHEN %1 < 0 AND %2 > 0 THEN '-' ELSE '' END || CAST(%2 / %3 AS TEXT)")
                    .arg(column, n, p);
    if (d > 0)
        s += QStringLiteral(" || '.' || SUBSTR(CAST(%1 + %2 % %1 AS TEXT), 2)").arg(p, n);
    return QStringLiteral("(") + s + QStringLiteral(")");
}

Query ByAmount(const QString& text, int decimals)
{
    return {QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM tblPartyBalance WHERE ")
                + Like::condition(AmountText(QStringLiteral("PartyBalance"), decimals)) + Order,
            {Like::containing(text)}};
}

} // namespace PostingSearch

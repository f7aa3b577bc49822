/*
 * Validates and stores the closing date and the one configuration row, and reads them back. The
 * number boxes' texts pass through wholeNumber, then checkDecimals or the child-age range, in box
 * order. The first check that fails becomes the refusal, and the row is written only after every
 * check passes. SaveClosingDate updates the date, or inserts it into an empty table, inside one
 * transaction. The readers return nothing, or the defaults, when the table has no row.
 */
#include "admin/ClosingDate.h"

#include "core/data/Dates.h"

namespace ClosingDate {

namespace {

// A number box's text as a whole number; nothing for an empty text, -1 for
// one that is not a whole number of at most 17 digits.
std::optional<qint64> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // 17 digits always fit in a qint64, so toLongLong cannot overflow; "000000000000000005" (18
    // characters) gives -1 although its value is 5.
    if (t.size() > 17)
        return -1;
    // Only ASCII digits pass, so "-1", "+3" or "2.5" give -1.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return -1;
    return t.toLongLong();
}

ConfigRefusal checkDecimals(const QString& text, ConfigRefusal missing, ConfigRefusal wrong)
{
    const std::optional<qint64> n = wholeNumber(text);
    if (!n)
        return missing;
    // The -1 for non-numeric text lands here, so "abc" is reported as wrong, not missing; "5" is
    // above LargestDecimals and is wrong too.
    if (*n < 0 || *n > LargestDecimals)
        return wrong;
    return ConfigRefusal::None;
}

} // namespace

void SaveClosingDate(const QDate& date, DbConnection& db)
{
    DbTransaction tx(db, true);
    // The lock comes before the UPDATE, so a second session waits here instead of also finding no
    // row and inserting one.
    if (!db.isSqlite())
        db.exec(QStringLiteral("LOCK TABLE tblClosingDate IN EXCLUSIVE MODE"));
    // exec returns the rows changed; 0 means the table is empty.
    if (db.exec(QStringLiteral("UPDATE tblClosingDate SET ClosingDate = ?"), {Dates::toDb(date)}) == 0)
        db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(date)});
    tx.commit();
}

std::optional<Config> ReadConfig(DbConnection& db)
{
    const Rows rows = db.rows(
        QStringLiteral("SELECT ValueInPoints, DecimalPointsYes, DecimalPointsNo, Child FROM tblConfig"));
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows.first();
    return Config{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
}

QString ConfigRefusalText(ConfigRefusal r)
{
    switch (r) {
    case ConfigRefusal::None: return {};
    case ConfigRefusal::DecimalsYesMissing: return ClosingDateText::DecimalsYesMissing;
    case ConfigRefusal::DecimalsYesWrong: return ClosingDateText::DecimalsYesWrong;
    case ConfigRefusal::DecimalsNoMissing: return ClosingDateText::DecimalsNoMissing;
    case ConfigRefusal::DecimalsNoWrong: return ClosingDateText::DecimalsNoWrong;
    case ConfigRefusal::ChildMissing: return ClosingDateText::ChildMissing;
    case ConfigRefusal::ChildTooLarge: return ClosingDateText::ChildTooLarge;
    case ConfigRefusal::NoConfigRow: return ClosingDateText::NoConfigRow;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

ConfigRefusal SaveConfig(const Config& config, DbConnection& db)
{
    if (const ConfigRefusal r = checkDecimals(config.decimalsYes, ConfigRefusal::DecimalsYesMissing,
                                              ConfigRefusal::DecimalsYesWrong);
        r != ConfigRefusal::None)
        return r;
    if (const ConfigRefusal r = checkDecimals(config.decimalsNo, ConfigRefusal::DecimalsNoMissing,
                                              ConfigRefusal::DecimalsNoWrong);
        r != ConfigRefusal::None)
        return r;
    const std::optional<qint64> child = wholeNumber(config.child);
    if (!child)
        return ConfigRefusal::ChildMissing;
    if (*child < 0 || *child > LargestChildAge)
        return ConfigRefusal::ChildTooLarge;
    // Both decimal texts have already passed checkDecimals, so dereferencing holds values from 0
    // to 4.
    const int changed = db.exec(
        QStringLiteral("UPDATE tblConfig SET ValueInPoints = ?, DecimalPointsYes = ?, DecimalPointsNo = ?, Child = ?"),
        {config.valueInPoints, *wholeNumber(config.decimalsYes), *wholeNumber(config.decimalsNo),
         QVariant::fromValue<qlonglong>(*child)});
    // Zero rows changed means the table has no row to update, so nothing is stored.
    return changed == 0 ? ConfigRefusal::NoConfigRow : ConfigRefusal::None;
}

RunConfig ReadRunConfig(DbConnection& db)
{
    RunConfig out;
    const Rows rows =
        db.rows(QStringLiteral("SELECT ValueInPoints, DecimalPointsYes, DecimalPointsNo, UpdateStatus FROM tblConfig"));
    if (rows.isEmpty())
        return out;
    const QSqlRecord& c = rows.first();
    // A NULL column keeps the struct default: decimalsNo stays 2.
    if (!c.isNull(0))
        out.valueInPoints = c.value(0).toString();
    // The columns are 16-bit whole numbers, as the settings have always been read.
    if (!c.isNull(1))
        out.decimalsYes = static_cast<qint16>(c.value(1).toInt());
    if (!c.isNull(2))
        out.decimalsNo = static_cast<qint16>(c.value(2).toInt());
    if (!c.isNull(3))
        out.updateStamp = c.value(3).toString();
    return out;
}

QDate FirstOpenDate(DbConnection& db)
{
    const QDate closing = Dates::fromDb(db.scalar(QStringLiteral("SELECT ClosingDate FROM tblClosingDate")));
    // A closing date of 31 March gives 1 April; an invalid closing date gives an invalid result.
    return closing.isValid() ? closing.addDays(1) : QDate();
}

} // namespace ClosingDate

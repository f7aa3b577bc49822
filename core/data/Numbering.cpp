#include "core/data/Numbering.h"

#include <algorithm>

namespace {

// The PostgreSQL lock of a series: a transaction lock on a key of our own
// space ("KVT" in the high bytes) and the series' letters.
qint64 numberingLockKey(const QString& series)
{
    quint32 h = 2166136261u;   // FNV-1a over the name as the database compares it
    for (const char c : series.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return (qint64(0x4B5654) << 32) | qint64(h);
}

} // namespace

void LockNumbering(DbConnection& db, QStringList series)
{
    if (db.isSqlite())
        return;
    for (QString& s : series)
        s = s.trimmed().toUpper();
    series.removeDuplicates();
    std::sort(series.begin(), series.end());
    for (const QString& s : series)
        db.rows(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {QVariant::fromValue<qlonglong>(numberingLockKey(s))});
}

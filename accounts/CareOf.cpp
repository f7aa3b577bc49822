/*
 * Checks, adds and lists the care-of persons of tblCareOf with bound statements on the given
 * connection. CheckNewCareOf looks for a duplicate first and only then for blank entries, and
 * CareOfCheckMessage turns its outcome into the window's text. AddCareOf stores trimmed values and
 * leaves a name registered meanwhile to the unique index.
 */
#include "accounts/CareOf.h"

#include "core/data/Like.h"

bool CareOfExists(const QString& name, DbConnection& db)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM tblCareOf WHERE Name = ?"), {name.trimmed()}).isValid();
}

CareOfCheck CheckNewCareOf(const QString& name, const QString& designation, DbConnection& db)
{
    // The duplicate lookup runs before the blank checks, so that order decides which refusal a
    // blank name gets.
    if (CareOfExists(name, db))
        return CareOfCheck::Duplicate;
    if (name.trimmed().isEmpty())
        return CareOfCheck::NameMissing;
    if (designation.trimmed().isEmpty())
        return CareOfCheck::DesignationMissing;
    return CareOfCheck::Ok;
}

QString CareOfCheckMessage(CareOfCheck check)
{
    switch (check) {
    case CareOfCheck::Duplicate: return CareOfText::Duplicate;
    case CareOfCheck::NameMissing: return CareOfText::NameMissing;
    case CareOfCheck::DesignationMissing: return CareOfText::DesignationMissing;
    case CareOfCheck::Ok: break;
    }
    return {};
}

void AddCareOf(const QString& name, const QString& designation, const QString& userName, DbConnection& db)
{
    // A null user name is bound as empty text, not NULL.
    db.exec(QStringLiteral("INSERT INTO tblCareOf (Name, Designation, UserName) VALUES (?, ?, ?)"),
            {name.trimmed(), designation.trimmed(), userName.isNull() ? QStringLiteral("") : userName});
}

Rows CareOfContaining(const QString& text, DbConnection& db)
{
    // Only the name is matched; the designation is listed but not searched.
    return db.rows(QStringLiteral("SELECT Name, Designation FROM tblCareOf WHERE ") + Like::condition(QStringLiteral("Name"))
                       + QStringLiteral(" ORDER BY Name"),
                   {Like::containing(text)});
}

Rows AllCareOf(DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT Name, Designation FROM tblCareOf ORDER BY Name"));
}

#pragma once
// The care-of persons register (tblCareOf): the people in whose care
// accounts, opening rows, service entries and hotel and vehicle records
// stand. Names are stored trimmed and are unique without regard to case, so
// the name checked is the name stored; other windows copy them as text.
// Rows are only added, never changed or removed.
//
// Values are bound; database errors reach the caller as DbError.

#include "core/data/DbConnection.h"

#include <QString>

namespace CareOfText {
inline const QString Duplicate = QStringLiteral("User already created, please choose another one");
inline const QString NameMissing = QStringLiteral("Name is missing, please enter name");
inline const QString DesignationMissing = QStringLiteral("Designation is missing, please enter designation");
inline const QString Created = QStringLiteral("Care of person has created successfully");
} // namespace CareOfText

// The outcome of the checks of a new care-of person, in the order they run.
enum class CareOfCheck { Ok, Duplicate, NameMissing, DesignationMissing };

// Whether a care-of person has this name (trimmed, any case).
bool CareOfExists(const QString& name, DbConnection& db = DbConnection::shared());

// The checks of a new care-of person, in this order: the name (trimmed) is
// already registered; the name is blank; the designation is blank.
CareOfCheck CheckNewCareOf(const QString& name, const QString& designation,
                           DbConnection& db = DbConnection::shared());
// The message of a failed check (empty for Ok).
QString CareOfCheckMessage(CareOfCheck check);

// Adds a care-of person, name and designation trimmed, with the user who
// added it. A name already registered (any case) is refused by the
// database's unique index with a DbError.
void AddCareOf(const QString& name, const QString& designation, const QString& userName,
               DbConnection& db = DbConnection::shared());

// Name and designation of the care-of persons whose names contain `text`,
// by name; every person for an empty text. "%" and "_" in the text act as
// wildcards of the search (any run of characters, any one character); every
// other character, the backslash included, stands for itself.
Rows CareOfContaining(const QString& text, DbConnection& db = DbConnection::shared());
// Name and designation of every care-of person, by name.
Rows AllCareOf(DbConnection& db = DbConnection::shared());

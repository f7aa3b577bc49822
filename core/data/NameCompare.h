#pragma once
// How the text columns ({TEXT}, db/README.md) compare on SQLite, made to
// agree with PostgreSQL's citext on a C.UTF-8 database: each character is
// folded to lower case by its simple mapping (so "ÇAĞ" and "çağ" are one
// name, as are "İSTANBUL" and "istanbul", but "ISPARTA" and "ısparta" are
// not), and folded texts are ordered by code point.
//
// SQLite folds only ASCII letters by itself, so every SQLite connection gets
// the collation KORVANT_NOCASE, which the {TEXT} columns and their unique
// indexes name, and a like() that folds as the collation does. A tool that
// opens the file without them (the sqlite3 shell) still reads the rows but
// cannot compare or write those columns: it stops with "no such collation
// sequence" rather than misreading the indexes.

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

namespace NameCompare {

inline constexpr char SqliteCollation[] = "KORVANT_NOCASE";

// The text with every character folded to lower case.
QString fold(QStringView text);
// Compares two texts folded, by code point: <0, 0 or >0.
int compare(QStringView a, QStringView b);
// LIKE as both engines run it on a text column: "%" any run of characters,
// "_" any one character, the escape character (0 for none) makes the next
// character stand for itself, letters compare folded.
bool like(QStringView text, QStringView pattern, char32_t escape = 0);

// Installs the collation and like() on an open SQLite connection. False
// (with the reason in *error) when the connection's SQLite library cannot
// be reached.
bool installOnSqlite(const QSqlDatabase& db, QString* error);

} // namespace NameCompare

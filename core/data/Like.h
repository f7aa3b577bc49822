#pragma once
// LIKE searches, written once for both engines. The condition names the
// backslash as its escape character (PostgreSQL's default; SQLite has none
// unless told), and a pattern made here doubles every backslash of the text,
// so a backslash typed in a search finds a backslash on both engines. "%"
// and "_" are left as they are where a search offers them as wildcards;
// containingLiterally escapes them where it does not.
//
//   db.rows("SELECT ... WHERE " + Like::condition("Name") + " ORDER BY Name",
//           {Like::containing(typed)});

#include <QString>

namespace Like {

// "<column> LIKE ? ESCAPE '\'", for a pattern made by the functions below.
QString condition(const QString& column);
// "<column> NOT LIKE ? ESCAPE '\'".
QString notCondition(const QString& column);
// The text as a pattern: each backslash doubled, the wildcards kept.
QString pattern(const QString& text);
// A pattern that finds the text anywhere in a value.
QString containing(const QString& text);
// A pattern that finds the text anywhere in a value, every character of it
// standing for itself: "%" and "_" are escaped too, so a typed "%" finds a
// "%" and nothing else.
QString containingLiterally(const QString& text);

} // namespace Like

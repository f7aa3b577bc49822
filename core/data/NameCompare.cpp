#include "core/data/NameCompare.h"

#include <QChar>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

namespace NameCompare {

namespace {

char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Qt leaves the one letter whose full lower case is two characters, the
    // capital I with a dot, as it is; its simple lower case is "i".
    if (c == 0x0130)
        return U'i';
    return QChar::toLower(c);
}

// Reads one character of UTF-8; a malformed sequence reads as U+FFFD.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned lead = *p++;
    if (lead < 0x80)
        return lead;
    int more;
    char32_t c;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// Reads one character of UTF-16; a lone surrogate reads as itself.
char32_t nextUtf16(QStringView s, qsizetype& i)
{
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

std::u32string codePoints(QStringView s)
{
    std::u32string out;
    out.reserve(size_t(s.size()));
    for (qsizetype i = 0; i < s.size();)
        out.push_back(nextUtf16(s, i));
    return out;
}

std::u32string codePoints(const unsigned char* p, int bytes)
{
    std::u32string out;
    out.reserve(size_t(bytes));
    const unsigned char* end = p + bytes;
    while (p < end)
        out.push_back(nextUtf8(p, end));
    return out;
}

enum class LikeResult { Match, NoMatch, BadPattern };

LikeResult likeCodePoints(const std::u32string& text, const std::u32string& pattern, char32_t escape)
{
    // The pattern as items: a literal (folded), or one of the two wildcards.
    constexpr char32_t AnyRun = 0xFFFFFFFF;
    constexpr char32_t AnyOne = 0xFFFFFFFE;
    std::vector<char32_t> items;
    items.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (escape != 0 && c == escape) {
            if (++i == pattern.size())
                return LikeResult::BadPattern;
            items.push_back(foldChar(pattern[i]));
        } else if (c == U'%') {
            if (items.empty() || items.back() != AnyRun)
                items.push_back(AnyRun);
        } else if (c == U'_') {
            items.push_back(AnyOne);
        } else {
            items.push_back(foldChar(c));
        }
    }
    // Greedy match that goes back to the last "%" on a mismatch.
    size_t t = 0, p = 0;
    size_t runAt = std::u32string::npos, runText = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p] != AnyRun && (items[p] == AnyOne || items[p] == foldChar(text[t]))) {
            ++t;
            ++p;
        } else if (p < items.size() && items[p] == AnyRun) {
            runAt = p++;
            runText = t;
        } else if (runAt != std::u32string::npos) {
            p = runAt + 1;
            t = ++runText;
        } else {
            return LikeResult::NoMatch;
        }
    }
    while (p < items.size() && items[p] == AnyRun)
        ++p;
    return p == items.size() ? LikeResult::Match : LikeResult::NoMatch;
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // The same bytes fold alike: the common case of an index range, whose
    // every row is compared with the bound's code.
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    auto* p = static_cast<const unsigned char*>(a);
    auto* q = static_cast<const unsigned char*>(b);
    const unsigned char* endP = p + lengthA;
    const unsigned char* endQ = q + lengthB;
    while (p < endP && q < endQ) {
        const char32_t x = foldChar(nextUtf8(p, endP));
        const char32_t y = foldChar(nextUtf8(q, endQ));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (p < endP) - (q < endQ);
}

// like(pattern, text) and like(pattern, text, escape), as SQLite calls them
// for "text LIKE pattern [ESCAPE escape]".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;   // NULL, as any comparison with NULL
    auto text = [](sqlite3_value* v) {
        const unsigned char* s = sqlite3_value_text(v);
        return codePoints(s, s ? sqlite3_value_bytes(v) : 0);
    };
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = text(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    switch (likeCodePoints(text(argv[1]), text(argv[0]), escape)) {
    case LikeResult::Match: sqlite3_result_int(ctx, 1); break;
    case LikeResult::NoMatch: sqlite3_result_int(ctx, 0); break;
    case LikeResult::BadPattern:
        sqlite3_result_error(ctx, "LIKE pattern must not end with escape character", -1);
        break;
    }
}

} // namespace

QString fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = foldChar(nextUtf16(text, i));
        for (QChar unit : QChar::fromUcs4(c))
            out.append(unit);
    }
    return out;
}

int compare(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = foldChar(nextUtf16(a, i));
        const char32_t y = foldChar(nextUtf16(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}

bool like(QStringView text, QStringView pattern, char32_t escape)
{
    return likeCodePoints(codePoints(text), codePoints(pattern), escape) == LikeResult::Match;
}

bool installOnSqlite(const QSqlDatabase& db, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return fail(QStringLiteral("the SQLite driver gives no connection handle"));
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    if (!h)
        return fail(QStringLiteral("the SQLite connection is not open"));
    // The handle is only usable from this code when Qt's driver runs on the
    // same SQLite library as the program; a driver with a copy of its own
    // (another version) is refused rather than handed a foreign handle.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sqlite_version()")) || !q.next()
        || q.value(0).toString() != QString::fromLatin1(sqlite3_libversion()))
        return fail(QStringLiteral("Qt's SQLite driver uses another SQLite library than the program (%1)")
                        .arg(QString::fromLatin1(sqlite3_libversion())));
    q.finish();
    int rc = sqlite3_create_collation(h, SqliteCollation, SQLITE_UTF8, nullptr, collate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(h)));
    return true;
}

} // namespace NameCompare

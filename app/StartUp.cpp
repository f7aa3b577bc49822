#include "app/StartUp.h"

#include "core/data/SchemaVersion.h"
#include "core/data/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>

namespace StartUp {

namespace {

const QString kPrefix = QStringLiteral("Korvant");
const QString kSuffix = QStringLiteral(".db");

// Databases of a PostgreSQL server whose name begins with "Korvant" (in any
// letter case, as the server's catalogue always matched), templates left out.
const QString kPgList = QStringLiteral(
    "SELECT datname FROM pg_database WHERE datname ILIKE ? AND NOT datistemplate AND datallowconn "
    "ORDER BY datname");
// The same, leaving out one database (the online client directory).
const QString kPgListBut = QStringLiteral(
    "SELECT datname FROM pg_database WHERE datname ILIKE ? AND NOT datistemplate AND datallowconn "
    "AND datname <> ? ORDER BY datname");

QString localFolderFor(const QString& serverText)
{
    if (serverText == Settings::serverNames().value(0)) {
        QString why;
        const QString folder = Settings::dataFolder(&why);
        if (folder.isEmpty())
            qWarning("data folder: %s", qPrintable(why));
        return folder;
    }
    return Settings::expandHome(serverText.trimmed());
}

// Root certificate bundles of the common systems. libpq before 16 does not
// know "sslrootcert=system", so the bundle is named by its path.
const char* const kSystemBundles[] = {
    "/etc/ssl/certs/ca-certificates.crt",   // Debian, Ubuntu, Alpine
    "/etc/pki/tls/certs/ca-bundle.crt",     // Fedora, RHEL
    "/etc/ssl/ca-bundle.pem",               // openSUSE
    "/etc/ssl/cert.pem",                    // macOS, BSD
};

// A connect-option value in libpq's quotes. The driver turns every ";" of
// the options into a blank, so a value holding one cannot be passed.
QString quotedOption(const QString& value)
{
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

PgTarget onlineTarget(const QString& database)
{
    const Settings::Online o = Settings::online();
    PgTarget t;
    t.host = o.host;
    t.port = o.port;
    t.user = o.user;
    t.password = o.password;
    t.database = database;
    t.options = onlineConnectOptions(o.sslMode, o.sslRootCert);
    return t;
}

// Opens a connection on the online endpoint; an endpoint that is not
// configured is refused rather than left to libpq's local default.
void openOnline(DbConnection& db, const QString& database)
{
    const PgTarget t = onlineTarget(database);
    if (t.host.trimmed().isEmpty() || t.user.trimmed().isEmpty())
        throw DbError(QStringLiteral("the online server is not configured (Online/Host, Online/User)"));
    QString error;
    if (!db.openPostgres(t, &error))
        throw DbError(error);
}

void readNames(DbConnection& db, const QString& sql, const Params& params, const NameSink& sink)
{
    QSqlQuery q = db.cursor(sql, params);
    while (q.next())
        sink(q.value(0).toString());
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), sql);
}

void listLocal(const QString& folder, const NameSink& sink)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        throw DbError(QStringLiteral("not a data folder: %1").arg(folder));
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        throw DbError(QStringLiteral("no data folder %1").arg(folder));
    QStringList names;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& f : files) {
        const QString file = f.fileName();
        if (file.startsWith(kPrefix, Qt::CaseInsensitive) && file.endsWith(kSuffix, Qt::CaseSensitive))
            names << file.chopped(kSuffix.size());
    }
    std::sort(names.begin(), names.end());
    for (const QString& n : names)
        sink(n);
}

} // namespace

QString onlineConnectOptions(const QString& sslMode, const QString& sslRootCert)
{
    const QString mode = sslMode.isEmpty() ? QStringLiteral("verify-full") : sslMode;
    if (mode != QLatin1String("verify-full"))
        throw SettingsFault(
            QStringLiteral("Online/SslMode=%1 is refused: the online profile connects only with verify-full, "
                           "which checks the server's certificate and name.")
                .arg(mode));
    QString root = sslRootCert.isEmpty() ? QStringLiteral("system") : sslRootCert;
    if (root == QLatin1String("system")) {
        root.clear();
        for (const char* bundle : kSystemBundles) {
            if (QFileInfo(QString::fromLatin1(bundle)).isReadable()) {
                root = QString::fromLatin1(bundle);
                break;
            }
        }
        if (root.isEmpty())
            throw SettingsFault(QStringLiteral("No root certificate bundle of the system was found: name the file "
                                               "of the online server's root certificates in Online/SslRootCert."));
    } else {
        root = Settings::expandHome(root);
        if (!QDir::isAbsolutePath(root) || !QFileInfo(root).isFile() || !QFileInfo(root).isReadable())
            throw SettingsFault(
                QStringLiteral("Online/SslRootCert names no readable file by its full path: %1").arg(sslRootCert));
        if (root.contains(u';'))
            throw SettingsFault(QStringLiteral("Online/SslRootCert cannot hold \";\": %1").arg(sslRootCert));
    }
    return QStringLiteral("sslmode=verify-full;sslrootcert=") + quotedOption(root);
}

Profile profileOf(const QString& t)
{
    if (t == QLatin1String("LOCAL"))
        return Profile::Local;
    if (t == QLatin1String("OFFLINE"))
        return Profile::Offline;
    if (t == QLatin1String("ONLINE"))
        return Profile::Online;
    return Profile::None;
}

bool isOnlineName(const QString& serverText)
{
    if (serverText.isEmpty())
        return false;
    const QStringList names = Settings::serverNames();
    return serverText == names.value(2) || serverText == names.value(4);
}

QString serverAddressFor(const QString& typeText, const QString& serverText, const QString& current)
{
    switch (profileOf(typeText)) {
    case Profile::Local:
        return localFolderFor(serverText);
    case Profile::Offline:
        return serverText;
    case Profile::Online:
        return isOnlineName(serverText) ? Settings::online().host : current;
    case Profile::None:
        break;
    }
    return current;
}

PgTarget pgTargetFor(const QString& serverText)
{
    PgTarget t;
    const QString s = serverText.trimmed();
    auto portOf = [](const QString& text, int* port) {
        bool ok = false;
        const int p = text.toInt(&ok);
        if (ok && p > 0 && p <= 65535 && !text.isEmpty() && text.size() <= 5) {
            *port = p;
            return true;
        }
        return false;
    };
    if (s.startsWith(u'[')) {
        // "[v6 address]" or "[v6 address]:port"
        const int close = s.indexOf(u']');
        if (close > 0) {
            t.host = s.mid(1, close - 1);
            const QString rest = s.mid(close + 1);
            if (rest.startsWith(u':'))
                portOf(rest.mid(1), &t.port);
            return t;
        }
    }
    const int colon = s.lastIndexOf(u':');
    // One colon: "host:port" or "folder:port". More: a bare v6 address.
    if (colon > 0 && s.count(u':') == 1 && portOf(s.mid(colon + 1), &t.port)) {
        t.host = s.left(colon);
        return t;
    }
    t.host = s;
    return t;
}

void listDatabases(const QString& typeText, const QString& serverText, const QString& serverAddress,
                   const QString& clientCode, const QString& shortCode, const NameSink& sink)
{
    const QString pattern = kPrefix + u'%';
    switch (profileOf(typeText)) {
    case Profile::Local:
        listLocal(serverAddress, sink);
        return;
    case Profile::Offline: {
        PgTarget t = pgTargetFor(serverAddress);
        t.database = QStringLiteral("postgres");
        DbConnection db;
        QString error;
        if (!db.openPostgres(t, &error))
            throw DbError(error);
        readNames(db, kPgList, {pattern}, sink);
        return;
    }
    case Profile::Online: {
        if (!isOnlineName(serverText))
            throw DbError(QStringLiteral("the online profile is not offered on server %1").arg(serverText));
        const Settings::Online o = Settings::online();
        // The master pair only counts when it is configured: two empty boxes
        // never list every database.
        const bool master = !o.masterClientCode.isEmpty() && !o.masterShortCode.isEmpty()
            && clientCode == o.masterClientCode && shortCode == o.masterShortCode;
        DbConnection db;
        if (master) {
            openOnline(db, QStringLiteral("postgres"));
            // The client directory is no account-year database.
            if (o.clientDirectory.isEmpty())
                readNames(db, kPgList, {pattern}, sink);
            else
                readNames(db, kPgListBut, {pattern, o.clientDirectory}, sink);
        } else {
            openOnline(db, o.clientDirectory);
            readNames(db,
                      QStringLiteral("SELECT name FROM tblClientDB WHERE ClientCode = ? AND ShortCode = ? "
                                     "AND name ILIKE ? ORDER BY name"),
                      {clientCode, shortCode, pattern}, sink);
        }
        return;
    }
    case Profile::None:
        break;
    }
    throw DbError(QStringLiteral("no profile %1").arg(typeText));
}

bool openDatabase(DbConnection& conn, const QString& typeText, const QString& serverText,
                  const QString& serverAddress, const QString& databaseName, QString* error,
                  QString* message, const Schema::OpeningOptions& upgrade, QString* notice)
{
    QString why;
    QString told = ConfigurationProblemText;
    bool opened = false;
    switch (profileOf(typeText)) {
    case Profile::Local: {
        // The name comes from the folder's own list; anything that would
        // reach outside the folder is refused.
        if (databaseName.isEmpty() || databaseName.contains(u'/') || databaseName.contains(u'\\')
            || databaseName.startsWith(u'.') || !QDir::isAbsolutePath(serverAddress)) {
            why = QStringLiteral("no database %1 in data folder %2").arg(databaseName, serverAddress);
            break;
        }
        const QString file = QDir(serverAddress).filePath(databaseName + kSuffix);
        opened = conn.openSqlite(file, &why);
        // A file or folder that cannot be written is the user's to mend: the
        // message says which.
        if (!opened && QFileInfo::exists(file)) {
            if (const QString fault = DbConnection::sqliteWriteFault(file); !fault.isEmpty())
                told = fault;
        }
        break;
    }
    case Profile::Offline: {
        PgTarget t = pgTargetFor(serverAddress);
        t.database = databaseName;
        opened = conn.openPostgres(t, &why);
        break;
    }
    case Profile::Online:
        if (!isOnlineName(serverText)) {
            why = QStringLiteral("the online profile is not offered on server %1").arg(serverText);
            break;
        }
        try {
            openOnline(conn, databaseName);
            opened = true;
        } catch (const DbError& e) {
            why = e.message();
        }
        break;
    case Profile::None:
        why = QStringLiteral("profile %1 with server %2 opens nothing").arg(typeText, serverText);
        break;
    }
    if (opened) {
        // Any database of the right name could be picked; only one that holds
        // the program's tables is taken.
        try {
            conn.rows(QStringLiteral("SELECT UserName FROM tblLogon WHERE 1 = 0"));
        } catch (const DbError& e) {
            why = QStringLiteral("%1 is not an account-year database: %2").arg(databaseName, e.message());
            conn.close();
            opened = false;
        }
    }
    if (opened) {
        // Before anything reads it, the database is brought up to this
        // version's schema, or refused with what to do.
        try {
            // The start-up window stays painted while the year is brought up
            // to date, on a connection of its own; this one then finds it done.
            Schema::Opening o = Schema::bringUpToDateBeside(conn, upgrade);
            if (o.refusal.isEmpty())
                o.refusal = Schema::bringUpToDate(conn).refusal;
            if (!o.refusal.isEmpty()) {
                why = told = o.refusal;
                opened = false;
            } else if (!o.removed.isEmpty() && notice) {
                *notice = Schema::removedText(o.removed);
            }
        } catch (const DbError& e) {
            why = told = e.message();
            opened = false;
        }
        if (!opened)
            conn.close();
    }
    if (!opened && error)
        *error = why;
    if (!opened && message)
        *message = told;
    return opened;
}

QString mainTitleFor(const QString& databaseName)
{
    return QStringLiteral("Korvant Accounts and Spare Parts Software ( ") + databaseName + QStringLiteral(" )");
}

} // namespace StartUp

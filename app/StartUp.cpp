#include "app/StartUp.h"

#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace StartUp {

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
    const QStringList names = Settings::serverNames();
    return serverText == names.value(2) || serverText == names.value(4);
}

static QString localFolderFor(const QString& serverText)
{
    if (serverText == Settings::serverNames().value(0))
        return Settings::dataFolder();
    return serverText;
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
    const int colon = s.lastIndexOf(u':');
    bool portOk = false;
    const int port = colon > 0 ? s.mid(colon + 1).toInt(&portOk) : 0;
    if (colon > 0 && portOk && !s.startsWith(u'/')) {
        t.host = s.left(colon);
        t.port = port;
    } else {
        t.host = s;
    }
    return t;
}

static PgTarget onlineTarget(const QString& database)
{
    const Settings::Online o = Settings::online();
    PgTarget t;
    t.host = o.host;
    t.port = o.port;
    t.user = o.user;
    t.password = o.password;
    t.database = database;
    t.options = QStringLiteral("sslmode=") + (o.sslMode.isEmpty() ? QStringLiteral("require") : o.sslMode);
    return t;
}

static void readNames(DbConnection& db, const QString& sql, const Params& params, const NameSink& sink)
{
    QSqlQuery q = db.cursor(sql, params);
    while (q.next())
        sink(q.value(0).toString());
    if (q.lastError().isValid())
        throw DbError(q.lastError().text(), sql);
}

static const QString kPgList = QStringLiteral(
    "SELECT datname FROM pg_database WHERE datname ILIKE ? AND NOT datistemplate ORDER BY datname");

void listDatabases(const QString& typeText, const QString& serverText, const QString& serverAddress,
                   const QString& clientCode, const QString& shortCode, const NameSink& sink)
{
    const QString pattern = QStringLiteral("Korvant%");
    switch (profileOf(typeText)) {
    case Profile::Local: {
        QDir dir(serverAddress);
        if (serverAddress.isEmpty() || !dir.exists())
            throw DbError(QStringLiteral("no data folder %1").arg(serverAddress));
        dir.setFilter(QDir::Files | QDir::Readable);
        dir.setNameFilters({QStringLiteral("Korvant*.db")});
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& f : dir.entryInfoList())
            sink(f.completeBaseName());
        return;
    }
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
        const bool master = clientCode == o.masterClientCode && shortCode == o.masterShortCode;
        DbConnection db;
        QString error;
        if (!db.openPostgres(onlineTarget(master ? QStringLiteral("postgres") : o.clientDirectory), &error))
            throw DbError(error);
        if (master)
            readNames(db, kPgList, {pattern}, sink);
        else
            readNames(db,
                      QStringLiteral("SELECT name FROM tblClientDB WHERE ClientCode = ? AND ShortCode = ? "
                                     "AND name LIKE ? ORDER BY name"),
                      {clientCode, shortCode, pattern}, sink);
        return;
    }
    case Profile::None:
        break;
    }
    throw DbError(QStringLiteral("no profile %1").arg(typeText));
}

bool openDatabase(DbConnection& conn, const QString& typeText, const QString& serverText,
                  const QString& serverAddress, const QString& databaseName, QString* error)
{
    switch (profileOf(typeText)) {
    case Profile::Local: {
        // The name comes from the folder's own list; a path in it is refused.
        if (databaseName.contains(u'/') || databaseName.startsWith(u'.')) {
            if (error)
                *error = QStringLiteral("not a database name: %1").arg(databaseName);
            return false;
        }
        const QString file = QDir(serverAddress).filePath(databaseName + QStringLiteral(".db"));
        return conn.openSqlite(file, error);
    }
    case Profile::Offline: {
        PgTarget t = pgTargetFor(serverAddress);
        t.database = databaseName;
        return conn.openPostgres(t, error);
    }
    case Profile::Online:
        if (isOnlineName(serverText))
            return conn.openPostgres(onlineTarget(databaseName), error);
        break;
    case Profile::None:
        break;
    }
    if (error)
        *error = QStringLiteral("profile %1 with server %2 opens nothing").arg(typeText, serverText);
    return false;
}

QString mainTitleFor(const QString& databaseName)
{
    return QStringLiteral("Korvant Accounts and Spare Parts Software ( ") + databaseName + QStringLiteral(" )");
}

} // namespace StartUp

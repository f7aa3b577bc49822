/*
 * Reads the program's ini-style settings by hand. readFile turns one file into a map from
 * Section/Key to its raw value, and every getter looks a key up first in the user's file and then
 * in the defaults file beside the program. Both files are read again on each lookup, so nothing is
 * cached and an edit takes effect on the next call. A key the user's file holds wins even when its
 * value is empty; only some getters then replace an empty result.
 */
#include "core/data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Settings {

QString userFile()
{
    const QString env = qEnvironmentVariable("KORVANT_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/korvant/korvant.ini");
}

// KORVANT_DEFAULTS, when set and not empty, names the file; otherwise it sits in the folder of the
// running executable, not the working folder.
QString defaultsFile()
{
    const QString env = qEnvironmentVariable("KORVANT_DEFAULTS");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/korvant-defaults.ini");
}

// A file that cannot be opened, whether missing or unreadable, gives an empty map, so its keys
// fall through to the next source.
QHash<QString, QString> readFile(const QString& file)
{
    QHash<QString, QString> values;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    QString text = QString::fromUtf8(f.readAll());
    // A leading byte-order mark would otherwise become part of the first key or section name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString section;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        // Splitting on '\n' leaves the '\r' of Windows line ends, which would otherwise end up in
        // the value.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(u';') || bare.startsWith(u'#'))
            continue;
        if (bare.startsWith(u'[') && bare.endsWith(u']')) {
            // Blanks inside the brackets are dropped, so "[ Online ]" is section Online.
            section = bare.mid(1, bare.size() - 2).trimmed();
            continue;
        }
        // The '=' is sought in the untrimmed line. A line with none, or starting with it, is
        // skipped; "  =x" passes this test but is dropped below for its empty key.
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        // Keys outside any section or in [General] are stored bare. A repeated key keeps its last
        // value, since insert replaces.
        const QString full = section.isEmpty() || section == QLatin1String("General") ? key : section + u'/' + key;
        values.insert(full, line.mid(eq + 1));
    }
    return values;
}

QString value(const QString& key, const QString& fallback)
{
    // A key present in the user's file, even with an empty value, never reaches the defaults; the
    // fallback is used only when neither file has it.
    const QHash<QString, QString> user = readFile(userFile());
    if (const auto it = user.constFind(key); it != user.constEnd())
        return *it;
    return readFile(defaultsFile()).value(key, fallback);
}

QString expandHome(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QStringList serverNames()
{
    const QHash<QString, QString> user = readFile(userFile());
    const QHash<QString, QString> defaults = readFile(defaultsFile());
    QStringList names;
    // Name1 to Name5 follow the same precedence. A name neither file holds is an empty string, so
    // the list keeps its five places.
    for (int i = 1; i <= 5; ++i) {
        const QString key = QStringLiteral("Servers/Name%1").arg(i);
        names << user.value(key, defaults.value(key));
    }
    return names;
}

QString dataFolder(QString* error)
{
    // An empty value, whether set or missing, means the user's generic data folder plus /korvant.
    QString folder = expandHome(value(QStringLiteral("Local/DataFolder")));
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/korvant");
    }
    // A relative path would depend on the folder the program was started in.
    if (!QDir::isAbsolutePath(folder)) {
        if (error)
            *error = QStringLiteral("Local/DataFolder must be an absolute path or begin with ~/: %1").arg(folder);
        return {};
    }
    // cleanPath removes "." and ".." parts and doubled slashes before the folder is checked or
    // made.
    folder = QDir::cleanPath(folder);
    // An existing folder is used as it is; its permissions are not changed.
    if (QFileInfo(folder).isDir())
        return folder;
    // The databases hold the ledger and the password hashes: only the owner
    // may enter the folder. The parents are ordinary folders.
    const QFileInfo info(folder);
    // The parents are made with default permissions; only the last folder is limited to owner
    // read, write and enter.
    const bool made = QDir().mkpath(info.absolutePath())
        && QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // mkdir fails when the folder appeared meanwhile, and it is then accepted if it now is a
    // folder. A plain file at that path fails both tests and gives the error.
    if (!made && !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("cannot create the data folder %1").arg(folder);
        return {};
    }
    return folder;
}

Online online()
{
    const QHash<QString, QString> user = readFile(userFile());
    const QHash<QString, QString> defaults = readFile(defaultsFile());
    // Uses the same precedence as value(), but over files read once for all the fields.
    auto get = [&](const char* key, const QString& fallback = {}) {
        const QString k = QString::fromLatin1(key);
        if (const auto it = user.constFind(k); it != user.constEnd())
            return *it;
        return defaults.value(k, fallback);
    };
    Online o;
    o.host = get("Online/Host");
    // A port that is not a number becomes 0, toInt's failure value; 5432 is used only when neither
    // file has the key.
    o.port = get("Online/Port", QStringLiteral("5432")).toInt();
    o.user = get("Online/User");
    o.password = get("Online/Password");
    o.sslMode = get("Online/SslMode");
    // Unlike clientDirectory, an empty value written in a file is replaced here too.
    if (o.sslMode.isEmpty())
        o.sslMode = QStringLiteral("verify-full");
    o.sslRootCert = get("Online/SslRootCert");
    if (o.sslRootCert.isEmpty())
        o.sslRootCert = QStringLiteral("system");
    // An empty value written in a file stays empty here; the fallback covers only a missing key.
    o.clientDirectory = get("Online/ClientDirectory", QStringLiteral("Korvant Client DB"));
    o.masterClientCode = get("Online/MasterClientCode");
    o.masterShortCode = get("Online/MasterShortCode");
    return o;
}

ReportHeader reportHeader()
{
    // Each field goes through value(), so both files are read once per field.
    ReportHeader h;
    h.name = value(QStringLiteral("Report/HeaderName"));
    h.address = value(QStringLiteral("Report/HeaderAddress"));
    h.fullAddress = value(QStringLiteral("Report/HeaderFullAddress"));
    h.phone = value(QStringLiteral("Report/HeaderPhone"));
    h.email = value(QStringLiteral("Report/HeaderEmail"));
    h.travelAgentCode = value(QStringLiteral("Report/HeaderTravelAgentCode"));
    h.airlineCode = value(QStringLiteral("Report/HeaderAirlineCode"));
    h.developerLine = value(QStringLiteral("Report/DeveloperLine"));
    h.contactLine = value(QStringLiteral("Report/ContactLine"));
    return h;
}

QString passwordCost()
{
    return value(QStringLiteral("Security/PasswordCost"), QStringLiteral("interactive"));
}

int startUpProgressMilliseconds()
{
    bool ok = false;
    // For example, "-20" gives 0, while "abc" or an empty value gives 400.
    const int ms = value(QStringLiteral("StartUp/ProgressMilliseconds"), QStringLiteral("400")).toInt(&ok);
    return ok ? qMax(0, ms) : 400;
}

} // namespace Settings

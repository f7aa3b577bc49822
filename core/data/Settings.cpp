#include "core/data/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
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

QString defaultsFile()
{
    const QString env = qEnvironmentVariable("KORVANT_DEFAULTS");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/korvant-defaults.ini");
}

// An INI value holding commas reads as a list ("MAIN BOULEVARD, CITY"); it
// is one text all the same.
static QString asText(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

QString value(const QString& key, const QString& fallback)
{
    QSettings user(userFile(), QSettings::IniFormat);
    if (user.contains(key))
        return asText(user.value(key));
    QSettings defaults(defaultsFile(), QSettings::IniFormat);
    return asText(defaults.value(key, fallback));
}

QStringList serverNames()
{
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << value(QStringLiteral("Servers/Name%1").arg(i));
    return names;
}

QString dataFolder()
{
    QString folder = value(QStringLiteral("Local/DataFolder"));
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/korvant");
    }
    QDir().mkpath(folder);
    return folder;
}

Online online()
{
    Online o;
    o.host = value(QStringLiteral("Online/Host"));
    o.port = value(QStringLiteral("Online/Port"), QStringLiteral("5432")).toInt();
    o.user = value(QStringLiteral("Online/User"));
    o.password = value(QStringLiteral("Online/Password"));
    o.sslMode = value(QStringLiteral("Online/SslMode"), QStringLiteral("require"));
    o.clientDirectory = value(QStringLiteral("Online/ClientDirectory"), QStringLiteral("Korvant Client DB"));
    o.masterClientCode = value(QStringLiteral("Online/MasterClientCode"));
    o.masterShortCode = value(QStringLiteral("Online/MasterShortCode"));
    return o;
}

ReportHeader reportHeader()
{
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
    const int ms = value(QStringLiteral("StartUp/ProgressMilliseconds"), QStringLiteral("400")).toInt(&ok);
    return ok ? qMax(0, ms) : 400;
}

} // namespace Settings

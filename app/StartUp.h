#pragma once
// What the start-up window does, apart from its controls: the profiles, the
// server address, the list of account-year databases and the opening of the
// shared connection.
//
// Profiles:
//  "LOCAL"   this computer's embedded databases: the server box names a data
//            folder (the first server name stands for the default data
//            folder, any other text is taken as a folder path); each
//            account-year database is a file "Korvant<...>.db" there.
//  "OFFLINE" a PostgreSQL server named in the server box ("host",
//            "host:port", "[v6 address]:port", a socket folder or
//            "folder:port"), reached with the operating system's login.
//  "ONLINE"  the configured online PostgreSQL endpoint and login, over TLS
//            with the server's certificate verified (sslmode=verify-full);
//            only when the server box shows one of the online names.

#include "core/data/DbConnection.h"
#include "core/data/SchemaVersion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace StartUp {

enum class Profile { Local, Offline, Online, None };

inline const QString ConnectionFailedText =
    QStringLiteral("Connection not established, please check the server configuration.");
inline const QString NoDatabaseText =
    QStringLiteral("Database not found, please select the required account year database.");
inline const QString ConfigurationProblemText =
    QStringLiteral("Database configuration problem, please select the required database.");

// Settings that the online profile refuses to connect with (a TLS mode that
// does not verify the server, a root certificate file that cannot be used).
// Its message says what to change.
class SettingsFault : public DbError {
public:
    using DbError::DbError;
};

// The connect options of the online profile: TLS that verifies the server's
// certificate and host name against the root certificates of the settings
// ("system": the system's bundle). Throws SettingsFault for any other mode.
QString onlineConnectOptions(const QString& sslMode, const QString& sslRootCert);

// The profile of the type box's text, compared exactly ("local" is none).
Profile profileOf(const QString& typeText);
// True when the server text is the (configured, non-empty) third or fifth server name.
bool isOnlineName(const QString& serverText);
// The server address after the server box is left: the data folder for
// LOCAL (the default data folder for the first server name), the server text
// for OFFLINE, the online endpoint for ONLINE with an online name, else `current`.
QString serverAddressFor(const QString& typeText, const QString& serverText, const QString& current);

// Receives one name after the other, as a listing reads them.
using NameSink = std::function<void(const QString&)>;

// Lists the account-year databases for the profile, handing each name to
// `sink` in order as it is read. Throws DbError when the server cannot be
// reached, the login is refused, the query fails or the profile and server do
// not go together; the names handed over before stay handed over.
void listDatabases(const QString& typeText, const QString& serverText, const QString& serverAddress,
                   const QString& clientCode, const QString& shortCode, const NameSink& sink);

// Opens `conn` on the chosen database for the profile, makes sure it is
// an account-year database and brings it up to this version's schema
// (Schema::bringUpToDate). False (with the reason in *error) when not;
// *message is then what the user is told: ConfigurationProblemText, for a
// LOCAL database that cannot be written which file and why, or why the
// schema's version refuses it. `upgrade` is told while the opening waits
// for another workstation bringing the year up to date; *notice (when
// given) receives what the user is told of an opening that succeeded,
// where bringing the year up to date removed something added to it by hand.
bool openDatabase(DbConnection& conn, const QString& typeText, const QString& serverText,
                  const QString& serverAddress, const QString& databaseName, QString* error,
                  QString* message = nullptr, const Schema::OpeningOptions& upgrade = {},
                  QString* notice = nullptr);

// The main title for a database.
QString mainTitleFor(const QString& databaseName);

// A PostgreSQL target from a server text: "host", "host:port",
// "[v6 address]:port", a bare v6 address, a socket folder or "folder:port".
PgTarget pgTargetFor(const QString& serverText);

} // namespace StartUp

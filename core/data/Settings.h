#pragma once
// Settings the program holds outside the database: the server names of the
// start-up window, the data folder, the online endpoint, login and TLS, the
// master code pair, the report header lines, the cost of password hashes and
// the length of the start-up window's progress run. Read from the user's
// korvant.ini, falling back to korvant-defaults.ini beside the program.
//
// The user's file: $KORVANT_CONFIG if set, else <config folder>/korvant/korvant.ini.
//
// The files are read line by line: "[Section]" starts a section, a line
// whose first non-blank character is ";" or "#" is a comment, and
// "Key=value" sets Section/Key. The value is everything after the first "="
// to the end of the line, exactly as written: blanks, quotes, "," and ";"
// are part of it (a password may hold any of them).

#include <QHash>
#include <QString>
#include <QStringList>

namespace Settings {

QString userFile();
QString defaultsFile();
QString value(const QString& key, const QString& fallback = {});

// The keys of one settings file ("Section/Key") with their values; a
// missing file holds none.
QHash<QString, QString> readFile(const QString& file);

// "~" and "~/..." name the user's home folder; any other text is left as it is.
QString expandHome(const QString& path);

QStringList serverNames();          // always five entries

// The LOCAL profile's default folder: Local/DataFolder ("~" expanded), or
// the user's data folder when empty; created (only the owner may enter it)
// when missing. A folder that is not an absolute path is never created:
// the result is then empty, with the reason in *error.
QString dataFolder(QString* error = nullptr);

struct Online {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString sslMode;                // "verify-full" unless the settings say otherwise
    QString sslRootCert;            // "system" unless the settings name a file
    QString clientDirectory;
    QString masterClientCode;
    QString masterShortCode;
};
Online online();

struct ReportHeader {
    QString name, address, fullAddress, phone, email, travelAgentCode, airlineCode;
    QString developerLine, contactLine;
};
ReportHeader reportHeader();

// Security/PasswordCost: the name of the cost new password hashes are made
// with (Passwords::costNamed reads it); "interactive" when missing.
QString passwordCost();
// StartUp/ProgressMilliseconds: how long the start-up window's progress run
// lasts, 400 when missing; never below 0.
int startUpProgressMilliseconds();

} // namespace Settings

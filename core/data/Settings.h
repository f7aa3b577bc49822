#pragma once
// Settings the program holds outside the database: the server names of the
// start-up window, the data folder, the online endpoint and login, the
// master code pair, the report header lines, the cost of password hashes and
// the length of the start-up window's progress run. Read from the user's
// korvant.ini (QSettings, INI format), falling back to korvant-defaults.ini
// beside the program.
//
// The user's file: $KORVANT_CONFIG if set, else <config folder>/korvant/korvant.ini.

#include <QString>
#include <QStringList>

namespace Settings {

QString userFile();
QString defaultsFile();
QString value(const QString& key, const QString& fallback = {});

QStringList serverNames();          // always five entries
QString dataFolder();               // the LOCAL profile's default folder, created on demand

struct Online {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString sslMode;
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

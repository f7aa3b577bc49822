// korvant-createdb: creates a new account-year database with its first-use
// rows, its closing date and its first administrator.
//
//   korvant-createdb --sqlite FILE [--admin NAME] [--closing-date dd/mm/yyyy]
//   korvant-createdb --postgres NAME [--host H] [--port P] [--user U] [--admin NAME] [--closing-date dd/mm/yyyy]
//   korvant-createdb --first-use
//
// --first-use creates Korvant<year>.db in the data folder of the LOCAL
// profile (the setting Local/DataFolder) unless a Korvant*.db is there already.
//
// The closing date is the last day of the year before the database's year:
// the year in its name (Korvant2026: 31/12/2025), or this year when the name
// has none; --closing-date sets another.
//
// The administrator's name and password come from KORVANT_ADMIN_USER and
// KORVANT_ADMIN_PASSWORD, or are asked for in the terminal; a name or
// password the log-on window cannot take is refused.

#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/Schema.h"
#include "core/data/Settings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

static QString ask(const QString& prompt, bool secret)
{
    QTextStream out(stdout);
    out << prompt << Qt::flush;
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (secret && tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (secret && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        out << "\n" << Qt::flush;
    }
    return line;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates a Korvant account-year database."));
    p.addHelpOption();
    p.addOption({QStringLiteral("sqlite"), QStringLiteral("SQLite file to create."), QStringLiteral("file")});
    p.addOption({QStringLiteral("postgres"), QStringLiteral("PostgreSQL database to create."), QStringLiteral("name")});
    p.addOption({QStringLiteral("host"), QStringLiteral("PostgreSQL host or socket folder."), QStringLiteral("host")});
    p.addOption({QStringLiteral("port"), QStringLiteral("PostgreSQL port."), QStringLiteral("port")});
    p.addOption({QStringLiteral("user"), QStringLiteral("PostgreSQL login (default: the system's)."), QStringLiteral("user")});
    p.addOption({QStringLiteral("admin"), QStringLiteral("Name of the first administrator."), QStringLiteral("name")});
    p.addOption({QStringLiteral("first-use"), QStringLiteral("Create Korvant<year>.db in the data folder unless one exists.")});
    p.addOption({QStringLiteral("closing-date"),
                 QStringLiteral("Closing date (default: 31/12 of the year before the year in the name)."),
                 QStringLiteral("dd/mm/yyyy")});
    p.process(app);

    QTextStream err(stderr);
    QString sqliteFile = p.value(QStringLiteral("sqlite"));
    if (p.isSet(QStringLiteral("first-use"))) {
        QString why;
        const QString dataFolder = Settings::dataFolder(&why);
        if (dataFolder.isEmpty()) {
            err << "korvant-createdb: " << why << "\n";
            return 1;
        }
        const QDir folder(dataFolder);
        if (!folder.entryList({QStringLiteral("Korvant*.db")}, QDir::Files).isEmpty())
            return 0;
        sqliteFile = folder.filePath(QStringLiteral("Korvant%1.db").arg(QDate::currentDate().year()));
        QTextStream(stdout) << "No account-year database yet: creating " << sqliteFile << "\n";
    } else if (p.isSet(QStringLiteral("sqlite")) == p.isSet(QStringLiteral("postgres"))) {
        err << "give exactly one of --sqlite FILE, --postgres NAME and --first-use\n";
        return 2;
    }

    QDate closingDate;
    if (p.isSet(QStringLiteral("closing-date"))) {
        const QString text = p.value(QStringLiteral("closing-date"));
        closingDate = DateOfText(text);
        if (!closingDate.isValid()) {
            err << "korvant-createdb: --closing-date takes a date dd/mm/yyyy from the year " << FirstAllowedYear
                << " on: " << text << "\n";
            return 2;
        }
    } else {
        closingDate = Schema::closingDateFor(sqliteFile.isEmpty() ? p.value(QStringLiteral("postgres"))
                                                                  : QFileInfo(sqliteFile).fileName());
    }

    QString admin = p.value(QStringLiteral("admin"));
    if (admin.isEmpty())
        admin = qEnvironmentVariable("KORVANT_ADMIN_USER");
    if (admin.isEmpty())
        admin = ask(QStringLiteral("First administrator's user name: "), false);
    admin = admin.trimmed().toUpper();
    // The name is checked before the password is asked for.
    const QString nameFault = Schema::adminNameFault(admin);
    if (!nameFault.isEmpty()) {
        err << "korvant-createdb: " << nameFault << "\n";
        return 1;
    }
    QString password = qEnvironmentVariable("KORVANT_ADMIN_PASSWORD");
    if (password.isEmpty()) {
        password = ask(QStringLiteral("Password: "), true);
        if (ask(QStringLiteral("Password again: "), true) != password) {
            err << "the two passwords differ\n";
            return 1;
        }
    }

    QString error;
    bool ok = false;
    if (!sqliteFile.isEmpty()) {
        ok = Schema::createSqlite(sqliteFile, admin, password, &error, closingDate);
    } else {
        PgTarget server;
        server.host = p.value(QStringLiteral("host"));
        server.port = p.isSet(QStringLiteral("port")) ? p.value(QStringLiteral("port")).toInt() : -1;
        server.user = p.value(QStringLiteral("user"));
        ok = Schema::createPostgres(server, p.value(QStringLiteral("postgres")), admin, password, &error, closingDate);
    }
    if (!ok) {
        err << "korvant-createdb: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "created, administrator " << admin << ", closing date " << Dates::show(closingDate) << "\n";
    return 0;
}

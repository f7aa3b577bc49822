#pragma once
// The closing date and the configuration row as the closing-date window
// stores them. No widgets and no messages: the window shows the results.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ClosingDateText {
inline const QString Saved = QStringLiteral("The process of end year closing date has completed");
inline const QString ConfigSaved = QStringLiteral("Configuration Completed, Please restart your software application.");
inline const QString NoConfigRow =
    QStringLiteral("This database has no configuration row, so the configuration has not been stored");
inline const QString DecimalsYesMissing =
    QStringLiteral("DECIMAL POINTS YES is missing, please enter decimal points from 0 to 4");
inline const QString DecimalsYesWrong =
    QStringLiteral("DECIMAL POINTS YES must be from 0 to 4, please enter correct decimal points");
inline const QString DecimalsNoMissing =
    QStringLiteral("DECIMAL POINTS NO is missing, please enter decimal points from 0 to 4");
inline const QString DecimalsNoWrong =
    QStringLiteral("DECIMAL POINTS NO must be from 0 to 4, please enter correct decimal points");
inline const QString ChildMissing = QStringLiteral("CHILD AGE is missing, please enter child age in days");
inline const QString ChildTooLarge = QStringLiteral("CHILD AGE is too large, please enter correct child age");
// Followed by the database's own message.
inline const QString NotSaved = QStringLiteral("Nothing has been stored because of a database error:\n");
} // namespace ClosingDateText

namespace ClosingDate {

// The child age the box takes when it is left empty.
inline const QString DefaultChildAge = QStringLiteral("2920");
// The most decimals an amount holds.
inline constexpr int LargestDecimals = 4;
// The largest child age the column holds (a 32-bit whole number on PostgreSQL).
inline constexpr qint64 LargestChildAge = 2147483647;

// Stores the closing date: inserted into an empty table, else every row
// updated. The date may move backwards. One transaction under the table's
// lock, so two workstations never both insert. Throws DbError.
void SaveClosingDate(const QDate& date, DbConnection& db = DbConnection::shared());

// The configuration as the window's boxes show it.
struct Config {
    QString valueInPoints;
    QString decimalsYes;
    QString decimalsNo;
    QString child;
};

// The configuration row as text, or nothing when the database has none.
std::optional<Config> ReadConfig(DbConnection& db = DbConnection::shared());

enum class ConfigRefusal {
    None,
    DecimalsYesMissing,
    DecimalsYesWrong,     // not a whole number from 0 to 4
    DecimalsNoMissing,
    DecimalsNoWrong,
    ChildMissing,
    ChildTooLarge,        // beyond what the column holds
    NoConfigRow,          // nothing to update: nothing stored
};
QString ConfigRefusalText(ConfigRefusal r);

// Checks the boxes in their order, then updates the configuration row
// (VALUE IN POINTS as typed). Throws DbError.
ConfigRefusal SaveConfig(const Config& config, DbConnection& db = DbConnection::shared());

// What the main window takes from the configuration row when it loads. No
// row, or a column left empty, gives that setting's default.
struct RunConfig {
    QString valueInPoints = QStringLiteral("NO");
    int decimalsYes = 0;
    int decimalsNo = 2;
    // The program stamp the database asks for (UpdateStatus).
    QString updateStamp = QStringLiteral("0");
};
RunConfig ReadRunConfig(DbConnection& db = DbConnection::shared());

// The first day still open for entries: the day after the stored closing
// date, or an invalid date when none is stored. Throws DbError.
QDate FirstOpenDate(DbConnection& db = DbConnection::shared());

} // namespace ClosingDate

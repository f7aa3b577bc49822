#pragma once
// Reminder alerts (tblAlert): something due on a date, with a status that
// is "PROCESS" (open) or "COMPLETE" (done). The database numbers them
// (SrNo); the number the window shows before a save is a preview only.
// Alerts stand apart from the books.
//
// A modification or deletion acts on the alert as it was picked in the
// window's grid, as the hotel and vehicle records do (services/Registers.h):
// refused when none was picked, when it has gone since and when it was
// changed since. The event date is the mask box's text as shown, never
// checked. The amount is a whole amount up to the largest a ledger line
// takes.
//
// Rules only: no widget, no message box. Values are bound; database errors
// reach the caller as DbError, with nothing written.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "services/Registers.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace AlertText {
inline const QString Process = QStringLiteral("PROCESS");
inline const QString Complete = QStringLiteral("COMPLETE");
inline const QString Added = QStringLiteral("Alert Detail has added successfully");
inline const QString Deleted = QStringLiteral("Alert Detail has deleted successfully");
} // namespace AlertText

struct Alert {
    qint64 srNo = 0;
    QString subject;
    QDate alertDate;
    QString eventDate;       // raw mask text
    Money amount;
    QString remarks;
    QString status;          // "PROCESS" or "COMPLETE"
    QString userName;        // as stored; a write sets the run's
    QDate entryDate;
    bool operator==(const Alert&) const = default;
};

// The number shown for the next alert: the highest stored plus one.
qint64 NextAlertNo(DbConnection& db = DbConnection::shared());

std::optional<Alert> AlertNumbered(qint64 srNo, DbConnection& db = DbConnection::shared());

// Stores a new alert; recordNo of the result is the number the database
// gave it. Refused for an invalid alert date, a status other than the two,
// and an amount beyond the largest.
RegisterWrite SaveAlert(const Alert& alert, DbConnection& db = DbConnection::shared());
RegisterWrite ModifyAlert(const std::optional<Alert>& picked, const Alert& edited,
                          DbConnection& db = DbConnection::shared());
RegisterWrite DeleteAlert(const std::optional<Alert>& picked, DbConnection& db = DbConnection::shared());

// The alert grid: SrNo, Subject, AlertDate, EventDate, Amount, Remarks of
// the alerts of one status, by alert date (then number).
Rows AlertGridRows(const QString& status, DbConnection& db = DbConnection::shared());
// The distinct stored subjects, empty ones left out, in order.
QStringList AlertSubjects(DbConnection& db = DbConnection::shared());

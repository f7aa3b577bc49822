#pragma once
// Reminder alerts (tblAlert): something due on a date, with a status that
// is "PROCESS" (open) or "COMPLETE" (done). Alerts stand apart from the
// books.
//
// The alerts are a record store (services/RecordStore.h), as the hotel and
// vehicle registers are, numbered by the database (SrNo); the number the
// window shows before a save is a preview only. The event date is the mask
// box's text as shown, never checked. A save or modification is refused for
// an invalid alert date, an amount that is not a whole amount up to the
// largest a ledger line takes, and a status other than the two.
//
// Rules only: no widget, no message box. Values are bound; database errors
// reach the caller as DbError, with nothing written.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "services/RecordStore.h"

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
    QString userName;        // as stored; a write sets the stamp's
    QDate entryDate;
    bool operator==(const Alert&) const = default;
};

const RecordStore<Alert>& AlertStore();

// The alert grid: SrNo, Subject, AlertDate, EventDate, Amount, Remarks of
// the alerts of one status, by alert date (then number).
Rows AlertGridRows(const QString& status, DbConnection& db = DbConnection::shared());
// The distinct stored subjects, empty ones left out, in order.
QStringList AlertSubjects(DbConnection& db = DbConnection::shared());

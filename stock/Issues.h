#pragma once
// Stock issues (tblStockIssue): each line one item handed out for a
// vehicle, with an issue number of its own ("SI"), posted at once as two
// ledger lines of that type and number: the vehicle's account debited and
// "20-10-002" STOCK EXPENSE ACCOUNT credited with the line's amount, both
// carrying the number as RecordNo, the issuer as CareOf and the narration
// "<item> <vehicle #> QTY <quantity> X <rate> <remarks>".
//
// Every write is one transaction under the numbering lock of "SI": the row
// and its two lines are inserted, rewritten or removed together, or not at
// all. A save settles its number there (the highest stored plus one).
// Modify and delete act on the line picked, as it was picked, and find its
// ledger lines by type and number: a change replaces them with the lines of
// the changed issue, keeping the care-of name they were saved with; a
// removal removes them. An issue whose ledger lines are gone (carried into
// the opening balances at the end of a year) is changed or removed in
// tblStockIssue alone while it stays on or before the closing date, so
// nothing is posted again into a closed year; changed to a later date, it
// gets its two lines at the new amount, as a new issue would.
//
// The amount (StockAmount) is at most what a ledger line takes
// (StockAmountAllowed); a larger one is refused before anything is written.
//
// Values are bound; database errors reach the caller as DbError, with
// nothing written.

#include "core/data/DbConnection.h"
#include "core/data/Stamp.h"
#include "stock/StockRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// An issue line as stored.
struct IssueLine {
    qint64 number = 0;
    QString billNo;
    QDate date;
    QString itemCode;
    QString vehicleNo;
    qint64 quantity = 0;   // Issue
    Money rate;
    Money amount;
    QString issuedBy;
    QString remarks;
    QString userName;
    QDate entryDate;
    QString partyName;     // the vehicle account's name when written
    bool operator==(const IssueLine&) const = default;
};

// What the window hands over for a save or a change. The amount is worked
// out from the rate and quantity (StockAmount); the user and entry date are
// those of the run.
struct IssueEntry {
    QString billNo;
    QDate date;
    QString itemCode;
    QString itemName;      // for the narration (the stored name is written when the item is found)
    QString vehicleNo;
    qint64 quantity = 0;
    Money rate;
    QString issuedBy;
    QString remarks;
    QString partyCode;     // the vehicle account
    QString partyName;
};

// The narration of an issue's ledger lines.
QString IssueNarration(const IssueEntry& entry);

// The number the window shows for the next issue: the highest stored plus one.
qint64 NextIssueNo(DbConnection& db = DbConnection::shared());

// Stores a new issue and posts it, under the next free number. Refused for
// no vehicle account, an item code that names no item, an invalid date and
// an amount beyond the largest a ledger line takes, in that order. The issue
// and its lines carry the stamp.
StockWrite SaveIssue(const IssueEntry& entry, qint64 shownNumber, const Stamp& stamp,
                     DbConnection& db = DbConnection::shared());
// Rewrites the picked issue and replaces its ledger lines (the same
// refusals, and those of the pick).
StockWrite ModifyIssue(const std::optional<IssueLine>& picked, const IssueEntry& entry, const Stamp& stamp,
                       DbConnection& db = DbConnection::shared());
// Removes the picked issue and its ledger lines.
StockWrite DeleteIssue(const std::optional<IssueLine>& picked, DbConnection& db = DbConnection::shared());

// The stored issue of that number.
std::optional<IssueLine> IssueNumbered(qint64 number, DbConnection& db = DbConnection::shared());

// The rate proposed for an item: that of its latest receipt (the highest
// SrNo); nothing when it was never received.
std::optional<Money> ProposedRate(const QString& itemCode, DbConnection& db = DbConnection::shared());

// The lines of a bill as the bill grid lists them: VoucherNo, ItemCode,
// ItemName, VehicleType, Issue, Rate; by item code, then number.
Rows IssueBillLines(const QString& billNo, DbConnection& db = DbConnection::shared());

// The distinct issuers and vehicle numbers stored, in order, empty ones left out.
QStringList IssuedByNames(DbConnection& db = DbConnection::shared());
QStringList VehicleNos(DbConnection& db = DbConnection::shared());

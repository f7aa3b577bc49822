#pragma once
// The voucher work table: the lines of the voucher on screen, kept in
// tblPartyBalanceEmpty until the save turns them into postings.
//
// Each line has a state that tells the save what to do with it:
//  - "INSERT": added in the window (or the cash row of a new voucher); not in
//    the ledger yet, the save inserts it;
//  - "UPDATE": loaded from a saved voucher (or changed after loading); the
//    save rewrites the ledger row with the same SrNo;
//  - "DELETE": a loaded line removed; the save deletes its ledger row.
// The grid and the totals show the INSERT and UPDATE lines.
// A saved voucher comes into the table through Vouchers::LoadForModify
// (vouchers/Vouchers.h).
//
// The lines belong to the workstation session that wrote them: every
// statement here reads and writes only the lines of one session, so two
// workstations entering vouchers at the same time never see, save or wipe
// each other's lines. A run has one session (WorkTableSession(), the run's
// key of core/data/RunSession.h); a WorkTable is that session's view of the
// table on a connection. Writing lines notes the session as active; the
// lines of a run that ended without clearing them are removed at a later
// log-on (RunSession).
//
// Line numbers (SrNo) are unique within a session: added lines take the
// highest number of the session plus one, loaded lines keep their ledger
// SrNo. So a change or a removal touches exactly one line.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "vouchers/Postings.h"

#include <QList>
#include <QString>
#include <optional>

namespace LineStates {
inline const QString Insert = QStringLiteral("INSERT");
inline const QString Update = QStringLiteral("UPDATE");
inline const QString Delete = QStringLiteral("DELETE");
} // namespace LineStates

// The session of this run: RunSessions::currentId().
QString WorkTableSession();

// One line of the work table.
struct WorkLine {
    qint64 lineNo = 0;          // SrNo
    VoucherKey voucher;         // the header the line was last stamped with
    QString invoiceNo;
    QString partyCode;
    QString partyName;
    Money dr;
    Money cr;
    Money balance;
    QString desc;
    QString searchDesc;
    QString state;              // "INSERT", "UPDATE" or "DELETE"

    // The line as the ledger writers take it: the larger of debit and credit
    // on its side (a line of 0 and 0 is a debit of 0).
    PostingLine posting() const;
};

// Sums of the debit and credit amounts of the shown lines.
struct WorkTotals {
    Money debit;
    Money credit;
};

class WorkTable {
public:
    explicit WorkTable(DbConnection& db = DbConnection::shared(), const QString& session = WorkTableSession());

    const QString& session() const { return session_; }
    DbConnection& db() const { return db_; }

    // Empties this session's lines.
    void clear();

    // Adds a line in state "INSERT" under a new line number; returns it.
    qint64 addLine(const VoucherKey& voucher, const PostingLine& line);

    // Stamps the voucher header on every line of the session, whatever its state.
    void restampHeader(const VoucherKey& voucher);

    // Changes the line with this number: its invoice number, account,
    // amounts, narration and search tag. A line in state "INSERT" stays
    // "INSERT"; a loaded line ("UPDATE" or "DELETE") becomes "UPDATE".
    // Returns false when the session has no such line.
    bool changeLine(qint64 lineNo, const PostingLine& line);

    // Removes the line with this number: a line that is not in the ledger
    // ("INSERT") goes at once; a loaded line is marked "DELETE" for the
    // save. Returns false when no line was touched.
    bool removeLine(qint64 lineNo);

    // The line with this number, in any state.
    std::optional<WorkLine> line(qint64 lineNo) const;
    // The lines in the given states, by line number.
    QList<WorkLine> lines(const QStringList& states = {LineStates::Insert, LineStates::Update}) const;

    // Debit and credit totals of the "INSERT" and "UPDATE" lines (with
    // `exceptCash`, lines on the cash account left out); nothing when there
    // is no such line.
    std::optional<WorkTotals> totals(bool exceptCash = false) const;

    // The pending-lines grid: the "INSERT" and "UPDATE" lines of this
    // session, by line number, in the nine columns of the grid.
    QString gridSql() const;
    Params gridParams() const;

private:
    DbConnection& db_;
    QString session_;
};

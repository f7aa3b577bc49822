/*
 * Describes the alert table once as a record store and adds two reads on it: the rows for the grid
 * and the list of subjects.
 */
#include "services/Alerts.h"

#include "core/data/Bound.h"

#include <QSqlRecord>

const RecordStore<Alert>& AlertStore()
{
    using R = Alert;
    // This static is built on the first call and shared afterwards. The nullptr series makes the
    // database number SrNo on insert. The column order here is the order of every SELECT, INSERT
    // and UPDATE list.
    static const RecordStore<R> store("tblAlert", "SrNo", &R::srNo, nullptr,
                                      {TextColumn("Subject", &R::subject),
                                       DateColumn("AlertDate", &R::alertDate),
                                       MaskDateColumn("EventDate", &R::eventDate),
                                       WholeAmountColumn("Amount", &R::amount, "Amount"),
                                       TextColumn("Remarks", &R::remarks),
                                       ChoiceColumn("Status", &R::status, "Status",
                                                    {AlertText::Process, AlertText::Complete}),
                                       UserColumn("UserName", &R::userName),
                                       EntryDateColumn("EntryDate", &R::entryDate)});
    return store;
}

Rows AlertGridRows(const QString& status, DbConnection& db)
{
    // Status is bound, not spliced. SrNo breaks ties between alerts of the same date, so the order
    // is the same on every read.
    return db.rows(QStringLiteral("SELECT SrNo, Subject, AlertDate, EventDate, Amount, Remarks FROM tblAlert "
                                  "WHERE Status = ? ORDER BY AlertDate, SrNo"),
                   {Bound::Text(status)});
}

QStringList AlertSubjects(DbConnection& db)
{
    return AlertStore().distinctValues("Subject", db);
}

#pragma once
// Who writes and on which day: the audit columns every write fills
// (UserName, EntryDate). A window takes it from the run (CurrentStamp in
// core/forms/RunState.h) and passes it to the rules it calls, so that no rule
// reads the shared run state.

#include <QDate>
#include <QString>

struct Stamp {
    QString user;
    QDate today;
};

#pragma once
// Workstations saving at the same moment: each its own connection to the
// test database, every round waiting until all have read what they show
// before any of them saves.

#include "core/data/DbConnection.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace TestSupport {

// One workstation in one round: its connection, its number and the round,
// and where it notes what went wrong (a refusal the test does not expect).
struct Workstation {
    DbConnection& conn;
    int number;
    int round;
    QStringList& errors;
};

// Runs `rounds` rounds on `workers` workstations at once, their connections
// named "<name>-<number>". Each round a workstation runs `look` (reading the
// numbers it shows; may be empty), waits for the others, then runs `save`.
// Returns the errors of all workstations, in their order: a connection that
// did not open, every database error, and what the steps noted.
QStringList RunWorkstations(const TempDatabase& tmp, const QString& name, int workers, int rounds,
                            const std::function<void(Workstation&)>& look,
                            const std::function<void(Workstation&)>& save);

} // namespace TestSupport

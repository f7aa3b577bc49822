/*
 * Brings a year's schema up to the program's Version inside one transaction. bringUpToDate reads
 * the stored version and returns at once when it matches, or refuses a later one. Otherwise it
 * takes the writers' lock, reads the version again, runs each version's steps, rewrites the
 * program's objects and stores the new version before committing. bringUpToDateBeside does the
 * same work on a worker thread with its own connection, so the caller can be told what it waits
 * for. The text functions build the words of a refusal or a report.
 */
#include "core/data/SchemaVersion.h"

#include "core/data/SchemaRewrite.h"

#include <QElapsedTimer>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace Schema {

namespace {

// Begins the upgrade's transaction and takes the lock every writer takes,
// in turns of a quarter second, telling the caller what it waits for
// between them, for as long as an upgrade may take. Returns whether it
// waited.
bool beginUnderLock(DbConnection& db, std::optional<DbTransaction>& tx, const OpeningOptions& options)
{
    constexpr int TurnMs = 250;
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;) {
        // Each turn waits at most a quarter second, or less where the connection's usual wait is
        // shorter, so that the caller can be told between turns.
        db.setOwnLockWaitMs(std::min(TurnMs, DbConnection::lockWaitMs()));
        try {
            tx.emplace(db, true);
            // The ledger first, then its totals: the order every writer of
            // postings takes them in, so none waits on the other.
            if (!db.isSqlite())
                db.exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
            // The short turn is set back here, and on each failure below, so it never lasts past
            // this function.
            db.setOwnLockWaitMs(0);
            // Inside the lock, the upgrade's own statements wait as any writer's.
            if (!db.isSqlite())
                db.scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                          {QStringLiteral("%1ms").arg(DbConnection::lockWaitMs())});
            return told;
        } catch (const DbError& e) {
            // Only a busy lock is waited out, and the transaction is dropped so the next turn
            // begins afresh. Any other error, or a wait that has reached UpgradeWaitMs, goes to
            // the caller.
            tx.reset();
            db.setOwnLockWaitMs(0);
            if (e.message() != DbConnection::BusyText || waited.elapsed() >= UpgradeWaitMs)
                throw;
        }
        // told stays true after the first turn that failed, so the return value says whether the
        // caller was kept waiting.
        if (options.waiting) {
            options.waiting(WaitingForUpgradeText);
            told = true;
        }
    }
}

} // namespace

// The first read needs no lock, so a year that is up to date or later opens without waiting. The
// second read, under the lock, sees an upgrade another workstation finished meanwhile: then found
// equals Version, and only the transaction that held the lock is committed.
Opening bringUpToDate(DbConnection& db, const OpeningOptions& options)
{
    Opening o;
    o.found = storedVersion(db);
    if (o.found == Version)
        return o;
    if (o.found > Version) {
        o.refusal = laterVersionText(o.found);
        return o;
    }
    try {
        std::optional<DbTransaction> tx;
        const bool waited = beginUnderLock(db, tx, options);
        o.found = storedVersion(db);
        if (o.found > Version) {
            o.refusal = laterVersionText(o.found);
            return o;
        }
        if (o.found < Version) {
            // Another workstation's upgrade was stopped before its end (its
            // lock went with it): this one brings the year up to date now.
            if (waited && options.waiting)
                options.waiting(UpgradingText);
            Found found;
            if (o.refusal = readTheYear(db, o.found, found); !o.refusal.isEmpty())
                return o;
            // Steps run version by version. For a year at 3 with Version 5, every step of 4 runs,
            // then every step of 5, and within a version the program's steps run before
            // options.addedSteps.
            for (int v = o.found + 1; v <= Version; ++v)
                for (std::span<const Step> steps : {Schema::steps(), options.addedSteps})
                    for (const Step& step : steps)
                        if (step.version == v)
                            step.run(db);
            const Rewritten r = rewrite(db, found);
            // Differing tables are reported before any other refusal of the rewrite.
            if (!r.differ.isEmpty()) {
                o.refusal = tablesDifferText(r.differ);
                return o;
            }
            if (!r.refusal.isEmpty()) {
                o.refusal = r.refusal;
                return o;
            }
            o.removed = r.removed;
            storeVersion(db);
            o.rewritten = true;
        }
        tx->commit();
    } catch (const DbError& e) {
        throw DbError(notBroughtUpToDateText(e.message()), e.sql());
    }
    return o;
}

Opening bringUpToDateBeside(DbConnection& db, const OpeningOptions& options)
{
    // An up-to-date or later year needs no thread, since the plain call returns or refuses without
    // waiting on the lock.
    if (const int found = storedVersion(db); found >= Version)
        return bringUpToDate(db, options);
    constexpr int MomentMs = 500, TurnMs = 250;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QString words = UpgradingText;
    Opening o;
    std::exception_ptr failure;
    // The worker opens its own connection like db. Words it is told go into `words` under the
    // mutex, and the loop below reads them.
    std::thread worker([&] {
        try {
            DbConnection own;
            QString error;
            if (!own.openLike(db, &error))
                throw DbError(notBroughtUpToDateText(error));
            OpeningOptions mine;
            mine.addedSteps = options.addedSteps;
            mine.waiting = [&](const QString& told) {
                const std::lock_guard lock(mutex);
                words = told;
            };
            const Opening result = bringUpToDate(own, mine);
            own.close();
            const std::lock_guard lock(mutex);
            o = result;
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    // Each turn waits up to a quarter second for done. After the first half second the caller is
    // told the latest words, which start as UpgradingText. The callback runs with the mutex
    // unlocked.
    for (;;) {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(TurnMs), [&] { return done; });
        if (done)
            break;
        const QString now = words;
        lock.unlock();
        if (options.waiting && clock.elapsed() >= MomentMs)
            options.waiting(now);
    }
    worker.join();
    // An exception thrown in the worker, including a failed openLike, is rethrown here on the
    // caller's thread after join.
    if (failure)
        std::rethrow_exception(failure);
    return o;
}

QString laterVersionText(int found)
{
    return QStringLiteral("This account year was made by a later version of Korvant (its schema is version %1; "
                          "this version knows versions up to %2). Open it with that later version of Korvant.")
        .arg(found)
        .arg(Version);
}

QString tablesDifferText(const QStringList& tables)
{
    return QStringLiteral("This account year was made by an earlier version of Korvant whose tables differ from "
                          "this version's (%1): bringing it up to date would move its data, which opening does not "
                          "do. Open it with the version of Korvant that made it.")
        .arg(tables.join(QStringLiteral(", ")));
}

QString notBroughtUpToDateText(const QString& why)
{
    return QStringLiteral("This account year was made by an earlier version of Korvant and could not be brought "
                          "up to date: %1")
        .arg(why);
}

QString removedText(const QStringList& removed)
{
    return QStringLiteral("This account year has been brought up to date for this version of Korvant. What had "
                          "been added to it outside Korvant and no longer fits it was removed: %1. The year's "
                          "data is as it was.")
        .arg(removed.join(QStringLiteral(", ")));
}

} // namespace Schema

#include "core/forms/LockWaitCursor.h"

#include "core/data/DbConnection.h"

#include <QApplication>
#include <QThread>

void ShowWaitCursorWhileLocked()
{
    // Only the window thread's connections move the cursor (a backup's or a
    // test's connection on a thread of its own does not); `shown` keeps the
    // restores to the cursors this set.
    static int shown = 0;
    DbConnection::setLockWaitNotice([](bool waiting) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())
            || QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        if (waiting) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ++shown;
        } else if (shown > 0) {
            QApplication::restoreOverrideCursor();
            --shown;
        }
    });
}

#include "admin/BackupCommand.h"

#include "admin/Backup.h"
#include "core/forms/Seams.h"

#include <QApplication>
#include <QDir>

QString BackupText::Failed(const QString& fileName, const QString& cause)
{
    return QStringLiteral("Backup not completed, the file %1 was not written: %2")
        .arg(QDir::toNativeSeparators(fileName), cause);
}

void BackUpDatabase()
{
    const QString fileName = Seams::fileDialog().saveFileName(BackupText::DialogTitle, BackupText::Filter, {});
    if (fileName.isEmpty()) {
        MsgCritical(BackupText::Cancelled);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = BackupRestore(DbConnection::shared()).BackupDatabaseToFile(fileName);
    QApplication::restoreOverrideCursor();
    if (failure.isEmpty())
        MsgInformation(BackupText::Completed);
    else
        MsgCritical(BackupText::Failed(fileName, failure));
}

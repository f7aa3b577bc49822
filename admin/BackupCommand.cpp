#include "admin/BackupCommand.h"

#include "admin/Backup.h"
#include "core/forms/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProgressDialog>

namespace {

// The backup's progress over the program while it runs. A backup cannot be
// stopped half-way, so the dialog has no Cancel and Escape or its close box
// leave it up; it is modal, so nothing else reaches the database meanwhile.
class BackupProgress : public QProgressDialog {
public:
    explicit BackupProgress(const QString& fileName)
        : QProgressDialog(QApplication::activeWindow())
    {
        setObjectName(QStringLiteral("dlgBackupProgress"));
        setWindowTitle(QStringLiteral("BACK UP"));
        setLabelText(BackupText::InProgress(fileName));
        setCancelButton(nullptr);
        setWindowModality(Qt::ApplicationModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        setRange(0, 0);
        // Shown at once: until a modal dialog shows, a click on the program
        // would reach the windows behind it.
        show();
    }

    // Shows where the copy is and lets the program paint and run its timers.
    void step(qint64 done, qint64 total)
    {
        // The bar counts in thousandths: a page count can pass an int's range.
        const int scale = 1000;
        setMaximum(scale);
        setValue(total > 0 ? int(done * scale / total) : 0);
        QCoreApplication::processEvents();
    }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void reject() override {}
};

} // namespace

QString BackupText::InProgress(const QString& fileName)
{
    return QStringLiteral("Backing up the database to %1").arg(QDir::toNativeSeparators(fileName));
}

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
    QString failure;
    {
        BackupProgress progress(fileName);
        failure = BackupRestore(DbConnection::shared())
                      .BackupDatabaseToFile(fileName, [&](qint64 done, qint64 total) { progress.step(done, total); });
    }
    QApplication::restoreOverrideCursor();
    if (failure.isEmpty())
        MsgInformation(BackupText::Completed);
    else
        MsgCritical(BackupText::Failed(fileName, failure));
}
